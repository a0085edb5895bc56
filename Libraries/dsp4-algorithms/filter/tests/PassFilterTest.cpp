#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "FilterTestSignals.h"

#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "filter/HighLowPass/HighLowPass.h"
#include "filter/HighPass/HighPass.h"
#include "filter/LowPass/LowPass.h"
#include "filter/NotchFilter/NotchFilter.h"

// The cut filters' forms: cutoff, resonance and order take the value and the init flag; the mono
// chain's tuning takes a second value it ignores; the pair's orders and bypasses their value alone;
// the notch's cut, centre and Q the value and the init flag.
static_assert(std::is_same_v<decltype(&HighPass::setCutoff), void (HighPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&HighPass::setQ), void (HighPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&HighPass::setOrder), void (HighPass::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&HighPass::applyCutoff), void (HighPass::*)(float, float)>);
static_assert(std::is_same_v<decltype(&HighPass::processSample), float (HighPass::*)(float)>);
static_assert(
    std::is_same_v<decltype(&HighPass::processStereo), void (HighPass::*)(const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&LowPass::setCutoff), void (LowPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LowPass::setQ), void (LowPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LowPass::setOrder), void (LowPass::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&LowPass::applyCutoff), void (LowPass::*)(float, float)>);
static_assert(std::is_same_v<decltype(&LowPass::processSample), float (LowPass::*)(float)>);
static_assert(
    std::is_same_v<decltype(&LowPass::processStereo), void (LowPass::*)(const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setHpfFc), void (HighLowPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setLpfFc), void (HighLowPass::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setHpfOrder), void (HighLowPass::*)(int)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setLpfOrder), void (HighLowPass::*)(int)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setHpfBypass), void (HighLowPass::*)(bool)>);
static_assert(std::is_same_v<decltype(&HighLowPass::setLpfBypass), void (HighLowPass::*)(bool)>);
static_assert(
    std::is_same_v<decltype(&HighLowPass::process), void (HighLowPass::*)(const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&NotchFilter::setCutDB), void (NotchFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NotchFilter::setFc), void (NotchFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NotchFilter::setQ), void (NotchFilter::*)(float, bool)>);
static_assert(
    std::is_same_v<decltype(&NotchFilter::process), void (NotchFilter::*)(const float*, const float*, float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using filtertest::noise;

// The mono chain on the left channel, and the unit path on both.
template <typename Filter> float monoGainDb(Filter& filter, float hz) {
    return filtertest::sineGainDb(
        [&filter](float* left, float* /*right*/) {
            for (int i = 0; i < kBlock; ++i) {
                left[i] = filter.processSample(left[i]);
            }
        },
        hz, kBlock, kRate);
}

template <typename Filter> float stereoGainDb(Filter& filter, float hz) {
    return filtertest::sineGainDb([&filter](float* left, float* right) { filter.process(left, right, left, right); },
                                  hz, kBlock, kRate);
}

// The resonance handed to the smoother and the mono chain's tuning, from the control values.
TEST(CutFilter, ResonanceAndChainTuningFollowTheOrder) {
    struct Case {
        const char* name;
        bool lowPass;
        int order;
        float q;
        float cutoffHz;
        float expectedQ;
        float expectedChainHz;
    };
    const Case cases[] = {
        {"q 10 at order 1 runs the taper's end", false, 1, 10.0f, 1000.0f, 3.1f, 1000.0f},
        {"q 10 at order 0 passes", false, 0, 10.0f, 1000.0f, 10.0f, 1000.0f},
        {"q 10 at order 2 passes", false, 2, 10.0f, 10000.0f, 10.0f, 8014.105f},
        {"q 5 at order 1 between 1.9 and 2.15", true, 1, 5.0f, 1000.0f, 2.137374f, 1000.0f},
        {"high-pass order 4 divides by 1.51", false, 4, 0.707f, 1000.0f, 0.707f, 662.25165f},
        {"low-pass order 4 multiplies by 1.51", true, 4, 0.707f, 1000.0f, 0.707f, 1510.0f},
        {"high-pass order 3 divides by 1.4", false, 3, 0.707f, 1000.0f, 0.707f, 714.28571f},
        {"low-pass order 3 multiplies by 1.4", true, 3, 0.707f, 1000.0f, 0.707f, 1400.0f},
        {"low-pass order 2 at 15 kHz", true, 2, 0.707f, 15000.0f, 0.707f, 18717.0f},
        {"low-pass order 4 at 15 kHz is held at 20 kHz", true, 4, 0.707f, 15000.0f, 0.707f, 20000.0f},
        {"high-pass order 1 at 30 kHz is held at 20 kHz", false, 1, 0.707f, 30000.0f, 0.590505f, 20000.0f},
        {"10 Hz is held at 20 Hz", true, 3, 0.707f, 10.0f, 0.707f, 20.0f},
    };
    for (const Case& c : cases) {
        const auto check = [&c](auto& filter) {
            filter.setOrder(c.order, true);
            filter.setQ(c.q, true);
            filter.applyCutoff(c.cutoffHz, 0.0f);
            EXPECT_NEAR(filter.getQTarget(), c.expectedQ, 1e-4f) << c.name;
            EXPECT_NEAR(filter.getChainHz(), c.expectedChainHz, 0.005f) << c.name;
            EXPECT_EQ(filter.getCutoff(), c.cutoffHz) << c.name;
        };
        if (c.lowPass) {
            LowPass filter(kBlock, kRate);
            check(filter);
        } else {
            HighPass filter(kBlock, kRate);
            check(filter);
        }
    }
    // Where half the rate lies under 20 kHz the chain is tuned as the cutoff gives it up to the
    // largest float under half the rate, and held there at it and past it.
    constexpr float kLowRate = 32000.0f;
    const float underHalf = std::nextafter(0.5f * kLowRate, 0.0f);
    for (const auto& [hz, chainHz] : {std::pair{15900.0f, 15900.0f}, {16000.0f, underHalf}, {19000.0f, underHalf}}) {
        HighPass highPass(kBlock, kLowRate);
        LowPass lowPass(kBlock, kLowRate);
        highPass.applyCutoff(hz, 0.0f);
        lowPass.applyCutoff(hz, 0.0f);
        EXPECT_EQ(highPass.getChainHz(), chainHz) << hz;
        EXPECT_EQ(lowPass.getChainHz(), chainHz) << hz;
    }
}

// At order 1 the resonance runs the eleven-point taper of (q - 0.1)/9.9: each q on a point, 0.1 +
// 0.99 k, hands the smoother that point, for the low-pass and the high-pass alike.
TEST(CutFilter, TheOrderOneTaperRunsItsElevenPoints) {
    const float points[11] = {0.1f, 0.9f, 1.3f, 1.6f, 1.9f, 2.15f, 2.4f, 2.6f, 2.7f, 2.9f, 3.1f};
    for (int k = 0; k <= 10; ++k) {
        const float q = 0.1f + 0.99f * static_cast<float>(k);
        LowPass low(kBlock, kRate);
        HighPass high(kBlock, kRate);
        low.setOrder(1, true);
        high.setOrder(1, true);
        low.setQ(q, true);
        high.setQ(q, true);
        EXPECT_NEAR(low.getQTarget(), points[k], 1e-5f) << "low-pass, point " << k;
        EXPECT_NEAR(high.getQTarget(), points[k], 1e-5f) << "high-pass, point " << k;
    }
}

TEST(CutFilter, ChangingTheOrderRemapsTheStoredQWithoutANewSetQ) {
    HighPass filter(kBlock, kRate);
    filter.setOrder(0, true);
    filter.setQ(5.0f, true);
    EXPECT_FLOAT_EQ(filter.getQTarget(), 5.0f);
    filter.setOrder(1, false);
    EXPECT_NEAR(filter.getQTarget(), 2.137374f, 1e-4f);
    EXPECT_EQ(filter.getQNow(), 5.0f); // without the flag the resonance glides from where it is
    filter.setCutoff(3000.0f, false);
    EXPECT_EQ(filter.getChainHz(), 1000.0f); // setCutoff leaves the mono chain alone
    filter.setOrder(2, false);
    EXPECT_NEAR(filter.getChainHz(), 3000.0f / 1.2478f, 0.01f);
    EXPECT_EQ(filter.getCutoffTarget(), 3000.0f);
    EXPECT_EQ(filter.getCutoffNow(), 1000.0f);
    // With the flag both smoothers jump: to the stored cutoff and to the order's resonance.
    filter.setOrder(1, true);
    EXPECT_EQ(filter.getCutoffNow(), 3000.0f);
    EXPECT_NEAR(filter.getQNow(), 2.137374f, 1e-4f);
    // The order re-tunes the chain from the stored cutoff by its divisor, held to 20..20000 Hz.
    const struct {
        float cutoffHz;
        int order;
        float chainHz;
    } retunes[] = {{10000.0f, 2, 8014.105f}, {10000.0f, 3, 7142.857f}, {10000.0f, 4, 6622.5166f},
                   {10000.0f, 5, 10000.0f},  {30000.0f, 1, 20000.0f},  {10.0f, 4, 20.0f},
                   // The hold comes after the divisor: 30 kHz at order 2 is 24042 Hz, held at 20 kHz
                   // (held first and then divided it would be 16028 Hz).
                   {30000.0f, 2, 20000.0f}};
    for (const auto& r : retunes) {
        filter.setCutoff(r.cutoffHz, false);
        filter.setOrder(r.order, false);
        EXPECT_NEAR(filter.getChainHz(), r.chainHz, 0.005f) << r.cutoffHz << " Hz, order " << r.order;
    }
}

// The order corrections put the mono chain's -3 dB point at the cutoff for every order, and each
// order steepens the slope two octaves out by 6 dB (order 0) or 12 dB a section.
TEST(CutFilter, MonoChainIsThreeDecibelsDownAtTheCutoffWithSixToFortyEightDecibelsAnOctave) {
    constexpr float kCutoffHz = 1000.0f;
    for (int order = 0; order <= 4; ++order) {
        const float slopeDb = order == 0 ? 6.0f : 12.0f * static_cast<float>(order);
        for (bool lowPass : {false, true}) {
            const std::string name = std::string(lowPass ? "LowPass" : "HighPass") + " order " + std::to_string(order);
            const float octaveOut = lowPass ? 2.0f : 0.5f;
            const auto measure = [&](auto make) {
                auto atCutoff = make();
                auto once = make();
                auto twice = make();
                const float cornerDb = monoGainDb(atCutoff, kCutoffHz);
                const float oneOctaveDb = monoGainDb(once, kCutoffHz * octaveOut);
                const float twoOctavesDb = monoGainDb(twice, kCutoffHz * octaveOut * octaveOut);
                EXPECT_NEAR(cornerDb, -3.0f, 0.35f) << name;
                const float measuredSlope = oneOctaveDb - twoOctavesDb;
                EXPECT_GT(measuredSlope, 0.85f * slopeDb) << name;
                EXPECT_LT(measuredSlope, 1.05f * slopeDb) << name;
            };
            if (lowPass) {
                measure([order] {
                    LowPass f(kBlock, kRate);
                    f.setOrder(order, true);
                    f.applyCutoff(kCutoffHz);
                    return f;
                });
            } else {
                measure([order] {
                    HighPass f(kBlock, kRate);
                    f.setOrder(order, true);
                    f.applyCutoff(kCutoffHz);
                    return f;
                });
            }
        }
    }
}

// The unit path: 12 dB/octave runs the control's Q (a peak of Q at the cutoff), 24 dB/octave two
// sections at the tapered Q.
TEST(CutFilter, UnitPathPeaksByItsResonanceAtTheCutoff) {
    struct Case {
        const char* name;
        int order;
        float q;
        float expectedDb;
    };
    const Case cases[] = {
        {"12 dB/oct, q 0.707", 0, 0.707f, -3.01f},
        {"12 dB/oct, q 5", 0, 5.0f, 13.98f},
        {"24 dB/oct, q 10 runs two sections at 3.1", 1, 10.0f, 19.63f},
        {"24 dB/oct, q 0.1 runs two sections at 0.1", 1, 0.1f, -40.0f},
    };
    for (const Case& c : cases) {
        HighPass highPass(kBlock, kRate);
        LowPass lowPass(kBlock, kRate);
        highPass.setOrder(c.order, true);
        highPass.setQ(c.q, true);
        highPass.setCutoff(1500.0f, true);
        lowPass.setOrder(c.order, true);
        lowPass.setQ(c.q, true);
        lowPass.setCutoff(1500.0f, true);
        EXPECT_NEAR(stereoGainDb(highPass, 1500.0f), c.expectedDb, 0.2f) << "HighPass " << c.name;
        EXPECT_NEAR(stereoGainDb(lowPass, 1500.0f), c.expectedDb, 0.2f) << "LowPass " << c.name;
    }
}

// The unit path sample for sample: each channel through its own two sections at the block's cutoff
// and resonance, the first heard at 12 dB/octave (order 0) and the second at any other order, 7
// and -1 included (at the control's Q); the cutoff reaches the sections as it is (20000 Hz: no
// correction, no limit).
TEST(CutFilter, TheUnitPathRunsTwoSectionsAChannelAtTheCutoffAsItIs) {
    struct Case {
        int order;
        float q;
        float cutoffHz;
        float sectionQ;
    };
    // The last two lie close under half the rate, past the descriptor's 20 kHz: the sections are
    // designed there as given.
    const Case cases[] = {{0, 2.0f, 20000.0f, 2.0f},        {1, 5.0f, 300.0f, 2.137374f},
                          {7, 5.0f, 20000.0f, 5.0f},        {-1, 5.0f, 300.0f, 5.0f},
                          {4, 0.707f, 1000.0f, 0.707f},     {0, 2.0f, 0.495f * kRate, 2.0f},
                          {7, 0.707f, 0.4999f * kRate, 0.707f}};
    const auto check = [](auto filter, auto section, const Case& c, const char* name) {
        filter.setOrder(c.order, true);
        filter.setQ(c.q, true);
        filter.setCutoff(c.cutoffHz, true);
        auto sections = std::vector<decltype(section)>(4, section);
        for (auto& s : sections) {
            s.setFreq(c.cutoffHz);
            s.setQ(c.sectionQ);
        }
        const std::vector<float> left = noise(4 * kBlock, 3u), right = noise(4 * kBlock, 4u);
        std::vector<float> outL(left.size()), outR(right.size());
        for (std::size_t at = 0; at < left.size(); at += kBlock) {
            filter.processStereo(left.data() + at, right.data() + at, outL.data() + at, outR.data() + at);
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            float a = 0.0f, b = 0.0f, cr = 0.0f, d = 0.0f;
            sections[0].process(&left[i], &left[i] + 1, &a);
            sections[1].process(&a, &a + 1, &b);
            sections[2].process(&right[i], &right[i] + 1, &cr);
            sections[3].process(&cr, &cr + 1, &d);
            ASSERT_EQ(outL[i], c.order == 0 ? a : b) << name << " order " << c.order << ", sample " << i;
            ASSERT_EQ(outR[i], c.order == 0 ? cr : d) << name << " order " << c.order << ", sample " << i;
        }
    };
    for (const Case& c : cases) {
        check(HighPass(kBlock, kRate), SVHpf(0.0f, 1000.0f, 0.707f, kRate), c, "HighPass");
        check(LowPass(kBlock, kRate), SVLpf(0.0f, 1000.0f, 0.707f, kRate), c, "LowPass");
    }
}

// At order 0 the unit path still steps each channel's second section with the first one's output,
// at the coefficients it last had (here the built 1000 Hz, Q 0.707, while the first runs at 3000
// Hz), so the first block at order 1 hears a second section that has tracked the first all along.
TEST(CutFilter, TheUnitPathSwitchedToOrderOneHearsASecondSectionThatKeptRunning) {
    const auto check = [](auto filter, auto section, const char* name) {
        filter.setOrder(0, true);
        filter.setQ(2.0f, true);
        filter.setCutoff(3000.0f, true);
        auto sections = std::vector<decltype(section)>(4, section);
        const std::vector<float> left = noise(12 * kBlock, 5u), right = noise(12 * kBlock, 6u);
        std::vector<float> outL(kBlock), outR(kBlock);
        for (std::size_t at = 0; at < left.size(); at += kBlock) {
            const bool second = at >= 8 * kBlock;
            if (at == 8 * kBlock) {
                filter.setOrder(1, true);
            }
            filter.processStereo(left.data() + at, right.data() + at, outL.data(), outR.data());
            for (const std::size_t s : {std::size_t{0}, std::size_t{2}, std::size_t{second ? 1u : 0u},
                                        std::size_t{second ? 3u : 2u}}) {
                sections[s].setFreq(filter.getCutoffNow());
                sections[s].setQ(filter.getQNow());
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
                sections[0].process(&left[at + i], &left[at + i] + 1, &a);
                sections[1].process(&a, &a + 1, &b);
                sections[2].process(&right[at + i], &right[at + i] + 1, &c);
                sections[3].process(&c, &c + 1, &d);
                ASSERT_EQ(outL[i], second ? b : a) << name << ", sample " << at + i;
                ASSERT_EQ(outR[i], second ? d : c) << name << ", sample " << at + i;
            }
        }
    };
    check(HighPass(kBlock, kRate), SVHpf(0.0f, 1000.0f, 0.707f, kRate), "HighPass");
    check(LowPass(kBlock, kRate), SVLpf(0.0f, 1000.0f, 0.707f, kRate), "LowPass");
}

// Every filter of the mono chain runs whatever the order, so switching from 12 to 24 dB/octave
// continues exactly as a filter that ran at 24 dB/octave all along.
TEST(CutFilter, SwitchingTheMonoOrderContinuesFromSettledStates) {
    const std::vector<float> in = noise(4000, 7u);
    LowPass switched(kBlock, kRate);
    LowPass reference(kBlock, kRate);
    switched.setOrder(0, true);
    reference.setOrder(1, true);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i == 2000) {
            switched.setOrder(1, false);
        }
        const float a = switched.processSample(in[i]);
        const float b = reference.processSample(in[i]);
        if (i >= 2000) {
            ASSERT_EQ(a, b) << i;
        }
    }
    // An order outside 0..4 is heard on the mono path as order 0, the first-order section.
    const auto orderOutside = [&](auto make, const char* kind) {
        for (const int order : {5, 7, -1}) {
            auto outside = make(order);
            auto first = make(0);
            for (std::size_t i = 0; i < in.size(); ++i) {
                ASSERT_EQ(outside.processSample(in[i]), first.processSample(in[i])) << kind << " order " << order;
            }
        }
    };
    orderOutside(
        [](int order) {
            HighPass f(kBlock, kRate);
            f.setOrder(order, true);
            f.applyCutoff(700.0f);
            return f;
        },
        "HighPass");
    orderOutside(
        [](int order) {
            LowPass f(kBlock, kRate);
            f.setOrder(order, true);
            f.applyCutoff(700.0f);
            return f;
        },
        "LowPass");
}

// Order 0 is the first-order section alone: for the low-pass the one-pole with its zero at -0.12,
// y = (1 - a)/1.12 (x + 0.12 x1) + a y1 with a = exp(-2π f/fs); for the high-pass the one-pole
// high-pass y = (1 + a)/2 (x - x1) + a y1. A plain one-pole low-pass, or a zero elsewhere, misses
// these by far more than the float rounding allowed here.
TEST(CutFilter, OrderZeroIsTheFirstOrderSectionAlone) {
    const std::vector<float> in = noise(3000, 17u);
    constexpr double kPi = 3.141592653589793;
    for (const float hz : {700.0f, 4000.0f}) {
        const double a = std::exp(-2.0 * kPi * hz / kRate);
        LowPass low(kBlock, kRate);
        HighPass high(kBlock, kRate);
        low.setOrder(0, true);
        low.applyCutoff(hz);
        high.setOrder(0, true);
        high.applyCutoff(hz);
        double lowX1 = 0.0, lowY1 = 0.0, highX1 = 0.0, highY1 = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double lowY = (1.0 - a) / 1.12 * (x + 0.12 * lowX1) + a * lowY1;
            const double highY = (1.0 + a) / 2.0 * (x - highX1) + a * highY1;
            lowX1 = x;
            lowY1 = lowY;
            highX1 = x;
            highY1 = highY;
            // The reference runs in double; the float filter rounds apart from it.
            ASSERT_NEAR(low.processSample(in[i]), lowY, 2e-5) << hz << " Hz, low-pass sample " << i;
            ASSERT_NEAR(high.processSample(in[i]), highY, 2e-5) << hz << " Hz, high-pass sample " << i;
        }
    }
}

// The mono chain from its built figures, bit for bit: a first-order section and four sections,
// all built at 1000 Hz and the sections at Q 0.707, run together from construction. As built the
// chain is heard at order 1; setOrder re-tunes all five to the order's corrected cutoff (the
// high-pass divides 1000 Hz by 1.51, 1.2478 and 1.4 at orders 4, 2 and 3, the low-pass multiplies),
// never the sections' Q, and carries every state on, the unheard ones included. The resonance
// control is the unit path's alone: given one, the mono chain still runs at Q 0.707.
template <typename Filter, typename FirstOrder, typename Section>
void expectMonoChainFromItsBuiltFigures(const char* kind, bool lowPass) {
    const std::vector<float> in = noise(1500, 19u);
    Filter filter(kBlock, kRate);
    filter.setQ(5.0f, true);
    FirstOrder first(1000.0f, kRate, kBlock);
    std::vector<Section> sections(4, Section(0.0f, 1000.0f, 0.707f, kRate));
    int order = 1;
    const struct {
        std::size_t at;
        int order;
        float highPassHz, lowPassHz;
    } switches[] = {{300, 0, 1000.0f, 1000.0f},
                    {600, 4, 662.25166f, 1510.0f},
                    {900, 2, 801.41048f, 1247.8f},
                    {1200, 3, 714.28571f, 1400.0f}};
    for (std::size_t i = 0; i < in.size(); ++i) {
        for (const auto& s : switches) {
            if (s.at == i) {
                filter.setOrder(s.order, true);
                ASSERT_NEAR(filter.getChainHz(), lowPass ? s.lowPassHz : s.highPassHz, 0.005f)
                    << kind << " order " << s.order;
                first.setFreq(filter.getChainHz());
                for (Section& section : sections) {
                    section.setFreq(filter.getChainHz());
                }
                order = s.order;
            }
        }
        const float f = first.process(in[i]);
        float x = in[i];
        float heard = f;
        for (int k = 0; k < 4; ++k) {
            sections[static_cast<std::size_t>(k)].process(&x, &x + 1, &x);
            heard = k == order - 1 ? x : heard;
        }
        ASSERT_EQ(bitsOf(filter.processSample(in[i])), bitsOf(heard)) << kind << " order " << order << ", sample " << i;
    }
}

TEST(CutFilter, TheMonoChainRunsFromItsBuiltFigures) {
    expectMonoChainFromItsBuiltFigures<HighPass, OnePoleHpf, SVHpf>("HighPass", false);
    expectMonoChainFromItsBuiltFigures<LowPass, OnePoleLpfWithZero, SVLpf>("LowPass", true);
}

// The block form of the mono chain rounds as the chain does sample by sample: every order, stretches
// shorter and longer than its four staggered sections, in place, and across changes of order and
// cutoff between stretches (the later sections' states must come out of a stretch intact).
template <typename Filter> void expectMonoBlockMatchesSamples(const char* kind) {
    const std::vector<float> in = noise(600, 11u);
    const int stretches[] = {1, 2, 3, 4, 5, 64, 1, 200, 3};
    for (const int order : {0, 1, 2, 3, 4, 7}) {
        for (const bool inPlace : {false, true}) {
            Filter byBlock(kBlock, kRate);
            Filter bySample(kBlock, kRate);
            std::vector<float> buffer = in;
            std::vector<float> out(in.size(), 0.0f);
            std::size_t at = 0;
            int stretch = 0;
            for (const int count : stretches) {
                const int nextOrder = stretch % 2 == 0 ? order : (order + 2) % 5;
                const float hz = 300.0f + 900.0f * static_cast<float>(stretch);
                for (Filter* f : {&byBlock, &bySample}) {
                    f->setOrder(nextOrder, true);
                    f->applyCutoff(hz);
                }
                float* target = inPlace ? buffer.data() + at : out.data() + at;
                byBlock.processBlock(buffer.data() + at, target, count);
                for (int i = 0; i < count; ++i) {
                    const float expected = bySample.processSample(in[at + static_cast<std::size_t>(i)]);
                    ASSERT_EQ(target[i], expected) << kind << " order " << order << " in place " << inPlace
                                                   << " stretch " << stretch << " sample " << i;
                }
                at += static_cast<std::size_t>(count);
                ++stretch;
            }
        }
    }
}

// The pair form runs two chains in one pass: each must round as its own chain sample by sample,
// also where the two hear different orders (one the first-order section) and one runs in place.
template <typename Filter> void expectPairMatchesSamples(const char* kind) {
    const std::vector<float> in = noise(600, 12u);
    const std::vector<float> other = noise(600, 13u);
    const int stretches[] = {1, 2, 3, 5, 64, 200, 4};
    const std::pair<int, int> orders[] = {{1, 1}, {0, 2}, {4, 3}, {7, 1}};
    for (const auto& [firstOrder, secondOrder] : orders) {
        Filter first(kBlock, kRate);
        Filter second(kBlock, kRate);
        Filter firstBySample(kBlock, kRate);
        Filter secondBySample(kBlock, kRate);
        std::vector<float> firstOut(in.size(), 0.0f);
        std::vector<float> secondBuffer = other;
        std::size_t at = 0;
        int stretch = 0;
        for (const int count : stretches) {
            const float hz = 250.0f + 700.0f * static_cast<float>(stretch);
            for (Filter* f : {&first, &firstBySample}) {
                f->setOrder(firstOrder, true);
                f->applyCutoff(hz);
            }
            for (Filter* f : {&second, &secondBySample}) {
                f->setOrder(secondOrder, true);
                f->applyCutoff(2.0f * hz);
            }
            Filter::processBlockPair(first, in.data() + at, firstOut.data() + at, second, secondBuffer.data() + at,
                                     secondBuffer.data() + at, count);
            for (std::size_t i = at; i < at + static_cast<std::size_t>(count); ++i) {
                ASSERT_EQ(bitsOf(firstOut[i]), bitsOf(firstBySample.processSample(in[i])))
                    << kind << " orders " << firstOrder << "/" << secondOrder << " sample " << i;
                ASSERT_EQ(bitsOf(secondBuffer[i]), bitsOf(secondBySample.processSample(other[i])))
                    << kind << " orders " << firstOrder << "/" << secondOrder << " sample " << i;
            }
            at += static_cast<std::size_t>(count);
            ++stretch;
        }
    }
}

TEST(CutFilter, MonoBlockRoundsAsTheChainSampleBySample) {
    expectMonoBlockMatchesSamples<HighPass>("HighPass");
    expectMonoBlockMatchesSamples<LowPass>("LowPass");
    expectPairMatchesSamples<HighPass>("HighPass");
    expectPairMatchesSamples<LowPass>("LowPass");
}

TEST(CutFilter, CutoffsAtAndAboveHalfTheSampleRateStayStable) {
    const std::vector<float> in = noise(kBlock, 3u);
    for (float hz : {22050.0f, 30000.0f, 1.0e6f}) {
        for (int order : {0, 1}) {
            HighPass highPass(kBlock, 32000.0f);
            LowPass lowPass(kBlock, 32000.0f);
            for (auto run : {0, 1}) {
                std::vector<float> l(in), r(in);
                if (run == 0) {
                    highPass.setOrder(order, true);
                    highPass.setCutoff(hz, true);
                    highPass.applyCutoff(hz);
                } else {
                    lowPass.setOrder(order, true);
                    lowPass.setCutoff(hz, true);
                    lowPass.applyCutoff(hz);
                }
                float peak = 0.0f;
                for (int b = 0; b < 200; ++b) {
                    if (run == 0) {
                        highPass.process(l.data(), r.data(), l.data(), r.data());
                    } else {
                        lowPass.process(l.data(), r.data(), l.data(), r.data());
                    }
                    float mono = run == 0 ? highPass.processSample(l[0]) : lowPass.processSample(l[0]);
                    peak = std::max({peak, std::fabs(mono), std::fabs(l[kBlock - 1]), std::fabs(r[0])});
                    l = in;
                    r = in;
                }
                EXPECT_TRUE(std::isfinite(peak)) << hz << " order " << order << " run " << run;
                EXPECT_LT(peak, 10.0f) << hz << " order " << order << " run " << run;
            }
        }
    }
}

// Before any control reaches them the filters run at their built settings: the cut filters' unit
// path at 1000 Hz, Q 0.707 and order 1 (two sections a channel), the band limiter's high-pass at
// 500 Hz and low-pass at 5000 Hz, the notch at 0 dB, 1000 Hz and Q 0.707.
TEST(PassFilters, BeforeAnyControlTheFiltersRunAtTheirBuiltSettings) {
    const std::vector<float> in = noise(kBlock * 4, 21u);
    const auto expectCut = [&](auto& filter, auto first, auto second, const char* kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(filter.getCutoffTarget(), 1000.0f);
        EXPECT_EQ(filter.getQTarget(), 0.707f);
        EXPECT_EQ(filter.getOrder(), 1);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            std::vector<float> left(in.begin() + static_cast<std::ptrdiff_t>(at),
                                    in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            std::vector<float> right(left), expected(left);
            filter.process(left.data(), right.data(), left.data(), right.data());
            first.process(expected.data(), expected.data() + kBlock, expected.data());
            second.process(expected.data(), expected.data() + kBlock, expected.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(left[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << at + i;
                ASSERT_EQ(right[static_cast<std::size_t>(i)], left[static_cast<std::size_t>(i)]) << at + i;
            }
        }
    };
    LowPass lowPass(kBlock, kRate);
    expectCut(lowPass, SVLpf(0.0f, 1000.0f, 0.707f, kRate), SVLpf(0.0f, 1000.0f, 0.707f, kRate), "LowPass");
    HighPass highPass(kBlock, kRate);
    expectCut(highPass, SVHpf(0.0f, 1000.0f, 0.707f, kRate), SVHpf(0.0f, 1000.0f, 0.707f, kRate), "HighPass");

    // The mono chain as built: order 1 heard after section 0, tuned to 1000 Hz at Q 0.707.
    const auto expectMono = [&](auto filter, auto section, const char* kind) {
        std::vector<float> expected(in);
        section.process(expected.data(), expected.data() + expected.size(), expected.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(filter.processSample(in[i]), expected[i]) << kind << " mono " << i;
        }
    };
    expectMono(LowPass(kBlock, kRate), SVLpf(0.0f, 1000.0f, 0.707f, kRate), "LowPass");
    expectMono(HighPass(kBlock, kRate), SVHpf(0.0f, 1000.0f, 0.707f, kRate), "HighPass");

    HighLowPass pair(kBlock, kRate);
    EXPECT_EQ(pair.getHpfFcTarget(), 500.0f);
    EXPECT_EQ(pair.getLpfFcTarget(), 5000.0f);
    HighPass highStage(kBlock, kRate);
    LowPass lowStage(kBlock, kRate);
    highStage.applyCutoff(500.0f);
    lowStage.applyCutoff(5000.0f);
    std::vector<float> left(in), right(in);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        pair.process(left.data() + at, right.data() + at, left.data() + at, right.data() + at);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(left[i], lowStage.processSample(highStage.processSample(in[i]))) << i;
        ASSERT_EQ(right[i], left[i]) << i;
    }

    NotchFilter notch(kBlock, kRate);
    EXPECT_EQ(notch.getCurrentCutDb(), 0.0f);
    EXPECT_EQ(notch.getCurrentFc(), 1000.0f);
    EXPECT_EQ(notch.getCurrentQ(), 0.707f);
}

// The cutoff, Q and cut glide in block steps with a 0.01 s time constant: each block moves the
// setting 1 - exp(-N / (0.01 fs)) of the way to its target (0.1351 for 64 samples at 44.1 kHz).
TEST(PassFilters, SettingsGlideInBlockStepsWithATenMillisecondTimeConstant) {
    const double step = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.01 * kRate));
    NotchFilter notch(kBlock, kRate);
    notch.setFc(5000.0f, false);
    notch.setQ(2.707f, false);
    notch.setCutDB(-20.0f, false);
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    double fc = 1000.0, q = 0.707, cut = 0.0;
    for (int b = 0; b < 5; ++b) {
        notch.process(left.data(), right.data(), left.data(), right.data());
        fc += (5000.0 - fc) * step;
        q += (2.707 - q) * step;
        cut += (-20.0 - cut) * step;
        EXPECT_NEAR(notch.getCurrentFc(), fc, 5e-3) << b;
        EXPECT_NEAR(notch.getCurrentQ(), q, 5e-6) << b;
        EXPECT_NEAR(notch.getCurrentCutDb(), cut, 5e-5) << b;
        EXPECT_NEAR(notch.getCurrentCutDb(), cut, 5e-5) << b;
    }
}

// The pair starts at 500 Hz (high-pass) and 5000 Hz (low-pass) and glides to a new cutoff with a
// 0.01 s time constant stepped once a block; a LowPass starts at 1000 Hz, Q 0.707, order 1. Each
// block runs both channels as filters re-tuned to the smoothed cutoffs.
TEST(HighLowPass, StartsAt500And5000HzAndGlidesWithATenMillisecondTimeConstant) {
    LowPass built(kBlock, kRate);
    EXPECT_EQ(built.getCutoff(), 1000.0f);
    EXPECT_EQ(built.getCutoffTarget(), 1000.0f);
    EXPECT_EQ(built.getQ(), 0.707f);
    EXPECT_EQ(built.getQTarget(), 0.707f);
    EXPECT_EQ(built.getOrder(), 1);

    // The pair's order controls reach both channels' filters without the immediate flag: at order 1
    // the resonance's new target is the taper's 0.590505 of the stored 0.707, and the smoothers stay
    // where they were built (no jump).
    HighLowPass ordered(kBlock, kRate);
    ordered.setHpfOrder(1);
    ordered.setLpfOrder(1);
    for (int channel = 0; channel < 2; ++channel) {
        const HighPass& high = ordered.getHighPass(channel);
        const LowPass& low = ordered.getLowPass(channel);
        EXPECT_EQ(high.getOrder(), 1) << channel;
        EXPECT_EQ(low.getOrder(), 1) << channel;
        EXPECT_NEAR(high.getQTarget(), 0.590505f, 5e-7f) << channel;
        EXPECT_NEAR(low.getQTarget(), 0.590505f, 5e-7f) << channel;
        EXPECT_EQ(high.getQNow(), 0.707f) << channel;
        EXPECT_EQ(low.getQNow(), 0.707f) << channel;
        EXPECT_EQ(high.getCutoffNow(), 1000.0f) << channel;
        EXPECT_EQ(low.getCutoffNow(), 1000.0f) << channel;
    }

    HighLowPass pair(kBlock, kRate);
    HighPass highPass(kBlock, kRate);
    LowPass lowPass(kBlock, kRate);
    SmoothedValue highHz(500.0f, TimeConstantSec{0.01f}, kRate / kBlock);
    SmoothedValue lowHz(5000.0f, TimeConstantSec{0.01f}, kRate / kBlock);
    const std::vector<float> in = noise(kBlock * 40, 5u);
    for (int b = 0; b < 40; ++b) {
        if (b == 10) {
            pair.setHpfFc(2000.0f, false);
            pair.setLpfFc(800.0f, false);
            highHz.setTarget(2000.0f, false);
            lowHz.setTarget(800.0f, false);
        }
        const float* block = in.data() + b * kBlock;
        std::vector<float> left(block, block + kBlock), right(left);
        pair.process(left.data(), right.data(), left.data(), right.data());
        highPass.applyCutoff(highHz.process());
        lowPass.applyCutoff(lowHz.process());
        for (int i = 0; i < kBlock; ++i) {
            const float expected = lowPass.processSample(highPass.processSample(block[i]));
            ASSERT_EQ(left[static_cast<std::size_t>(i)], expected) << "block " << b << " sample " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], expected) << "block " << b << " sample " << i;
        }
    }
}

// Each side runs its own high-pass and low-pass: the left and right inputs apart, each output is
// its own input through its own side's filters, as the two bypasses select them. A bypassed filter
// does not run: both switches flipped at block 4, a filter taken back in plays on from the state it
// was left with.
TEST(HighLowPass, BypassesSelectWhichFiltersTheSignalPasses) {
    const std::vector<float> in = noise(kBlock * 8, 11u), inRight = noise(kBlock * 8, 12u);
    for (int mode = 0; mode < 4; ++mode) {
        bool hpfBypass = (mode & 1) != 0;
        bool lpfBypass = (mode & 2) != 0;
        HighLowPass pair(kBlock, kRate);
        pair.setHpfFc(300.0f, true);
        pair.setLpfFc(3000.0f, true);
        pair.setHpfOrder(2);
        pair.setLpfOrder(3);
        pair.setHpfBypass(hpfBypass);
        pair.setLpfBypass(lpfBypass);
        HighPass highPass[2] = {HighPass(kBlock, kRate), HighPass(kBlock, kRate)};
        LowPass lowPass[2] = {LowPass(kBlock, kRate), LowPass(kBlock, kRate)};
        for (int side = 0; side < 2; ++side) {
            highPass[side].setOrder(2, false);
            lowPass[side].setOrder(3, false);
        }
        for (int b = 0; b < 8; ++b) {
            if (b == 4) {
                hpfBypass = !hpfBypass;
                lpfBypass = !lpfBypass;
                pair.setHpfBypass(hpfBypass);
                pair.setLpfBypass(lpfBypass);
            }
            const float* blocks[2] = {in.data() + b * kBlock, inRight.data() + b * kBlock};
            std::vector<float> left(blocks[0], blocks[0] + kBlock), right(blocks[1], blocks[1] + kBlock);
            pair.process(left.data(), right.data(), left.data(), right.data());
            const std::vector<float>* outputs[2] = {&left, &right};
            for (int side = 0; side < 2; ++side) {
                highPass[side].applyCutoff(300.0f);
                lowPass[side].applyCutoff(3000.0f);
                for (int i = 0; i < kBlock; ++i) {
                    float expected = blocks[side][i];
                    expected = hpfBypass ? expected : highPass[side].processSample(expected);
                    expected = lpfBypass ? expected : lowPass[side].processSample(expected);
                    ASSERT_EQ((*outputs[side])[static_cast<std::size_t>(i)], expected)
                        << "mode " << mode << (side == 0 ? " left" : " right") << " sample " << i;
                }
            }
            if (hpfBypass && lpfBypass) {
                EXPECT_EQ(left, std::vector<float>(blocks[0], blocks[0] + kBlock));
                EXPECT_EQ(right, std::vector<float>(blocks[1], blocks[1] + kBlock));
            }
        }
    }
}

// The unit path's cutoff and resonance start at 1000 Hz and 0.707 and glide with 0.01 s time
// constants, a step a block (here toward 3000 Hz and, at order 0, Q 4); each block, bit for bit,
// is one section a channel set to the block's cutoff and Q, on two inputs apart.
TEST(CutFilter, TheUnitPathGlidesFromItsStartsInTenMilliseconds) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto check = [blockRate](auto filter, auto section, const char* name) {
        EXPECT_EQ(filter.getCutoffNow(), 1000.0f) << name;
        EXPECT_EQ(filter.getQNow(), 0.707f) << name;
        filter.setOrder(0, false);
        filter.setCutoff(3000.0f, false);
        filter.setQ(4.0f, false);
        SmoothedValue cutoff(1000.0f, TimeConstantSec{0.01f}, blockRate);
        SmoothedValue q(0.707f, TimeConstantSec{0.01f}, blockRate);
        cutoff.setTarget(3000.0f);
        q.setTarget(4.0f);
        auto sections = std::vector<decltype(section)>(2, section);
        const std::vector<float> inL = noise(10 * kBlock, 5u), inR = noise(10 * kBlock, 6u);
        std::vector<float> left(kBlock), right(kBlock);
        for (int b = 0; b < 10; ++b) {
            const std::size_t at = static_cast<std::size_t>(b * kBlock);
            filter.processStereo(inL.data() + at, inR.data() + at, left.data(), right.data());
            const float hz = cutoff.process();
            const float resonance = q.process();
            EXPECT_EQ(filter.getCutoffNow(), hz) << name << ", block " << b;
            EXPECT_EQ(filter.getQNow(), resonance) << name << ", block " << b;
            for (auto& s : sections) {
                s.setFreq(hz);
                s.setQ(resonance);
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                float a = 0.0f, c = 0.0f;
                sections[0].process(&inL[at + i], &inL[at + i] + 1, &a);
                sections[1].process(&inR[at + i], &inR[at + i] + 1, &c);
                ASSERT_EQ(left[i], a) << name << ", block " << b << ", sample " << i;
                ASSERT_EQ(right[i], c) << name << ", block " << b << ", sample " << i;
            }
        }
    };
    check(HighPass(kBlock, kRate), SVHpf(0.0f, 1000.0f, 0.707f, kRate), "HighPass");
    check(LowPass(kBlock, kRate), SVLpf(0.0f, 1000.0f, 0.707f, kRate), "LowPass");
}

TEST(NotchFilter, CutsItsCentreByTheCutAndPassesAtZeroDecibels) {
    struct Case {
        float cutDb;
        float probeHz;
        float expectedDb;
        float toleranceDb;
    };
    const Case cases[] = {
        {-12.0f, 1000.0f, -12.0f, 0.1f}, {-24.0f, 1000.0f, -24.0f, 0.2f}, {-24.0f, 100.0f, 0.0f, 0.3f},
        {-24.0f, 10000.0f, 0.0f, 0.3f},  {0.0f, 1000.0f, 0.0f, 1e-4f},
        // Beyond the control's -24..0 dB the value passes on: a deeper cut and a boost.
        {-36.0f, 1000.0f, -36.0f, 0.5f}, {6.0f, 1000.0f, 6.0f, 0.1f},
    };
    for (const Case& c : cases) {
        NotchFilter notch(kBlock, kRate);
        notch.setCutDB(c.cutDb, true);
        notch.setFc(1000.0f, true);
        notch.setQ(2.0f, true);
        EXPECT_NEAR(stereoGainDb(notch, c.probeHz), c.expectedDb, c.toleranceDb) << c.cutDb << " " << c.probeHz;
    }
    // At 0 dB each side passes its own input unchanged (the right fed a signal of its own).
    NotchFilter flat(kBlock, kRate);
    flat.setCutDB(0.0f, true);
    const std::vector<float> in = noise(kBlock, 5u), inRight = noise(kBlock, 6u);
    std::vector<float> left(in), right(inRight);
    flat.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_EQ(left, in);
    EXPECT_EQ(right, inRight);
    // A Q of 0 (or below) cuts as a Q of 1 does, on both sides.
    const auto cutWithQ = [&in, &inRight](float q) {
        NotchFilter notch(kBlock, kRate);
        notch.setCutDB(-12.0f, true);
        notch.setQ(q, true);
        std::vector<float> l(in), r(inRight);
        notch.process(l.data(), r.data(), l.data(), r.data());
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    EXPECT_EQ(cutWithQ(0.0f), cutWithQ(1.0f));
    EXPECT_EQ(cutWithQ(-2.0f), cutWithQ(1.0f));
    EXPECT_NE(cutWithQ(2.0f), cutWithQ(1.0f));
}

TEST(NotchFilter, ImmediateJumpsAndOtherSetsGlideInBlockSteps) {
    NotchFilter notch(kBlock, kRate);
    // From the built 1000 Hz (held with the other built settings above).
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    notch.setFc(5000.0f, false);
    notch.process(left.data(), right.data(), left.data(), right.data());
    // One step of a 10 ms smoother at the block rate: 1 - exp(-64 / 441) = 13.5 % of the way.
    const float first = notch.getCurrentFc();
    EXPECT_NEAR(first, 1000.0f + 4000.0f * (1.0f - std::exp(-kBlock / (0.01f * kRate))), 1.0f);
    for (int b = 0; b < 100; ++b) { // 145 ms: many 10 ms time constants
        notch.process(left.data(), right.data(), left.data(), right.data());
    }
    EXPECT_NEAR(notch.getCurrentFc(), 5000.0f, 1.0f);
    notch.setFc(300.0f, true);
    notch.setQ(0.0f, true);
    notch.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_EQ(notch.getCurrentFc(), 300.0f);
    EXPECT_EQ(notch.getCurrentQ(), 1.0f); // a Q of 0 runs as 1
    notch.setFc(10.0f, true); // below the control's 20 Hz, taken as it comes
    // A cut or boost far past the control's range is taken as it comes wherever the bell can design
    // it; one it cannot design at any Q (a centre gain past the largest float from about 770.6 dB, an
    // amplitude of 0 below about -1806 dB) keeps the last.
    for (const auto& [db, taken] :
         {std::pair{-300.0f, -300.0f}, {-1e9f, -300.0f}, {-600.0f, -600.0f}, {-1500.0f, -1500.0f},
          {-1810.0f, -1500.0f}, {450.0f, 450.0f}, {1e9f, 450.0f}, {600.0f, 600.0f}, {700.0f, 700.0f},
          {770.0f, 770.0f}, {771.0f, 770.0f}}) {
        notch.setCutDB(db, true);
        notch.process(left.data(), right.data(), left.data(), right.data());
        EXPECT_EQ(notch.getCurrentCutDb(), taken) << db;
        for (const float y : left) {
            ASSERT_TRUE(std::isfinite(y)) << db;
        }
    }
    EXPECT_EQ(notch.getCurrentFc(), 10.0f);
    // The centre's hold: a centre at or past half the rate, where tan(pi f / fs) wraps round, is
    // designed at the largest float under half the rate, the law's own limit; every centre under it
    // is designed as given, close under half the rate too (against two bare bells designed there).
    const auto cutAt = [](float hz, int blocks = 4) {
        NotchFilter at(kBlock, kRate);
        at.setCutDB(-12.0f, true);
        at.setQ(2.0f, true);
        at.setFc(hz, true);
        std::vector<float> l = noise(kBlock * blocks, 7u), r = noise(kBlock * blocks, 8u);
        for (std::size_t i = 0; i < l.size(); i += kBlock) {
            at.process(l.data() + i, r.data() + i, l.data() + i, r.data() + i);
        }
        l.insert(l.end(), r.begin(), r.end()); // both sides designed at the held centre
        return l;
    };
    const float underHalf = std::nextafter(0.5f * kRate, 0.0f);
    const std::vector<float> atHold = cutAt(underHalf);
    EXPECT_EQ(cutAt(0.5f * kRate), atHold);
    EXPECT_EQ(cutAt(30000.0f), atHold);
    for (const float hz : {0.492f * kRate, 0.4999f * kRate, underHalf}) {
        std::vector<float> l = noise(kBlock * 4, 7u), r = noise(kBlock * 4, 8u);
        SVBell bells[2] = {SVBell(0.0f, 1000.0f, 0.707f, kRate), SVBell(0.0f, 1000.0f, 0.707f, kRate)};
        for (std::size_t i = 0; i < l.size(); i += kBlock) {
            for (SVBell& bell : bells) {
                bell.setAllParameters(-12.0f, hz, 2.0f);
            }
            bells[0].process(l.data() + i, l.data() + i + kBlock, l.data() + i);
            bells[1].process(r.data() + i, r.data() + i + kBlock, r.data() + i);
        }
        l.insert(l.end(), r.begin(), r.end());
        EXPECT_EQ(cutAt(hz), l) << hz << " Hz";
    }
    // Held there the bell stays bounded over two seconds of noise.
    float heldPeak = 0.0f;
    for (const float y : cutAt(30000.0f, 1380)) {
        heldPeak = std::isfinite(y) ? std::max(heldPeak, std::fabs(y)) : std::numeric_limits<float>::infinity();
    }
    EXPECT_LT(heldPeak, 1.0f);
    // Below 0 Hz the centre is designed at 0, where the bell passes the signal: a negative centre
    // puts its poles in the right half-plane and the output grows without bound.
    const std::vector<float> atZero = cutAt(0.0f);
    EXPECT_EQ(cutAt(-100.0f), atZero);
    EXPECT_EQ(cutAt(-1e6f), atZero);
    EXPECT_NE(cutAt(50.0f), atZero);
}

// A block whose settings give the bells no design as numbers (the damping 1/(Q A) past the largest
// float: a cut deep for its Q, or a positive Q too small for 1/Q) keeps their last design, states
// and all, and the next block that gives a number is designed again: sample for sample as a twin
// that never saw those settings, where the bells would otherwise give no number while they last.
TEST(NotchFilter, ABlockItsBellsCannotDesignKeepsTheLastDesign) {
    struct Case {
        const char* name;
        float cutDb;
        float q;
    };
    for (const Case& c : {Case{"-1530 dB at Q 0.1", -1530.0f, 0.1f}, Case{"-12 dB at Q 1e-39", -12.0f, 1e-39f}}) {
        NotchFilter notch(kBlock, kRate);
        NotchFilter twin(kBlock, kRate);
        for (NotchFilter* n : {&notch, &twin}) {
            n->setCutDB(-12.0f, true);
            n->setFc(500.0f, true);
            n->setQ(2.0f, true);
        }
        const std::vector<float> inLeft = noise(kBlock * 20, 51u), inRight = noise(kBlock * 20, 52u);
        std::vector<float> out(2 * kBlock), twinOut(2 * kBlock);
        for (int b = 0; b < 20; ++b) {
            if (b == 2) {
                notch.setCutDB(c.cutDb, true);
                notch.setQ(c.q, true);
            }
            if (b == 12) {
                notch.setCutDB(-12.0f, true);
                notch.setQ(2.0f, true);
            }
            const float* l = inLeft.data() + b * kBlock;
            const float* r = inRight.data() + b * kBlock;
            notch.process(l, r, out.data(), out.data() + kBlock);
            twin.process(l, r, twinOut.data(), twinOut.data() + kBlock);
            ASSERT_EQ(out, twinOut) << c.name << ", block " << b;
        }
    }
}

// Each block steps the cut, centre and Q smoothers once and designs both bells with them
// (setAllParameters); then each side runs its own bell. The two inputs apart, bit for bit against
// two bells so designed, through a gliding move and a jump.
TEST(NotchFilter, EachSideRunsItsOwnBellAtTheBlocksSettings) {
    NotchFilter notch(kBlock, kRate);
    SVBell bells[2] = {SVBell(0.0f, 1000.0f, 0.707f, kRate), SVBell(0.0f, 1000.0f, 0.707f, kRate)};
    SmoothedValue cut(0.0f, TimeConstantSec{0.01f}, kRate / kBlock);
    SmoothedValue fc(1000.0f, TimeConstantSec{0.01f}, kRate / kBlock);
    SmoothedValue q(0.707f, TimeConstantSec{0.01f}, kRate / kBlock);
    const std::vector<float> inLeft = noise(kBlock * 30, 41u), inRight = noise(kBlock * 30, 42u);
    for (int b = 0; b < 30; ++b) {
        if (b == 2) {
            notch.setCutDB(-18.0f, false);
            notch.setFc(2500.0f, false);
            notch.setQ(3.0f, false);
            cut.setTarget(-18.0f);
            fc.setTarget(2500.0f);
            q.setTarget(3.0f);
        }
        if (b == 20) {
            notch.setFc(600.0f, true);
            fc.setTarget(600.0f, true);
        }
        const std::size_t at = static_cast<std::size_t>(b * kBlock);
        std::vector<float> left(inLeft.begin() + at, inLeft.begin() + at + kBlock);
        std::vector<float> right(inRight.begin() + at, inRight.begin() + at + kBlock);
        std::vector<float> expectedLeft(left), expectedRight(right);
        notch.process(left.data(), right.data(), left.data(), right.data());
        const float g = cut.process(), f = fc.process(), resonance = q.process();
        for (SVBell& bell : bells) {
            bell.setAllParameters(g, f, resonance);
        }
        bells[0].process(expectedLeft.data(), expectedLeft.data() + kBlock, expectedLeft.data());
        bells[1].process(expectedRight.data(), expectedRight.data() + kBlock, expectedRight.data());
        ASSERT_EQ(left, expectedLeft) << "block " << b;
        ASSERT_EQ(right, expectedRight) << "block " << b;
    }
}

// Every setter with NaN, the ends of its control and beyond: the output stays finite and bounded.
TEST(PassFilters, SetterFuzzKeepsTheOutputFiniteAndBounded) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.1f, 10.0f, 20.0f, 1000.0f, 20000.0f, 30000.0f};
    const std::vector<float> in = noise(kBlock, 9u);
    const auto run = [&in](auto& filter, const char* name, float value) {
        float peak = 0.0f;
        for (int b = 0; b < 50; ++b) {
            std::vector<float> left(in), right(in);
            filter.process(left.data(), right.data(), left.data(), right.data());
            for (float y : left) {
                peak = std::isfinite(y) ? std::max(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
            }
        }
        EXPECT_LT(peak, 200.0f) << name << " " << value;
    };
    for (float v : values) {
        for (bool immediate : {true, false}) {
            HighPass highPass(kBlock, kRate);
            highPass.setCutoff(v, immediate);
            highPass.setQ(std::isnan(v) ? v : std::fmin(v, 10.0f), immediate);
            highPass.setOrder(static_cast<int>(std::isnan(v) ? 0.0f : std::fmin(v, 7.0f)), immediate);
            run(highPass, "HighPass", v);
            LowPass lowPass(kBlock, kRate);
            lowPass.setQ(std::isnan(v) ? v : std::fmin(v, 10.0f), immediate);
            lowPass.setCutoff(v, immediate);
            lowPass.applyCutoff(v);
            run(lowPass, "LowPass", v);
            HighLowPass pair(kBlock, kRate);
            pair.setHpfFc(v, immediate);
            pair.setLpfFc(v, immediate);
            pair.setHpfOrder(static_cast<int>(std::isnan(v) ? -1.0f : std::fmin(v, 9.0f)));
            pair.setLpfOrder(static_cast<int>(std::isnan(v) ? -1.0f : std::fmin(v, 9.0f)));
            run(pair, "HighLowPass", v);
            NotchFilter notch(kBlock, kRate);
            notch.setCutDB(std::isnan(v) ? v : -std::fmin(std::fabs(v), 24.0f), immediate);
            notch.setFc(v, immediate);
            notch.setQ(std::isnan(v) ? v : std::fmin(v, 10.0f), immediate);
            run(notch, "NotchFilter", v);
        }
    }
}

TEST(PassFilters, ProcessAllocatesNothing) {
    HighPass highPass(kBlock, kRate);
    LowPass lowPass(kBlock, kRate);
    HighLowPass pair(kBlock, kRate);
    NotchFilter notch(kBlock, kRate);
    highPass.setOrder(0, false);
    std::vector<float> left = noise(kBlock, 1u), right(left);
    AllocationCounter allocations;
    highPass.process(left.data(), right.data(), left.data(), right.data());
    lowPass.process(left.data(), right.data(), left.data(), right.data());
    (void)highPass.processSample(left[0]);
    pair.process(left.data(), right.data(), left.data(), right.data());
    notch.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
