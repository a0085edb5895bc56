// The run forms of the delay-line blocks against their per-sample forms, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/DiffusionDelay.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoAbsSine.h"
#include "dsp4-math/LinearTapRun.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/RandomUniform.h"

namespace {

std::vector<float> noise(int count, std::uint32_t seed) {
    RandomUniform random(-1.0f, 1.0f, seed, 362436069u, 521288629u);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (float& s : samples) {
        s = random.next();
    }
    return samples;
}

// Two lines holding the same samples, their next write at the same index.
void fillBoth(FractionalDelay& a, FractionalDelay& b, int writes, std::uint32_t seed) {
    for (float v : noise(writes, seed)) {
        a.write(v);
        b.write(v);
    }
}

} // namespace

TEST(LinearTapRun, ARunReadsWhatTheReadsBetweenTheWritesRead) {
    // Ring sizes around a vector's width and long ones; write positions that put runs across the
    // ring's wrap; delays whole, fractional and at the bounds the run allows.
    // ahead: whether the run may be read before the writes (the delay at least count + 2, and
    // delay + count + 4 within the ring); a run of one read needs no writes behind it.
    struct Case {
        std::size_t maxDelay;
        int prefill;
        int count;
        float delay;
        bool ahead;
    };
    const Case cases[] = {
        {40, 13, 9, 11.0f, true},       {40, 35, 9, 11.25f, true},        {40, 39, 1, 0.0f, false},
        {40, 3, 1, 40.0f, false},       {40, 3, 9, 10.5f, false},         {1000, 0, 100, 102.0f, true},
        {1000, 950, 100, 500.7f, true}, {1000, 990, 100, 895.0f, true},   {1000, 400, 37, 38.999f, false},
        {1000, 400, 37, 39.0f, true},   {3000, 2990, 128, 2867.3f, true}, {3000, 1234, 128, 130.0f, true},
    };
    for (const Case& c : cases) {
        FractionalDelay run(c.maxDelay, FractionalDelay::kLinear);
        FractionalDelay plain(c.maxDelay, FractionalDelay::kLinear);
        fillBoth(run, plain, c.prefill + static_cast<int>(c.maxDelay) + 1, 7u);
        fillBoth(run, plain, c.prefill, 8u);
        std::vector<float> delays(static_cast<std::size_t>(c.count), c.delay);
        ASSERT_TRUE(linear_tap_run::fits(run));
        ASSERT_EQ(linear_tap_run::readsAhead(run, delays.data(), c.count), c.ahead) << c.maxDelay << "/" << c.delay;
        if (!c.ahead && c.count > 1) {
            continue;
        }
        std::vector<float> out(static_cast<std::size_t>(c.count));
        linear_tap_run::read(run, c.delay, run.getWriteIndex(), out.data(), c.count);
        const std::vector<float> written = noise(c.count, 9u);
        for (int k = 0; k < c.count; ++k) {
            ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(k)]), bitsOf(plain.read(c.delay)))
                << "ring " << c.maxDelay << ", delay " << c.delay << ", read " << k;
            plain.write(written[static_cast<std::size_t>(k)]);
        }
    }
}

TEST(LinearTapRun, ARunOfOneReadIsTheLinesReadForAnyDelay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float delays[] = {-3.0f, nan, 0.0f, 0.5f, 63.0f, 64.0f, 1e9f, -0.0f, 17.001f};
    FractionalDelay line(64, FractionalDelay::kLinear);
    FractionalDelay copy(64, FractionalDelay::kLinear);
    fillBoth(line, copy, 100, 3u);
    for (float d : delays) {
        float out = 0.0f;
        linear_tap_run::read(line, d, line.getWriteIndex(), &out, 1);
        EXPECT_EQ(bitsOf(out), bitsOf(copy.read(d))) << d;
        linear_tap_run::readEach(line, &d, line.getWriteIndex(), &out, 1);
        EXPECT_EQ(bitsOf(out), bitsOf(copy.read(d))) << d;
    }
    // Reads that the writes would reach are refused, so are unclamped ones past the ring's turn.
    const float near[] = {10.0f, 30.0f, nan};
    EXPECT_FALSE(linear_tap_run::readsAhead(line, near, 3));
    const float far[] = {64.0f, 64.0f};
    EXPECT_FALSE(linear_tap_run::readsAhead(line, far, 2));
    FractionalDelay allpass(64, FractionalDelay::kAllpass);
    EXPECT_FALSE(linear_tap_run::fits(allpass));
}

TEST(LinearTapRun, ReadsAtDelaysThatMoveEveryReadMatchTheReadsBetweenTheWrites) {
    FractionalDelay run(2000, FractionalDelay::kLinear);
    FractionalDelay plain(2000, FractionalDelay::kLinear);
    fillBoth(run, plain, 3950, 4u);
    const int count = 101;
    std::vector<float> delays(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        delays[static_cast<std::size_t>(k)] = 700.0f + 300.0f * std::sin(0.37f * static_cast<float>(k)) + 0.013f * k;
    }
    ASSERT_TRUE(linear_tap_run::readsAhead(run, delays.data(), count));
    std::vector<float> out(static_cast<std::size_t>(count));
    linear_tap_run::readEach(run, delays.data(), run.getWriteIndex(), out.data(), count);
    const std::vector<float> written = noise(count, 5u);
    for (int k = 0; k < count; ++k) {
        ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(k)]), bitsOf(plain.read(delays[static_cast<std::size_t>(k)])))
            << "read " << k;
        plain.write(written[static_cast<std::size_t>(k)]);
    }
}

TEST(LinearTapRun, ProcessIsTheLinesWritesAndReadsInTurn) {
    // Delays too short for a run (sample by sample), about a run's length, long ones, one past the
    // ring and NaN; blocks longer than a run, in place and not.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float delays[] = {0.0f, 9.5f, 130.2f, 131.0f, 700.25f, 2000.0f, 5000.0f, nan};
    const std::vector<float> input = noise(3000, 19u);
    for (float d : delays) {
        FractionalDelay run(2000, FractionalDelay::kLinear);
        FractionalDelay plain(2000, FractionalDelay::kLinear);
        std::vector<float> out(input);
        std::size_t done = 0;
        for (int count : {5, 300, 1, 1000, 129, 1565}) {
            if (count % 2 == 0) {
                linear_tap_run::process(run, d, out.data() + done, out.data() + done, count);
            } else {
                std::vector<float> copy(out.begin() + static_cast<std::ptrdiff_t>(done),
                                        out.begin() + static_cast<std::ptrdiff_t>(done) + count);
                linear_tap_run::process(run, d, copy.data(), out.data() + done, count);
            }
            for (int k = 0; k < count; ++k) {
                const std::size_t n = done + static_cast<std::size_t>(k);
                ASSERT_EQ(bitsOf(out[n]), bitsOf(plain.process(input[n], d))) << "delay " << d << ", sample " << n;
            }
            done += static_cast<std::size_t>(count);
        }
    }
}

TEST(LinearTapRun, ProcessEachIsTheLinesWritesAndReadsInTurn) {
    // One delay a sample: a sweep inside the bounds the written-first run allows, sweeps and single
    // delays at and past those bounds (too short: reads of samples the stretch has not written yet;
    // too long: samples a later write of the stretch replaces), NaN; stretches across the ring's
    // wrap, in place and not. Every form must give the writes and reads in turn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr int kRing = 601;
    const std::vector<float> input = noise(2400, 23u);
    const auto sweep = [](float low, float high) {
        return
            [low, high](int n) { return low + (high - low) * (0.5f + 0.5f * std::sin(0.05f * static_cast<float>(n))); };
    };
    const auto at = [](float d) { return [d](int) { return d; }; };
    const std::function<float(int)> profiles[] = {
        sweep(2.0f, 300.0f),
        sweep(0.0f, 40.0f),
        at(0.0f),
        at(0.5f),
        at(1.0f),
        at(1.999f),
        at(2.0f),
        sweep(250.0f, 600.0f),
        at(kRing - 304.0f),
        at(kRing - 303.5f),
        at(kRing - 296.0f),
        at(590.0f),
        at(nan),
        at(-4.0f),
        at(1e6f),
    };
    for (std::size_t p = 0; p < std::size(profiles); ++p) {
        FractionalDelay each(kRing - 1, FractionalDelay::kLinear);
        FractionalDelay plain(kRing - 1, FractionalDelay::kLinear);
        std::vector<float> out(input);
        std::size_t done = 0;
        for (int count : {300, 1, 299, 300, 37, 300, 300}) {
            std::vector<float> delays(static_cast<std::size_t>(count));
            for (int k = 0; k < count; ++k) {
                delays[static_cast<std::size_t>(k)] = profiles[p](static_cast<int>(done) + k);
            }
            if (count % 2 == 0) {
                linear_tap_run::processEach(each, out.data() + done, delays.data(), out.data() + done, count);
            } else {
                std::vector<float> copy(out.begin() + static_cast<std::ptrdiff_t>(done),
                                        out.begin() + static_cast<std::ptrdiff_t>(done) + count);
                linear_tap_run::processEach(each, copy.data(), delays.data(), out.data() + done, count);
            }
            for (int k = 0; k < count; ++k) {
                const std::size_t n = done + static_cast<std::size_t>(k);
                ASSERT_EQ(bitsOf(out[n]), bitsOf(plain.process(input[n], delays[static_cast<std::size_t>(k)])))
                    << "profile " << p << ", sample " << n;
            }
            done += static_cast<std::size_t>(count);
        }
    }
}

TEST(LfoAbsSine, ARunIsTheSamplesInTurn) {
    struct Case {
        float hz, phaseDeg, amplitude, offset;
    };
    // Slow and fast sweeps (the phase wraps within a run), a backwards one, scaled and offset.
    const Case cases[] = {{0.15f, 0.0f, 1.0f, 0.0f}, {3100.0f, 90.0f, 0.5f, 0.5f}, {-700.0f, 30.0f, 2.0f, -0.25f}};
    for (const Case& c : cases) {
        LfoAbsSine plain(c.hz, c.phaseDeg, 48000.0f, c.amplitude, c.offset);
        LfoAbsSine run(c.hz, c.phaseDeg, 48000.0f, c.amplitude, c.offset);
        std::vector<float> out(300);
        int done = 0;
        for (int length : {1, 8, 37, 126, 128}) {
            run.processRun(out.data() + done, length);
            done += length;
        }
        for (int n = 0; n < done; ++n) {
            ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(n)]), bitsOf(plain.process())) << c.hz << " Hz, sample " << n;
        }
    }
}

TEST(ModulatedDelay, RunsAreTheSamplesInTurnWhetherOrNotTheirReadsLieBehindTheirWrites) {
    // Long delays take the run form, short ones (and runs longer than the delay) the per-sample
    // form; the controls move between runs so the smoothers glide through them.
    struct Case {
        float delay;
        bool damping;
        bool modulation;
    };
    const Case cases[] = {{600.0f, false, true}, {600.0f, true, true}, {40.0f, false, true}, {300.0f, true, false}};
    const std::vector<float> input = noise(1500, 11u);
    for (const Case& c : cases) {
        ModulatedDelay plain(48000.0f, 64, 0.6f, c.delay, 900.0f, c.damping, c.modulation);
        ModulatedDelay run(48000.0f, 64, 0.6f, c.delay, 900.0f, c.damping, c.modulation);
        ModulatedDelayVoice::InnerSection inner{-0.5f, c.delay * 0.7f, 900.0f, c.damping, c.modulation};
        ModulatedDelayVoice plainVoice(48000.0f, 64, 0.5f, inner, 900.0f, c.delay, c.damping, c.modulation);
        ModulatedDelayVoice runVoice(48000.0f, 64, 0.5f, inner, 900.0f, c.delay, c.damping, c.modulation);
        std::vector<float> out(input.size());
        std::vector<float> voiceOut(input.size());
        std::size_t done = 0;
        int step = 0;
        for (int length : {1, 7, 129, 300, 64, 500, 499}) {
            for (ModulatedDelay* d : {&plain, &run}) {
                d->setDepthMs(2.0f + static_cast<float>(step), false);
                d->setModAmount(0.3f + 0.1f * static_cast<float>(step));
                d->setRate(1.0f + static_cast<float>(step));
            }
            for (ModulatedDelayVoice* v : {&plainVoice, &runVoice}) {
                v->setDepthMs(1.0f + static_cast<float>(step));
                v->setModAmount(0.9f - 0.1f * static_cast<float>(step));
                v->setRate(0.5f + static_cast<float>(step));
            }
            ++step;
            std::copy(input.begin() + static_cast<std::ptrdiff_t>(done),
                      input.begin() + static_cast<std::ptrdiff_t>(done) + length,
                      out.begin() + static_cast<std::ptrdiff_t>(done));
            run.processRun(out.data() + done, out.data() + done, length); // in place
            runVoice.processRun(input.data() + done, voiceOut.data() + done, length);
            for (int k = 0; k < length; ++k) {
                const std::size_t n = done + static_cast<std::size_t>(k);
                ASSERT_EQ(bitsOf(out[n]), bitsOf(plain.process(input[n]))) << "delay " << c.delay << ", sample " << n;
                ASSERT_EQ(bitsOf(voiceOut[n]), bitsOf(plainVoice.process(input[n])))
                    << "voice, delay " << c.delay << ", sample " << n;
            }
            done += static_cast<std::size_t>(length);
        }
    }
}

TEST(DiffusionDelay, RunsAreTheSamplesInTurn) {
    // Lines shorter than a vector, than a run and longer; runs that wrap the line several times.
    for (int length : {0, 1, 5, 300}) {
        DiffusionDelay plain(-0.6f, 0.6f);
        DiffusionDelay run(-0.6f, 0.6f);
        plain.resize(length);
        run.resize(length);
        const std::vector<float> input = noise(2000, 13u);
        std::vector<float> out(input);
        std::size_t done = 0;
        for (int count : {3, 17, 700, 1, 1279}) {
            run.processRun(out.data() + done, out.data() + done, count);
            for (int k = 0; k < count; ++k) {
                const std::size_t n = done + static_cast<std::size_t>(k);
                ASSERT_EQ(bitsOf(out[n]), bitsOf(plain.process(input[n]))) << "line " << length << ", sample " << n;
            }
            done += static_cast<std::size_t>(count);
        }
    }
}

// The bank sample by sample, every comb in its order (the padded ones silent), each comb's tap added
// to the output in turn: the arithmetic the header states, without the group schedule.
class CombReference {
public:
    CombReference(const CombFilterBank::Comb* combs, int count, float sampleRate) {
        const int padded = (count + 3) / 4 * 4;
        for (int j = 0; j < padded; ++j) {
            const bool real = j < count;
            const int length = real ? static_cast<int>(combs[j].delayMs * 0.001f * sampleRate) : 1;
            lines.emplace_back(static_cast<std::size_t>(length < 1 ? 1 : length), 0.0f);
            damping.push_back(real ? static_cast<float>(1.0 - std::exp(-6.283185307179586 * combs[j].dampingHz /
                                                                       static_cast<double>(sampleRate)))
                                   : 0.0f);
            feedback.push_back(real ? combs[j].feedback : 0.0f);
            gain.push_back(real ? 1.0f : 0.0f);
        }
        position.assign(lines.size(), 0);
        state.assign(lines.size(), 0.0f);
    }

    float step(float x) {
        float out = 0.0f;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const float d = lines[k][position[k]];
            out += gain[k] * d;
            state[k] = (1.0f - damping[k]) * state[k] + damping[k] * gain[k] * d;
            lines[k][position[k]] = x + feedback[k] * state[k];
            position[k] = (position[k] + 1) % lines[k].size();
        }
        return out;
    }

private:
    std::vector<std::vector<float>> lines;
    std::vector<std::size_t> position;
    std::vector<float> damping;
    std::vector<float> feedback;
    std::vector<float> gain;
    std::vector<float> state;
};

TEST(CombFilterBank, TheBlockFormIsTheSampleStepsBits) {
    // Six combs: one full group and one padded with two silent combs; one line a single sample
    // long, one comb without damping. Blocks of odd lengths and of one sample.
    const CombFilterBank::Comb combs[] = {{3.1f, 4000.0f, 0.8f}, {4.3f, 2500.0f, -0.7f}, {0.01f, 9000.0f, 0.9f},
                                          {7.7f, 0.0f, 0.95f},   {1.3f, 600.0f, 0.5f},   {2.9f, 12000.0f, 0.99f}};
    CombFilterBank bank(combs, 6, 44100.0f);
    CombReference reference(combs, 6, 44100.0f);
    const std::vector<float> input = noise(3000, 17u);
    std::vector<float> out(input.size());
    std::size_t done = 0;
    for (int count : {1, 64, 513, 1000, 1422}) {
        bank.process(input.data() + done, out.data() + done, count);
        done += static_cast<std::size_t>(count);
    }
    for (std::size_t n = 0; n < done; ++n) {
        ASSERT_EQ(bitsOf(reference.step(input[n])), bitsOf(out[n])) << "sample " << n;
    }
}
