#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "FilterResponse.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/SVBandPass.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SVChainLanes.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr float kButterworthQ = 0.70710678f;

filtertest::BlockFn runner(SVCore& filter) {
    return [&filter](const float* in, float* out, int n) { filter.process(in, in + n, out); };
}

std::vector<float> run(SVCore& filter, const std::vector<float>& x) {
    std::vector<float> y(x.size());
    filter.process(x.data(), x.data() + x.size(), y.data());
    return y;
}

} // namespace

// Gains measured by running sines through each filter: pass bands, -3 dB at the corner of a
// Butterworth-damped low- and high-pass, the band-pass peak of Q, bells and shelf plateaus.
TEST(StateVariableFilter, MeasuredResponseMatchesTheDesign) {
    struct Point {
        double freqHz;
        double minDb;
        double maxDb;
    };
    struct Case {
        std::string name;
        std::function<std::shared_ptr<SVCore>()> make;
        std::vector<Point> points;
    };
    auto near = [](double hz, double db, double tol) { return Point{hz, db - tol, db + tol}; };
    auto below = [](double hz, double db) { return Point{hz, -1e9, db}; };
    const std::vector<Case> cases = {
        {"SVLpf 1 kHz", [] { return std::make_shared<SVLpf>(0.0f, 1000.0f, kButterworthQ, kFs); },
         {near(50, 0, 0.05), near(1000, -3.01, 0.05), below(10000, -35)}},
        {"SVHpf 1 kHz", [] { return std::make_shared<SVHpf>(0.0f, 1000.0f, kButterworthQ, kFs); },
         {below(40, -50), near(1000, -3.01, 0.05), near(15000, 0, 0.05)}},
        {"SVBandPass Q 2", [] { return std::make_shared<SVBandPass>(0.0f, 1000.0f, 2.0f, kFs); },
         {near(1000, 20.0 * std::log10(2.0), 0.05), below(100, -10), below(10000, -10)}},
        {"SVBell +6 dB", [] { return std::make_shared<SVBell>(6.0f, 1000.0f, 1.0f, kFs); },
         {near(1000, 6, 0.05), near(20, 0, 0.05), near(20000, 0, 0.1)}},
        {"SVBell -9 dB", [] { return std::make_shared<SVBell>(-9.0f, 2000.0f, 2.0f, kFs); },
         {near(2000, -9, 0.05), near(20, 0, 0.05)}},
        {"SVLowShelf -6 dB", [] { return std::make_shared<SVLowShelf>(-6.0f, 300.0f, kButterworthQ, kFs); },
         {near(20, -6, 0.05), near(300, -3, 0.05), near(15000, 0, 0.05)}},
        {"SVHighShelf +6 dB", [] { return std::make_shared<SVHighShelf>(6.0f, 3000.0f, kButterworthQ, kFs); },
         {near(20, 0, 0.05), near(3000, 3, 0.05), near(20000, 6, 0.1)}},
    };
    for (const Case& c : cases) {
        for (const Point& p : c.points) {
            auto filter = c.make();
            const double db = filtertest::measuredGainDb(runner(*filter), p.freqHz);
            EXPECT_GE(db, p.minDb) << c.name << " at " << p.freqHz << " Hz";
            EXPECT_LE(db, p.maxDb) << c.name << " at " << p.freqHz << " Hz";
        }
    }
}

TEST(StateVariableFilter, SettledResponseToAConstant) {
    const std::vector<float> ones(20000, 1.0f);
    SVLpf lpf(0.0f, 1000.0f, kButterworthQ, kFs);
    EXPECT_NEAR(run(lpf, ones).back(), 1.0f, 1e-5f);
    SVHpf hpf(0.0f, 1000.0f, kButterworthQ, kFs);
    EXPECT_NEAR(run(hpf, ones).back(), 0.0f, 1e-5f);
}

TEST(StateVariableFilter, ZeroDecibelBellAndShelvesPassTheInputUnchanged) {
    const std::vector<float> x = filtertest::testSignal(512);
    SVBell bell(0.0f, 1000.0f, 2.0f, kFs);
    SVLowShelf low(0.0f, 200.0f, 1.0f, kFs);
    SVHighShelf high(0.0f, 5000.0f, 1.0f, kFs);
    EXPECT_EQ(run(bell, x), x);
    EXPECT_EQ(run(low, x), x);
    EXPECT_EQ(run(high, x), x);

    // With the mix (1, 0, 0) the output is the input, but the integrators still run over it: their
    // states are those of the recurrence d = x - s2, b = a1 s1 + a2 d, l = s2 + a2 s1 + a3 d,
    // s1 = 2b - s1, s2 = 2l - s2.
    const SVCore::LaneForm form = bell.getLaneForm();
    ASSERT_EQ(form.m0, 1.0f);
    ASSERT_EQ(form.m1, 0.0f);
    ASSERT_EQ(form.m2, 0.0f);
    float s1 = 0.0f, s2 = 0.0f;
    for (const float sample : x) {
        const float d = sample - s2;
        const float b = form.a1 * s1 + form.a2 * d;
        const float l = s2 + form.a2 * s1 + form.a3 * d;
        s1 = 2.0f * b - s1;
        s2 = 2.0f * l - s2;
    }
    EXPECT_NE(s1, 0.0f);
    EXPECT_EQ(bitsOf(form.ic1eq), bitsOf(s1));
    EXPECT_EQ(bitsOf(form.ic2eq), bitsOf(s2));
}

// Q <= 0 falls back to 0.707 in a constructor and to 1 in a setter. The band-pass shows it
// directly (its peak gain is Q); every class must behave as if built with the fallback.
TEST(StateVariableFilter, NonPositiveQFallsBack) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<SVCore>(float q)> make;
        std::function<void(SVCore&, float q)> setQ;
    };
    const std::vector<Case> cases = {
        {"SVLpf", [](float q) { return std::make_shared<SVLpf>(0.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVLpf&>(f).setQ(q); }},
        {"SVHpf", [](float q) { return std::make_shared<SVHpf>(0.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVHpf&>(f).setFreqAndQ(900.0f, q); }},
        {"SVBandPass", [](float q) { return std::make_shared<SVBandPass>(0.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVBandPass&>(f).setQ(q); }},
        {"SVBell", [](float q) { return std::make_shared<SVBell>(5.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVBell&>(f).setQ(q); }},
        {"SVHighShelf", [](float q) { return std::make_shared<SVHighShelf>(5.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVHighShelf&>(f).setAllParameters(5.0f, 900.0f, q); }},
        {"SVLowShelf", [](float q) { return std::make_shared<SVLowShelf>(5.0f, 900.0f, q, kFs); },
         [](SVCore& f, float q) { static_cast<SVLowShelf&>(f).setQ(q); }},
    };
    const std::vector<float> x = filtertest::testSignal(256);
    for (const Case& c : cases) {
        auto zeroQ = c.make(0.0f);
        auto reference = c.make(0.707f);
        EXPECT_EQ(run(*zeroQ, x), run(*reference, x)) << c.name << " constructed with Q 0";

        auto negativeQ = c.make(2.0f);
        c.setQ(*negativeQ, -1.0f);
        auto unitQ = c.make(2.0f);
        c.setQ(*unitQ, 1.0f);
        EXPECT_EQ(run(*negativeQ, x), run(*unitQ, x)) << c.name << " set to Q -1";
    }

    SVBandPass bandPass(0.0f, 1000.0f, 0.0f, kFs);
    EXPECT_NEAR(filtertest::measuredGainDb(runner(bandPass), 1000.0), 20.0 * std::log10(0.707), 0.05);
    bandPass.setQ(0.0f);
    bandPass.reset();
    EXPECT_NEAR(filtertest::measuredGainDb(runner(bandPass), 1000.0), 0.0, 0.05);
}

// One block of 512 equals two of 256 with a redesign to the same parameters in between, and
// any count through processInPlace: the state carries over and a redesign keeps it.
TEST(StateVariableFilter, BlockSplitsAndRedesignsKeepTheState) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<SVCore>()> make;
        std::function<void(SVCore&)> redesign;
    };
    const std::vector<Case> cases = {
        {"SVLpf", [] { return std::make_shared<SVLpf>(0.0f, 700.0f, 3.0f, kFs); },
         [](SVCore& f) { static_cast<SVLpf&>(f).setFreq(700.0f); }},
        {"SVHpf", [] { return std::make_shared<SVHpf>(0.0f, 300.0f, 1.0f, kFs); },
         [](SVCore& f) { static_cast<SVHpf&>(f).setFreqAndQ(300.0f, 1.0f); }},
        {"SVBell", [] { return std::make_shared<SVBell>(-8.0f, 1200.0f, 3.0f, kFs); },
         [](SVCore& f) { static_cast<SVBell&>(f).setGainDB(-8.0f); }},
        {"SVHighShelf", [] { return std::make_shared<SVHighShelf>(4.0f, 5000.0f, 0.8f, kFs); },
         [](SVCore& f) { static_cast<SVHighShelf&>(f).setAllParameters(4.0f, 5000.0f, 0.8f); }},
    };
    const std::vector<float> x = filtertest::testSignal(512);
    for (const Case& c : cases) {
        auto whole = c.make();
        const std::vector<float> expected = run(*whole, x);

        auto split = c.make();
        std::vector<float> got = x;
        split->processInPlace(got.data(), 256);
        c.redesign(*split);
        split->process(got.data() + 256, got.data() + got.size(), got.data() + 256);
        EXPECT_EQ(got, expected) << c.name;

        auto odd = c.make();
        got = x;
        odd->processInPlace(got.data(), 7);
        odd->processInPlace(got.data() + 7, 505);
        EXPECT_EQ(got, expected) << c.name << " split at 7";
    }
}

// Every response is the one core at the start of its object: the coefficients a1, a2, a3, the mix
// m0, m1, m2 and the states s1, s2, eight floats in that order, whatever the response.
TEST(StateVariableFilter, EachResponseOpensWithItsCoefficientsMixAndStates) {
    SVLowShelf low(-6.0f, 120.0f, 0.7f, kFs);
    SVHighShelf high(4.5f, 3200.0f, 0.6f, kFs);
    SVHpf hpf(0.0f, 80.0f, kButterworthQ, kFs);
    SVBell bell(3.0f, 14520.0f, 1.0f, kFs);
    static_assert(!std::is_polymorphic_v<SVLowShelf> && !std::is_polymorphic_v<SVHighShelf> &&
                  !std::is_polymorphic_v<SVHpf> && !std::is_polymorphic_v<SVBell>);
    const std::vector<float> x = filtertest::testSignal(97);
    const struct {
        const char* name;
        SVCore* core;
        const void* object;
    } cases[] = {{"low shelf", &low, &low}, {"high shelf", &high, &high}, {"high-pass", &hpf, &hpf},
                 {"bell", &bell, &bell}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<const void*>(c.core), c.object) << c.name;
        std::vector<float> y = x;
        c.core->processInPlace(y.data(), static_cast<int>(y.size()));
        const SVCore::LaneForm f = c.core->getLaneForm();
        ASSERT_NE(f.ic1eq, 0.0f) << c.name;
        ASSERT_NE(f.ic2eq, 0.0f) << c.name;
        const float expected[8] = {f.a1, f.a2, f.a3, f.m0, f.m1, f.m2, f.ic1eq, f.ic2eq};
        float head[8];
        std::memcpy(head, static_cast<const unsigned char*>(c.object), sizeof head);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(bitsOf(head[k]), bitsOf(expected[k])) << c.name << ", float " << k;
        }
    }
}

// A count of 0 or below leaves the buffer and both integrator states as they were.
TEST(StateVariableFilter, ANonPositiveCountChangesNothing) {
    SVHighShelf shelf(-6.0f, 2700.0f, 0.54f, kFs);
    std::vector<float> warm = filtertest::testSignal(64);
    shelf.processInPlace(warm.data(), static_cast<int>(warm.size()));
    const SVCore::LaneForm before = shelf.getLaneForm();
    std::vector<float> buffer = filtertest::testSignal(8);
    const std::vector<float> untouched = buffer;
    for (const int count : {0, -3}) {
        shelf.processInPlace(buffer.data(), count);
        EXPECT_EQ(buffer, untouched) << count;
        const SVCore::LaneForm after = shelf.getLaneForm();
        EXPECT_EQ(after.ic1eq, before.ic1eq) << count;
        EXPECT_EQ(after.ic2eq, before.ic2eq) << count;
    }
}

// processInPlace is the written step, sample for sample and to the bit, for responses whose output
// mix uses all three terms: d = x - ic2eq, band = a1 ic1eq + a2 d, low = ic2eq + a2 ic1eq + a3 d, the
// states 2 band - ic1eq and 2 low - ic2eq, the sample (m1 band + m0 x) + m2 low; over 301 samples, so
// both the four-sample turns and the one-by-one rest, in two calls so the states carry over.
TEST(StateVariableFilter, ProcessInPlaceIsTheWrittenStepBitForBit) {
    SVHighShelf shelf(-7.5f, 2700.0f, 0.54f, kFs);
    SVBell bell(9.0f, 800.0f, 1.7f, kFs);
    SVLpf lowPass(0.0f, 1500.0f, 0.8f, kFs);
    for (SVCore* filter : {static_cast<SVCore*>(&shelf), static_cast<SVCore*>(&bell), static_cast<SVCore*>(&lowPass)}) {
        const SVCore::LaneForm f = filter->getLaneForm();
        ASSERT_TRUE(f.m1 != 0.0f || f.m2 != 0.0f);
        const std::vector<float> x = filtertest::testSignal(301);
        std::vector<float> expected(x.size());
        float ic1eq = 0.0f, ic2eq = 0.0f;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float d = x[i] - ic2eq;
            const float band = f.a1 * ic1eq + f.a2 * d;
            const float low = ic2eq + f.a2 * ic1eq + f.a3 * d;
            ic1eq = 2.0f * band - ic1eq;
            ic2eq = 2.0f * low - ic2eq;
            expected[i] = (f.m1 * band + f.m0 * x[i]) + f.m2 * low;
        }
        std::vector<float> got = x;
        filter->processInPlace(got.data(), 150);
        filter->processInPlace(got.data() + 150, 151);
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(bitsOf(got[i]), bitsOf(expected[i])) << "sample " << i;
        }
        EXPECT_EQ(bitsOf(filter->getLaneForm().ic1eq), bitsOf(ic1eq));
        EXPECT_EQ(bitsOf(filter->getLaneForm().ic2eq), bitsOf(ic2eq));
    }
}

// process is the written step to the bit, its output summed m0 x + m1 band + m2 low from the left
// (summed from the right, m0 x + (m1 band + m2 low), the shelf rounds apart on some samples); into
// another buffer and in place, in two calls so the states carry over.
TEST(StateVariableFilter, ProcessIsTheWrittenStepBitForBit) {
    const std::vector<float> x = filtertest::testSignal(301);
    for (const bool inPlace : {false, true}) {
        SVHighShelf shelf(-7.5f, 2700.0f, 0.54f, kFs);
        SVBell bell(9.0f, 800.0f, 1.7f, kFs);
        SVLpf lowPass(0.0f, 1500.0f, 0.8f, kFs);
        for (SVCore* filter :
             {static_cast<SVCore*>(&shelf), static_cast<SVCore*>(&bell), static_cast<SVCore*>(&lowPass)}) {
            const SVCore::LaneForm f = filter->getLaneForm();
            std::vector<float> expected(x.size());
            float ic1eq = 0.0f, ic2eq = 0.0f;
            int fromTheRight = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const float d = x[i] - ic2eq;
                const float band = f.a1 * ic1eq + f.a2 * d;
                const float low = ic2eq + f.a2 * ic1eq + f.a3 * d;
                ic1eq = 2.0f * band - ic1eq;
                ic2eq = 2.0f * low - ic2eq;
                expected[i] = f.m0 * x[i] + f.m1 * band + f.m2 * low;
                fromTheRight += bitsOf(expected[i]) != bitsOf(f.m0 * x[i] + (f.m1 * band + f.m2 * low)) ? 1 : 0;
            }
            std::vector<float> got = x, out(x.size());
            float* to = inPlace ? got.data() : out.data();
            filter->process(got.data(), got.data() + 150, to);
            filter->process(got.data() + 150, got.data() + got.size(), to + 150);
            for (std::size_t i = 0; i < x.size(); ++i) {
                ASSERT_EQ(bitsOf(to[i]), bitsOf(expected[i])) << "sample " << i << (inPlace ? " in place" : "");
            }
            EXPECT_EQ(bitsOf(filter->getLaneForm().ic1eq), bitsOf(ic1eq));
            EXPECT_EQ(bitsOf(filter->getLaneForm().ic2eq), bitsOf(ic2eq));
            if (filter == &shelf) {
                EXPECT_GT(fromTheRight, 0) << "the shelf's three terms tell the groupings apart";
            }
        }
    }
}

// The split step's recursion over a run, then its output mix over the run, gives the block form's
// bits and hands back its states: over loud, tiny and subnormal samples, signed zeros and a NaN,
// in two runs so the states carry over.
TEST(StateVariableFilter, SplitStepRecursionThenOutputEqualsTheBlockFormBitForBit) {
    std::vector<float> x = filtertest::testSignal(300);
    const std::vector<float> edges = {40.0f, -40.0f, 1e-30f, -1e-38f, 1e-41f, 0.0f, -0.0f, 0.0f, -0.0f};
    std::copy(edges.begin(), edges.end(), x.begin() + 100);
    x.push_back(std::nanf(""));
    x.push_back(0.25f);
    for (const float gainDb : {-15.5f, 0.0f, 9.0f}) {
        SVHighShelf block(gainDb, 3070.0f, 0.45f, 8.0f * kFs);
        SVHighShelf split(gainDb, 3070.0f, 0.45f, 8.0f * kFs);
        const std::vector<float> expected = run(block, x);
        std::vector<float> got(x.size());
        for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 150}, {150, x.size()}}) {
            SVSplitStep step(split);
            std::vector<float> band(to - from);
            std::vector<float> low(to - from);
            for (std::size_t i = from; i < to; ++i) {
                step.recursion(x[i], band[i - from], low[i - from]);
            }
            for (std::size_t i = from; i < to; ++i) {
                got[i] = step.output(x[i], band[i - from], low[i - from]);
            }
            step.store(split);
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(bitsOf(got[i]), bitsOf(expected[i])) << "gain " << gainDb << " dB, sample " << i;
        }
    }
}

TEST(StateVariableFilter, CutoffChangeBetweenBlocksIsSeamless) {
    // A 200 Hz sine moves at most about 0.03 per sample; a state reset at the block boundary
    // would make the output jump by the order of the amplitude.
    std::vector<float> x(1024);
    for (size_t n = 0; n < x.size(); ++n) {
        x[n] = static_cast<float>(std::sin(2.0 * filtertest::kPi * 200.0 * n / kFs));
    }
    SVLpf lpf(0.0f, 1000.0f, kButterworthQ, kFs);
    std::vector<float> y(x.size());
    lpf.process(x.data(), x.data() + 512, y.data());
    lpf.setFreq(2500.0f);
    lpf.process(x.data() + 512, x.data() + x.size(), y.data() + 512);
    float largestStep = 0.0f;
    for (size_t n = 256; n < y.size(); ++n) {
        largestStep = std::max(largestStep, std::fabs(y[n] - y[n - 1]));
    }
    EXPECT_LT(largestStep, 0.05f);
}

// setFreqLike against setFreq, bit for bit (the coefficients and the filtered output): a twin
// at the same settings lends its design; one at another frequency, Q or gain, or at another
// rate, lends nothing.
TEST(StateVariableFilter, SetFreqLikeDesignsAsSetFreq) {
    struct Case {
        const char* name;
        float twinHz, twinQ, twinDb, twinRate;
    };
    const Case cases[] = {
        {"same settings", 1234.5f, 2.0f, 3.0f, 44100.0f}, {"another frequency", 1234.0f, 2.0f, 3.0f, 44100.0f},
        {"another Q", 1234.5f, 2.5f, 3.0f, 44100.0f},     {"another gain", 1234.5f, 2.0f, -3.0f, 44100.0f},
        {"another rate", 1234.5f, 2.0f, 3.0f, 48000.0f},
    };
    const auto bits = [](const SVCore::LaneForm& f) {
        return bitsOf(std::vector<float>{f.a1, f.a2, f.a3, f.m0, f.m1, f.m2});
    };
    for (const Case& c : cases) {
        SVBell twin(c.twinDb, 500.0f, c.twinQ, c.twinRate);
        twin.setFreq(c.twinHz);
        SVBell plain(3.0f, 800.0f, 2.0f, 44100.0f);
        SVBell like(3.0f, 800.0f, 2.0f, 44100.0f);
        plain.setFreq(1234.5f);
        like.setFreqLike(twin, 1234.5f);
        EXPECT_EQ(bits(like.getLaneForm()), bits(plain.getLaneForm())) << c.name;
        std::vector<float> x(64);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = std::sin(0.3f * static_cast<float>(i));
        }
        std::vector<float> y = x;
        plain.processInPlace(x.data(), static_cast<int>(x.size()));
        like.processInPlace(y.data(), static_cast<int>(y.size()));
        EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(float)), 0) << c.name;
    }
}

// setFreqAndQLike against setFreqAndQ, bit for bit, for each pass response taking a twin of
// another kind: one at the same frequency and Q (a Q <= 0 taken as 1 on both sides) lends its
// coefficients, one at another frequency, Q or rate lends nothing.
template <typename Filter, typename Twin> void expectPassLikeDesignsAsPlain(const char* name) {
    struct Case {
        const char* name;
        float twinHz, twinQ, twinRate, q;
    };
    const Case cases[] = {
        {"same settings", 1234.5f, 2.0f, 44100.0f, 2.0f},   {"another frequency", 1234.0f, 2.0f, 44100.0f, 2.0f},
        {"another Q", 1234.5f, 2.5f, 44100.0f, 2.0f},       {"another rate", 1234.5f, 2.0f, 48000.0f, 2.0f},
        {"Q below 0 on both", 1234.5f, -1.0f, 44100.0f, -3.0f},
    };
    const auto bits = [](const SVCore::LaneForm& f) {
        return bitsOf(std::vector<float>{f.a1, f.a2, f.a3, f.m0, f.m1, f.m2});
    };
    for (const Case& c : cases) {
        Twin twin(0.0f, 500.0f, 0.7f, c.twinRate);
        twin.setFreqAndQ(c.twinHz, c.twinQ);
        Filter plain(0.0f, 800.0f, 0.7f, 44100.0f);
        Filter like(0.0f, 800.0f, 0.7f, 44100.0f);
        plain.setFreqAndQ(1234.5f, c.q);
        like.setFreqAndQLike(twin, 1234.5f, c.q);
        EXPECT_EQ(bits(like.getLaneForm()), bits(plain.getLaneForm())) << name << ", " << c.name;
    }
}

TEST(StateVariableFilter, SetFreqAndQLikeDesignsAsSetFreqAndQ) {
    expectPassLikeDesignsAsPlain<SVLpf, SVHpf>("low-pass from high-pass");
    expectPassLikeDesignsAsPlain<SVBandPass, SVLpf>("band-pass from low-pass");
    expectPassLikeDesignsAsPlain<SVHpf, SVLpf>("high-pass from low-pass");
    expectPassLikeDesignsAsPlain<SVHpf, SVBandPass>("high-pass from band-pass");
}

TEST(ChamberlinSvf, FrequencyCoefficients) {
    EXPECT_NEAR(ChamberlinSvf(1000.0f, 0.7f, kFs).getFreqCoefficient(), 0.1424f, 5e-5f);
    ChamberlinSvf fast(1.0f, 1.0f);
    fast.setFreqFast(1000.0f, kFs);
    EXPECT_NEAR(fast.getFreqCoefficient(), 0.1411f, 5e-5f);
    EXPECT_FLOAT_EQ(ChamberlinSvf(1000.0f, 0.5f, kFs).getDamping(), 2.0f);

    // The fast path stays within about 1.5 % of the exact coefficient over the audio range.
    for (float hz = 20.0f; hz <= 10000.0f; hz *= 1.25f) {
        fast.setFreqFast(hz, kFs);
        const float exact = ChamberlinSvf(hz, 1.0f, kFs).getFreqCoefficient();
        EXPECT_NEAR(fast.getFreqCoefficient() / exact, 1.0f, 0.015f) << hz << " Hz";
    }
}

TEST(ChamberlinSvf, OutputsBehaveAsTheirNamesSay) {
    // Low-pass passes DC, high-pass and band-pass block it; notch is low + high every step.
    ChamberlinSvf svf(500.0f, kButterworthQ, kFs);
    const std::vector<float> x = filtertest::testSignal(2000);
    for (float v : x) {
        svf.process(v);
        ASSERT_EQ(svf.getNotch(), svf.getLowPass() + svf.getHighPass());
    }
    svf.reset();
    for (int n = 0; n < 20000; ++n) {
        svf.process(1.0f);
    }
    EXPECT_NEAR(svf.getLowPass(), 1.0f, 1e-4f);
    EXPECT_NEAR(svf.getHighPass(), 0.0f, 1e-4f);
    EXPECT_NEAR(svf.getBandPass(), 0.0f, 1e-4f);

    // Low-pass gain: flat well below the cut-off, about -3 dB at it, steep above.
    auto lowPassGain = [](double hz) {
        ChamberlinSvf filter(1000.0f, kButterworthQ, kFs);
        return filtertest::measuredGainDb(
            [&](const float* in, float* out, int n) {
                for (int i = 0; i < n; ++i) {
                    filter.process(in[i]);
                    out[i] = filter.getLowPass();
                }
            },
            hz);
    };
    EXPECT_NEAR(lowPassGain(50.0), 0.0, 0.05);
    EXPECT_NEAR(lowPassGain(1000.0), -3.0, 0.3);
    EXPECT_LT(lowPassGain(10000.0), -35.0);
}

// The block step's form: the section by reference, the input range, the output.
static_assert(
    std::is_same_v<decltype(&SvfHighPass::process), void (*)(ChamberlinSvf&, const float*, const float*, float*)>);

// The high-pass block step: the high-pass output of the per-sample step, bit for bit, with the
// states carried across calls (a block in two calls equals one call) and an empty block leaving
// them as they were.
TEST(SvfHighPass, BlockStepIsThePerSampleHighPassAcrossCalls) {
    const std::vector<float> x = filtertest::testSignal(300);
    ChamberlinSvf stepped(120.0f, 1.3f, kFs);
    std::vector<float> expected;
    for (float v : x) {
        stepped.process(v);
        expected.push_back(stepped.getHighPass());
    }
    ChamberlinSvf block(120.0f, 1.3f, kFs);
    std::vector<float> out(x.size(), -1.0f);
    SvfHighPass::process(block, x.data(), x.data() + 77, out.data());
    const float highBefore = block.getHighPass(), lowBefore = block.getLowPass(), bandBefore = block.getBandPass();
    ASSERT_NE(highBefore, 0.0f);
    SvfHighPass::process(block, x.data() + 77, x.data() + 77, out.data() + 77); // empty: writes nothing
    SvfHighPass::process(block, x.data() + 77, x.data() + 76, out.data() + 77); // last before first: empty too
    EXPECT_EQ(out[77], -1.0f);
    // An empty block keeps all three states, the high-pass output too (no step reads it, so only
    // this read-back shows it).
    EXPECT_EQ(block.getHighPass(), highBefore);
    EXPECT_EQ(block.getLowPass(), lowBefore);
    EXPECT_EQ(block.getBandPass(), bandBefore);
    std::vector<float> rest(x.begin() + 77, x.end());
    SvfHighPass::process(block, rest.data(), rest.data() + rest.size(), rest.data()); // in place
    std::copy(rest.begin(), rest.end(), out.begin() + 77);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(block.getLowPass(), stepped.getLowPass());
    EXPECT_EQ(block.getBandPass(), stepped.getBandPass());
    EXPECT_EQ(block.getHighPass(), stepped.getHighPass());

    // Retuned between two calls: the new k and f play from the next block's first sample, the
    // states carried through untouched.
    ChamberlinSvf retunedStep(120.0f, 1.3f, kFs);
    ChamberlinSvf retunedBlock(120.0f, 1.3f, kFs);
    std::vector<float> retunedExpected;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i == 77) {
            retunedStep.setFreqCoefficient(0.3f);
            retunedStep.setDamping(0.4f);
        }
        retunedStep.process(x[i]);
        retunedExpected.push_back(retunedStep.getHighPass());
    }
    std::vector<float> retunedOut(x.size());
    SvfHighPass::process(retunedBlock, x.data(), x.data() + 77, retunedOut.data());
    retunedBlock.setFreqCoefficient(0.3f);
    retunedBlock.setDamping(0.4f);
    SvfHighPass::process(retunedBlock, x.data() + 77, x.data() + x.size(), retunedOut.data() + 77);
    EXPECT_EQ(retunedOut, retunedExpected);
    EXPECT_EQ(retunedBlock.getLowPass(), retunedStep.getLowPass());
    EXPECT_EQ(retunedBlock.getBandPass(), retunedStep.getBandPass());

    // The step itself: high = x - low - k band, then band += f high, then low += f band with the
    // new band, k and f read from the section.
    ChamberlinSvf written(120.0f, 1.3f, kFs);
    const float k = written.getDamping();
    const float f = written.getFreqCoefficient();
    float low = 0.0f;
    float band = 0.0f;
    std::vector<float> byHand;
    for (float v : x) {
        const float high = v - low - k * band;
        byHand.push_back(high);
        band = band + f * high;
        low = low + f * band;
    }
    std::vector<float> run(x.size());
    SvfHighPass::process(written, x.data(), x.data() + x.size(), run.data());
    EXPECT_EQ(run, byHand);
    EXPECT_EQ(run.front(), x.front()); // from a cleared section the first sample passes
    EXPECT_EQ(written.getLowPass(), low);
    EXPECT_EQ(written.getBandPass(), band);
    EXPECT_EQ(written.getHighPass(), run.back());

    // A constant input: the output decays to 0 while low settles on the input and band on 0.
    ChamberlinSvf settling(120.0f, 0.707f, kFs);
    std::vector<float> constant(20000, 0.5f);
    SvfHighPass::process(settling, constant.data(), constant.data() + constant.size(), constant.data());
    EXPECT_NEAR(constant.back(), 0.0f, 1e-5f);
    EXPECT_NEAR(settling.getLowPass(), 0.5f, 1e-5f);
    EXPECT_NEAR(settling.getBandPass(), 0.0f, 1e-5f);

    // reset clears all three states as construction leaves them, so the next block starts as a new
    // section's: its first output is its first input.
    settling.reset();
    EXPECT_EQ(settling.getHighPass(), 0.0f);
    EXPECT_EQ(settling.getLowPass(), 0.0f);
    EXPECT_EQ(settling.getBandPass(), 0.0f);
    std::vector<float> again(x.size());
    SvfHighPass::process(settling, x.data(), x.data() + x.size(), again.data());
    ChamberlinSvf fresh(120.0f, 0.707f, kFs);
    std::vector<float> anew(x.size());
    SvfHighPass::process(fresh, x.data(), x.data() + x.size(), anew.data());
    EXPECT_EQ(again.front(), x.front());
    EXPECT_EQ(again, anew);
}

// The skewed-lane series against the filters run one after another, bit for bit: two, three and four
// filters of different responses from states already under way, over block lengths from empty to
// shorter than the series, a vector's worth and odd ones, block after block.
TEST(SVChain, TwoToFourFiltersEqualTheFiltersInTurnBitForBit) {
    struct Chain {
        SVHighShelf shelf{4.0f, 3500.0f, 0.7f, kFs};
        SVLpf lowPass{0.0f, 9000.0f, 0.4f, kFs};
        SVLowShelf lowShelf{2.5f, 294.0f, 0.7f, kFs};
        SVHpf highPass{0.0f, 10.0f, 0.7f, kFs};
    };
    std::vector<float> x(700);
    unsigned seed = 3u;
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    for (const int n : {2, 3, 4}) {
        Chain series;
        Chain plain;
        SVCore* const s4[4] = {&series.shelf, &series.lowPass, &series.lowShelf, &series.highPass};
        SVCore* const p4[4] = {&plain.shelf, &plain.lowPass, &plain.lowShelf, &plain.highPass};
        std::size_t at = 0;
        for (const int length : {50, 0, 1, 2, 3, 4, 64, 77, 5, 300}) {
            std::vector<float> a(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + length));
            std::vector<float> b = a;
            at += static_cast<std::size_t>(length);
            if (n == 2) {
                processSVChain<2>({s4[0], s4[1]}, a.data(), length);
            } else if (n == 3) {
                processSVChain<3>({s4[0], s4[1], s4[2]}, a.data(), length);
            } else {
                processSVChain<4>(s4, a.data(), length);
            }
            for (int k = 0; k < n; ++k) {
                p4[k]->processInPlace(b.data(), length);
            }
            EXPECT_EQ(bitsOf(a), bitsOf(b)) << n << " filters, " << length << " samples";
        }
    }
}
namespace {

// K filters of a chain as SVChainLanes runs them against the same filters one after another, over
// blocks of the given sizes in turn (the states carried across), bit for bit.
template <int K, typename... Filters>
void expectChainMatchesSeries(const char* name, const std::vector<int>& sizes, Filters... filters) {
    auto series = std::make_tuple(filters...);
    auto laned = std::make_tuple(filters...);
    unsigned seed = 7u;
    for (const int size : sizes) {
        std::vector<float> in(static_cast<std::size_t>(size));
        for (float& x : in) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        std::vector<float> expected = in;
        std::apply([&](auto&... f) { (f.processInPlace(expected.data(), size), ...); }, series);
        std::vector<float> got = in;
        std::apply(
            [&](auto&... f) {
                SVChainLanes<K> chain(f...);
                chain.process(got.data(), size);
                chain.store(f...);
            },
            laned);
        EXPECT_EQ(bitsOf(got), bitsOf(expected)) << name << ", block of " << size;
    }
}

} // namespace

// The chain with an emit of its own: emit sees each result of the last filter once, in order, and the
// span takes what it returns; with emit y * gain the span is the scaled form's bit for bit, over
// spans shorter than the chain's lag and long ones, the states carried across.
TEST(SVChainLanes, ChainThenHandsEachResultToEmitInOrder) {
    SVHighShelf scaledA(4.6f, 3.2f, 2.0f, 44100.0f);
    SVBell scaledB(-0.5f, 4800.0f, 0.53f, 44100.0f);
    SVHighShelf emittedA = scaledA;
    SVBell emittedB = scaledB;
    SVCore* const scaled[] = {&scaledA, &scaledB};
    SVCore* const emitted[] = {&emittedA, &emittedB};
    const float gain = 1.3883536f;
    unsigned seed = 5u;
    for (const int size : {0, 1, 2, 3, 130, 7, 64}) {
        std::vector<float> a(static_cast<std::size_t>(size));
        for (float& x : a) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        std::vector<float> b = a;
        processSVChainScaled(scaled, a.data(), size, gain);
        std::vector<float> seen;
        processSVChainThen(emitted, b.data(), size, [&seen, gain](float y) {
            seen.push_back(y);
            return y * gain;
        });
        EXPECT_EQ(bitsOf(b), bitsOf(a)) << "block of " << size;
        ASSERT_EQ(seen.size(), a.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(bitsOf(seen[i] * gain), bitsOf(a[i])) << i;
        }
    }
}

TEST(SVChainLanes, AChainInLanesGivesTheFiltersInSeriesBitForBit) {
    // Blocks shorter than the chain, of one sample, and long ones; every state carried to the next.
    const std::vector<int> sizes = {1, 2, 3, 5, 256, 17, 4, 512};
    expectChainMatchesSeries<2>("two", sizes, SVLowShelf(-6.0f, 800.0f, 0.45f, 48000.0f),
                                SVBell(-5.0f, 150.0f, 0.2f, 48000.0f));
    expectChainMatchesSeries<3>("three", sizes, SVHighShelf(12.0f, 1000.0f, 0.3f, 96000.0f),
                                SVBell(3.5f, 120.5f, 7.0f, 96000.0f), SVLowShelf(15.0f, 80.0f, 0.4f, 96000.0f));
    expectChainMatchesSeries<4>("four", sizes, SVHighShelf(-2.5f, 10000.0f, 0.6f, 44100.0f),
                                SVBell(0.8f, 4000.0f, 0.707f, 44100.0f), SVHighShelf(7.0f, 1200.0f, 0.5f, 44100.0f),
                                SVHpf(0.0f, 20.0f, 0.3f, 44100.0f));
}
