#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "reverb/AcdSpring65/AcdSpring65.h"
#include "reverb/Ga15Reverb/Ga15Reverb.h"
#include "reverb/common/SectionCascade.h"
#include "DspMeasure.h"
#include "ReverbChecks.h"
#include "reverb/common/SpringBase/SpringBase.h"
#include "tables/SpringReverbConfigs.h"

// The legacy spring's wet level takes the value and the flag, its other knobs the value alone; the
// GA-15's levels take the flag, its other setters a flag they ignore.
static_assert(std::is_convertible_v<decltype(&AcdSpring65::setWetLvl), void (AcdSpring65::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65::setDecay), void (AcdSpring65::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65::setDwell), void (AcdSpring65::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65::setDiffuse), void (AcdSpring65::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65::setTone), void (AcdSpring65::*)(float)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setDryLevel), void (Ga15Reverb::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setLevel), void (Ga15Reverb::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setDecay), void (Ga15Reverb::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setDwell), void (Ga15Reverb::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setDiffuse), void (Ga15Reverb::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ga15Reverb::setTone), void (Ga15Reverb::*)(float, bool)>);

// The spring network under the GA-15: the two levels take the dB value and an int flag (1 jumps),
// the other four the value alone.
static_assert(std::is_same_v<decltype(&SpringBase::setLevelDb), void (SpringBase::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&SpringBase::setDryLevelDb), void (SpringBase::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&SpringBase::setDecayHz), void (SpringBase::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpringBase::setDiffuse), void (SpringBase::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpringBase::setDwell), void (SpringBase::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpringBase::setToneHz), void (SpringBase::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The network's worked control values, through the Ga15Reverb setters (Hz and knobs) and the
// AcdSpring65 knobs.
// A knob whose one-pole coefficient moves linearly between those of its two ends' cutoffs.
float linearInCoefficient(double lowHz, double highHz, double knob) {
    constexpr double kTwoPi = 2.0 * 3.141592653589793;
    const double cLow = 1.0 - std::exp(-kTwoPi * lowHz / kRate);
    const double cHigh = 1.0 - std::exp(-kTwoPi * highHz / kRate);
    return static_cast<float>(-std::log(1.0 - (cLow + (cHigh - cLow) * knob)) * kRate / kTwoPi);
}

TEST(SpringReverb, TheControlsMapAsTheRecordSays) {
    struct Case {
        const char* what;
        std::function<void(Ga15Reverb&, AcdSpring65&)> set;
        std::function<float(const Ga15Reverb&, const AcdSpring65&)> get;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {"decay 100 Hz", [](Ga15Reverb& g, AcdSpring65&) { g.setDecay(100.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDecayHz(); }, 3585.0f, 0.5f},
        {"decay 20000 Hz", [](Ga15Reverb& g, AcdSpring65&) { g.setDecay(20000.0f, false); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDecayHz(); }, 8450.0f, 0.5f},
        {"tone 100 Hz", [](Ga15Reverb& g, AcdSpring65&) { g.setTone(100.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getToneHz(); }, 4000.0f, 1e-3f},
        {"tone 20000 Hz", [](Ga15Reverb& g, AcdSpring65&) { g.setTone(20000.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getToneHz(); }, 9000.0f, 1e-3f},
        {"dwell 2 reports doh and takes 0.707", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(2.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.62131f, 1e-5f},
        {"dwell 0", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(0.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.49985f, 1e-5f},
        {"dwell 1", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(1.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.67165f, 1e-5f},
        {"dwell NaN reports doh", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(std::nanf(""), true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.62131f, 1e-5f},
        {"diffuse -1 reports doh and takes 0.88", [](Ga15Reverb& g, AcdSpring65&) { g.setDiffuse(-1.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDiffuse(); }, 0.9416f, 1e-5f},
        {"diffuse 1", [](Ga15Reverb& g, AcdSpring65&) { g.setDiffuse(1.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDiffuse(); }, 0.95f, 1e-6f},
        {"knob decay 0", [](Ga15Reverb&, AcdSpring65& a) { a.setDecay(0.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDecayHz(); }, 3585.0f, 0.5f},
        {"knob decay 1", [](Ga15Reverb&, AcdSpring65& a) { a.setDecay(1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDecayHz(); }, 8450.0f, 0.5f},
        {"knob tone 1", [](Ga15Reverb&, AcdSpring65& a) { a.setTone(1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getToneHz(); }, 9000.0f, 0.5f},
        {"knob wet 0 is -100 dB held at -60", [](Ga15Reverb&, AcdSpring65& a) { a.setWetLvl(0.0f, true); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getWetLevelDb(); }, -60.0f, 1e-3f},
        {"knob wet 0.5", [](Ga15Reverb&, AcdSpring65& a) { a.setWetLvl(0.5f, true); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getWetLevelDb(); }, -6.0206f, 1e-3f},
        {"dry level 6 dB held at 0", [](Ga15Reverb& g, AcdSpring65&) { g.setDryLevel(6.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDryLevelDb(); }, 0.0f, 1e-5f},
        // Both levels within -60..0 dB: past each end the end, at -60 dB a gain of 0.001.
        {"dry level -80 dB held at -60", [](Ga15Reverb& g, AcdSpring65&) { g.setDryLevel(-80.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDryLevelDb(); }, -60.0f, 1e-3f},
        {"dry level -60 dB is 0.001", [](Ga15Reverb& g, AcdSpring65&) { g.setDryLevel(-60.0f, false); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return std::pow(10.0f, g.getDryLevelDb() / 20.0f); }, 0.001f,
         5e-7f},
        {"level 6 dB held at 0", [](Ga15Reverb& g, AcdSpring65&) { g.setLevel(6.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getLevelDb(); }, 0.0f, 1e-5f},
        {"level -80 dB held at -60", [](Ga15Reverb& g, AcdSpring65&) { g.setLevel(-80.0f, false); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getLevelDb(); }, -60.0f, 1e-3f},
        {"level -30 dB as it comes", [](Ga15Reverb& g, AcdSpring65&) { g.setLevel(-30.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getLevelDb(); }, -30.0f, 1e-4f},
        {"knob wet 2 is +6 dB held at 0", [](Ga15Reverb&, AcdSpring65& a) { a.setWetLvl(2.0f, true); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getWetLevelDb(); }, 0.0f, 1e-5f},
        {"knob wet 0.001 is -60 dB", [](Ga15Reverb&, AcdSpring65& a) { a.setWetLvl(0.001f, false); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getWetLevelDb(); }, -60.0f, 1e-3f},
        {"decay 5000 Hz as it comes", [](Ga15Reverb& g, AcdSpring65&) { g.setDecay(5000.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDecayHz(); }, 5000.0f, 0.5f},
        {"tone 6000 Hz as it comes", [](Ga15Reverb& g, AcdSpring65&) { g.setTone(6000.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getToneHz(); }, 6000.0f, 1e-3f},
        {"dwell 0.5", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(0.5f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.5857495f, 1e-6f},
        {"dwell -1 reports doh and takes 0.707", [](Ga15Reverb& g, AcdSpring65&) { g.setDwell(-1.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDwell(); }, 0.62131f, 1e-5f},
        {"diffuse 0.5", [](Ga15Reverb& g, AcdSpring65&) { g.setDiffuse(0.5f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDiffuse(); }, 0.915f, 1e-6f},
        {"diffuse 2 reports doh and takes 0.88", [](Ga15Reverb& g, AcdSpring65&) { g.setDiffuse(2.0f, true); },
         [](const Ga15Reverb& g, const AcdSpring65&) { return g.getDiffuse(); }, 0.9416f, 1e-5f},
        {"knob decay 0.5", [](Ga15Reverb&, AcdSpring65& a) { a.setDecay(0.5f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDecayHz(); },
         linearInCoefficient(3585.0, 8450.0, 0.5), 0.5f},
        {"knob decay 2 held at 8450 Hz", [](Ga15Reverb&, AcdSpring65& a) { a.setDecay(2.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDecayHz(); }, 8450.0f, 0.5f},
        {"knob decay -1 held at 3585 Hz", [](Ga15Reverb&, AcdSpring65& a) { a.setDecay(-1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDecayHz(); }, 3585.0f, 0.5f},
        {"knob tone 0", [](Ga15Reverb&, AcdSpring65& a) { a.setTone(0.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getToneHz(); }, 4000.0f, 0.5f},
        {"knob tone 0.5", [](Ga15Reverb&, AcdSpring65& a) { a.setTone(0.5f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getToneHz(); },
         linearInCoefficient(4000.0, 9000.0, 0.5), 0.5f},
        {"knob tone 3 held at 9000 Hz", [](Ga15Reverb&, AcdSpring65& a) { a.setTone(3.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getToneHz(); }, 9000.0f, 0.5f},
        {"knob tone -1 held at 4000 Hz", [](Ga15Reverb&, AcdSpring65& a) { a.setTone(-1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getToneHz(); }, 4000.0f, 0.5f},
        {"legacy dwell 2 reports doh and takes 0.707", [](Ga15Reverb&, AcdSpring65& a) { a.setDwell(2.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDwell(); }, 0.62131f, 1e-5f},
        {"legacy dwell 1", [](Ga15Reverb&, AcdSpring65& a) { a.setDwell(1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDwell(); }, 0.67165f, 1e-5f},
        {"legacy diffuse -1 reports doh and takes 0.88", [](Ga15Reverb&, AcdSpring65& a) { a.setDiffuse(-1.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDiffuse(); }, 0.9416f, 1e-5f},
        {"legacy diffuse 0", [](Ga15Reverb&, AcdSpring65& a) { a.setDiffuse(0.0f); },
         [](const Ga15Reverb&, const AcdSpring65& a) { return a.getDiffuse(); }, 0.88f, 1e-6f},
    };
    for (const Case& c : cases) {
        Ga15Reverb ga15(kBlock, kRate);
        AcdSpring65 spring(kBlock, kRate);
        c.set(ga15, spring);
        EXPECT_NEAR(c.get(ga15, spring), c.expected, c.tolerance) << c.what;
    }    // As built, before any setter: the input scale at dwellMin (0.707), every comb at 3590 Hz and
    // 0.945, no tone cutoff stored yet.
    const Ga15Reverb ga15(kBlock, kRate);
    const AcdSpring65 spring(kBlock, kRate);
    EXPECT_EQ(ga15.getDwell(), 0.707f);
    EXPECT_EQ(spring.getDwell(), 0.707f);
    EXPECT_NEAR(ga15.getDecayHz(), 3590.0f, 0.5f);
    EXPECT_NEAR(spring.getDecayHz(), 3590.0f, 0.5f);
    EXPECT_EQ(ga15.getDiffuse(), 0.945f);
    EXPECT_EQ(spring.getDiffuse(), 0.945f);
    EXPECT_EQ(ga15.getToneHz(), 0.0f);
    EXPECT_EQ(spring.getToneHz(), 0.0f);
    // Every one of the eight combs, as built and once Decay and Diffuse are set.
    Ga15Reverb set(kBlock, kRate);
    const Ga15Reverb* const both[] = {&ga15, &set};
    for (const Ga15Reverb* r : both) {
        const bool built = r == &ga15;
        if (!built) {
            set.setDecay(20000.0f, false);
            set.setDiffuse(1.0f, false);
        }
        for (int j = 0; j < 8; ++j) {
            EXPECT_NEAR(r->getCombs().getDampingHz(j), built ? 3590.0f : 8450.0f, 0.5f) << built << " comb " << j;
            EXPECT_NEAR(r->getCombs().getGain(j), built ? 0.945f : 0.95f, 1e-6f) << built << " comb " << j;
        }
    }
}

// The network's input and dispersion cascades hold one record per section: its two states, then
// its five coefficients in the records' order.
static_assert(std::is_standard_layout_v<SectionCascade::Section> &&
                  sizeof(SectionCascade::Section) == 7 * sizeof(float) &&
                  offsetof(SectionCascade::Section, w1) == 0 && offsetof(SectionCascade::Section, w2) == 4 &&
                  offsetof(SectionCascade::Section, a1) == 8 && offsetof(SectionCascade::Section, a2) == 12 &&
                  offsetof(SectionCascade::Section, b2) == 16 && offsetof(SectionCascade::Section, b1) == 20 &&
                  offsetof(SectionCascade::Section, b0) == 24,
              "w1, w2, a1, a2, b2, b1, b0");

// The record's 252 values in the network's own order: the level
// bounds, the gain pairs and mixer gains, the input and dispersion sections (a1, a2, b2, b1, b0
// each), the early-reflection and chirp lines, the combs, the allpasses, the ranges, the input peak
// and the two shelves. Both models' records hold them.
TEST(SpringReverb, TheRecordsHoldTheirListedValues) {
    static_assert(sizeof(tables::SpringReverbConfig) == 252 * sizeof(float), "252 floats, no padding");
    const float listed[252] = {
        -60.0f, 0.0f, 0.98855f, 0.794328f, 0.501187f, 0.98855f,
        0.9999f, 0.99f, 0.02f, 0.015f, 0.707f, 0.95f,
        0.88f, 0.95f, -1.6011f, 0.66837f, 0.0056007f, 0.0112014f,
        0.0056007f, -1.5905f, 0.9441f, 0.9669f, -1.5889f, 0.97527f,
        -1.3921f, 0.87447f, 0.93315f, -1.3907f, 0.93944f, -1.2309f,
        0.97427f, 0.94761f, -1.2297f, 1.0247f, 0.873f, -0.9916155f,
        0.491702f, 0.5f, -0.9916155f, 0.491702f, -0.991179f, 0.4913665f,
        0.5f, -0.991179f, 0.4913665f, -0.9907685f, 0.4911135f, 0.5f,
        -0.9907685f, 0.4911135f, -0.990398f, 0.4909595f, 0.5f, -0.990398f,
        0.4909595f, -0.990071f, 0.490909f, 0.5f, -0.990071f, 0.490909f,
        -0.989782f, 0.4909545f, 0.5f, -0.989782f, 0.4909545f, -0.989518f,
        0.4910785f, 0.5f, -0.989518f, 0.4910785f, -0.9892625f, 0.4912605f,
        0.5f, -0.9892625f, 0.4912605f, -0.9890005f, 0.491479f, 0.5f,
        -0.9890005f, 0.491479f, -0.9884125f, 0.491962f, 0.5f, -0.9884125f,
        0.491962f, -0.9876995f, 0.4924355f, 0.5f, -0.9876995f, 0.4924355f,
        -0.986848f, 0.492861f, 0.5f, -0.986848f, 0.492861f, -0.985865f,
        0.493227f, 0.5f, -0.985865f, 0.493227f, -0.984762f, 0.4935355f,
        0.5f, -0.984762f, 0.4935355f, -0.9835525f, 0.4937925f, 0.5f,
        -0.9835525f, 0.4937925f, -0.9822455f, 0.4940045f, 0.5f, -0.9822455f,
        0.4940045f, -0.980848f, 0.494178f, 0.5f, -0.980848f, 0.494178f,
        -0.979365f, 0.4943185f, 0.5f, -0.979365f, 0.4943185f, -0.977799f,
        0.49443f, 0.5f, -0.977799f, 0.49443f, -0.9761505f, 0.494515f,
        0.5f, -0.9761505f, 0.494515f, -0.9744185f, 0.4945775f, 0.5f,
        -0.9744185f, 0.4945775f, -0.9726005f, 0.494618f, 0.5f, -0.9726005f,
        0.494618f, -0.9706925f, 0.494638f, 0.5f, -0.9706925f, 0.494638f,
        -0.968689f, 0.4946385f, 0.5f, -0.968689f, 0.4946385f, -0.966584f,
        0.4946195f, 0.5f, -0.966584f, 0.4946195f, -0.9643685f, 0.4945815f,
        0.5f, -0.9643685f, 0.4945815f, -0.9620325f, 0.4945225f, 0.5f,
        -0.9620325f, 0.4945225f, -0.9595635f, 0.4944425f, 0.5f, -0.9595635f,
        0.4944425f, -0.9569465f, 0.4943385f, 0.5f, -0.9569465f, 0.4943385f,
        -0.954164f, 0.494209f, 0.5f, -0.954164f, 0.494209f, 1.9501f,
        4.7166f, 6.4399f, 6.7574f, 21.361f, 23.084f, 23.084f,
        0.1439657f, 0.1424322f, 0.1463416f, 0.1490154f, 0.147646f, 0.148868f,
        0.3f, 43.401f, 43.401f, 1.0f, 0.0f, 25.306f,
        3590.0f, 0.945f, 26.939f, 3590.0f, 0.945f, 28.957f,
        3590.0f, 0.945f, 30.748f, 3590.0f, 0.945f, 32.245f,
        3590.0f, 0.945f, 33.81f, 3590.0f, 0.945f, 35.306f,
        3590.0f, 0.945f, 36.667f, 3590.0f, 0.945f, 3585.0f,
        8450.0f, 12.608f, -0.99999f, 0.5f, 10.0f, -0.99999f,
        0.5f, 7.7324f, -0.99999f, 0.5f, 5.102f, -0.99999f,
        0.5f, 4000.0f, 9000.0f, -0.5f, 1500.0f, 0.2f,
        -6.0f, 0.0f, 2500.0f, -0.01f, -3.0f, 2700.0f,
    };
    for (const tables::SpringReverbConfig* config : {&tables::kSpringReverbConfig, &tables::kSpring65ReverbConfig}) {
        const auto* values = reinterpret_cast<const float*>(config);
        for (int i = 0; i < 252; ++i) {
            EXPECT_EQ(values[i], listed[i]) << "field " << i;
        }
    }
}

// The late path's delays at 44,100 Hz, each trunc(ms x 0.001 x fs): the eight combs and the four
// all-pass stages, on both bases; and at 48,000 Hz.
TEST(SpringReverb, TheCombAndAllpassLengths) {
    const int combs[8] = {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617};
    const int allpasses[4] = {556, 441, 340, 224};
    const Ga15Reverb ga15(kBlock, kRate);
    const AcdSpring65 spring(kBlock, kRate);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(ga15.getCombLength(n), combs[n]) << "comb " << n;
        EXPECT_EQ(spring.getCombLength(n), combs[n]) << "comb " << n;
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(ga15.getAllpassLength(n), allpasses[n]) << "all-pass " << n;
        EXPECT_EQ(spring.getAllpassLength(n), allpasses[n]) << "all-pass " << n;
    }
    EXPECT_EQ(ga15.getCombLength(8), 0);
    EXPECT_EQ(ga15.getAllpassLength(4), 0);
    // At 48 kHz the truncation shows (25.306 ms is 1214.688 samples; 10 ms is 480 whole).
    const int combsAt48k[8] = {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760};
    const int allpassesAt48k[4] = {605, 480, 371, 244};
    const Ga15Reverb ga15At48k(kBlock, 48000.0f);
    const AcdSpring65 springAt48k(kBlock, 48000.0f);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(ga15At48k.getCombLength(n), combsAt48k[n]) << "48 kHz comb " << n;
        EXPECT_EQ(springAt48k.getCombLength(n), combsAt48k[n]) << "48 kHz comb " << n;
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(ga15At48k.getAllpassLength(n), allpassesAt48k[n]) << "48 kHz all-pass " << n;
        EXPECT_EQ(springAt48k.getAllpassLength(n), allpassesAt48k[n]) << "48 kHz all-pass " << n;
    }
    // Each stage built with input gain -0.99999 and feedback gain 0.5: an impulse gives -0.99999 at
    // once, 1 a length later and 0.5 after another, on either base.
    for (AllpassDiffuserChain stages : {ga15.getAllpasses(), spring.getAllpasses()}) {
        for (int n = 0; n < 4; ++n) {
            const std::size_t length = static_cast<std::size_t>(allpasses[n]);
            std::vector<float> x(2 * length + 1, 0.0f), y(x.size());
            x[0] = 1.0f;
            stages.processElement(n, x.data(), x.data() + x.size(), y.data());
            EXPECT_EQ(y[0], -0.99999f) << "all-pass " << n;
            EXPECT_EQ(y[length], 1.0f) << "all-pass " << n;
            EXPECT_EQ(y[2 * length], 0.5f) << "all-pass " << n;
        }
    }
}

// As built, before any setter or block: the input peak at -0.5 dB, 1500 Hz and Q 0.2, the shelves
// at (-6, 0 dB, 2500 Hz) and (-0.01, -3 dB, 2700 Hz), and the tone low-pass at the bottom of its
// range, 4000 Hz, with the exact pole (a Tone setting then moves it with the fast update).
TEST(SpringReverb, TheInputPeakShelvesAndToneStandAtTheRecordsSettingsAsBuilt) {
    const auto expectBuilt = [](const auto& spring, const char* what) {
        const BqPeak2 peak(-0.5f, 1500.0f, 0.2f, kRate);
        float built[BiQuad::kNumCoefficients] = {};
        float expected[BiQuad::kNumCoefficients] = {};
        spring.getInputEq().getCoefficients(built);
        peak.getCoefficients(expected);
        for (int i = 0; i < BiQuad::kNumCoefficients; ++i) {
            EXPECT_EQ(built[i], expected[i]) << what << ", input peak coefficient " << i;
        }
        const struct {
            int n;
            ReverbShelf expected;
        } shelves[] = {{1, ReverbShelf(-6.0f, 0.0f, 2500.0f, kRate)}, {2, ReverbShelf(-0.01f, -3.0f, 2700.0f, kRate)}};
        for (const auto& s : shelves) {
            EXPECT_EQ(spring.getShelf(s.n).getB0(), s.expected.getB0()) << what << ", shelf " << s.n;
            EXPECT_EQ(spring.getShelf(s.n).getB1(), s.expected.getB1()) << what << ", shelf " << s.n;
            EXPECT_EQ(spring.getShelf(s.n).getA1(), s.expected.getA1()) << what << ", shelf " << s.n;
        }
        const OnePoleLpf tone(4000.0f, kRate);
        EXPECT_EQ(spring.getToneFilter().getInputWeight(), tone.getInputWeight()) << what;
        EXPECT_EQ(spring.getToneFilter().getFeedbackWeight(), tone.getFeedbackWeight()) << what;
    };
    const Ga15Reverb ga15(kBlock, kRate);
    const AcdSpring65 spring(kBlock, kRate);
    expectBuilt(ga15, "GA-15");
    expectBuilt(spring, "1965 spring");

    Ga15Reverb set(kBlock, kRate);
    set.setTone(6000.0f, false);
    OnePoleLpf fast(1000.0f, kRate);
    fast.setFreqFast(6000.0f);
    EXPECT_EQ(set.getToneFilter().getFeedbackWeight(), fast.getFeedbackWeight());
}

// Both lines are built from the record: the early line's six taps (1.9501 to 23.084 ms) with their
// gains, a 23.084 ms length and feedback 0.3; the chirp line's one tap at 43.401 ms, gain 1, no
// feedback. A copy of each built line plays a signal as a line built from those figures does.
TEST(SpringReverb, BothLinesAreBuiltFromTheRecordsTapsLengthsAndFeedbacks) {
    const struct {
        std::vector<float> tapsMs, gains;
        float maxMs, feedback;
        bool early;
    } lines[] = {{{1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.084f},
                  {0.1439657f, 0.1424322f, 0.1463416f, 0.1490154f, 0.147646f, 0.148868f},
                  23.084f,
                  0.3f,
                  true},
                 {{43.401f}, {1.0f}, 43.401f, 0.0f, false}};
    const Ga15Reverb ga15(kBlock, kRate);
    const AcdSpring65 spring(kBlock, kRate);
    std::vector<float> in(4096), a(in.size()), b(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.037f * static_cast<float>(i)) + (i % 301 == 0 ? 0.5f : 0.0f);
    }
    for (const auto& line : lines) {
        for (const ConstFractDelay* network : {line.early ? &ga15.getEarlyLine() : &ga15.getChirpLine(),
                                              line.early ? &spring.getEarlyLine() : &spring.getChirpLine()}) {
            ConstFractDelay built = *network;
            ConstFractDelay reference(line.tapsMs, line.gains, line.maxMs, line.feedback, kRate);
            EXPECT_EQ(built.getTapCount(), static_cast<int>(line.tapsMs.size()));
            EXPECT_EQ(built.getBufferSize(), reference.getBufferSize());
            EXPECT_EQ(built.getFeedback(), line.feedback);
            built.process(in.data(), in.data() + in.size(), a.data());
            reference.process(in.data(), in.data() + in.size(), b.data());
            EXPECT_EQ(a, b) << (line.early ? "early line" : "chirp line");
        }
    }
}

// reset clears both lines, the input peak, the sections and the combs, and leaves the all-passes,
// the shelves, the tone low-pass and the chirp line's last block as they were: after a burst, each
// kept part rings on exactly as before the reset, the input peak is silent, and the output is the
// kept parts' alone until the cleared lines and combs could give anything back.
TEST(SpringReverb, ResetClearsTheLinesPeakSectionsAndCombsAndKeepsTheRest) {
    Ga15Reverb spring(kBlock, kRate);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    unsigned noise = 1u;
    for (int block = 0; block < 40; ++block) {
        for (float& x : in) {
            noise = noise * 1664525u + 1013904223u;
            x = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        }
        spring.process(in.data(), in.data(), outL.data(), outR.data());
    }
    const std::vector<float> chirpOut(spring.getChirpOut(), spring.getChirpOut() + kBlock);
    AllpassDiffuserChain allpassesBefore = spring.getAllpasses();
    ReverbShelf shelf1Before = spring.getShelf(1);
    ReverbShelf shelf2Before = spring.getShelf(2);
    OnePoleLpf toneBefore = spring.getToneFilter();
    BqPeak2 peakBefore = spring.getInputEq();
    ASSERT_NE(peakBefore.processSample(0.0f), 0.0f);
    spring.reset();
    Ga15Reverb chirpCheck = spring;

    EXPECT_EQ(std::vector<float>(spring.getChirpOut(), spring.getChirpOut() + kBlock), chirpOut);
    AllpassDiffuserChain allpassesAfter = spring.getAllpasses();
    ReverbShelf shelf1After = spring.getShelf(1);
    ReverbShelf shelf2After = spring.getShelf(2);
    OnePoleLpf toneAfter = spring.getToneFilter();
    BqPeak2 peakAfter = spring.getInputEq();
    EXPECT_EQ(peakAfter.processSample(0.0f), 0.0f);
    EXPECT_NE(toneBefore.process(0.0f), 0.0f);
    toneBefore = spring.getToneFilter();
    EXPECT_EQ(toneAfter.process(0.0f), toneBefore.process(0.0f));
    EXPECT_EQ(shelf1After.processSample(0.0f), shelf1Before.processSample(0.0f));
    EXPECT_EQ(shelf2After.processSample(0.0f), shelf2Before.processSample(0.0f));
    const std::vector<float> silence(600, 0.0f);
    for (int n = 0; n < 4; ++n) {
        std::vector<float> before(silence.size()), after(silence.size());
        allpassesBefore.processElement(n, silence.data(), silence.data() + silence.size(), before.data());
        allpassesAfter.processElement(n, silence.data(), silence.data() + silence.size(), after.data());
        EXPECT_EQ(after, before) << "all-pass " << n;
        EXPECT_GT(dspmeasure::peakOf(after), 0.0f) << "all-pass " << n;
    }

    // On silence, until the shortest comb (1115 samples) and the chirp line (1913) could give back
    // anything, the reset spring plays the kept all-passes, shelves and tone alone, through the
    // record's settled gains (late 0.794328, running sum 0.98855, wet 0.99): the cleared lines,
    // input peak and combs add nothing.
    allpassesAfter = spring.getAllpasses();
    shelf1After = spring.getShelf(1);
    shelf2After = spring.getShelf(2);
    toneAfter = spring.getToneFilter();
    const std::vector<float> zero(kBlock, 0.0f);
    for (int block = 0; block < 16; ++block) {
        spring.process(zero.data(), zero.data(), outL.data(), outR.data());
        std::vector<float> late(kBlock, 0.0f);
        for (int n = 0; n < 4; ++n) {
            allpassesAfter.processElement(n, late.data(), late.data() + kBlock, late.data());
        }
        shelf1After.process(late.data(), late.data() + kBlock, late.data(), 1.0f);
        for (std::size_t i = 0; i < late.size(); ++i) {
            late[i] = 0.98855f * (0.794328f * late[i]);
        }
        shelf2After.process(late.data(), late.data() + kBlock, late.data(), 1.0f);
        for (std::size_t i = 0; i < late.size(); ++i) {
            const float expected = 0.99f * toneAfter.process(late[i]);
            ASSERT_EQ(outL[i], expected) << "block " << block << ", sample " << i;
            ASSERT_EQ(outR[i], expected) << "block " << block << ", sample " << i;
        }
    }
    EXPECT_GT(dspmeasure::peakOf(outL), 0.0f);

    // The input and dispersion sections are cleared too: on silence the chirp line takes only a
    // fresh dispersion cascade's answer to the feedback share of its kept last block, past the
    // line's delay as well.
    const tables::SpringReverbConfig& config = tables::kSpringReverbConfig;
    SectionCascade dispersion(config.dispersionSections);
    ConstFractDelay chirpLine = chirpCheck.getChirpLine();
    std::vector<float> previous = chirpOut, feed(kBlock), expectedChirp(kBlock);
    float pastTheLine = 0.0f;
    for (int block = 0; block < 40; ++block) {
        chirpCheck.process(zero.data(), zero.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            feed[static_cast<std::size_t>(i)] = dispersion.process(config.chirpFeedback * previous[static_cast<std::size_t>(i)]);
        }
        chirpLine.process(feed.data(), feed.data() + kBlock, expectedChirp.data());
        ASSERT_EQ(std::vector<float>(chirpCheck.getChirpOut(), chirpCheck.getChirpOut() + kBlock), expectedChirp)
            << "block " << block;
        previous = expectedChirp;
        if (block >= 30) {
            pastTheLine = std::max(pastTheLine, dspmeasure::peakOf(expectedChirp));
        }
    }
    EXPECT_GT(pastTheLine, 0.0f);
}

// The chirp loop recirculates every 43.401 ms plus one block, each pass 0.873 times the previous
// one through the dispersion sections: after an impulse (once the input sections have rung out),
// pass k + 1 of the chirp line's output is what a second, separately built dispersion cascade
// makes of 0.873 x pass k. The line's block form reads its 1913.98-sample tap one sample early,
// linearly between 1913 (weight 0.98) and 1914 samples back.
TEST(SpringReverb, TheChirpLoopRecirculatesAt0873PerPassEveryLinePlusOneBlock) {
    const tables::SpringReverbConfig& config = tables::kSpringReverbConfig;
    Ga15Reverb reverb(kBlock, kRate);
    const std::size_t period = 1913 + kBlock;
    const std::size_t length = 5 * period + kBlock;
    std::vector<float> out(length / kBlock * kBlock);
    std::vector<float> in(kBlock, 0.0f), silent(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        in[0] = at == 0 ? 1.0f : 0.0f;
        reverb.process(in.data(), silent.data(), outL.data(), outR.data());
        const float* y = reverb.getChirpOut();
        std::copy(y, y + kBlock, out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // What the loop adds on each pass, predicted from the previous pass.
    SectionCascade dispersion(config.dispersionSections);
    std::vector<float> predicted(out.size(), 0.0f);
    for (std::size_t i = 0; i + period < out.size(); ++i) {
        predicted[i + period] = dispersion.process(0.873f * out[i]);
    }
    for (int pass = 2; pass <= 4; ++pass) {
        const std::size_t from = static_cast<std::size_t>(pass) * period;
        const std::size_t to = from + period;
        double error = 0.0;
        for (std::size_t i = from; i < to && i < out.size(); ++i) {
            const double d = static_cast<double>(out[i]) - predicted[i];
            error += d * d;
        }
        const double passEnergy = reverbtest::energy(out, from, to);
        EXPECT_GT(passEnergy, 1e-12) << pass;
        EXPECT_LT(error, 1e-2 * passEnergy) << pass;
        EXPECT_LT(passEnergy, reverbtest::energy(out, from - period, from)) << pass; // each pass weaker
    }
}

// A block rebuilt, bit for bit, from copies of the network's own stages, as built and set, with
// inputs apart on both lines: (inL + inR) x the dwell scale into the input peak; the early line;
// 0.015 x the peak's output into the combs, their four all-passes and shelf 1; the peak's output
// through the four input sections (b0, b1, b2, a1, a2 below), plus 0.873 x the chirp line's
// previous block through the dispersion sections, into the chirp line; pair A (0.98855 early,
// 0.794328 late), pair B (0.501187 chirp, 0.98855 the running sum), shelf 2 and the tone low-pass;
// dry x input + wet x that on each side.
template <typename Spring, typename Process>
void expectTheBlockOfItsStages(Spring& spring, float dwellScale, float dry, float wet, Process process,
                               const char* what) {
    const tables::ReverbSection inputRows[4] = {
        // a1, a2, b2, b1, b0
        {-1.6011f, 0.66837f, 0.0056007f, 0.0112014f, 0.0056007f},
        {-1.5905f, 0.9441f, 0.9669f, -1.5889f, 0.97527f},
        {-1.3921f, 0.87447f, 0.93315f, -1.3907f, 0.93944f},
        {-1.2309f, 0.97427f, 0.94761f, -1.2297f, 1.0247f},
    };
    std::array<tables::ReverbSection, 4> inputSectionRows{};
    std::copy(std::begin(inputRows), std::end(inputRows), inputSectionRows.begin());
    SectionCascade inputSections(inputSectionRows);
    SectionCascade dispersion(tables::kSpringReverbConfig.dispersionSections);
    BqPeak2 peak = spring.getInputEq();
    ConstFractDelay early = spring.getEarlyLine();
    ConstFractDelay chirpLine = spring.getChirpLine();
    DampedDelayArray combs = spring.getCombs();
    AllpassDiffuserChain allpasses = spring.getAllpasses();
    ReverbShelf shelf1 = spring.getShelf(1), shelf2 = spring.getShelf(2);
    OnePoleLpf tone = spring.getToneFilter();

    constexpr int kBlocks = 100;
    std::vector<float> inL(kBlocks * kBlock), inR(inL.size());
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = i < 3000 ? reverbtest::noiseAt(static_cast<int>(i)) : 0.0f;
        inR[i] = 0.6f * std::sin(0.013f * static_cast<float>(i)) + (i % 997 == 0 ? 0.8f : 0.0f);
    }
    std::vector<float> in(kBlock), eq(kBlock), erOut(kBlock), combIn(kBlock), chirpIn(kBlock), chirpOut(kBlock, 0.0f),
        late(kBlock), outL(kBlock), outR(kBlock);
    double chirpPeak = 0.0, latePeak = 0.0;
    for (std::size_t at = 0; at < inL.size(); at += kBlock) {
        process(&inL[at], &inR[at], outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            in[i] = (inL[at + i] + inR[at + i]) * dwellScale;
        }
        peak.process(in.data(), in.data() + kBlock, eq.data());
        early.process(eq.data(), eq.data() + kBlock, erOut.data());
        for (int i = 0; i < kBlock; ++i) {
            combIn[i] = 0.015f * eq[i];
            chirpIn[i] = inputSections.process(eq[i]) + dispersion.process(0.873f * chirpOut[i]);
        }
        chirpLine.process(chirpIn.data(), chirpIn.data() + kBlock, chirpOut.data());
        combs.process(combIn.data(), combIn.data() + kBlock, late.data());
        for (int n = 0; n < 4; ++n) {
            allpasses.processElement(n, late.data(), late.data() + kBlock, late.data());
        }
        shelf1.process(late.data(), late.data() + kBlock, late.data(), 1.0f);
        for (int i = 0; i < kBlock; ++i) {
            chirpPeak = std::max(chirpPeak, std::fabs(static_cast<double>(0.501187f * chirpOut[i])));
            latePeak = std::max(latePeak, std::fabs(static_cast<double>(0.794328f * late[i])));
            late[i] = 0.501187f * chirpOut[i] + 0.98855f * (0.98855f * erOut[i] + 0.794328f * late[i]);
        }
        shelf2.process(late.data(), late.data() + kBlock, late.data(), 1.0f);
        for (int i = 0; i < kBlock; ++i) {
            const float reverbed = tone.process(late[i]);
            const float wantL = dry * inL[at + i] + wet * reverbed, wantR = dry * inR[at + i] + wet * reverbed;
            ASSERT_EQ(outL[i], wantL) << what << ", left, sample " << at + i;
            ASSERT_EQ(outR[i], wantR) << what << ", right, sample " << at + i;
        }
    }
    EXPECT_GT(chirpPeak, 1e-3) << what << ": the chirp loop is heard";
    EXPECT_GT(latePeak, 1e-3) << what << ": the combs are heard";
}

TEST(SpringReverb, ABlockIsItsStagesInTurnFromTheDwelledSumOfTheInputs) {
    const float dry = std::pow(10.0f, -6.0f / 20.0f), wet = std::pow(10.0f, -3.0f / 20.0f);
    Ga15Reverb ga15(kBlock, kRate);
    ga15.setDwell(0.4f, false);
    ga15.setDryLevel(-6.0f, 1);
    ga15.setLevel(-3.0f, 1);
    ga15.setTone(6000.0f, false);
    expectTheBlockOfItsStages(
        ga15, (0.707f + (0.95f - 0.707f) * 0.4f) * 0.707f, dry, wet,
        [&](const float* l, const float* r, float* ol, float* orr) { ga15.process(l, r, ol, orr); }, "GA-15");
    AcdSpring65 spring(kBlock, kRate);
    spring.setLevelDb(-6.0f, 1);
    spring.setWetLvl(wet, 1);
    spring.setDecay(0.7f);
    expectTheBlockOfItsStages(
        spring, 0.707f, dry, wet,
        [&](const float* l, const float* r, float* ol, float* orr) { spring.process(l, r, ol, orr, kBlock); },
        "legacy spring, as built");
}

// A right-only input: both outputs carry the same wet signal, the dry part stays on its side.
TEST(SpringReverb, OneWetSignalReachesBothSidesAndTheDryStaysOnItsOwn) {
    Ga15Reverb reverb(kBlock, kRate);
    reverb.setDryLevel(0.0f, true);
    reverb.setLevel(0.0f, true);
    const std::size_t length = 200 * kBlock;
    std::vector<float> silent(length, 0.0f), right(length, 0.0f), outL(length), outR(length);
    right[0] = 1.0f;
    right[5000] = -0.5f;
    for (std::size_t at = 0; at < length; at += kBlock) {
        reverb.process(silent.data() + at, right.data() + at, outL.data() + at, outR.data() + at);
    }
    for (std::size_t i = 0; i < length; ++i) {
        // The output less the other side: the dry input joins the wet signal in a sum that rounds.
        ASSERT_NEAR(outR[i] - outL[i], right[i], 1e-6f) << i;
    }
    EXPECT_GT(reverbtest::energy(outL, 100, length), 1e-4);
}

// The two bases store different levels at construction and name them differently: the newer
// base's level is the wet one, the legacy base's the dry one. resetMixers gives the output
// mixers the record's dry 0.9999 again, whatever levels were set, and keeps the stored levels.
TEST(SpringReverb, EachBaseStoresItsOwnLevelsAndResetMixersReturnsToTheRecordsGains) {
    Ga15Reverb ga15(kBlock, kRate);
    AcdSpring65 spring(kBlock, kRate);
    EXPECT_NEAR(ga15.getDryLevelDb(), -12.0f, 1e-4f);
    EXPECT_NEAR(ga15.getLevelDb(), -60.0f, 1e-3f);
    EXPECT_NEAR(spring.getLevelDb(), -0.1f, 1e-4f);
    EXPECT_NEAR(spring.getWetLevelDb(), -60.0f, 1e-3f);
    // The same levels as the linear gains they are stored as, to their printed digits.
    const auto linear = [](float db) { return std::pow(10.0, static_cast<double>(db) / 20.0); };
    EXPECT_NEAR(linear(ga15.getDryLevelDb()), 0.2511886, 5e-8);
    EXPECT_NEAR(linear(ga15.getLevelDb()), 0.001, 5e-7);
    EXPECT_NEAR(linear(spring.getLevelDb()), 0.98855, 5e-6);
    EXPECT_NEAR(linear(spring.getWetLevelDb()), 0.001, 5e-7);
    ga15.setLevelDb(-6.0f, false);
    EXPECT_NEAR(ga15.getLevelDb(), -6.0f, 1e-4f);
    spring.setLevelDb(-80.0f, false);
    EXPECT_NEAR(spring.getLevelDb(), -60.0f, 1e-3f);

    ga15.setDryLevel(-30.0f, true);
    ga15.setLevel(-30.0f, true);
    spring.setWetLvl(1.0f, true);
    ga15.resetMixers(0.02f, kRate);
    spring.resetMixers(0.02f, kRate);
    const std::size_t length = 40 * kBlock;
    std::vector<float> silent(length, 0.0f), right(length, 0.0f), outL(length), outR(length);
    right[0] = 1.0f;
    right[700] = -0.5f;
    for (std::size_t at = 0; at < length; at += kBlock) {
        ga15.process(silent.data() + at, right.data() + at, outL.data() + at, outR.data() + at);
    }
    for (std::size_t i = 0; i < length; ++i) {
        // The output less the other side: the dry input joins the wet signal in a sum that rounds.
        ASSERT_NEAR(outR[i] - outL[i], 0.9999f * right[i], 1e-6f) << i;
    }
    for (std::size_t at = 0; at < length; at += kBlock) {
        spring.process(silent.data() + at, right.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    for (std::size_t i = 0; i < length; ++i) {
        ASSERT_NEAR(outR[i] - outL[i], 0.9999f * right[i], 1e-6f) << i;
    }
    EXPECT_NEAR(ga15.getDryLevelDb(), -30.0f, 1e-4f);
    EXPECT_NEAR(spring.getWetLevelDb(), 0.0f, 1e-4f);
}

// The level flags: on the legacy spring any flag but 0 and 1 only stores the level, so the output
// is that of a spring never given it; on SpringBase any flag but 1 glides as 0 does.
TEST(SpringReverb, TheLevelFlagsOfEachBase) {
    const std::size_t length = 8 * kBlock;
    std::vector<float> in(length), outL(length), outR(length);
    for (std::size_t i = 0; i < length; ++i) {
        in[i] = i % 301 == 0 ? 1.0f : 0.1f * std::sin(0.05f * static_cast<float>(i));
    }
    auto legacy = [&](int flag, bool call) {
        AcdSpring65 spring(kBlock, kRate);
        if (call) {
            spring.setWetLvl(0.5f, flag);
            spring.setLevelDb(-20.0f, flag);
        }
        for (std::size_t at = 0; at < length; at += kBlock) {
            spring.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
        }
        return outL;
    };
    const std::vector<float> untouched = legacy(0, false);
    EXPECT_EQ(legacy(2, true), untouched);
    EXPECT_NE(legacy(0, true), untouched);
    // Through SpringBase's setters and through Ga15Reverb's, which pass the flag on as it comes.
    auto base = [&](int flag, bool throughGa15) {
        Ga15Reverb ga15(kBlock, kRate);
        if (throughGa15) {
            ga15.setLevel(-6.0f, flag);
            ga15.setDryLevel(-3.0f, flag);
        } else {
            ga15.setLevelDb(-6.0f, flag);
            ga15.setDryLevelDb(-3.0f, flag);
        }
        for (std::size_t at = 0; at < length; at += kBlock) {
            ga15.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at);
        }
        return outL;
    };
    for (const bool throughGa15 : {false, true}) {
        EXPECT_EQ(base(2, throughGa15), base(0, throughGa15)) << throughGa15;
        EXPECT_NE(base(2, throughGa15), base(1, throughGa15)) << throughGa15;
    }
}

// Until a level setter runs the output mixers use the record's 0.9999 and 0.99; the first one,
// whichever level it sets, gives them both stored levels, the other one as built (-12 dB dry and
// -60 dB wet on the newer base, -0.1 dB dry and a wet knob of 0 on the legacy one). A right-only
// impulse: the right output's first sample is the dry gain alone (no wet path answers that soon),
// and the left output, the wet signal alone, scales with the wet gain against a spring given no
// level (wet 0.99).
TEST(SpringReverb, TheFirstLevelSetterGivesTheMixersBothStoredLevels) {
    const std::size_t length = 8 * kBlock;
    std::vector<float> silent(length, 0.0f), right(length, 0.0f);
    right[0] = 1.0f;
    struct Outputs {
        std::vector<float> left, right;
    };
    const auto play = [&](bool legacy, const std::function<void(Ga15Reverb&)>& setGa15,
                          const std::function<void(AcdSpring65&)>& setLegacy) {
        Outputs out{std::vector<float>(length), std::vector<float>(length)};
        Ga15Reverb ga15(kBlock, kRate);
        AcdSpring65 spring(kBlock, kRate);
        setGa15(ga15);
        setLegacy(spring);
        for (std::size_t at = 0; at < length; at += kBlock) {
            if (legacy) {
                spring.process(silent.data() + at, right.data() + at, out.left.data() + at, out.right.data() + at,
                               kBlock);
            } else {
                ga15.process(silent.data() + at, right.data() + at, out.left.data() + at, out.right.data() + at);
            }
        }
        return out;
    };
    const auto none = [](auto&) {};
    const struct {
        const char* what;
        bool legacy;
        std::function<void(Ga15Reverb&)> setGa15;
        std::function<void(AcdSpring65&)> setLegacy;
        float dry;
        float wet;
    } cases[] = {
        {"GA-15, no level set", false, none, none, 0.9999f, 0.99f},
        {"GA-15 wet level alone", false, [](Ga15Reverb& g) { g.setLevel(-6.0f, 1); }, none, 0.2511886f, 0.5011872f},
        {"GA-15 dry level alone", false, [](Ga15Reverb& g) { g.setDryLevel(-6.0f, 1); }, none, 0.5011872f, 0.001f},
        {"legacy, no level set", true, none, none, 0.9999f, 0.99f},
        {"legacy wet knob alone", true, none, [](AcdSpring65& s) { s.setWetLvl(0.5f, 1); }, 0.98855f, 0.5f},
        {"legacy dry level alone", true, none, [](AcdSpring65& s) { s.setLevelDb(-6.0f, 1); }, 0.5011872f, 0.001f},
    };
    for (const auto& c : cases) {
        const Outputs reference = play(c.legacy, none, none);
        const Outputs out = play(c.legacy, c.setGa15, c.setLegacy);
        EXPECT_NEAR(out.right[0], c.dry, 5e-6f) << c.what;
        double cross = 0.0, power = 0.0;
        for (std::size_t i = 0; i < length; ++i) {
            cross += static_cast<double>(out.left[i]) * reference.left[i];
            power += static_cast<double>(reference.left[i]) * reference.left[i];
        }
        ASSERT_GT(power, 1e-6) << c.what;
        EXPECT_NEAR(0.99 * cross / power, c.wet, 1e-4 * c.wet) << c.what;
    }
}

// The output mixers glide with the record's 0.02 s smoothing time, one step a sample: from the
// record's dry 0.9999 toward a new dry gain g, sample n (from 1) weighs the dry input by
// g + (0.9999 - g) (1 - k)^n with k = 1 - e^(-2 pi / (0.02 fs)). One input side alone: the output
// difference is that side's dry gain (both sides carry the same wet signal), on both bases and sides.
TEST(SpringReverb, TheOutputMixersGlideOverTheRecordsSmoothingTime) {
    const std::size_t length = 24 * kBlock;
    const std::vector<float> silent(length, 0.0f), ones(length, 1.0f);
    std::vector<float> outL(length), outR(length);
    const double k = 1.0 - std::exp(-2.0 * 3.141592653589793 / (0.02 * kRate));
    const double target = std::pow(10.0, -20.0 / 20.0);
    for (const bool legacy : {false, true}) {
        for (const bool leftSide : {false, true}) {
            const float* inL = leftSide ? ones.data() : silent.data();
            const float* inR = leftSide ? silent.data() : ones.data();
            Ga15Reverb ga15(kBlock, kRate);
            AcdSpring65 spring(kBlock, kRate);
            if (legacy) {
                spring.setLevelDb(-20.0f, 0);
            } else {
                ga15.setDryLevel(-20.0f, 0);
            }
            for (std::size_t at = 0; at < length; at += kBlock) {
                if (legacy) {
                    spring.process(inL + at, inR + at, outL.data() + at, outR.data() + at, kBlock);
                } else {
                    ga15.process(inL + at, inR + at, outL.data() + at, outR.data() + at);
                }
            }
            double remaining = 0.9999 - target;
            for (std::size_t i = 0; i < length; ++i) {
                remaining *= 1.0 - k;
                const double dry = leftSide ? outL[i] - outR[i] : outR[i] - outL[i];
                ASSERT_NEAR(dry, target + remaining, 2e-5)
                    << (legacy ? "legacy " : "") << (leftSide ? "left " : "right ") << i;
            }
        }
    }
}

// An impulse rings out and the tail's energy decays (legacy and newer line); the wet path starts
// from the record's mixer gains before any level is set.
TEST(SpringReverb, AnImpulseGivesATailWhoseEnergyDecays) {
    AcdSpring65 spring(kBlock, kRate);
    spring.setDecay(1.0f);
    spring.setDiffuse(1.0f);
    spring.setDwell(1.0f);
    const std::size_t half = 22080;
    std::vector<float> in(4 * half, 0.0f), outL(in.size()), outR(in.size());
    in[0] = 1.0f;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        spring.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    const double e1 = reverbtest::energy(outL, 1, half);
    const double e2 = reverbtest::energy(outL, half, 2 * half);
    const double e3 = reverbtest::energy(outL, 2 * half, 3 * half);
    EXPECT_GT(e1, 1e-6);
    EXPECT_LT(e2, 0.5 * e1);
    EXPECT_LT(e3, 0.5 * e2);
}

// Every control at its ends, out of range and NaN between blocks of loud noise: bounded, finite
// output and no allocation in process.
TEST(SpringReverb, EverySettingKeepsTheNetworkStableAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 100.0f, 20000.0f, 1e9f, -1e9f};
    Ga15Reverb ga15(kBlock, kRate);
    AcdSpring65 spring(kBlock, kRate);
    unsigned seed = 7;
    reverbtest::NoiseRun run;
    for (float v : values) {
        ga15.setDryLevel(v, false);
        ga15.setLevel(v, true);
        ga15.setDecay(v, false);
        ga15.setDwell(v, false);
        ga15.setDiffuse(v, false);
        ga15.setTone(v, false);
        spring.setWetLvl(v, false);
        spring.setDecay(v);
        spring.setDwell(v);
        spring.setDiffuse(v);
        spring.setTone(v);
        reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 10, kBlock, seed, run,
                                   [&](const float* in, float* l, float* r) {
                                       ga15.process(in, in, l, r);
                                       spring.process(in, in, l, r, kBlock);
                                   });
    }
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.peak, 16.0f);
    EXPECT_EQ(run.allocations, 0u);
}

} // namespace
