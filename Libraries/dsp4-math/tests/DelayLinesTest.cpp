#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "dsp4-math/AllpassChain.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/DelayBank.h"
#include "dsp4-math/DiffusionDelay.h"
#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/RandomGlide.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-math/WindowedFractionalDelay.h"
#include "dsp4-math/XFadeDelay.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

template <typename Process> std::vector<float> impulseResponse(int length, Process process) {
    std::vector<float> out(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n) {
        out[static_cast<std::size_t>(n)] = process(n == 0 ? 1.0f : 0.0f);
    }
    return out;
}

double energy(const std::vector<float>& h) {
    double sum = 0.0;
    for (float v : h) {
        sum += static_cast<double>(v) * v;
    }
    return sum;
}

// Σ n·h[n] / Σ h[n]: the delay of a response at DC.
double centreOfMass(const std::vector<float>& h) {
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n) {
        weighted += static_cast<double>(n) * h[n];
        total += h[n];
    }
    return weighted / total;
}

int firstNonZero(const std::vector<float>& h) {
    for (std::size_t n = 0; n < h.size(); ++n) {
        if (h[n] != 0.0f) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

std::vector<float> noise(int count, std::uint32_t seed = 1u) {
    RandomUniform random(-1.0f, 1.0f, seed, 362436069u, 521288629u);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (float& s : samples) {
        s = random.next();
    }
    return samples;
}

} // namespace

TEST(FractionalDelay, IntegerDelaysReturnTheInputExactlyThatManySamplesAgo) {
    const std::vector<float> input = noise(1000);
    for (int type : {FractionalDelay::kLinear, FractionalDelay::kAllpass}) {
        for (int d : {0, 1, 3, 9, 10}) {
            FractionalDelay line(10, type);
            for (std::size_t n = 0; n < input.size(); ++n) {
                const float expected = n >= static_cast<std::size_t>(d) ? input[n - static_cast<std::size_t>(d)] : 0.0f;
                ASSERT_EQ(line.process(input[n], static_cast<float>(d)), expected)
                    << "type " << type << " delay " << d << " sample " << n;
            }
        }
    }
}

TEST(FractionalDelay, OutOfRangeDelaysAreClampedToTheLine) {
    const std::vector<float> input = noise(200);
    struct Case {
        float requested;
        int effective;
    };
    const Case cases[] = {{12.0f, 10}, {1e9f, 10}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        FractionalDelay line(10, FractionalDelay::kLinear);
        FractionalDelay reference(10, FractionalDelay::kLinear);
        for (float x : input) {
            ASSERT_EQ(line.process(x, c.requested), reference.process(x, static_cast<float>(c.effective)))
                << "requested " << c.requested;
        }
    }
}

TEST(FractionalDelay, LinearReadsInterpolateBetweenNeighbours) {
    FractionalDelay line(10, FractionalDelay::kLinear);
    std::deque<float> history;
    const std::vector<float> input = noise(300);
    for (float x : input) {
        history.push_front(x);
        const float y = line.process(x, 2.5f);
        if (history.size() > 3) {
            ASSERT_FLOAT_EQ(y, 0.5f * (history[2] + history[3]));
        }
        // Extra taps read the same sample without writing.
        if (history.size() > 8) {
            ASSERT_FLOAT_EQ(line.read(7.25f), 0.75f * history[7] + 0.25f * history[8]);
        }
    }
    // Unknown interpolation types fall back to linear.
    FractionalDelay fallback(10, 7);
    FractionalDelay linear(10, FractionalDelay::kLinear);
    for (float x : input) {
        ASSERT_EQ(fallback.process(x, 3.3f), linear.process(x, 3.3f));
    }
}

TEST(FractionalDelay, AllpassReadsKeepTheMagnitudeFlat) {
    for (double freqHz : {100.0, 3000.0, 12000.0, 20000.0}) {
        FractionalDelay line(64, FractionalDelay::kAllpass);
        double inPower = 0.0;
        double outPower = 0.0;
        for (int n = 0; n < 48000; ++n) {
            const auto x = static_cast<float>(std::sin(kTwoPi * freqHz * n / 48000.0));
            const float y = line.process(x, 10.4f);
            if (n >= 24000) {
                inPower += static_cast<double>(x) * x;
                outPower += static_cast<double>(y) * y;
            }
        }
        EXPECT_NEAR(outPower / inPower, 1.0, 1e-3) << freqHz << " Hz";
    }

    // A fractional delay falls between its two neighbouring whole delays.
    FractionalDelay line(64, FractionalDelay::kAllpass);
    const auto h = impulseResponse(400, [&](float x) { return line.process(x, 10.4f); });
    EXPECT_NEAR(energy(h), 1.0, 1e-4);
    const double delay = centreOfMass(h);
    EXPECT_GT(delay, 10.0);
    EXPECT_LT(delay, 11.0);

    // The stateless read gives the same values when handed the previous output.
    FractionalDelay stateful(16, FractionalDelay::kAllpass);
    FractionalDelay stateless(16, FractionalDelay::kLinear);
    float previous = 0.0f;
    for (float x : noise(100)) {
        stateless.write(x);
        previous = stateless.readAllpass(5.7f, previous);
        ASSERT_EQ(stateful.process(x, 5.7f), previous);
    }
}

TEST(FractionalDelay, SharedBufferClearAndFill) {
    FractionalDelay line(10, FractionalDelay::kLinear);
    EXPECT_EQ(line.getBufferSize(), 11u);
    const std::shared_ptr<CircularBuffer<float>> reader = line.getBuffer();
    EXPECT_EQ(reader.use_count(), 2);

    for (float x : noise(20)) {
        line.write(x);
    }
    line.clear();
    for (std::size_t i = 0; i < reader->size(); ++i) {
        EXPECT_EQ((*reader)[i], 0.0f);
    }
    EXPECT_EQ(line.process(0.0f, 4.5f), 0.0f);

    line.fillRange(2, 5, 0.25f);
    line.fillRange(9, 500, 1.0f); // limited to the ring
    const float expected[11] = {0, 0, 0.25f, 0.25f, 0.25f, 0, 0, 0, 0, 1, 1};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ((*reader)[i], expected[i]) << "index " << i;
    }
}

// A copy of a line, made or assigned mid-play, plays on apart from its original: each gives what a
// fresh line given the same inputs gives, linear or all-pass, and a reader of the original's ring
// reads the original's samples only. Moved, a copy plays on as before.
TEST(FractionalDelay, ACopyPlaysApartFromItsOriginal) {
    const auto history = noise(40, 3);
    const auto x = noise(80, 4);
    const auto u = noise(80, 5);
    for (const int type : {FractionalDelay::kLinear, FractionalDelay::kAllpass}) {
        FractionalDelay original(16, type);
        FractionalDelay asOriginal(16, type);
        FractionalDelay asCopy(16, type);
        FractionalDelay asAssigned(16, type);
        for (const float h : history) {
            for (FractionalDelay* line : {&original, &asOriginal, &asCopy, &asAssigned}) {
                line->process(h, 5.5f);
            }
        }
        FractionalDelay copy(original);
        FractionalDelay assigned(3, FractionalDelay::kLinear); // a ring and a type of its own, replaced
        assigned.process(1.0f, 2.0f);
        assigned = original;
        const std::shared_ptr<CircularBuffer<float>> reader = original.getBuffer();
        for (std::size_t i = 0; i < 60; ++i) {
            const float d = 0.25f * static_cast<float>(i); // 0 to 14.75 samples
            EXPECT_EQ(copy.process(u[i], d), asCopy.process(u[i], d)) << "type " << type << " sample " << i;
            EXPECT_EQ(original.process(x[i], d), asOriginal.process(x[i], d)) << "type " << type << " sample " << i;
            EXPECT_EQ(assigned.process(-u[i], d), asAssigned.process(-u[i], d)) << "type " << type << " sample " << i;
        }
        EXPECT_EQ(assigned.getBufferSize(), 17u);
        const CircularBuffer<float>& fresh = *asOriginal.getBuffer();
        EXPECT_EQ(std::vector<float>(reader->data(), reader->data() + reader->size()),
                  std::vector<float>(fresh.data(), fresh.data() + fresh.size()))
            << "type " << type;
        FractionalDelay moved(std::move(copy));
        for (std::size_t i = 60; i < 80; ++i) {
            EXPECT_EQ(moved.process(u[i], 7.3f), asCopy.process(u[i], 7.3f)) << "type " << type << " sample " << i;
        }
    }
}

// The lines' holders copy them whole: a cross-fade delay or a delay bank copied mid-play plays on
// apart from its original, each as a fresh one given the same inputs.
TEST(FractionalDelay, HoldersCopyTheirLinesWhole) {
    const auto history = noise(300, 6);
    const auto x = noise(400, 7);
    const auto u = noise(400, 8);

    const auto fade = [] {
        XFadeDelay delay(64, 1000.0f, 200, 0.05f, 0.02f, 0.01f, 0.5f, 5.0f);
        delay.setDelay(37.0f, true);
        delay.setModDepth(0.5f);
        return delay;
    };
    XFadeDelay original = fade();
    XFadeDelay asOriginal = fade();
    XFadeDelay asCopy = fade();
    for (const float h : history) {
        for (XFadeDelay* delay : {&original, &asOriginal, &asCopy}) {
            delay->process(h);
        }
    }
    XFadeDelay copy(original);
    copy.setDelay(90.0f, false); // the copy cross-fades to a new length, the original stays
    asCopy.setDelay(90.0f, false);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(copy.process(u[i]), asCopy.process(u[i])) << "cross-fade delay copy, sample " << i;
        EXPECT_EQ(original.process(x[i]), asOriginal.process(x[i])) << "cross-fade delay, sample " << i;
    }

    const auto bank = [] {
        DelayBank b(64, 48000.0f, {0.0021f, 0.0005f, 0.0134f}, 3.0f, {7u, 11u, 13u, 17u, 19u});
        b.updateAll(0.6f, 0.8f, 1.25f);
        b.setAll(0.5f);
        return b;
    };
    DelayBank bankOriginal = bank();
    DelayBank bankAsOriginal = bank();
    DelayBank bankAsCopy = bank();
    std::vector<float> states(3, 0.0f);
    std::vector<float> asOriginalStates(3, 0.0f);
    std::vector<float> asCopyStates(3, 0.0f);
    for (const float h : history) {
        bankOriginal.processAllpassSeries(h, states.data());
        bankAsOriginal.processAllpassSeries(h, asOriginalStates.data());
        bankAsCopy.processAllpassSeries(h, asCopyStates.data());
    }
    DelayBank bankCopy(bankOriginal);
    std::vector<float> copyStates = states;
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(bankCopy.processAllpassSeries(u[i], copyStates.data()),
                  bankAsCopy.processAllpassSeries(u[i], asCopyStates.data()))
            << "bank copy, sample " << i;
        EXPECT_EQ(bankOriginal.processAllpassSeries(x[i], states.data()),
                  bankAsOriginal.processAllpassSeries(x[i], asOriginalStates.data()))
            << "bank, sample " << i;
    }
}

// The short ring answers, bit for bit, what the long line answers for every delay up to its reach:
// past several wraps of the ring and of the long line (whose write index sets the float rounding
// of the read position), with a second tap, at delays 0 and reach, and beyond the reach clamped.
TEST(WindowedFractionalDelay, ReadsWhatTheLongLineReadsUpToItsReach) {
    struct Case {
        std::size_t maxDelay;
        std::size_t reach;
        int samples;
    };
    const Case cases[] = {{100, 7, 1000}, {1000, 37, 5000}, {300000, 1550, 700000}, {50, 50, 400}, {20, 60, 400}};
    for (const Case& c : cases) {
        const std::size_t reach = std::min(c.reach, c.maxDelay);
        const std::vector<float> input = noise(c.samples, 7u);
        RandomUniform delays(0.0f, static_cast<float>(reach), 11u, 362436069u, 521288629u);
        FractionalDelay longLine(c.maxDelay, FractionalDelay::kLinear);
        WindowedFractionalDelay window(c.maxDelay, c.reach);
        ASSERT_EQ(window.getRingSize(), reach + 2);
        for (int n = 0; n < c.samples; ++n) {
            const float d1 = n % 97 == 0 ? 0.0f : n % 89 == 0 ? static_cast<float>(reach) : delays.next();
            const float d2 = delays.next();
            const float expected = longLine.process(input[static_cast<std::size_t>(n)], d1);
            const float got = window.process(input[static_cast<std::size_t>(n)], d1);
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << c.maxDelay << " sample " << n << " delay " << d1;
            ASSERT_EQ(window.read(d2), longLine.read(d2)) << c.maxDelay << " sample " << n << " delay " << d2;
            const float nan = std::numeric_limits<float>::quiet_NaN();
            ASSERT_EQ(window.read(nan), longLine.read(0.0f));
            ASSERT_EQ(window.read(-3.0f), longLine.read(0.0f));
            ASSERT_EQ(window.read(static_cast<float>(reach) + 5.5f), longLine.read(static_cast<float>(reach)));
        }
        window.clear();
        for (float d : {0.0f, 1.0f, static_cast<float>(reach)}) {
            EXPECT_EQ(window.read(d), 0.0f);
        }
    }
}

TEST(ConstFractDelay, TapsDelayByTheirWholeSamplesAndSumWithTheirGains) {
    // At 1 kHz one millisecond is one sample.
    ConstFractDelay line({4.0f, 8.0f}, {1.0f, 0.5f}, 10.0f, 0.0f, 1000.0f);
    EXPECT_EQ(line.getTapCount(), 2);
    EXPECT_FLOAT_EQ(line.getTapDelay(0, 1000.0f), 4.0f);
    EXPECT_FLOAT_EQ(line.getTapDelay(1, 1000.0f), 8.0f);
    const auto h = impulseResponse(40, [&](float x) { return line.processSample(x); });
    for (int n = 0; n < 40; ++n) {
        const float expected = n == 4 ? 1.0f : (n == 8 ? 0.5f : 0.0f);
        EXPECT_EQ(h[static_cast<std::size_t>(n)], expected) << "sample " << n;
    }

    // ms·0.001 in single precision can land just above a whole sample (3 ms is 3.0000002
    // samples): the tap then reads one sample further back through an all-pass of coefficient
    // nearly 1, which is the whole delay to within a millionth.
    ConstFractDelay rounded({3.0f}, {1.0f}, 10.0f, 0.0f, 1000.0f);
    const auto r = impulseResponse(40, [&](float x) { return rounded.processSample(x); });
    for (int n = 0; n < 40; ++n) {
        EXPECT_NEAR(r[static_cast<std::size_t>(n)], n == 3 ? 1.0f : 0.0f, 1e-6f) << "sample " << n;
    }

    // The output recirculates with the feedback.
    ConstFractDelay echo({4.0f}, {1.0f}, 10.0f, 0.5f, 1000.0f);
    const auto echoes = impulseResponse(20, [&](float x) { return echo.processSample(x); });
    EXPECT_EQ(echoes[4], 1.0f);
    EXPECT_EQ(echoes[8], 0.5f);
    EXPECT_EQ(echoes[12], 0.25f);
    EXPECT_EQ(echoes[16], 0.125f);

    echo.clear();
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(echo.processSample(0.0f), 0.0f);
    }
}

TEST(ConstFractDelay, FractionalTapsAreAllpassInterpolated) {
    const float sampleRate = 1000.0f;
    ConstFractDelay line({2.5f}, {1.0f}, 10.0f, 0.0f, sampleRate);
    const auto h = impulseResponse(200, [&](float x) { return line.processSample(x); });
    EXPECT_NEAR(energy(h), 1.0, 1e-4);
    EXPECT_GT(centreOfMass(h), 2.0);
    EXPECT_LT(centreOfMass(h), 3.0);

    // Clearing the line mid-response silences the all-pass too: its last output would ring on.
    line.processSample(1.0f);
    for (int n = 0; n < 3; ++n) {
        line.processSample(0.0f); // the impulse reaches the tap
    }
    line.clear();
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(line.processSample(0.0f), 0.0f) << "sample " << n;
    }

    // Moving the tap to a whole delay makes it exact again.
    line.setTapDelay(6.0f, 0, sampleRate);
    line.clear();
    EXPECT_FLOAT_EQ(line.getTapDelay(0, sampleRate), 6.0f);
    const auto moved = impulseResponse(20, [&](float x) { return line.processSample(x); });
    EXPECT_EQ(firstNonZero(moved), 6);
    EXPECT_EQ(moved[6], 1.0f);
}

// The one-sample step, rebuilt on a ring of our own: per tap, with m = ceil(d) - d, y = m·newer +
// buf[r] - m·y_last, the newer sample being buf[r + 1] (wrapped to 0 at the size) or, where r + 1
// is the write position, the input itself; then buf[w] = sum·feedback + x. Two taps moved between
// steps, among them one under a sample (its newer sample is always the input) and one near the
// line's end; the read and write positions wrap round the 9-cell ring many times over.
TEST(ConstFractDelay, TheOneSampleStepIsTheAllpassOfTheRingItReads) {
    constexpr float kFs = 1000.0f;
    constexpr float kFeedback = 0.25f;
    const float gains[2] = {1.0f, 0.5f};
    ConstFractDelay line({2.0f, 3.0f}, {gains[0], gains[1]}, 5.5f, kFeedback, kFs);
    ASSERT_EQ(line.getBufferSize(), 9);
    std::vector<float> ring(9, 0.0f);
    const int size = 9;
    int write = 6;
    int read[2] = {write - 2, write - 3};
    float weight[2] = {1.0f, 1.0f};
    float last[2] = {0.0f, 0.0f};
    const auto move = [&](int tap, float ms) {
        line.setTapDelay(ms, tap, kFs);
        const float d = ms * 0.001f * kFs;
        const float c = std::ceil(d);
        read[tap] = (write - static_cast<int>(c) + size) % size;
        weight[tap] = 1.0f - (c - d);
    };
    const float delays[][2] = {{2.3f, 0.4f}, {5.7f, 1.5f}, {0.4f, 4.25f}, {3.6f, 0.9f}};
    const std::vector<float> input = noise(120);
    for (std::size_t n = 0; n < input.size(); ++n) {
        if (n % 11 == 0) {
            const auto* pair = delays[(n / 11) % 4];
            move(0, pair[0]);
            move(1, pair[1]);
        }
        const float x = input[n];
        float sum = 0.0f;
        float expected[2];
        for (int k = 0; k < 2; ++k) {
            const int r = read[k];
            const int r1 = r + 1 == size ? 0 : r + 1;
            const float newer = r1 == write ? x : ring[static_cast<std::size_t>(r1)];
            const float m = 1.0f - weight[k];
            const float y = m * newer + ring[static_cast<std::size_t>(r)] - m * last[k];
            last[k] = y;
            read[k] = r1;
            expected[k] = y * gains[k];
            sum += expected[k];
        }
        ring[static_cast<std::size_t>(write)] = sum * kFeedback + x;
        write = write + 1 == size ? 0 : write + 1;
        float taps[2];
        ASSERT_EQ(line.processSample(x, taps), sum) << n;
        ASSERT_EQ(taps[0], expected[0]) << n;
        ASSERT_EQ(taps[1], expected[1]) << n;
        ASSERT_EQ(line.getTapOutput(1), expected[1]) << n;
    }
}

// The ring holds n + 3 samples for n = ceil(max ms x fs x 0.001), raised to the next whole sample
// even where the nearest one is below (5.3 samples gives 6, not 5).
TEST(ConstFractDelay, TheRingHoldsTheLongestDelayRaisedToAWholeSamplePlusThree) {
    const struct {
        float maxMs, sampleRate;
        int bufferSize;
    } rows[] = {{5.5f, 1000.0f, 9}, {5.3f, 1000.0f, 9}, {0.1f, 48000.0f, 8}, {2.0f, 22050.0f, 48}};
    for (const auto& row : rows) {
        const ConstFractDelay line({0.0f}, {1.0f}, row.maxMs, 0.0f, row.sampleRate);
        EXPECT_EQ(line.getBufferSize(), row.bufferSize) << row.maxMs << " ms at " << row.sampleRate;
    }
}

TEST(ConstFractDelay, TapsOutsideTheLineAreHeldInsideIt) {
    const float sampleRate = 1000.0f;
    struct Case {
        const char* name;
        float tapMs;
        int delay;
    };
    // A tap longer than the line would read before its start; a zero or negative one would read
    // the oldest sample instead of the input.
    const Case cases[] = {{"longer than the line", 25.0f, 10}, {"zero", 0.0f, 0}, {"negative", -4.0f, 0}};
    for (const auto& c : cases) {
        ConstFractDelay line({c.tapMs}, {1.0f}, 10.0f, 0.0f, sampleRate);
        const std::vector<float> input = noise(100);
        for (std::size_t n = 0; n < input.size(); ++n) {
            const float expected =
                n >= static_cast<std::size_t>(c.delay) ? input[n - static_cast<std::size_t>(c.delay)] : 0.0f;
            ASSERT_EQ(line.processSample(input[n]), expected) << c.name << " sample " << n;
        }
        EXPECT_FLOAT_EQ(line.getTapDelay(0, sampleRate), static_cast<float>(c.delay)) << c.name;
    }

    // The same limits apply when a tap moves.
    ConstFractDelay line({3.0f}, {1.0f}, 10.0f, 0.0f, sampleRate);
    line.setTapDelay(50.0f, 0, sampleRate);
    EXPECT_FLOAT_EQ(line.getTapDelay(0, sampleRate), 10.0f);

    // A tap index outside the table changes nothing.
    line.setTapDelay(2.0f, 1, sampleRate);
    line.setTapDelay(2.0f, -1, sampleRate);
    EXPECT_FLOAT_EQ(line.getTapDelay(0, sampleRate), 10.0f);
    EXPECT_EQ(line.getTapDelay(1, sampleRate), 0.0f);

    // Only paired delays and gains become taps.
    ConstFractDelay unpaired({1.0f, 2.0f, 3.0f}, {1.0f}, 10.0f, 0.0f, sampleRate);
    EXPECT_EQ(unpaired.getTapCount(), 1);
    const float delays[] = {1.0f, 2.0f};
    const float gains[] = {1.0f, 1.0f};
    EXPECT_EQ(ConstFractDelay(delays, gains, 2, 5.0f, 0.0f, sampleRate).getTapCount(), 2);
}

// The block form interpolates linearly and reads before it writes: a tap of d samples sounds
// 2·ceil(d) - d - 1 samples late, d - 1 for a whole d.
TEST(ConstFractDelay, TheBlockFormReadsLinearlyOneSampleEarlier) {
    const float sampleRate = 1000.0f; // one millisecond is one sample
    struct Case {
        const char* name;
        float tapMs;
        float feedback;
        std::vector<std::pair<int, float>> arrivals; // sample, value; every other sample is 0
    };
    const Case cases[] = {
        {"whole 10", 10.0f, 0.0f, {{9, 1.0f}}},
        {"10.3", 10.3f, 0.0f, {{10, 0.3f}, {11, 0.7f}}},
        {"whole 10, feedback 0.3", 10.0f, 0.3f, {{9, 1.0f}, {18, 0.3f}, {27, 0.09f}, {36, 0.027f}}},
    };
    for (const Case& c : cases) {
        ConstFractDelay line({c.tapMs}, {1.0f}, 20.0f, c.feedback, sampleRate);
        std::vector<float> x(40, 0.0f);
        x[0] = 1.0f;
        std::vector<float> y(x.size());
        line.process(x.data(), x.data() + 13, y.data()); // any split of the blocks
        line.process(x.data() + 13, x.data() + x.size(), y.data() + 13);
        std::vector<float> expected(x.size(), 0.0f);
        for (const auto& a : c.arrivals) {
            expected[static_cast<std::size_t>(a.first)] = a.second;
        }
        for (std::size_t n = 0; n < y.size(); ++n) {
            EXPECT_NEAR(y[n], expected[n], 1e-5f) << c.name << " sample " << n;
        }
        EXPECT_NEAR(line.getTapOutput(0), y.back(), 1e-7f) << c.name;
    }

    // In place, with two weighted taps: the sum of both, each one sample before its delay.
    ConstFractDelay pair({4.0f, 8.0f}, {1.0f, 0.5f}, 10.0f, 0.0f, sampleRate);
    std::vector<float> buffer(20, 0.0f);
    buffer[0] = 1.0f;
    pair.process(buffer.data(), buffer.data() + buffer.size(), buffer.data());
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(buffer[static_cast<std::size_t>(n)], n == 3 ? 1.0f : (n == 7 ? 0.5f : 0.0f)) << "sample " << n;
    }
}

TEST(ConstFractDelay, FeedbackAboveOneIsRefused) {
    struct Case {
        float requested;
        float stored;
    };
    const Case cases[] = {{1.5f, 0.0f}, {-1.01f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.3f, 0.3f}};
    for (const auto& c : cases) {
        ConstFractDelay line({1.0f}, {1.0f}, 5.0f, 0.0f, 1000.0f);
        line.setFeedback(c.requested);
        EXPECT_EQ(line.getFeedback(), c.stored) << c.requested;
    }
    EXPECT_EQ(ConstFractDelay({1.0f}, {1.0f}, 5.0f, 2.0f, 1000.0f).getFeedback(), 0.0f);
}

class XFadeDelayTest : public ::testing::Test {
protected:
    static constexpr float kSampleRate = 1000.0f;

    // 1 kHz, 200-sample line, 50-sample cross-fades, 20 ms glide smoothing, up to 10 ms (10
    // samples) of modulation at 0.5 to 5 Hz. The hold fades last 10 samples.
    XFadeDelay delay{64, kSampleRate, 200, 0.05f, 0.02f, 0.01f, 0.5f, 5.0f};
    int n_ = 0;

    // With a ramp input x = n the effective delay of each output is n - y.
    float effectiveDelay() {
        const auto x = static_cast<float>(n_++);
        return x - delay.process(x);
    }

    void run(int count) {
        for (int i = 0; i < count; ++i) {
            effectiveDelay();
        }
    }
};

TEST_F(XFadeDelayTest, ImmediateDelaysAreExact) {
    for (float d : {1.0f, 5.0f, 37.0f, 4.5f, 200.0f}) {
        delay.setDelay(d, true);
        run(250);
        EXPECT_FLOAT_EQ(effectiveDelay(), d) << "delay " << d;
    }
    // d <= 0 means one sample.
    delay.setDelay(-3.0f, true);
    run(5);
    EXPECT_FLOAT_EQ(effectiveDelay(), 1.0f);
}

// A cross-fade lasts floor(fs x crossfadeSec) samples, at least one: 50.5 samples is 50, 1468.53
// is 1468, and 0.48 is held at one.
TEST(XFadeDelay, TheCrossFadeLastsTheWholeSamplesOfItsTime) {
    const struct {
        float sampleRate, crossfadeSec;
        int length;
    } rows[] = {{1000.0f, 0.05f, 50}, {1000.0f, 0.0505f, 50}, {44100.0f, 0.0333f, 1468}, {48000.0f, 0.00001f, 1}};
    for (const auto& row : rows) {
        const XFadeDelay line(64, row.sampleRate, 200, row.crossfadeSec, 0.02f, 0.01f, 0.5f, 5.0f);
        EXPECT_EQ(line.getCrossfadeLength(), row.length) << row.crossfadeSec << " s at " << row.sampleRate;
    }
}

TEST_F(XFadeDelayTest, NonPositiveDelayBehavesAsOneSample) {
    delay.setDelay(-3.0f, false);
    const auto h = impulseResponse(10, [&](float x) { return delay.process(x); });
    EXPECT_EQ(firstNonZero(h), 1);
    EXPECT_EQ(h[1], 1.0f);
}

TEST_F(XFadeDelayTest, NewDelaysAreReachedByALinearCrossFade) {
    delay.setDelay(10.0f, true);
    run(300);
    delay.setDelay(30.0f, false);
    float previous = 10.0f;
    for (int k = 0; k < 50; ++k) {
        const float e = effectiveDelay();
        EXPECT_NEAR(e, 10.0f + 20.0f * static_cast<float>(k + 1) / 50.0f, 1e-3f) << "fade sample " << k;
        EXPECT_LE(std::fabs(e - previous), 20.0f / 50.0f + 1e-3f) << "no jump at fade sample " << k;
        previous = e;
    }
    EXPECT_FLOAT_EQ(effectiveDelay(), 30.0f);

    // A change during a fade waits for it, then fades on to the latest target.
    delay.setDelay(60.0f, false);
    run(10);
    delay.setDelay(40.0f, false);
    delay.setDelay(50.0f, false);
    run(39);
    EXPECT_FLOAT_EQ(effectiveDelay(), 60.0f) << "last sample of the first fade";
    EXPECT_NEAR(effectiveDelay(), 59.8f, 1e-3f) << "first sample of the second fade";
    run(48);
    EXPECT_FLOAT_EQ(effectiveDelay(), 50.0f) << "last sample of the second fade";
    run(10);
    EXPECT_FLOAT_EQ(effectiveDelay(), 50.0f);
}

TEST_F(XFadeDelayTest, GlideModeBendsTheDelaySmoothly) {
    delay.setDelay(10.0f, true);
    delay.setGlide(true);
    EXPECT_EQ(delay.getMode(), XFadeDelay::kGlide);
    run(300);
    delay.setDelay(30.0f, false);
    float previous = effectiveDelay();
    for (int k = 0; k < 200; ++k) {
        const float e = effectiveDelay();
        ASSERT_GE(e, previous - 1e-3f) << "monotonic at " << k;
        ASSERT_LT(e - previous, 2.0f) << "no jump at " << k;
        previous = e;
    }
    EXPECT_NEAR(previous, 30.0f, 0.01f);

    // Back to cross-fade mode: changes fade again.
    delay.setGlide(false);
    EXPECT_EQ(delay.getMode(), XFadeDelay::kCrossfade);
    run(100);
    delay.setDelay(20.0f, false);
    run(50);
    EXPECT_NEAR(effectiveDelay(), 20.0f, 1e-3f);
}

TEST_F(XFadeDelayTest, HoldLoopsTheLastDelayLengthAndReleasesToTheLiveDelay) {
    delay.setDelay(50.0f, true);
    const std::vector<float> before = noise(300, 5u);
    for (float x : before) {
        delay.process(x);
    }
    delay.setHold(2); // logged, ignored
    EXPECT_EQ(delay.getMode(), XFadeDelay::kCrossfade);
    delay.setHold(1);
    EXPECT_EQ(delay.getMode(), XFadeDelay::kHeld);
    delay.setGlide(true); // ignored while held
    EXPECT_EQ(delay.getMode(), XFadeDelay::kHeld);

    // After the 10-sample hold fade the output repeats every 50 samples, whatever comes in: the
    // last 50 input samples, with their first and last 10 faded in and out so the seam is silent.
    const std::vector<float> during = noise(300, 9u);
    std::vector<float> out;
    for (float x : during) {
        out.push_back(delay.process(x));
    }
    for (std::size_t n = 10; n + 50 < out.size(); ++n) {
        ASSERT_EQ(out[n], out[n + 50]) << "sample " << n;
    }
    for (std::size_t k = 0; k < 50; ++k) {
        const float captured = before[before.size() - 50 + k];
        const std::size_t n = 50 + k;
        if (k < 10) {
            EXPECT_FLOAT_EQ(out[n], captured * (0.1f * static_cast<float>(k))) << "loop sample " << k;
        } else if (k >= 40) {
            EXPECT_FLOAT_EQ(out[n], captured * (1.0f - 0.1f * static_cast<float>(k - 40))) << "loop sample " << k;
        } else {
            EXPECT_EQ(out[n], captured) << "loop sample " << k;
        }
    }

    // A shorter delay while held plays the same loop twice as fast.
    delay.setDelay(25.0f, false);
    out.clear();
    for (float x : during) {
        out.push_back(delay.process(x));
    }
    for (std::size_t n = 0; n + 25 < out.size(); ++n) {
        ASSERT_EQ(out[n], out[n + 25]) << "sample " << n;
    }
    // The step fits the new delay's whole samples: 25.7 plays the loop as 25 does.
    delay.setDelay(25.7f, false);
    out.clear();
    for (float x : during) {
        out.push_back(delay.process(x));
    }
    for (std::size_t n = 0; n + 25 < out.size(); ++n) {
        ASSERT_EQ(out[n], out[n + 25]) << "sample " << n;
    }
    // Under one whole sample the step takes one sample: a held 0.4 plays the loop as 1 does (the
    // whole loop a sample, so the sample it stands on again and again), not at a step of loop / 0.
    {
        const auto heldAt = [&](float samples) {
            XFadeDelay line{64, kSampleRate, 200, 0.05f, 0.02f, 0.01f, 0.5f, 5.0f};
            line.setDelay(50.0f, true);
            for (float x : before) {
                line.process(x);
            }
            line.setHold(1);
            // Into the loop at its own pace first, past its faded seam.
            for (int k = 0; k < 13; ++k) {
                line.process(0.0f);
            }
            line.setDelay(samples, false);
            std::vector<float> played;
            for (float x : during) {
                played.push_back(line.process(x));
            }
            return played;
        };
        const std::vector<float> belowOne = heldAt(0.4f);
        for (float y : belowOne) {
            ASSERT_TRUE(std::isfinite(y));
        }
        EXPECT_EQ(belowOne, heldAt(1.0f));
        EXPECT_EQ(belowOne, std::vector<float>(during.size(), before[before.size() - 50 + 13]));
        EXPECT_NE(belowOne, heldAt(2.0f));

        // A step that is not whole: a held 30.7 plays the 50-sample loop at 50 / floor(30.7) = 5/3
        // of a sample per sample, read between its samples (neither 50 / 30.7 nor a whole step of 1).
        const std::vector<float> fiveThirds = heldAt(30.7f);
        EXPECT_EQ(fiveThirds, heldAt(30.0f));
        const float step = 50.0f / 30.0f;
        float position = 13.0f;
        const auto loopSample = [&](int k) {
            const float fade = k < 10 ? 0.1f * static_cast<float>(k) : k >= 40 ? 1.0f - 0.1f * static_cast<float>(k - 40) : 1.0f;
            return before[before.size() - 50 + static_cast<std::size_t>(k)] * fade;
        };
        int checked = 0;
        for (std::size_t n = 0; n < fiveThirds.size(); ++n) {
            position = std::fmod(position, 50.0f);
            const float whole = std::floor(position);
            const float f = position - whole;
            const int k = static_cast<int>(whole);
            position += step;
            if (k + 1 >= 50) {
                continue; // the read past the loop's last sample is the line's own
            }
            EXPECT_NEAR(fiveThirds[n], (1.0f - f) * loopSample(k) + f * loopSample(k + 1), 2e-6f) << "sample " << n;
            ++checked;
        }
        EXPECT_GT(checked, 250);
    }
    delay.setDelay(25.0f, false);

    // Release (style > 0): the loop finishes its pass, then the live delay is back, fed with what
    // came in after the release, whose first 10 samples fade in.
    delay.setReleaseStyle(1.0f);
    delay.setHold(0);
    EXPECT_EQ(delay.getMode(), XFadeDelay::kCrossfade);
    const std::vector<float> after = noise(200, 11u);
    out.clear();
    for (float x : after) {
        out.push_back(delay.process(x));
    }
    for (std::size_t n = 25; n < after.size(); ++n) {
        const std::size_t k = n - 25;
        const float fadeIn = k < 10 ? 0.1f * static_cast<float>(k) : 1.0f;
        ASSERT_FLOAT_EQ(out[n], after[k] * fadeIn) << "sample " << n;
    }
}

TEST_F(XFadeDelayTest, ReleaseWithoutStyleCrossFadesTheLoopIntoTheLiveDelay) {
    delay.setDelay(40.0f, true);
    run(100);
    delay.setHold(1);
    run(100);
    delay.setHold(0);
    // The live input fades in over 10 samples while the loop fades out; then only the live delay.
    std::vector<float> input = noise(100, 3u);
    std::vector<float> out;
    for (float x : input) {
        out.push_back(delay.process(x));
    }
    for (std::size_t n = 50; n < input.size(); ++n) {
        ASSERT_EQ(out[n], input[n - 40]) << "sample " << n;
    }
}

TEST_F(XFadeDelayTest, ModulationSweepsTheDelayAtItsRateAndDepth) {
    delay.setDelay(50.0f, true);
    delay.setModDepth(1.0f);    // 10 samples
    delay.setModRateHz(100.0f); // limited to 5 Hz
    delay.setModShape(9);       // ignored: stays a sine
    run(500);
    float lowest = 1e9f;
    float highest = -1e9f;
    int crossings = 0;
    float previous = effectiveDelay() - 50.0f;
    for (int k = 0; k < 2000; ++k) {
        const float offset = effectiveDelay() - 50.0f;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
        crossings += (previous < 0.0f) != (offset < 0.0f) ? 1 : 0;
        previous = offset;
    }
    EXPECT_NEAR(highest, 10.0f, 0.05f);
    EXPECT_NEAR(lowest, -10.0f, 0.05f);
    EXPECT_NEAR(crossings, 2 * 5 * 2, 1) << "5 Hz for 2 s";

    // The smoothed square never steps the read position.
    delay.setModShape(XFadeDelay::kModSquare);
    delay.setModRate(0.0f); // 0.5 Hz
    previous = effectiveDelay();
    for (int k = 0; k < 3000; ++k) {
        const float e = effectiveDelay();
        ASSERT_LT(std::fabs(e - previous), 0.5f) << "sample " << k;
        previous = e;
    }
}

TEST(ModulatedDelay, StaticSectionIsAnAllpassOneSampleLongerThanItsReadDelay) {
    const float sampleRate = 48000.0f;
    ModulatedDelay section(sampleRate, 64, 0.5f, 10.0f, 100.0f, false, false);
    const auto h = impulseResponse(2000, [&](float x) { return section.process(x); });
    EXPECT_EQ(h[0], -0.5f);
    EXPECT_EQ(firstNonZero(std::vector<float>(h.begin() + 1, h.end())) + 1, 11);
    EXPECT_FLOAT_EQ(h[11], 1.0f - 0.25f);
    EXPECT_NEAR(energy(h), 1.0, 1e-5);

    // Feedback at or beyond ±1 is held at ±0.999.
    section.setFeedback(-1.2f);
    EXPECT_FLOAT_EQ(impulseResponse(1, [&](float x) { return section.process(x); })[0], 0.999f);
    ModulatedDelay unstable(sampleRate, 64, 3.0f, 10.0f, 100.0f, false, false);
    EXPECT_FLOAT_EQ(impulseResponse(1, [&](float x) { return unstable.process(x); })[0], -0.999f);

    // A delay above the line's maximum is ignored.
    ModulatedDelay moved(sampleRate, 64, 0.5f, 10.0f, 100.0f, false, false);
    moved.setDelay(500.0f);
    const auto same = impulseResponse(30, [&](float x) { return moved.process(x); });
    EXPECT_FLOAT_EQ(same[11], 0.75f);
}

TEST(ModulatedDelay, SweptSectionsStayBoundedAndBlocksMatchSamples) {
    const float sampleRate = 48000.0f;
    const std::vector<float> input = noise(4096);
    for (bool damping : {false, true}) {
        ModulatedDelay lfoSwept(sampleRate, 64, 0.6f, 300.0f, 400.0f, damping, true);
        ModulatedDelay sineSwept(sampleRate, 64, 0.6f, 300.0f, 400.0f, damping, true);
        ModulatedDelay blocks(sampleRate, 64, 0.6f, 300.0f, 400.0f, damping, true);
        for (ModulatedDelay* s : {&lfoSwept, &sineSwept, &blocks}) {
            s->setDepthMs(4.0f, true);
            s->setRate(3.0f);
            s->setModAmount(0.8f);
        }
        std::vector<float> blockOut(input.size());
        for (std::size_t b = 0; b < input.size(); b += 64) {
            blocks.processBlock(input.data() + b, blockOut.data() + b);
        }
        for (std::size_t n = 0; n < input.size(); ++n) {
            const float y = lfoSwept.process(input[n]);
            ASSERT_EQ(blockOut[n], y) << "sample " << n;
            ASSERT_LT(std::fabs(y), 6.0f);
            ASSERT_LT(std::fabs(sineSwept.processSine(input[n])), 6.0f);
        }
    }
}

TEST(ModulatedDelayVoice, NestedStaticSectionsRemainAllpass) {
    const float sampleRate = 48000.0f;
    const ModulatedDelayVoice::InnerSection inner{0.4f, 7.0f, 50.0f, false, false};
    ModulatedDelayVoice voice(sampleRate, 64, 0.5f, inner, 200.0f, 31.0f, false, false);
    const auto h = impulseResponse(20000, [&](float x) { return voice.process(x); });
    EXPECT_EQ(h[0], -0.5f);
    EXPECT_NEAR(energy(h), 1.0, 1e-4);

    // Swept and damped, it stays bounded; the block form equals the per-sample form.
    ModulatedDelayVoice swept(sampleRate, 64, 0.5f, inner, 200.0f, 31.0f, true, true);
    ModulatedDelayVoice blocks(sampleRate, 64, 0.5f, inner, 200.0f, 31.0f, true, true);
    for (ModulatedDelayVoice* v : {&swept, &blocks}) {
        v->setDelay(100.0f);
        v->setDepthMs(1.0f);
        v->setDepthMs(-5.0f);  // ignored
        v->setModAmount(2.0f); // ignored
        v->setRate(2.0f);
        v->setFeedback(1.5f);
    }
    const std::vector<float> input = noise(2048);
    std::vector<float> blockOut(input.size());
    for (std::size_t b = 0; b < input.size(); b += 64) {
        blocks.processBlock(input.data() + b, blockOut.data() + b);
    }
    for (std::size_t n = 0; n < input.size(); ++n) {
        const float y = swept.process(input[n]);
        ASSERT_EQ(blockOut[n], y) << "sample " << n;
        ASSERT_TRUE(std::isfinite(y));
    }
}

TEST(DelayBank, BuildsOneVoicePerBaseDelay) {
    const float sampleRate = 48000.0f;
    // Fewer seed words than voices need: the missing ones take the default state words.
    DelayBank bank(64, sampleRate, {0.010f, 0.0f, -1.0f}, 2.0f, {1u, 2u, 3u});
    ASSERT_EQ(bank.getVoiceCount(), 3);
    EXPECT_FLOAT_EQ(bank.getVoice(0).baseDelaySamples, 480.0f);
    EXPECT_FLOAT_EQ(bank.getVoice(1).baseDelaySec, 0.001f);
    EXPECT_FLOAT_EQ(bank.getVoice(2).baseDelaySec, 0.001f);
    EXPECT_FLOAT_EQ(bank.getVoice(0).maxDepthSamples, 960.0f);
    EXPECT_GE(bank.getVoice(0).line.getMaxDelay(), 960u);
    EXPECT_EQ(bank.getVoice(0).delaySmoother.process(), 480.0f) << "snapped to the base delay";

    bank.setScaled(1.5f);
    EXPECT_FLOAT_EQ(bank.getVoice(0).delaySamples, 720.0f);
    EXPECT_FLOAT_EQ(bank.getVoice(0).delaySmoother.getTarget(), 720.0f);
    EXPECT_EQ(bank.getLastScale(), 1.5f);
    bank.setAll(0.25f);
    EXPECT_FLOAT_EQ(bank.getVoice(1).depthSamples, 0.25f * bank.getVoice(1).maxDepthSamples);
    bank.setAllDouble(2.0f);
    EXPECT_EQ(bank.getVoice(2).glide.getCenter(), 2.0f);
    bank.updateAll(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(bank.getVoice(1).paramC, 3.0f);
}

// The block series and the glide's fill give exactly the per-sample calls' values: short glides
// (a high rate) cross segment ends inside the vector lanes and stretches, at counts that are no
// multiple of four, with a voice whose length smooths down to zero.
// The linear read takes the floor of its ring position: whole and fractional delays, read
// positions before and after the ring's start (wrapped), all agree with std::floor bit for bit.
TEST(FractionalDelay, LinearReadAgreesWithTheFloorOfItsPosition) {
    constexpr std::size_t kMax = 40;
    FractionalDelay line(kMax, FractionalDelay::kLinear);
    ASSERT_EQ(line.getBufferSize(), kMax + 1);
    const std::vector<float> input = noise(57);
    std::vector<float> ring(kMax + 1, 0.0f);
    const auto size = static_cast<std::int64_t>(ring.size());
    const auto at = [&](std::int64_t k) { return ring[static_cast<std::size_t>((k % size + size) % size)]; };
    std::int64_t write = 0;
    for (std::size_t n = 0; n < input.size(); ++n) {
        line.write(input[n]);
        ring[static_cast<std::size_t>(write)] = input[n];
        write = (write + 1) % size;
        for (const float delay : {0.0f, 0.25f, 1.0f, 3.5f, 7.0f, 12.999f, 39.75f, 40.0f}) {
            const float position = static_cast<float>(write) - delay - 1.0f;
            const float whole = std::floor(position);
            const float f = position - whole;
            const auto i = static_cast<std::int64_t>(whole);
            ASSERT_EQ(line.read(delay), (1.0f - f) * at(i) + f * at(i + 1)) << "sample " << n << ", delay " << delay;
        }
    }
}

// The all-pass run against its steps one by one (write, read at the delay, the all-pass sums),
// bit for bit: a ring shorter than a run's span and two longer ones, delays that reach past the
// line, below zero, NaN, under one sample (reading what the same run just wrote), whole and
// fractional, over runs of uneven length.
TEST(FractionalDelay, AllpassRunStepsAsProcess) {
    const std::vector<float> input = noise(2000);
    for (const std::size_t maxDelay : {40u, 100u, 5000u}) {
        FractionalDelay run(maxDelay, FractionalDelay::kLinear);
        FractionalDelay steps(maxDelay, FractionalDelay::kLinear);
        const float longest = static_cast<float>(maxDelay);
        const float pattern[] = {0.0f,           0.25f, 3.5f,  longest, longest + 7.0f, -2.0f, std::nanf(""),
                                 longest - 0.5f, 12.0f, 0.75f, 1.0f,    37.125f,        99.5f};
        std::vector<float> delays(input.size());
        for (std::size_t n = 0; n < delays.size(); ++n) {
            delays[n] = pattern[(n * 7) % (sizeof pattern / sizeof pattern[0])];
        }
        std::vector<float> x = input;
        float runPrevious = 0.1f;
        float stepPrevious = 0.1f;
        std::size_t n = 0;
        for (const int count : {1, 7, 64, 65, 200, 3, 660, 1000}) {
            runPrevious = run.processAllpassRun(x.data() + n, delays.data() + n, count, 0.6f, 0.8f, 1.25f, runPrevious);
            for (int j = 0; j < count; ++j, ++n) {
                const float v = 0.8f * input[n] - 0.6f * stepPrevious;
                const float d = steps.process(v, delays[n]);
                ASSERT_EQ(x[n], (0.6f * v + stepPrevious) * 1.25f) << "line " << maxDelay << ", sample " << n;
                stepPrevious = d;
            }
            ASSERT_EQ(runPrevious, stepPrevious) << "line " << maxDelay << ", sample " << n;
            ASSERT_EQ(run.getWriteIndex(), steps.getWriteIndex());
        }
    }
}

TEST(DelayBank, AllpassSeriesBlockMatchesPerSampleSeries) {
    const float sampleRate = 48000.0f;
    const std::vector<float> delays = {0.0021f, 0.0005f, 0.0134f};
    const std::vector<std::uint32_t> seeds = {7u, 11u, 13u, 17u, 19u};
    DelayBank single(64, sampleRate, delays, 3.0f, seeds);
    DelayBank block(64, sampleRate, delays, 3.0f, seeds);
    for (DelayBank* bank : {&single, &block}) {
        bank->updateAll(0.6f, 0.8f, 1.25f);
        bank->setAllDouble(3000.0f);
        bank->setAll(0.5f);
    }
    std::vector<float> singleStates(delays.size(), 0.0f);
    std::vector<float> blockStates(delays.size(), 0.0f);
    const std::vector<float> input = noise(3000);
    std::vector<float> blockOut(input);
    std::size_t n = 0;
    for (const int count : {1, 3, 64, 65, 130, 7, 0, 1000, 1730}) {
        if (count == 1000) {
            single.setScaled(0.0f); // the voices' lengths glide to zero and read one sample
            block.setScaled(0.0f);
        }
        block.processAllpassSeriesBlock(blockOut.data() + n, count, blockStates.data());
        for (int i = 0; i < count; ++i, ++n) {
            ASSERT_EQ(blockOut[n], single.processAllpassSeries(input[n], singleStates.data())) << "sample " << n;
        }
        ASSERT_EQ(blockStates, singleStates);
    }
    ASSERT_EQ(n, input.size());

    RandomGlide stepped(sampleRate, 2000.0f, 3000.0f, 1u, 2u, 3u);
    RandomGlide filled(sampleRate, 2000.0f, 3000.0f, 1u, 2u, 3u);
    std::vector<float> values(517);
    for (const int count : {517, 5, 2, 33}) {
        filled.fill(values.data(), count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(values[static_cast<std::size_t>(i)], stepped.next()) << "value " << i;
        }
    }
}

TEST(DampedDelay, StorageAndDampingConversions) {
    DampedDelay delay(4);
    delay.getBuffer() = {1, 2, 3, 4};
    delay.setWriteIndex(3);
    delay.resize(2);
    EXPECT_EQ(delay.getBuffer(), (std::vector<float>{1, 2}));
    EXPECT_EQ(delay.getWriteIndex(), 0u) << "kept inside the new length";
    delay.resize(4);
    EXPECT_EQ(delay.getBuffer(), (std::vector<float>{1, 2, 0, 0}));
    delay.clear();
    EXPECT_EQ(delay.getBuffer(), (std::vector<float>{0, 0, 0, 0}));

    EXPECT_EQ(delay.getDampingA(), 0.5f);
    delay.setDamping(3000.0f, 48000.0f);
    EXPECT_NEAR(delay.getDampingHz(48000.0f), 3000.0f, 0.5f);
    EXPECT_EQ(delay.getDampingA() + delay.getDampingB(), 1.0f);

    DampedDelayArray array(2, 48000.0f);
    array.setDamping(1, 5000.0f);
    EXPECT_NEAR(array.getDampingHz(1), 5000.0f, 1.0f);
    array.setGain(0, 0.7f);
    EXPECT_EQ(array.getGain(0), 0.7f);
    array.setGain(5, 1.0f); // outside the set: nothing
    EXPECT_EQ(array.getGain(5), 0.0f);
    array.resize(0, 8);
    array[0].getBuffer()[3] = 1.0f;
    array.clear();
    EXPECT_EQ(array[0].getBuffer()[3], 0.0f);
}

// The comb bank against the per-sample law written out: d = line[pos], state = b state + a d,
// line[pos] = x + gain state, the output the plain sum of the d in element order; in place over a
// block longer than the bank's inner piece, and clear silences the states too. The banks run
// three elements one by one, eight as two groups of four, and seven as a group of four with an
// empty element (taken one by one) and three more: every form gives the per-sample bits.
TEST(DampedDelayArray, ProcessIsThePerSampleCombLaw) {
    const std::vector<std::vector<int>> banks = {
        {7, 11, 300}, {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617}, {7, 0, 11, 300, 5, 13, 2}};
    for (const std::vector<int>& lengths : banks) {
        const int count = static_cast<int>(lengths.size());
        DampedDelayArray bank(count, 48000.0f);
        std::vector<float> gains;
        for (int c = 0; c < count; ++c) {
            gains.push_back(c % 2 == 0 ? 0.8f + 0.02f * static_cast<float>(c) : -0.6f);
            bank.resize(c, lengths[static_cast<std::size_t>(c)]);
            bank.setDamping(c, 2000.0f + 3000.0f * static_cast<float>(c));
            bank.setGain(c, gains.back());
        }
        std::vector<std::vector<float>> lines;
        std::vector<float> states(lengths.size(), 0.0f);
        std::vector<int> positions(lengths.size(), 0);
        for (int length : lengths) {
            lines.emplace_back(static_cast<std::size_t>(length), 0.0f);
        }
        std::vector<float> block(3000);
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = i == 0 ? 1.0f : (i % 97 == 3 ? -0.5f : 0.0f);
        }
        std::vector<float> expected(block.size());
        for (std::size_t i = 0; i < block.size(); ++i) {
            float sum = 0.0f;
            for (int c = 0; c < count; ++c) {
                auto& line = lines[static_cast<std::size_t>(c)];
                if (line.empty()) {
                    continue;
                }
                float& state = states[static_cast<std::size_t>(c)];
                int& pos = positions[static_cast<std::size_t>(c)];
                const float d = line[static_cast<std::size_t>(pos)];
                state = bank[c].getDampingB() * state + bank[c].getDampingA() * d;
                line[static_cast<std::size_t>(pos)] = block[i] + gains[static_cast<std::size_t>(c)] * state;
                pos = (pos + 1) % static_cast<int>(line.size());
                sum += d;
            }
            expected[i] = sum;
        }
        bank.process(block.data(), block.data() + block.size(), block.data());
        for (std::size_t i = 0; i < block.size(); ++i) {
            ASSERT_EQ(block[i], expected[i]) << count << " elements, sample " << i;
        }
        bank.clear();
        std::vector<float> silence(400, 0.0f);
        bank.process(silence.data(), silence.data() + silence.size(), silence.data());
        for (float y : silence) {
            ASSERT_EQ(y, 0.0f) << count << " elements";
        }
    }
}

TEST(DiffusionDelay, DirectPathPlusEchoesDecayingByTheFeedback) {
    DiffusionDelay stage(-0.6f, 0.6f);
    stage.resize(13);
    const auto h = impulseResponse(60, [&](float x) { return stage.process(x); });
    for (int n = 0; n < 60; ++n) {
        const float expected =
            n == 0 ? -0.6f : (n == 13 ? 1.0f : (n == 26 ? 0.6f : (n == 39 ? 0.36f : (n == 52 ? 0.216f : 0.0f))));
        EXPECT_FLOAT_EQ(h[static_cast<std::size_t>(n)], expected) << "sample " << n;
    }

    DiffusionDelay plain; // ff 1, fb 0: the input plus the input one line ago
    plain.resize(3);
    const auto echo = impulseResponse(8, [&](float x) { return plain.process(x); });
    EXPECT_EQ(echo, (std::vector<float>{1, 0, 0, 1, 0, 0, 0, 0}));

    DiffusionDelayList list(4);
    list.setFf(2, -0.5f);
    list.setFb(2, 0.5f);
    list.resize(2, 7);
    EXPECT_EQ(list.getLength(2), 7);
    EXPECT_EQ(list.getFf(2), -0.5f);
    EXPECT_EQ(list.getFb(9), 0.0f);
    list[2].process(1.0f);
    list.clear();
    list[2].zeroGains();
    EXPECT_EQ(list.getFb(2), 0.0f);
}

TEST(AllpassChain, MixZeroPassesTheInputAndFullMixIsAllpass) {
    const float sampleRate = 48000.0f;
    AllpassChain dry(4, 800.0f, 0.0f, 0.5f, 64, sampleRate);
    for (float x : noise(500)) {
        ASSERT_EQ(dry.process(x), x);
    }

    AllpassChain firstOrder(6, 800.0f, 1.0f, 0.0f, 64, sampleRate);
    AllpassChain biquad(4, 800.0f, 0.7f, 1.0f, 0.0f, 64, sampleRate);
    EXPECT_NEAR(energy(impulseResponse(20000, [&](float x) { return firstOrder.process(x); })), 1.0, 1e-3);
    EXPECT_NEAR(energy(impulseResponse(20000, [&](float x) { return biquad.process(x); })), 1.0, 1e-3);

    // At a quarter of the sample rate each first-order stage is (nearly) a one-sample delay.
    AllpassChain quarter(3, sampleRate / 4.0f, 1.0f, 0.0f, 64, sampleRate);
    const auto h = impulseResponse(10, [&](float x) { return quarter.process(x); });
    EXPECT_NEAR(h[3], 1.0f, 0.02f);

    // No active stage: the wet path is the input itself.
    quarter.setActiveStages(0);
    EXPECT_EQ(quarter.process(0.25f), 0.25f);
    quarter.setActiveStages(99);
    EXPECT_EQ(quarter.getActiveStages(), 3);
}

TEST(AllpassChain, BlocksMatchSamplesAndSettersReachEveryStage) {
    const float sampleRate = 48000.0f;
    AllpassChain single(4, 500.0f, 0.7f, 0.8f, 0.4f, 64, sampleRate);
    AllpassChain blocks(4, 500.0f, 0.7f, 0.8f, 0.4f, 64, sampleRate);
    for (AllpassChain* c : {&single, &blocks}) {
        c->setFreq(1200.0f);
        c->setStageFreq(2, 3000.0f);
        c->setStageFreq(7, 3000.0f); // ignored
        c->setQ(1.5f);
        c->setStageQ(0, 0.5f);
        c->setMix(0.5f, false);
        c->setFeedback(0.2f, false);
    }
    std::vector<float> buffer = noise(512);
    const std::vector<float> input = buffer;
    blocks.processBlock(buffer.data());
    for (std::size_t b = 64; b < buffer.size(); b += 64) {
        blocks.processBlock(buffer.data() + b);
    }
    for (std::size_t n = 0; n < input.size(); ++n) {
        ASSERT_EQ(buffer[n], single.process(input[n])) << "sample " << n;
    }
}

TEST(VectorOps, ScaleAndScaleAdd) {
    const std::vector<float> input = noise(37);
    std::vector<float> out(input.size(), 1.0f);
    vectorScaleAdd(out.data(), input.data(), 0.5f, static_cast<int>(input.size()));
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(out[i], 1.0f + 0.5f * input[i]);
    }
    vectorScale(out.data(), input.data(), -2.0f, static_cast<int>(input.size()));
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(out[i], -2.0f * input[i]);
    }
    std::vector<float> inPlace = input;
    vectorScale(inPlace.data(), inPlace.data(), 3.0f, static_cast<int>(inPlace.size()));
    vectorScaleAdd(inPlace.data(), inPlace.data(), 1.0f, static_cast<int>(inPlace.size()));
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(inPlace[i], 2.0f * (3.0f * input[i]));
    }
}

// Buffers that overlap without being one go four samples a turn from the start: each group is read
// before it is written, so a destination one sample ahead copies groups, not a smear of the first.
TEST(VectorOps, OverlappingBuffersGoFourAtATurn) {
    std::vector<float> scaled{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vectorScale(scaled.data() + 1, scaled.data(), 1.0f, 9u);
    EXPECT_EQ(scaled, (std::vector<float>{1, 1, 2, 3, 4, 4, 6, 7, 8, 8}));
    std::vector<float> summed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vectorScaleAdd(summed.data() + 1, summed.data(), 1.0f, 9u);
    EXPECT_EQ(summed, (std::vector<float>{1, 3, 5, 7, 9, 15, 13, 15, 17, 27}));
    // Twenty overlapping samples, past the 16 of a long turn, still go four a turn from the start.
    std::vector<float> longScaled(21), longSummed(21);
    for (std::size_t i = 0; i < longScaled.size(); ++i) {
        longScaled[i] = longSummed[i] = static_cast<float>(i + 1);
    }
    vectorScale(longScaled.data() + 1, longScaled.data(), 1.0f, 20u);
    EXPECT_EQ(longScaled,
              (std::vector<float>{1, 1, 2, 3, 4, 4, 6, 7, 8, 8, 10, 11, 12, 12, 14, 15, 16, 16, 18, 19, 20}));
    vectorScaleAdd(longSummed.data() + 1, longSummed.data(), 1.0f, 20u);
    EXPECT_EQ(longSummed,
              (std::vector<float>{1, 3, 5, 7, 9, 15, 13, 15, 17, 27, 21, 23, 25, 39, 29, 31, 33, 51, 37, 39, 41}));
}

// A count of 0 touches nothing, the destination nor the source.
TEST(VectorOps, ACountOfZeroDoesNothing) {
    const std::vector<float> input = noise(20);
    std::vector<float> out(input.size(), 7.0f);
    vectorScale(out.data(), input.data(), 2.0f, 0u);
    vectorScaleAdd(out.data(), input.data(), 2.0f, 0u);
    EXPECT_EQ(out, std::vector<float>(input.size(), 7.0f));
    std::vector<float> inPlace = input;
    vectorScale(inPlace.data(), inPlace.data(), 2.0f, 0u);
    EXPECT_EQ(inPlace, input);
}

// The vector loops against the per-sample expression, bit for bit: every length up to two
// vector turns plus a tail, apart and in place.
TEST(VectorOps, MixMatchesThePerSampleExpression) {
    const std::vector<float> a = noise(21);
    std::vector<float> b = noise(21, 2u);
    b[3] = -0.0f;
    for (int count = 0; count <= 21; ++count) {
        std::vector<float> out(a.size(), 7.0f);
        vectorMix(a.data(), 0.3f, b.data(), -1.7f, out.data(), count);
        std::vector<float> inPlace = b;
        vectorMix(a.data(), 0.3f, inPlace.data(), -1.7f, inPlace.data(), count);
        for (int i = 0; i < 21; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const float expected = i < count ? a[k] * 0.3f + b[k] * -1.7f : 7.0f;
            EXPECT_EQ(std::memcmp(&out[k], &expected, sizeof expected), 0) << "count " << count << " sample " << i;
            EXPECT_EQ(inPlace[k], i < count ? expected : b[k]) << "count " << count << " sample " << i;
        }
    }
}

TEST(VectorOps, ExceedsUnityBeyondOneOnlyAndNotForNaN) {
    struct Case {
        float value;
        bool beyond;
    };
    const Case cases[] = {{1.0f, false},    {-1.0f, false}, {std::nextafter(1.0f, 2.0f), true},
                          {-1.0001f, true}, {NAN, false},   {-INFINITY, true}};
    for (const Case& c : cases) {
        for (int position : {0, 5, 9, 16, 18}) { // in the vector turns and in the tail
            std::vector<float> x(19, 0.5f);
            x[static_cast<std::size_t>(position)] = c.value;
            EXPECT_EQ(vectorExceedsUnity(x.data(), 19), c.beyond) << c.value << " at " << position;
            EXPECT_FALSE(vectorExceedsUnity(x.data(), position)) << c.value << " before " << position;
        }
    }
}

TEST(VectorOps, OutsideUnityBeyondOneAndForEveryNonFiniteValue) {
    struct Case {
        float value;
        bool outside;
    };
    const Case cases[] = {{1.0f, false},   {-1.0f, false}, {-0.0f, false},   {std::nextafter(1.0f, 2.0f), true},
                          {-1.0001f, true}, {NAN, true},   {-NAN, true},     {INFINITY, true},
                          {-INFINITY, true}, {3.4e38f, true}, {1e-40f, false}};
    for (const Case& c : cases) {
        for (int position : {0, 5, 9, 16, 18}) { // in the vector turns and in the tail
            std::vector<float> x(19, -0.5f);
            x[static_cast<std::size_t>(position)] = c.value;
            EXPECT_EQ(vectorOutsideUnity(x.data(), 19), c.outside) << c.value << " at " << position;
            EXPECT_FALSE(vectorOutsideUnity(x.data(), position)) << c.value << " before " << position;
        }
    }
}

TEST(FirstOrderAllpass, QuarterSampleRateIsAOneSampleDelay) {
    FirstOrderAllpass stage(48000.0f, 12000.0f);
    EXPECT_NEAR(stage.getCoefficient(), 0.0f, 0.005f);
    for (float x : {0.1f, 0.7f, 1.2f, -2.0f, 3.0f, 7.5f, -10.0f}) {
        EXPECT_NEAR(fastTan(x) / std::tan(x), 1.0f, 0.02f) << "x " << x;
    }
    stage.setCoefficient(0.0f);
    EXPECT_EQ(stage.process(1.0f), 0.0f);
    EXPECT_EQ(stage.process(0.0f), 1.0f);
    stage.reset();
    EXPECT_EQ(stage.process(0.0f), 0.0f);
}
