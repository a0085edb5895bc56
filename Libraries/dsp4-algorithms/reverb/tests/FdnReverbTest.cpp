#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "InitFlagChecks.h"
#include "ReverbChecks.h"
#include "reverb/Ambient/Ambient.h"
#include "reverb/Arena/Arena.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "reverb/common/FdnConfigs.h"

namespace {

using namespace reverbtest;

// The feedback weight of a one-pole low-pass set at hz by the fast form the Decay and Tone
// setters use.
float fastPole(float hz) {
    OnePoleLpf filter(1000.0f, kRate);
    filter.setFreqFast(hz);
    return filter.getFeedbackWeight();
}

// The weight the sixteen line low-passes share; NaN when they differ.
float linePole(const fdn::FdnBase& reverb) {
    const float first = reverb.getLineLowpass(0).getFeedbackWeight();
    for (int line = 1; line < fdn::kLines; ++line) {
        if (reverb.getLineLowpass(line).getFeedbackWeight() != first) {
            return NAN;
        }
    }
    return first;
}

// The level jumps with its flag or glides; Decay, Dwell, Diffuse and Tone take the value alone, so
// the units call them with the knob alone from init and set. A flag coming back fails to build here.
using Knob = void (fdn::FdnBase::*)(float);
using Level = void (fdn::FdnBase::*)(float, bool);
static_assert(std::is_same_v<decltype(&Ambient::setLevel), Level>, "Ambient::setLevel takes the level and its flag");
static_assert(std::is_same_v<decltype(&Ambient::setDecay), Knob>, "Ambient::setDecay takes the value alone");
static_assert(std::is_same_v<decltype(&Ambient::setDwell), Knob>, "Ambient::setDwell takes the value alone");
static_assert(std::is_same_v<decltype(&Ambient::setDiffuse), Knob>, "Ambient::setDiffuse takes the value alone");
static_assert(std::is_same_v<decltype(&Ambient::setTone), Knob>, "Ambient::setTone takes the value alone");
static_assert(std::is_same_v<decltype(&Arena::setWetLvl), void (Arena::*)(float, bool)>,
              "Arena::setWetLvl takes the level and its flag");
static_assert(std::is_same_v<decltype(&Arena::setDecay), void (Arena::*)(float)>,
              "Arena::setDecay takes the value alone");
static_assert(std::is_same_v<decltype(&Arena::setDwell), Knob>, "Arena::setDwell takes the value alone");
static_assert(std::is_same_v<decltype(&Arena::setDiffuse), Knob>, "Arena::setDiffuse takes the value alone");
static_assert(std::is_same_v<decltype(&Arena::setTone), void (Arena::*)(float)>,
              "Arena::setTone takes the value alone");

// reset is the network's one virtual operation; its destructor is not virtual.
static_assert(std::is_polymorphic_v<fdn::FdnBase> && !std::has_virtual_destructor_v<fdn::FdnBase>);

TEST(FdnBase, TheMatrixIsOrthonormalAndTheLinesAndAbsorptionFollowTheRecord) {
    for (int r = 0; r < fdn::kLines; ++r) {
        for (int s = 0; s < fdn::kLines; ++s) {
            float dot = 0.0f;
            for (int k = 0; k < fdn::kLines; ++k) {
                dot += fdn::FdnBase::matrixEntry(r, k) * fdn::FdnBase::matrixEntry(s, k);
            }
            EXPECT_NEAR(dot, r == s ? 1.0f : 0.0f, 1e-6f) << r << "," << s;
        }
        EXPECT_FLOAT_EQ(fdn::FdnBase::matrixEntry(15, r), 0.25f);
    }
    const int row0[] = {1, -1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1, -1, -1, 1};
    for (int k = 0; k < fdn::kLines; ++k) {
        EXPECT_EQ(fdn::FdnBase::matrixEntry(0, k), 0.25f * static_cast<float>(row0[k])) << k;
    }
    // Both records carry that matrix, row 0 first and the all-positive row last.
    for (const fdn::FdnConfig* config : {&fdn::ambientConfig(), &fdn::arenaConfig()}) {
        for (std::size_t k = 0; k < fdn::kLines; ++k) {
            EXPECT_EQ(config->matrix[0][k], 0.25f * static_cast<float>(row0[k])) << k;
            EXPECT_EQ(config->matrix[15][k], 0.25f) << k;
        }
    }

    // Both records carry the sixteen line delays in seconds.
    const float lineSec[] = {0.025147f, 0.026553f, 0.029637f, 0.033583f, 0.034717f, 0.035805f, 0.035896f, 0.036757f,
                             0.03712f,  0.038481f, 0.039887f, 0.045193f, 0.04678f,  0.04737f,  0.058798f, 0.063288f};
    for (const fdn::FdnConfig* config : {&fdn::ambientConfig(), &fdn::arenaConfig()}) {
        for (std::size_t k = 0; k < fdn::kLines; ++k) {
            EXPECT_EQ(config->lineDelaySec[k], lineSec[k]) << k;
        }
    }

    Ambient ambient(kBlock, kRate);
    const int lengths[] = {1108, 1170, 1306, 1481, 1531, 1579, 1583, 1620,
                           1636, 1697, 1759, 1993, 2062, 2089, 2592, 2791};
    for (int j = 0; j < fdn::kLines; ++j) {
        EXPECT_EQ(ambient.getLineLength(j), lengths[j]) << j;
        // The absorption filter loses 60 dB in t60Low at 0 Hz and in t60High at Nyquist.
        const fdn::FdnDecayFilter& f = ambient.getAbsorption(j);
        const float perPass = -60.0f * static_cast<float>(lengths[j]) / kRate;
        EXPECT_NEAR((f.b0 + f.b1) / (1.0f + f.a1), std::pow(10.0f, perPass / (20.0f * 0.6f)), 1e-5f) << j;
        EXPECT_NEAR((f.b0 - f.b1) / (1.0f - f.a1), std::pow(10.0f, perPass / (20.0f * 0.15f)), 1e-5f) << j;
    }

    // The two end gains do not depend on where the filter turns over: the coefficients hold the
    // 6700 Hz crossover, t = tan(2 pi fc / (2 fs)) and k = 1 / (t sqrt(gNy / gDC)), for both records.
    const Arena arena(kBlock, kRate);
    for (const auto& [reverb, t60Low, t60High, name] :
         {std::tuple<const fdn::FdnBase*, double, double, const char*>{&ambient, 0.6, 0.15, "Ambient"},
          std::tuple<const fdn::FdnBase*, double, double, const char*>{&arena, 3.8, 0.8, "Arena"}}) {
        for (int j = 0; j < fdn::kLines; ++j) {
            const double u = -60.0 * lengths[j] / static_cast<double>(kRate);
            const double gDc = std::pow(10.0, u / (20.0 * t60Low));
            const double gNy = std::pow(10.0, u / (20.0 * t60High));
            const double t = std::tan(2.0 * 3.14159265358979 * 6700.0 / (2.0 * static_cast<double>(kRate)));
            const double k = 1.0 / (t * std::sqrt(gNy / gDc));
            const fdn::FdnDecayFilter& f = reverb->getAbsorption(j);
            EXPECT_NEAR(f.b0, (gDc + gNy * k) / (k + 1.0), 2e-6) << name << ", line " << j;
            EXPECT_NEAR(f.b1, (gDc - gNy * k) / (k + 1.0), 2e-6) << name << ", line " << j;
            EXPECT_NEAR(f.a1, (1.0 - k) / (1.0 + k), 2e-6) << name << ", line " << j;
            EXPECT_EQ(f.state, 0.0f) << name << ", line " << j;
        }
    }
}

// The two records' voicing, field by field (the matrix and the line delays are held above).
TEST(FdnBase, TheRecordsHoldTheirListedVoicing) {
    struct Voicing {
        const char* name;
        const fdn::FdnConfig& config;
        float loopGain;
        float loopGainHalfUnit; // half a unit of the figure's last digit
        float dwellTrimDb;
        float t60Low;
        float t60High;
        std::array<float, fdn::kEarlyTaps> tapGains;
        float earlyFeedback;
        std::array<float, 2> decayRange;
        std::array<float, 2> dwellRange;
        std::array<float, 2> diffuseRangeDb;
        std::array<float, 2> toneRange;
    };
    const Voicing voicings[] = {
        {"Ambient",
         fdn::ambientConfig(),
         0.8913f,
         5e-5f,
         -10.0f,
         0.6f,
         0.15f,
         {0.1439657f, 0.1424322f, 0.1463416f, 0.1490154f, 0.147646f, 0.148868f},
         0.2f,
         {600.0f, 10000.0f},
         {0.3f, 0.9999f},
         {-1.0f, -0.01f},
         {600.0f, 10000.0f}},
        {"Arena",
         fdn::arenaConfig(),
         0.99885f,
         5e-6f,
         -12.0f,
         3.8f,
         0.8f,
         {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f},
         0.3f,
         {6000.0f, 10000.0f},
         {0.5f, 0.9999f},
         {-0.5f, -0.01f},
         {2000.0f, 8000.0f}},
    };
    const std::array<float, fdn::kEarlyTaps> tapsMs{1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f};
    for (const Voicing& v : voicings) {
        const fdn::FdnConfig& c = v.config;
        EXPECT_EQ(c.wetLevelInit, -1.1f) << v.name;
        EXPECT_EQ(c.inputGainInit, 0.3162f) << v.name;
        EXPECT_EQ(c.toneHzInit, 1000.0f) << v.name;
        EXPECT_EQ(c.lineLowpassHzInit, 8000.0f) << v.name;
        EXPECT_NEAR(c.loopGainInit, v.loopGain, v.loopGainHalfUnit) << v.name;
        EXPECT_EQ(c.dwellTrimDb, v.dwellTrimDb) << v.name;
        EXPECT_EQ(c.earlyGainDb, -3.0f) << v.name;
        EXPECT_EQ(c.lateGainDb, -3.0f) << v.name;
        EXPECT_EQ(c.t60Low, v.t60Low) << v.name;
        EXPECT_EQ(c.t60High, v.t60High) << v.name;
        EXPECT_EQ(c.crossoverHz, 6700.0f) << v.name;
        EXPECT_EQ(c.earlyTapMs, tapsMs) << v.name;
        EXPECT_EQ(c.earlyMaxMs, 23.197f) << v.name;
        EXPECT_EQ(c.earlyTapGain, v.tapGains) << v.name;
        EXPECT_EQ(c.earlyFeedback, v.earlyFeedback) << v.name;
        EXPECT_EQ(c.earlyShelf, (std::array<float, 3>{-0.1f, -3.0f, 4000.0f})) << v.name;
        EXPECT_EQ(c.lateShelf, (std::array<float, 3>{-0.1f, -3.0f, 6000.0f})) << v.name;
        EXPECT_EQ(c.decayRangeHz, v.decayRange) << v.name;
        EXPECT_EQ(c.dwellRange, v.dwellRange) << v.name;
        EXPECT_EQ(c.diffuseRangeDb, v.diffuseRangeDb) << v.name;
        EXPECT_EQ(c.toneRangeHz, v.toneRange) << v.name;
    }
}

TEST(FdnBase, ControlsAreClampedToTheRecordsRanges) {
    Ambient ambient(kBlock, kRate);
    Arena arena(kBlock, kRate);
    expectSetterCases(
        {
            {"Level -60 dB", [&] { ambient.setLevel(-60.0f, true); }, [&] { return ambient.getWetTarget(); }, 0.001f},
            {"Level 0 dB", [&] { ambient.setLevel(0.0f, false); }, [&] { return ambient.getWetTarget(); }, 1.0f},
            {"Arena WetLvl -20 dB", [&] { arena.setWetLvl(-20.0f, false); }, [&] { return arena.getWetTarget(); },
             0.1f},
            {"Level NaN is refused", [&] { ambient.setLevel(NAN, false); }, [&] { return ambient.getWetTarget(); },
             1.0f},
            {"Level +30 dB as it comes", [&] { arena.setWetLvl(30.0f, false); }, [&] { return arena.getWetTarget(); },
             31.622776f},
            {"Ambient Decay 100 Hz", [&] { ambient.setDecay(100.0f); }, [&] { return linePole(ambient); },
             fastPole(600.0f)},
            {"Ambient Decay 20000 Hz", [&] { ambient.setDecay(20000.0f); }, [&] { return linePole(ambient); },
             fastPole(10000.0f)},
            {"Ambient Tone 100 Hz", [&] { ambient.setTone(100.0f); },
             [&] { return ambient.getTone().getFeedbackWeight(); }, fastPole(600.0f)},
            {"Ambient Tone 20000 Hz", [&] { ambient.setTone(20000.0f); },
             [&] { return ambient.getTone().getFeedbackWeight(); }, fastPole(10000.0f)},
            {"Ambient Tone 4000 Hz", [&] { ambient.setTone(4000.0f); },
             [&] { return ambient.getTone().getFeedbackWeight(); }, fastPole(4000.0f)},
            {"Ambient Decay 3000 Hz", [&] { ambient.setDecay(3000.0f); }, [&] { return linePole(ambient); },
             fastPole(3000.0f)},
            {"Ambient Diffuse 0", [&] { ambient.setDiffuse(0.0f); }, [&] { return ambient.getLoopTarget(); },
             0.891251f},
            {"Ambient Diffuse 1", [&] { ambient.setDiffuse(1.0f); }, [&] { return ambient.getLoopTarget(); },
             0.998849f},
            {"Arena Diffuse 0", [&] { arena.setDiffuse(0.0f); }, [&] { return arena.getLoopTarget(); }, 0.944061f},
            {"Ambient Dwell 0", [&] { ambient.setDwell(0.0f); }, [&] { return ambient.getInputTarget(); },
             0.3f * 0.316228f},
            {"Ambient Dwell 1", [&] { ambient.setDwell(1.0f); }, [&] { return ambient.getInputTarget(); },
             0.9999f * 0.316228f},
            {"Arena Dwell 0", [&] { arena.setDwell(0.0f); }, [&] { return arena.getInputTarget(); }, 0.5f * 0.251189f},
            {"Arena Dwell 1", [&] { arena.setDwell(1.0f); }, [&] { return arena.getInputTarget(); },
             0.9999f * 0.251189f},
            {"Ambient Dwell 0.6", [&] { ambient.setDwell(0.6f); }, [&] { return ambient.getInputTarget(); },
             0.6f * 0.316228f},
            {"Arena Decay 2 (the 10000 Hz end)", [&] { arena.setDecay(2.0f); }, [&] { return linePole(arena); },
             fastPole(10000.0f)},
            {"Arena Decay -1 (the 6000 Hz end)", [&] { arena.setDecay(-1.0f); }, [&] { return linePole(arena); },
             fastPole(6000.0f)},
            {"Arena Tone 2 (the 8000 Hz end)", [&] { arena.setTone(2.0f); },
             [&] { return arena.getTone().getFeedbackWeight(); }, fastPole(8000.0f)},
            {"Arena Tone -1 (the 2000 Hz end)", [&] { arena.setTone(-1.0f); },
             [&] { return arena.getTone().getFeedbackWeight(); }, fastPole(2000.0f)},
            {"Arena Decay 0", [&] { arena.setDecay(0.0f); }, [&] { return linePole(arena); }, fastPole(6000.0f)},
            {"Arena Decay 1", [&] { arena.setDecay(1.0f); }, [&] { return linePole(arena); }, fastPole(10000.0f)},
            {"Arena Tone 0", [&] { arena.setTone(0.0f); }, [&] { return arena.getTone().getFeedbackWeight(); },
             fastPole(2000.0f)},
            {"Arena Tone 1", [&] { arena.setTone(1.0f); }, [&] { return arena.getTone().getFeedbackWeight(); },
             fastPole(8000.0f)},
            {"Arena Tone NaN", [&] { arena.setTone(NAN); }, [&] { return arena.getTone().getFeedbackWeight(); },
             fastPole(2000.0f)},
        },
        2e-5f);

    // The figures as printed, each to half a unit of its last digit: Diffuse 0 and 1 on Ambient
    // (0.8913, 0.99885), 0 on Arena (0.9441), and Dwell 0 on Ambient (0.0949).
    Ambient fresh(kBlock, kRate);
    Arena freshArena(kBlock, kRate);
    const struct {
        const char* what;
        std::function<float()> value;
        float figure, halfUnit;
    } figures[] = {
        {"Ambient Diffuse 0",
         [&] {
             fresh.setDiffuse(0.0f);
             return fresh.getLoopTarget();
         },
         0.8913f, 5e-5f},
        {"Ambient Diffuse 1",
         [&] {
             fresh.setDiffuse(1.0f);
             return fresh.getLoopTarget();
         },
         0.99885f, 5e-6f},
        {"Arena Diffuse 0",
         [&] {
             freshArena.setDiffuse(0.0f);
             return freshArena.getLoopTarget();
         },
         0.9441f, 5e-5f},
        {"Ambient Dwell 0",
         [&] {
             fresh.setDwell(0.0f);
             return fresh.getInputTarget();
         },
         0.0949f, 5e-5f},
    };
    for (const auto& f : figures) {
        EXPECT_NEAR(f.value(), f.figure, f.halfUnit) << f.what;
    }
}

// Each network starts its diffusion gain at one end of its record's range, so a Diffuse value past
// that end is held at exactly the starting gain: Ambient's -1 dB floor, Arena's -0.01 dB ceiling.
TEST(FdnBase, DiffusePastTheStartingEndIsHeldAtTheStartingGain) {
    struct Case {
        const char* what;
        std::function<float()> start;
        std::function<float()> heldAfterSet;
        float gain;
    };
    Ambient ambient(kBlock, kRate);
    Arena arena(kBlock, kRate);
    const Case cases[] = {
        {"Ambient Diffuse 0.5", [&] { return ambient.getLoopTarget(); },
         [&] {
             ambient.setDiffuse(0.5f);
             return ambient.getLoopTarget();
         },
         0.8912509f},
        {"Arena Diffuse 1", [&] { return arena.getLoopTarget(); },
         [&] {
             arena.setDiffuse(1.0f);
             return arena.getLoopTarget();
         },
         0.9988494f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start(), c.gain) << c.what << ": the starting gain";
        EXPECT_EQ(c.heldAfterSet(), c.gain) << c.what;
    }
}

// The wet, network input and diffusion gains start at their records' values and glide to a new
// target with a 0.02 s time constant at the block rate: each block takes 1 - exp(-N / (0.02 fs)) of
// what is left.
TEST(FdnBase, TheWetInputAndDiffusionGainsGlideWithATwentyMillisecondTimeConstant) {
    struct Case {
        const char* what;
        std::function<void(Ambient&)> set;
        float (fdn::FdnBase::*current)() const;
        double from;
        double to;
    };
    const Case cases[] = {
            {"Diffuse 1", [](Ambient& a) { a.setDiffuse(1.0f); }, &fdn::FdnBase::getLoopGain, 0.8912509, 0.9988494},
            {"Level 0 dB", [](Ambient& a) { a.setLevel(0.0f, false); }, &fdn::FdnBase::getWetGain, -1.1, 1.0},
            {"Dwell 0", [](Ambient& a) { a.setDwell(0.0f); }, &fdn::FdnBase::getInputGain, 0.3162, 0.3 * 0.3162278}};
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.02 * kRate));
    for (const Case& c : cases) {
        Ambient ambient(kBlock, kRate);
        EXPECT_NEAR((ambient.*c.current)(), c.from, 5e-8) << c.what << ", as built";
        c.set(ambient);
        double left = 1.0;
        for (int b = 1; b <= 3; ++b) {
            run(ambient, 1, [](int) { return 0.0f; });
            left *= keep;
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR((ambient.*c.current)(), c.to + (c.from - c.to) * left, 2e-6) << c.what << ", block " << b;
        }
        // reset ends the glide on the target.
        ambient.reset();
        EXPECT_NEAR((ambient.*c.current)(), c.to, 5e-8) << c.what << ", after reset";
    }
}

// An impulse gives a tail that decays; after reset silence stays silent. The wet signal starts
// inverted (wet gain -1.1) until the level is set.
template <typename Reverb> void expectTailAndReset(const char* name) {
    Reverb reverb(kBlock, kRate);
    reverb.setLevel(0.0f, true);
    reverb.setDiffuse(1.0f);
    reverb.setDwell(1.0f);
    const Stereo response = impulseResponse(reverb, 400); // 4.6 s
    expectDecayingEnergy(response, name);
    reverb.reset();
    EXPECT_EQ(peakOrInfinity(run(reverb, 10, [](int) { return 0.0f; })), 0.0f) << name;
}

// The dry level is a level in dB (0 dB as built), applied at once with the flag and otherwise glided
// once a block with the 0.02 s time constant.
TEST(FdnBase, TheDryLevelIsInDecibelsAndGlidesWithoutTheFlag) {
    const auto firstSample = [](float db, bool immediate, int blocks) {
        Ambient reverb(kBlock, kRate);
        reverb.setLevel(-200.0f, true); // the wet side out of the way
        reverb.setDryLevel(db, immediate);
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < blocks; ++b) {
            in[0] = b == blocks - 1 ? 1.0f : 0.0f;
            reverb.process(in.data(), in.data(), outL.data(), outR.data());
        }
        return outL[0];
    };
    EXPECT_NEAR(firstSample(-6.0f, true, 1), std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    EXPECT_NEAR(firstSample(0.0f, true, 1), 1.0f, 1e-6f);
    const double remaining = std::exp(-3.0 * kBlock / (0.02 * kRate));
    const double target = std::pow(10.0, -6.0 / 20.0);
    EXPECT_NEAR(firstSample(-6.0f, false, 3), target + (1.0 - target) * remaining, 1e-3 * (1.0 - target));

    // reset ends the dry glide on its target: the first sample after it is the whole -6 dB.
    Ambient reverb(kBlock, kRate);
    reverb.setLevel(-200.0f, true);
    reverb.setDryLevel(-6.0f, false);
    reverb.reset();
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    in[0] = 1.0f;
    reverb.process(in.data(), in.data(), outL.data(), outR.data());
    // -6 dB in double, against the float gain the reverb works out.
    EXPECT_NEAR(outL[0], target, 1e-6);
}

// The Arena's wet level jumps with the init flag and glides without it, under a steady tone.
TEST(FdnBase, TheArenasWetLevelJumpsWithTheFlagAndGlidesWithout) {
    const auto make = [] {
        auto arena = std::make_unique<Arena>(kBlock, kRate);
        arena->setWetLvl(-20.0f, true);
        return arena;
    };
    const auto runBlock = [](Arena& arena, int b) {
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 220.0 * (b * kBlock + i) / kRate));
        }
        arena.process(in.data(), in.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    initflag::expectJumpsAndGlideArrives(
        "Arena WetLvl", make, [](Arena& a, bool f) { a.setWetLvl(-3.0f, f); }, runBlock, 20, 100, 1e-5);
}

// The two inputs apart: the network hears their mean and each side keeps its own dry input, so the
// block is, bit for bit, a twin's mono network over the mean added at the wet gain to each side's
// dry input at the dry gain.
TEST(FdnBase, TheNetworkHearsTheInputsMeanAndEachSideKeepsItsOwnDry) {
    const auto check = [](fdn::FdnBase& reverb, fdn::FdnBase& twin, const char* name) {
        for (fdn::FdnBase* r : {&reverb, &twin}) {
            r->setLevel(-3.0f, true);
            r->setDryLevel(-6.0f, true);
            r->setDwell(1.0f);
            r->setDiffuse(1.0f);
        }
        const float d = std::pow(10.0f, -6.0f / 20.0f);
        const float g = std::pow(10.0f, -3.0f / 20.0f);
        std::vector<float> inL(kBlock), inR(kBlock), mean(kBlock), wet(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inL[k] = noiseAt(b * kBlock + i);
                inR[k] = b < 20 ? 0.0f : 0.3f * noiseAt(b * kBlock + i + 9001);
                mean[k] = (inL[k] + inR[k]) * 0.5f;
            }
            reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
            twin.processMono(mean.data(), mean.data() + kBlock, wet.data());
            for (std::size_t k = 0; k < static_cast<std::size_t>(kBlock); ++k) {
                ASSERT_EQ(outL[k], d * inL[k] + g * wet[k]) << name << ", block " << b << ", sample " << k;
                ASSERT_EQ(outR[k], d * inR[k] + g * wet[k]) << name << ", block " << b << ", sample " << k;
            }
        }
    };
    Ambient ambient(kBlock, kRate), ambientTwin(kBlock, kRate);
    check(ambient, ambientTwin, "Ambient");
    Arena arena(kBlock, kRate), arenaTwin(kBlock, kRate);
    check(arena, arenaTwin, "Arena");
}

TEST(FdnBase, AnImpulseDecaysAndResetSilencesTheNetwork) {
    expectTailAndReset<Ambient>("Ambient");
    expectTailAndReset<Arena>("Arena");
    Ambient fresh(kBlock, kRate);
    EXPECT_FLOAT_EQ(fresh.getWetTarget(), -1.1f);
    // As built, before any setter: tone 1000 Hz, line low-passes 8000 Hz, input gain 0.3162.
    const Arena freshArena(kBlock, kRate);
    for (const fdn::FdnBase* built :
         {static_cast<const fdn::FdnBase*>(&fresh), static_cast<const fdn::FdnBase*>(&freshArena)}) {
        EXPECT_EQ(built->getTone().getFeedbackWeight(), OnePoleLpf(1000.0f, kRate).getFeedbackWeight());
        EXPECT_EQ(linePole(*built), OnePoleLpf(8000.0f, kRate).getFeedbackWeight());
        EXPECT_EQ(built->getInputTarget(), 0.3162f);
        EXPECT_EQ(built->getWetTarget(), -1.1f);
        EXPECT_EQ(built->getWetGain(), -1.1f);
        EXPECT_EQ(built->getInputGain(), 0.3162f);
    }
    EXPECT_NEAR(freshArena.getLoopGain(), 0.99885f, 5e-6f);
}

// reset on a running network against a twin given the same settings and never run: every line,
// absorption and low-pass state, the early taps, both shelves and the tone go quiet and the four
// gains settle on their targets, so the two play the same noise alike, bit for bit, once the
// lines have come round. At 48 kHz and 96 kHz, too, where each line is trunc(delay x fs) samples
// (1274 where rounding would give 1275 at 48 kHz).
template <typename Reverb> void expectResetPlaysAsAFreshTwin(const char* name, float rate) {
    const auto settle = [](Reverb& reverb) {
        reverb.setLevel(-6.0f, false);
        reverb.setDryLevel(-3.0f, false);
        reverb.setDwell(0.7f);
        reverb.setDiffuse(0.6f);
        if constexpr (std::is_same_v<Reverb, Arena>) {
            reverb.setDecay(0.4f);
            reverb.setTone(0.7f);
        } else {
            reverb.setDecay(3000.0f);
            reverb.setTone(5000.0f);
        }
    };
    Reverb running(kBlock, rate);
    settle(running);
    run(running, 20, noiseAt);
    running.reset();
    Reverb twin(kBlock, rate);
    settle(twin);
    twin.reset();
    const Stereo a = run(running, 30, noiseAt);
    const Stereo b = run(twin, 30, noiseAt);
    for (std::size_t n = 0; n < a.left.size(); ++n) {
        ASSERT_EQ(a.left[n], b.left[n]) << name << " at " << rate << " Hz, sample " << n;
        ASSERT_EQ(a.right[n], b.right[n]) << name << " at " << rate << " Hz, sample " << n;
    }
}

TEST(FdnBase, AResetRunningNetworkPlaysAsAFreshTwinAtEachRate) {
    const struct {
        float rate;
        std::array<int, fdn::kLines> lengths;
    } rates[] = {
        {48000.0f, {1207, 1274, 1422, 1611, 1666, 1718, 1723, 1764, 1781, 1847, 1914, 2169, 2245, 2273, 2822, 3037}},
        {96000.0f, {2414, 2549, 2845, 3223, 3332, 3437, 3446, 3528, 3563, 3694, 3829, 4338, 4490, 4547, 5644, 6075}},
    };
    for (const auto& r : rates) {
        const Ambient ambient(kBlock, r.rate);
        for (int j = 0; j < fdn::kLines; ++j) {
            EXPECT_EQ(ambient.getLineLength(j), r.lengths[static_cast<std::size_t>(j)]) << r.rate << ", line " << j;
        }
        expectResetPlaysAsAFreshTwin<Ambient>("Ambient", r.rate);
        expectResetPlaysAsAFreshTwin<Arena>("Arena", r.rate);
    }
    expectResetPlaysAsAFreshTwin<Arena>("Arena", kRate);
}

// Decay and Tone reach the filters themselves: the sixteen line low-passes and the tone low-pass
// stand at the held frequency, from 8000 Hz and 1000 Hz as built.
TEST(FdnBase, DecayAndToneSetTheLineLowPassesAndTheToneFilter) {
    const auto expectFilters = [](const fdn::FdnBase& reverb, const OnePoleLpf& lines, const OnePoleLpf& tone,
                                  const char* what) {
        for (int j = 0; j < 16; ++j) {
            EXPECT_EQ(reverb.getLineLowpass(j).getFeedbackWeight(), lines.getFeedbackWeight()) << what << ", line " << j;
            EXPECT_EQ(reverb.getLineLowpass(j).getInputWeight(), lines.getInputWeight()) << what << ", line " << j;
        }
        EXPECT_EQ(reverb.getTone().getFeedbackWeight(), tone.getFeedbackWeight()) << what;
        EXPECT_EQ(reverb.getTone().getInputWeight(), tone.getInputWeight()) << what;
    };
    const auto at = [](float hz) {
        OnePoleLpf filter(1000.0f, kRate);
        filter.setFreqFast(hz);
        return filter;
    };
    Ambient ambient(kBlock, kRate);
    Arena arena(kBlock, kRate);
    expectFilters(ambient, OnePoleLpf(8000.0f, kRate), OnePoleLpf(1000.0f, kRate), "Ambient as built");
    expectFilters(arena, OnePoleLpf(8000.0f, kRate), OnePoleLpf(1000.0f, kRate), "Arena as built");
    ambient.setDecay(3000.0f);
    ambient.setTone(4000.0f);
    expectFilters(ambient, at(3000.0f), at(4000.0f), "Ambient within its ranges");
    ambient.setDecay(20000.0f);
    ambient.setTone(100.0f);
    expectFilters(ambient, at(10000.0f), at(600.0f), "Ambient past its ranges");
    arena.setDecay(0.25f); // Arena's 0..1 across 6000..10000 Hz
    arena.setTone(2.0f);   // past the top of 2000..8000 Hz
    expectFilters(arena, at(7000.0f), at(8000.0f), "Arena");
}

// The low-frequency decay of the longer Arena: with the loop gain at its top (10^(-0.0005) per
// pass) a slow sine's level through the network falls by 60 dB in about t60Low = 3.8 s.
TEST(FdnBase, TheArenaTailFallsSixtyDecibelsInAboutItsLowFrequencyTime) {
    Arena arena(kBlock, kRate);
    arena.setWetLvl(0.0f, true);
    arena.setDiffuse(1.0f);
    arena.setDecay(1.0f);
    arena.setTone(0.0f);
    // A 2 s burst of 100 Hz, then silence: measure the envelope's slope from 0.5 s to 2.5 s after.
    const int burst = static_cast<int>(2.0f * kRate);
    const Stereo out = run(arena, 600, [burst](int n) {
        return n < burst ? 0.5f * std::sin(6.2831853f * 100.0f * static_cast<float>(n) / kRate) : 0.0f;
    });
    const auto rmsDb = [&](float fromSec) {
        const auto start = static_cast<std::size_t>(2.0f * kRate + fromSec * kRate);
        double e = 0.0;
        const std::size_t window = static_cast<std::size_t>(0.2f * kRate);
        for (std::size_t i = start; i < start + window; ++i) {
            e += double(out.left[i]) * out.left[i];
        }
        return 10.0 * std::log10(e / double(window));
    };
    const double slopeDbPerSec = (rmsDb(2.5f) - rmsDb(0.5f)) / 2.0;
    const double t60 = -60.0 / slopeDbPerSec;
    EXPECT_NEAR(t60, 3.8, 0.6) << slopeDbPerSec << " dB/s";
}

// The wet signal of an impulse, sample by sample, against parts built from each record's figures:
// the six early taps (23.197 ms line, Ambient's feedback 0.2, Arena's 0.3) through the early shelf
// (-0.1 / -3 dB, 4000 Hz) at -3 dB, then from sample L - 1 = 1107 on, the shortest line's return
// (its absorption, its 8000 Hz low-pass and the loop gain on the impulse times the input gain)
// spread by the matrix's all-positive column, summed over the sixteen rows, through the late shelf
// (-0.1 / -3 dB, 6000 Hz) at -3 dB; the sum through the 1000 Hz tone low-pass. The next line
// returns at 1169.
TEST(FdnBase, AnImpulseComesBackThroughTheEarlyTapsAndTheShortestLineAtTheirGains) {
    const auto check = [](fdn::FdnBase& reverb, const std::vector<float>& tapGains, float earlyFeedback,
                          const char* name) {
        ConstFractDelay early({1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f}, tapGains, 23.197f,
                              earlyFeedback, kRate);
        ReverbShelf earlyShelf(-0.1f, -3.0f, 4000.0f, kRate);
        ReverbShelf lateShelf(-0.1f, -3.0f, 6000.0f, kRate);
        OnePoleLpf tone(1000.0f, kRate);
        OnePoleLpf lineLowpass(8000.0f, kRate);
        fdn::FdnDecayFilter absorption = reverb.getAbsorption(0);
        const float inGain = reverb.getInputGain();
        const float loop = reverb.getLoopGain();
        const float minus3Db = 0.7079458f;
        constexpr int kCount = 1169;
        std::vector<float> x(kCount, 0.0f), y(kCount);
        x[0] = 1.0f;
        reverb.processMono(x.data(), x.data() + kCount, y.data());
        std::vector<float> written(kCount);
        for (int n = 0; n < kCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            const float e = earlyShelf.processSample(early.processSample(x[i]));
            written[i] = lineLowpass.process(absorption.process(x[i] * inGain)) * loop;
            float late = 0.0f;
            if (n >= 1107) {
                for (int row = 0; row < fdn::kLines; ++row) {
                    late += 0.25f * written[i - 1107];
                }
            }
            const double expected = tone.process(minus3Db * lateShelf.processSample(late) + minus3Db * e);
            // Here the late sum is four quarters of one line, where the reverb sums its matrix rows, and -3 dB its
            // printed figure.
            ASSERT_NEAR(y[i], expected, 1e-9 + 1e-5 * std::fabs(expected)) << name << ", sample " << n;
        }
        EXPECT_NE(y[1107], 0.0f) << name;
    };
    Ambient ambient(kBlock, kRate);
    check(ambient, {0.1439657f, 0.1424322f, 0.1463416f, 0.1490154f, 0.147646f, 0.148868f}, 0.2f, "Ambient");
    Arena arena(kBlock, kRate);
    check(arena, {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f}, 0.3f, "Arena");
}

TEST(FdnBase, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const auto setters = [](auto* tag) {
        using R = std::remove_pointer_t<decltype(tag)>;
        return std::vector<std::function<void(R&, float)>>{
            [](R& r, float v) { r.setLevel(v, false); }, [](R& r, float v) { r.setDecay(v); },
            [](R& r, float v) { r.setDwell(v); },        [](R& r, float v) { r.setDiffuse(v); },
            [](R& r, float v) { r.setTone(v); },         [](R& r, float v) { r.setLevel(v, true); }};
    };
    // The level is taken as it comes: the fuzz's 100 dB is a wet gain of 1e5 on a wet signal below 2.
    fuzzControls<Ambient>("Ambient", setters(static_cast<Ambient*>(nullptr)), 2e5f);
    fuzzControls<Arena>("Arena", setters(static_cast<Arena*>(nullptr)), 2e5f);
}


// The stereo block against its steps written out, bit for bit, with the two inputs apart, for both
// reverbs, from an early line, shelves and a tone of our own built from the record, and copies of the
// network's line low-passes and absorption filters as it builds and sets them: once a block the input
// and loop gains; per sample the inputs' mean, the six early taps through the early shelf, every
// line's oldest sample read before any is written, each line's row of 0.25 times the Sylvester
// Hadamard matrix of order 16 (rows in reverse order), the mean times the input gain joining it
// through the line's absorption and low-pass, times the loop gain, into the line, the rows summed
// through the late shelf, both sums at -3 dB through the tone; then the dry and wet gains of the
// block on each side. The level, dwell and diffusion glide from their starts.
TEST(FdnBase, TheBlockIsItsStepsWithTheInputsApart) {
    std::array<std::array<float, fdn::kLines>, fdn::kLines> matrix{};
    for (int j = 0; j < fdn::kLines; ++j) {
        for (int k = 0; k < fdn::kLines; ++k) {
            const int row = fdn::kLines - 1 - j;
            const bool negative = std::bitset<4>(static_cast<unsigned>(row & k)).count() % 2 == 1;
            matrix[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = negative ? -0.25f : 0.25f;
        }
    }
    const auto check = [&](fdn::FdnBase& reverb, const fdn::FdnConfig& c, float decayHz, float toneHz,
                           const char* name) {
        reverb.setLevel(-6.0f, false);
        reverb.setDwell(0.7f);
        reverb.setDiffuse(0.5f);
        reverb.setDecay(decayHz);
        reverb.setTone(toneHz);
        const float blockRate = kRate / static_cast<float>(kBlock);
        const TimeConstantSec glide{0.02f};
        SmoothedValue dry(1.0f, glide, blockRate), wet(c.wetLevelInit, glide, blockRate),
            in(c.inputGainInit, glide, blockRate), loop(c.loopGainInit, glide, blockRate);
        wet.setTarget(reverb.getWetTarget());
        in.setTarget(reverb.getInputTarget());
        loop.setTarget(reverb.getLoopTarget());
        ConstFractDelay early(c.earlyTapMs.data(), c.earlyTapGain.data(), fdn::kEarlyTaps, c.earlyMaxMs,
                              c.earlyFeedback, kRate);
        ReverbShelf earlyShelf(c.earlyShelf[0], c.earlyShelf[1], c.earlyShelf[2], kRate);
        ReverbShelf lateShelf(c.lateShelf[0], c.lateShelf[1], c.lateShelf[2], kRate);
        OnePoleLpf tone = reverb.getTone();
        std::vector<std::vector<float>> lines;
        std::vector<OnePoleLpf> lowPasses;
        std::vector<fdn::FdnDecayFilter> absorption;
        std::array<int, fdn::kLines> read{}, write{};
        for (int j = 0; j < fdn::kLines; ++j) {
            lines.emplace_back(static_cast<std::size_t>(reverb.getLineLength(j)), 0.0f);
            lowPasses.push_back(reverb.getLineLowpass(j));
            absorption.push_back(reverb.getAbsorption(j));
            write[static_cast<std::size_t>(j)] = reverb.getLineLength(j) - 1;
        }
        const float minus3Db = std::pow(10.0f, -3.0f / 20.0f);
        constexpr int kBlocks = 60;
        const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
        std::vector<float> l(total), r(total);
        for (std::size_t n = 0; n < total; ++n) {
            const bool playing = n % 8192 < 2048;
            l[n] = playing ? 0.5f * std::sin(0.013f * static_cast<float>(n)) : 0.0f;
            r[n] = playing ? 0.3f * std::sin(0.0021f * static_cast<float>(n) + 0.5f) : 0.0f;
        }
        std::vector<float> outL(kBlock), outR(kBlock), y(kBlock);
        for (int b = 0; b < kBlocks; ++b) {
            const std::size_t at = static_cast<std::size_t>(b) * kBlock;
            reverb.process(l.data() + at, r.data() + at, outL.data(), outR.data());
            const float gIn = in.process(), gLoop = loop.process();
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                const float x = (l[at + i] + r[at + i]) * 0.5f;
                const float e = earlyShelf.processSample(early.processSample(x));
                std::array<float, fdn::kLines> oldest{};
                for (std::size_t j = 0; j < oldest.size(); ++j) {
                    oldest[j] = lines[j][static_cast<std::size_t>(read[j])];
                }
                float late = 0.0f;
                for (std::size_t j = 0; j < oldest.size(); ++j) {
                    float m = 0.0f;
                    for (std::size_t k = 0; k < oldest.size(); ++k) {
                        m += matrix[j][k] * oldest[k];
                    }
                    fdn::FdnDecayFilter& f = absorption[j];
                    const float w = x * gIn + m;
                    const float a = f.b0 * w + f.state;
                    f.state = f.b1 * w - f.a1 * a;
                    lines[j][static_cast<std::size_t>(write[j])] = lowPasses[j].process(a) * gLoop;
                    const int length = static_cast<int>(lines[j].size());
                    read[j] = read[j] + 1 == length ? 0 : read[j] + 1;
                    write[j] = write[j] + 1 == length ? 0 : write[j] + 1;
                    late += m;
                }
                y[i] = tone.process(minus3Db * lateShelf.processSample(late) + minus3Db * e);
            }
            const float d = dry.process(), g = wet.process();
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                ASSERT_EQ(outL[i], d * l[at + i] + g * y[i]) << name << " block " << b << " sample " << i;
                ASSERT_EQ(outR[i], d * r[at + i] + g * y[i]) << name << " block " << b << " sample " << i;
            }
        }
        EXPECT_NE(y[0], 0.0f) << name;
    };
    Ambient ambient(kBlock, kRate);
    check(ambient, fdn::ambientConfig(), 5000.0f, 4000.0f, "Ambient");
    Arena arena(kBlock, kRate);
    check(arena, fdn::arenaConfig(), 7000.0f, 3000.0f, "Arena");
}

// A reverb built with no samples a block (or a faulty negative count) runs blocks of nothing: the
// caller's buffers are left as they were, and its gains still glide once a block, as at one sample a
// block.
template <typename Reverb> void expectNoSamplesBelowOne(const char* name) {
    const auto setUp = [](Reverb& r) {
        r.setLevel(-6.0f, false);
        r.setDryLevel(-12.0f, false);
        r.setDwell(0.5f);
        r.setDiffuse(0.95f);
    };
    Reverb single(1, kRate);
    setUp(single);
    for (const int blockSize : {0, -1, -64}) {
        Reverb reverb(blockSize, kRate);
        setUp(reverb);
        std::vector<float> inL(8, 0.5f), inR(8, -0.25f), outL(8, 7.0f), outR(8, 9.0f);
        for (int b = 0; b < 4; ++b) {
            reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
            reverb.process(inL.data(), inR.data(), inL.data(), inR.data());
        }
        EXPECT_EQ(inL, std::vector<float>(8, 0.5f)) << name << " " << blockSize;
        EXPECT_EQ(inR, std::vector<float>(8, -0.25f)) << name << " " << blockSize;
        EXPECT_EQ(outL, std::vector<float>(8, 7.0f)) << name << " " << blockSize;
        EXPECT_EQ(outR, std::vector<float>(8, 9.0f)) << name << " " << blockSize;
        Reverb twin = single;
        for (int b = 0; b < 8; ++b) {
            float l = 0.0f, r = 0.0f, ol = 0.0f, orr = 0.0f;
            twin.process(&l, &r, &ol, &orr);
        }
        EXPECT_EQ(reverb.getWetGain(), twin.getWetGain()) << name << " " << blockSize;
        EXPECT_EQ(reverb.getInputGain(), twin.getInputGain()) << name << " " << blockSize;
        EXPECT_EQ(reverb.getLoopGain(), twin.getLoopGain()) << name << " " << blockSize;
        EXPECT_NE(reverb.getWetGain(), -1.1f) << name << " " << blockSize;
    }
}

TEST(FdnBase, ABlockSizeBelowOneRunsNothingAndGlidesAsOneSampleABlock) {
    expectNoSamplesBelowOne<Ambient>("Ambient");
    expectNoSamplesBelowOne<Arena>("Arena");
}

} // namespace
