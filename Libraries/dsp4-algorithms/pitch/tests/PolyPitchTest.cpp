#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/POG/POG.h"
#include "pitch/PolyChord/PolyChord.h"
#include "pitch/PolyPitchShifter/PolyPitchShifter.h"

// Both attacks take the knob alone (the bands apply it at once), as the chord's lo-fi does. A form
// that changes fails to build here.
static_assert(std::is_same_v<decltype(&POG::setAttack), void (POG::*)(float)>, "POG::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&PolyChord::setAttack), void (PolyChord::*)(float)>,
              "PolyChord::setAttack takes the knob alone");

static_assert(std::is_same_v<decltype(&POG::setOriginalLevel), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setDown2Level), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setDown1Level), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setFifthLevel), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setUp1Level), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setUp2Level), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&POG::setHiCut), void (POG::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PolyChord::setVoice1), void (PolyChord::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyChord::setVoice2), void (PolyChord::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyChord::setVoice3), void (PolyChord::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyChord::setBlend), void (PolyChord::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PolyChord::setLoFi), void (PolyChord::*)(float)>);
static_assert(std::is_same_v<decltype(&PolyPitchShifter::setPitchShiftCoarse), void (PolyPitchShifter::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyPitchShifter::setResolution), void (PolyPitchShifter::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyPitchShifter::setTracking), void (PolyPitchShifter::*)(int)>);
static_assert(std::is_same_v<decltype(&PolyPitchShifter::setMix), void (PolyPitchShifter::*)(float, bool)>);

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;
constexpr float kUpperBandHz = 8000.0f;

// One second of a sine through `process`, the last half kept.
template <typename Effect> std::vector<float> runSine(Effect& effect, double hz) {
    std::vector<float> kept;
    for (int n = 0; n < 44100; ++n) {
        const float y = effect.process(sine(n, hz));
        if (n >= 22050) {
            kept.push_back(y);
        }
    }
    return kept;
}

// Each of POG's voices alone: a 440 Hz sine comes out at 440 Hz times the voice's ratio, well
// above the input frequency and the neighbouring octave voices.
TEST(POG, EachVoiceShiftsASineByItsRatio) {
    struct Case {
        void (POG::*setter)(float, bool);
        double ratio;
    };
    const Case cases[] = {{&POG::setOriginalLevel, 1.0}, {&POG::setDown2Level, 0.25}, {&POG::setDown1Level, 0.5},
                          {&POG::setFifthLevel, 1.5},    {&POG::setUp1Level, 2.0},    {&POG::setUp2Level, 4.0}};
    for (const Case& c : cases) {
        POG pog(kBlock, kRate);
        pog.setHiCut(0.0f, true);
        pog.setAttack(0.0f);
        (pog.*c.setter)(1.0f, true);
        const std::vector<float> out = runSine(pog, 440.0);
        const double wanted = powerAt(out, 440.0 * c.ratio);
        EXPECT_GT(wanted, 1e-4) << c.ratio;
        for (double other : {0.25, 0.5, 1.0, 2.0, 4.0}) {
            if (other != c.ratio) {
                EXPECT_GT(wanted, 10.0 * powerAt(out, 440.0 * other)) << c.ratio << " against " << other;
            }
        }
    }
}

TEST(POG, AllLevelsAtZeroAreSilenceAndTheHighCutSpansOneTo20Khz) {
    POG pog(kBlock, kRate);
    EXPECT_EQ(pog.getCutoffTargetHz(), 0.0f) << "as built, like the levels";
    for (float level : {0.0f}) {
        pog.setOriginalLevel(level, true);
        pog.setDown2Level(level, true);
        pog.setDown1Level(level, true);
        pog.setFifthLevel(level, true);
        pog.setUp1Level(level, true);
        pog.setUp2Level(level, true);
    }
    float peak = 0.0f;
    for (int n = 0; n < 22050; ++n) {
        peak = std::max(peak, std::fabs(pog.process(sine(n, 330.0))));
    }
    EXPECT_EQ(peak, 0.0f);
    pog.setHiCut(0.0f, true);
    EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), 20000.0f);
    pog.setHiCut(1.0f, true);
    EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), 1000.0f);
}

// A level past 1 is taken along its taper: the unshifted voice alone at 2 peaks higher than at 1;
// a level the taper has no value for (-1) leaves the last one.
TEST(POG, ALevelPastOneGoesOnAlongItsTaper) {
    const auto peakAt = [](float first, float second) {
        POG pog(kBlock, kRate);
        pog.setHiCut(0.0f, true);
        pog.setAttack(0.0f);
        for (auto set :
             {&POG::setDown2Level, &POG::setDown1Level, &POG::setFifthLevel, &POG::setUp1Level, &POG::setUp2Level}) {
            (pog.*set)(0.0f, true);
        }
        pog.setOriginalLevel(first, true);
        pog.setOriginalLevel(second, true);
        float peak = 0.0f;
        for (int n = 0; n < 22050; ++n) {
            peak = std::max(peak, std::fabs(pog.process(sine(n, 330.0))));
        }
        return peak;
    };
    EXPECT_GT(peakAt(2.0f, 2.0f), 1.1f * peakAt(1.0f, 1.0f));
    EXPECT_EQ(peakAt(1.0f, -1.0f), peakAt(1.0f, 1.0f));
}

// The attack is held to 0..1 before its taper: 1.5 and +infinity play as 1, -1 and -infinity as
// 0, sample for sample.
TEST(POG, TheAttackIsHeldToItsKnobsRange) {
    const auto play = [](float attack) {
        POG pog(kBlock, kRate);
        pog.setHiCut(0.0f, true);
        pog.setOriginalLevel(1.0f, true);
        pog.setDown1Level(1.0f, true);
        pog.setAttack(attack);
        std::vector<float> out;
        for (int n = 0; n < 8192; ++n) {
            out.push_back(pog.process(n < 4096 ? sine(n, 220.0) : 0.0f));
        }
        return out;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(play(1.5f), play(1.0f));
    EXPECT_EQ(play(infinity), play(1.0f));
    EXPECT_EQ(play(-1.0f), play(0.0f));
    EXPECT_EQ(play(-infinity), play(0.0f));
    EXPECT_NE(play(1.0f), play(0.0f));
}

// HiCut past 0..1 goes on along its law; only the corner is held, to 0 Hz .. the largest float
// under half the sample rate (21916 Hz, above 0.99 of half the rate, passes), and a knob the taper
// has no value for keeps the last corner.
TEST(POG, HiCutPastItsRangeGoesOnAlongItsLaw) {
    POG pog(kBlock, kRate);
    const StandardTaper taper("t20r");
    const float top = std::nextafter(0.5f * kRate, 0.0f);
    struct Case {
        float knob;
        float hz;
    };
    const Case cases[] = {
        {0.0f, 20000.0f},
        {1.0f, 1000.0f},
        {0.5f, 1000.0f + 19000.0f * (1.0f - taper.calc(0.5f))},
        {1.02f, 1000.0f + 19000.0f * (1.0f - taper.calc(1.02f))}, // below 1 kHz
        {-0.01f, 1000.0f + 19000.0f * (1.0f - taper.calc(-0.01f))}, // above 20 kHz
        {-0.011f, 1000.0f + 19000.0f * (1.0f - taper.calc(-0.011f))}, // 21916 Hz, just short of half the rate
        {-0.02f, top}, // past half the sample rate
        {40.0f, 0.0f}, // far below 0 Hz
    };
    for (const Case& c : cases) {
        pog.setHiCut(c.knob, false);
        EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), c.hz) << c.knob;
    }
    EXPECT_LT(cases[3].hz, 1000.0f);
    EXPECT_GT(cases[4].hz, 20000.0f);
    EXPECT_LT(cases[4].hz, top);
    pog.setHiCut(1.0f, false);
    for (float refused : {-1e6f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        pog.setHiCut(refused, false);
        EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), 1000.0f) << refused;
    }
}

// At HiCut 0 the six voices' sum passes the low-pass at the full 20 kHz: the output is that of
// the same engine, levels, attack and a 20 kHz state-variable low-pass built beside it.
TEST(POG, HiCutZeroLowPassesTheVoicesAtTwentyKilohertz) {
    POG pog(kBlock, kRate);
    for (auto setter : {&POG::setOriginalLevel, &POG::setDown2Level, &POG::setDown1Level, &POG::setFifthLevel,
                        &POG::setUp1Level, &POG::setUp2Level}) {
        (pog.*setter)(0.8f, true);
    }
    pog.setHiCut(0.0f, true);
    pog.setAttack(0.5f); // the bands' attack is "t20" of the knob
    ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
    bank.setType(2);
    bank.setAll(StandardTaper("t20").calc(0.5f));
    SVLpf lowPass(0.0f, 20000.0f, 0.707f, kRate);
    const float level = StandardTaper("t35r").calc(0.8f);
    for (int n = 0; n < 4000; ++n) {
        const float x = sine(n, 330.0);
        const std::array<float, 6> voices = bank.processOctaves(x);
        float u = 0.0f;
        for (float v : voices) {
            u += v * level;
        }
        lowPass.setFreq(20000.0f);
        float y = 0.0f;
        lowPass.process(&u, &u + 1, &y);
        ASSERT_EQ(pog.process(x), y) << n;
    }
}

// The six levels and the corner glide once a sample with the 3.2 ms smoother from 0 as built, the
// corner set on the low-pass before each sample: sample for sample the same engine with the
// corner and the six t35r levels gliding beside it.
TEST(POG, TheLevelsAndTheCornerGlideOnceASample) {
    // Without the init flag each glides from its start; with it each stands at its value from the
    // first sample.
    for (const bool immediate : {false, true}) {
        POG pog(kBlock, kRate);
        const float knobs[6] = {0.9f, 0.2f, 0.5f, 0.7f, 0.4f, 0.6f};
        const auto setters = {&POG::setOriginalLevel, &POG::setDown2Level, &POG::setDown1Level,
                              &POG::setFifthLevel,    &POG::setUp1Level,   &POG::setUp2Level};
        int k = 0;
        for (auto setter : setters) {
            (pog.*setter)(knobs[k++], immediate);
        }
        pog.setHiCut(0.3f, immediate);
        pog.setAttack(0.5f);
        ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
        bank.setType(2);
        bank.setAll(StandardTaper("t20").calc(0.5f));
        const StandardTaper t35r("t35r");
        SmoothedValue corner(kRate);
        corner.setTarget(1000.0f + 19000.0f * (1.0f - StandardTaper("t20r").calc(0.3f)), immediate);
        std::array<SmoothedValue, 6> levels{SmoothedValue(kRate), SmoothedValue(kRate), SmoothedValue(kRate),
                                            SmoothedValue(kRate), SmoothedValue(kRate), SmoothedValue(kRate)};
        for (int v = 0; v < 6; ++v) {
            levels[static_cast<std::size_t>(v)].setTarget(t35r.calc(knobs[v]), immediate);
        }
        SVLpf lowPass(0.0f, 20000.0f, 0.707f, kRate);
        for (int n = 0; n < 2000; ++n) {
            const float x = sine(n, 330.0);
            lowPass.setFreq(corner.process());
            const std::array<float, 6> voices = bank.processOctaves(x);
            float u = 0.0f;
            for (std::size_t v = 0; v < 6; ++v) {
                u += voices[v] * levels[v].process();
            }
            float y = 0.0f;
            lowPass.process(&u, &u + 1, &y);
            ASSERT_EQ(pog.process(x), y) << n << (immediate ? " set at once" : " gliding");
        }
    }
}

TEST(PolyChord, AVoiceAtZeroIsOffAndTheOthersSoundTheirIntervals) {
    PolyChord chord(kBlock, kRate);
    chord.setBlend(1.0f, true);
    chord.setAttack(0.0f);
    chord.setLoFi(0.0f);
    chord.setVoice1(7);
    chord.setVoice2(0);
    chord.setVoice3(-12);
    EXPECT_TRUE(chord.isVoiceOn(0));
    EXPECT_FALSE(chord.isVoiceOn(1));
    EXPECT_TRUE(chord.isVoiceOn(2));
    const std::vector<float> out = runSine(chord, 440.0);
    const double fifth = powerAt(out, 440.0 * std::exp2(7.0 / 12.0));
    const double octaveDown = powerAt(out, 220.0);
    EXPECT_GT(fifth, 1e-4);
    EXPECT_GT(octaveDown, 1e-4);
    EXPECT_GT(fifth, 10.0 * powerAt(out, 440.0)) << "voice 2 is off: no unshifted voice";
    EXPECT_GT(octaveDown, 10.0 * powerAt(out, 440.0));

    // Each voice alone at its range's ends and at -13, which the panel does not offer: a 440 Hz
    // sine lands at 440 x 2^(n / 12) (110 Hz at -24, 207.65 Hz at -13, 880 Hz at +12).
    for (const auto& [voice, semitones] : {std::pair{0, -24}, std::pair{1, -13}, std::pair{2, 12}, std::pair{0, 12},
                                           std::pair{2, -24}}) {
        PolyChord alone(kBlock, kRate);
        alone.setBlend(1.0f, true);
        alone.setAttack(0.0f);
        alone.setLoFi(0.0f);
        for (int v = 0; v < 3; ++v) {
            const int interval = v == voice ? semitones : 0;
            v == 0 ? alone.setVoice1(interval) : v == 1 ? alone.setVoice2(interval) : alone.setVoice3(interval);
        }
        const std::vector<float> shifted = runSine(alone, 440.0);
        const double wantedHz = 440.0 * std::exp2(semitones / 12.0);
        EXPECT_GT(powerAt(shifted, wantedHz), 1e-4) << "voice " << voice + 1 << " at " << semitones;
        EXPECT_NEAR(strongestCentsFrom(shifted, wantedHz), 0.0f, 10.0f) << "voice " << voice + 1 << " at " << semitones;
        EXPECT_GT(powerAt(shifted, wantedHz), 10.0 * powerAt(shifted, 440.0)) << "voice " << voice + 1;
    }

    // Blend 0 is the dry input.
    PolyChord dry(kBlock, kRate);
    dry.setBlend(0.0f, true);
    for (int n = 0; n < 1000; ++n) {
        ASSERT_EQ(dry.process(sine(n, 440.0)), sine(n, 440.0)) << n;
    }
}

// With every voice off the chord is (1 - blend) x dry: silent at Blend 1, and Blend is taken past
// either end of the knob as it comes (1.5 gives -0.5 x dry, -0.5 gives 1.5 x dry).
TEST(PolyChord, AllVoicesOffLeaveTheUnclampedDryShare) {
    for (const auto& [blend, dryShare] :
         {std::pair{1.0f, 0.0f}, std::pair{1.5f, -0.5f}, std::pair{0.25f, 0.75f}, std::pair{-0.5f, 1.5f}}) {
        PolyChord chord(kBlock, kRate);
        chord.setBlend(blend, true);
        chord.setVoice1(0);
        chord.setVoice2(0);
        chord.setVoice3(0);
        for (int n = 0; n < 4000; ++n) {
            const float x = sine(n, 440.0);
            ASSERT_EQ(chord.process(x), dryShare * x) << blend << " " << n;
        }
    }
}

// The blend glides once a sample along a 3.2 ms glide at the sample rate, from 0 as built: with
// every voice off a steady input comes out at 1 - blend; 3.15 ms and 3.25 ms read apart.
TEST(PolyChord, TheBlendGlidesOnceASampleAt3Point2Ms) {
    PolyChord chord(kBlock, kRate);
    chord.setVoice1(0);
    chord.setVoice2(0);
    chord.setVoice3(0);
    chord.setBlend(1.0f, false);
    SmoothedValue blend(TimeConstantSec{0.0032f}, kRate), shorter(TimeConstantSec{0.00315f}, kRate),
        longer(TimeConstantSec{0.00325f}, kRate);
    for (SmoothedValue* g : {&blend, &shorter, &longer}) {
        g->setTarget(1.0f);
    }
    bool apartShorter = false;
    bool apartLonger = false;
    for (int n = 0; n < 441; ++n) {
        const float y = chord.process(1.0f);
        const float nearer = 1.0f - shorter.process();
        const float later = 1.0f - longer.process();
        ASSERT_EQ(y, 1.0f - blend.process()) << n;
        apartShorter = apartShorter || std::fabs(y - nearer) > 1e-4f;
        apartLonger = apartLonger || std::fabs(y - later) > 1e-4f;
    }
    EXPECT_TRUE(apartShorter);
    EXPECT_TRUE(apartLonger);
}

// LoFi drops int(15 x LoFi) of the 41 top bands of the 5.5 kHz layout and lifts the chord by
// 1 + 0.67 x LoFi, beyond the knob's end too: LoFi 1.5 drops 22 bands (the band at 1000 Hz, 19th
// from the top, is gone, where LoFi 1 keeps it) and lifts a low sine's voice by 2.005.
// The chord's two make-up gains: 1 + 1.2 x attack (the attack held to 0..1) and 1 + 0.67 x LoFi
// (not held on either side).
TEST(PolyChord, AttackAndLoFiLiftTheChordByTheirLaws) {
    PolyChord chord(kBlock, kRate);
    for (const auto& [attack, gain] : {std::pair<float, float>{0.0f, 1.0f}, {0.5f, 1.6f}, {1.0f, 2.2f}, {3.0f, 2.2f},
                                       {-1.0f, 1.0f}}) {
        chord.setAttack(attack);
        EXPECT_EQ(chord.getAttackGainTarget(), gain) << attack;
    }
    for (const auto& [loFi, gain] :
         {std::pair<float, float>{0.0f, 1.0f}, {1.0f, 1.67f}, {1.5f, 2.005f}, {-0.5f, 0.665f}}) {
        chord.setLoFi(loFi);
        EXPECT_FLOAT_EQ(chord.getLoFiGainTarget(), gain) << loFi;
    }
}

// As built all three voices are on over the 5.5 kHz bank in layout 2. The attack knob, held to
// 0..1, reaches the bands' attack through "t20", and the chord is the voices that are on times
// blend x attack gain x lo-fi gain: sample for sample the output of the same bank built beside it
// at "t20" of the held knob, with the three gains gliding from 0.
TEST(PolyChord, TheChordIsItsBankAtTheAttacksT20TimesItsGains) {
    PolyChord fresh(kBlock, kRate);
    for (int voice = 0; voice < 3; ++voice) {
        EXPECT_TRUE(fresh.isVoiceOn(voice)) << voice;
    }
    const StandardTaper t20("t20");
    for (const auto& [knob, held] : {std::pair{0.3f, 0.3f}, std::pair{0.8f, 0.8f}, std::pair{1.7f, 1.0f}}) {
        PolyChord chord(kBlock, kRate);
        chord.setBlend(1.0f, false);
        chord.setAttack(knob);
        chord.setLoFi(0.4f);
        chord.setVoice1(7);
        chord.setVoice2(0);
        chord.setVoice3(-12);
        ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
        bank.setType(2);
        bank.setAll(t20.calc(held));
        bank.setChordReduction(0.4f);
        bank.setChordA(7);
        bank.setChordB(0);
        bank.setChordC(-12);
        SmoothedValue blend(kRate), attackGain(kRate), loFiGain(kRate);
        blend.setTarget(1.0f);
        attackGain.setTarget(1.0f + 1.2f * held);
        loFiGain.setTarget(1.0f + 0.67f * 0.4f);
        for (int n = 0; n < 4000; ++n) {
            const float x = sine(n, 330.0);
            const float b = blend.process();
            const float g = attackGain.process();
            const float l = loFiGain.process();
            const std::array<float, 3> voices = bank.processChord(x);
            float sum = 0.0f;
            sum += voices[0];
            sum += 0.0f;
            sum += voices[2];
            ASSERT_EQ(chord.process(x), sum * (b * g * l) + (1.0f - b) * x) << knob << " " << n;
        }
    }
}

TEST(PolyChord, LoFiDropsTopBandsAndLiftsTheChordUnlimited) {
    ComplexFilterBank layout(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
    layout.setType(2);
    const int count = layout.getSelectedBandCount();
    ASSERT_EQ(count, 41);
    const auto voicePower = [&](int band, float loFi) {
        PolyChord chord(kBlock, kRate);
        chord.setBlend(1.0f, true);
        chord.setAttack(0.0f);
        chord.setLoFi(loFi);
        chord.setVoice1(1);
        chord.setVoice2(0);
        chord.setVoice3(0);
        const double hz = layout.getBandC(band).centreHz;
        return powerAt(runSine(chord, hz), hz * std::exp2(1.0 / 12.0));
    };
    struct Case {
        int fromTop; // the sine's band, counted from the top band (1)
        float loFi;
        double gain; // the voice's amplitude over that at LoFi 0; 0: the band is dropped
    };
    for (const Case& c : {Case{38, 1.0f, 1.67}, Case{38, 1.5f, 2.005}, Case{19, 1.0f, 1.67}, Case{19, 1.5f, 0.0}}) {
        const int band = count - c.fromTop;
        const double gain = std::sqrt(voicePower(band, c.loFi) / voicePower(band, 0.0f));
        EXPECT_NEAR(gain, c.gain, c.gain > 0.0 ? 0.01 : 1e-3) << "LoFi " << c.loFi << ", band " << band;
    }
    // The count dropped is the whole part of 15 x LoFi, not the nearest whole number: 22.5 bands
    // (LoFi 1.5) drop the 22nd band from the top and keep the 23rd, 1.5 bands (LoFi 0.1) the top
    // band alone. A dropped band's sine still leaks a little through its kept neighbour (under 0.15
    // of its level at LoFi 0); a kept one plays at about its make-up gain.
    for (const Case& c : {Case{22, 1.5f, 0.0}, Case{23, 1.5f, 2.005}, Case{1, 0.1f, 0.0}, Case{2, 0.1f, 1.067}}) {
        const int band = count - c.fromTop;
        const double gain = std::sqrt(voicePower(band, c.loFi) / voicePower(band, 0.0f));
        if (c.gain == 0.0) {
            EXPECT_LT(gain, 0.15) << "LoFi " << c.loFi << ", band " << band << " dropped";
        } else {
            EXPECT_NEAR(gain, c.gain, 0.1) << "LoFi " << c.loFi << ", band " << band << " kept";
        }
    }
}

// A sine shifted by n semitones lands at 2^(n/12) times its frequency, well above what is left
// at the input frequency; no shift resynthesises the input frequency itself.
TEST(PolyPitchShifter, ASineShiftedByNSemitonesLandsAtTwoToTheNTwelfths) {
    for (int layout : {0, 1, 2}) {
        for (int semitones : {-12, -5, -1, 0, 3, 7, 12}) {
            PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
            shifter.setResolution(layout);
            shifter.setPitchShiftCoarse(semitones);
            const std::vector<float> out = runSine(shifter, 330.0);
            const double wantedHz = 330.0 * std::exp2(semitones / 12.0);
            const double wanted = powerAt(out, wantedHz);
            EXPECT_GT(wanted, 1e-3) << layout << " " << semitones;
            EXPECT_NEAR(strongestCentsFrom(out, wantedHz), 0.0f, 10.0f) << layout << " " << semitones;
            if (semitones != 0) {
                EXPECT_GT(wanted, 10.0 * powerAt(out, 330.0)) << layout << " " << semitones;
            }
        }
    }
    // The same transpose again, mid-note, changes nothing: sample for sample a shifter never given it.
    PolyPitchShifter once(kBlock, kRate, kUpperBandHz);
    PolyPitchShifter again(kBlock, kRate, kUpperBandHz);
    once.setPitchShiftCoarse(12);
    again.setPitchShiftCoarse(12);
    for (int n = 0; n < 8000; ++n) {
        if (n == 3000) {
            again.setPitchShiftCoarse(12);
        }
        ASSERT_EQ(again.process(sine(n, 330.0)), once.process(sine(n, 330.0))) << n;
    }
}

// The fine tune in cents adds to the coarse transpose.
TEST(PolyPitchShifter, TheFineTuneAddsCentsToTheTranspose) {
    struct Case {
        int semitones;
        float cents;
        double shift;
    };
    const Case cases[] = {{0, 100.0f, 1.0}, {3, 200.0f, 5.0}, {5, -500.0f, 0.0}};
    for (const Case& c : cases) {
        PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
        shifter.setPitchShiftCoarse(c.semitones);
        shifter.setFineTune(c.cents);
        const std::vector<float> out = runSine(shifter, 330.0);
        EXPECT_NEAR(strongestCentsFrom(out, 330.0 * std::exp2(c.shift / 12.0)), 0.0f, 10.0f) << c.cents;
    }
    // A direct ratio for every section (no unit sets it): 1.5 lands a fifth up.
    PolyPitchShifter direct(kBlock, kRate, kUpperBandHz);
    direct.setRatio(1.5f);
    const std::vector<float> out = runSine(direct, 330.0);
    EXPECT_GT(powerAt(out, 495.0), 10.0 * powerAt(out, 330.0));
    EXPECT_NEAR(strongestCentsFrom(out, 495.0), 0.0f, 10.0f);
}

// mix x shifted + (1 - mix) x dry, against a twin at full mix; the mix is clamped to 0..1, a
// not-a-number is ignored, and a gliding change has moved by 1 - 1/e after 0.1 s.
TEST(PolyPitchShifter, MixesShiftedAndDryAndClampsAndGlidesTheMix) {
    struct Case {
        float mix;
        float applied;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const Case& c : cases) {
        PolyPitchShifter full(kBlock, kRate, kUpperBandHz);
        PolyPitchShifter mixed(kBlock, kRate, kUpperBandHz);
        full.setPitchShiftCoarse(7);
        mixed.setPitchShiftCoarse(7);
        mixed.setMix(c.mix, true);
        mixed.setMix(std::numeric_limits<float>::quiet_NaN(), true);
        EXPECT_EQ(mixed.getMixTarget(), c.applied) << c.mix;
        for (int n = 0; n < 4000; ++n) {
            const float x = sine(n, 440.0);
            const float shifted = full.process(x);
            ASSERT_EQ(mixed.process(x), c.applied * shifted + (1.0f - c.applied) * x) << c.mix << " " << n;
        }
    }

    PolyPitchShifter full(kBlock, kRate, kUpperBandHz);
    PolyPitchShifter gliding(kBlock, kRate, kUpperBandHz);
    full.setPitchShiftCoarse(12);
    gliding.setPitchShiftCoarse(12);
    gliding.setMix(0.0f, false);
    // The mix recovered from the two outputs where shifted and dry differ most near one time
    // constant: k steps of the glide leave exp(-k / (0.1 s x rate)) of the way to go.
    const int tau = static_cast<int>(0.1f * kRate);
    float widest = 0.0f;
    float recovered = 0.0f;
    float expected = 0.0f;
    for (int n = 0; n < tau; ++n) {
        const float x = sine(n, 440.0);
        const float shifted = full.process(x);
        const float y = gliding.process(x);
        if (n >= tau - 100 && std::fabs(shifted - x) > widest) {
            widest = std::fabs(shifted - x);
            recovered = (y - x) / (shifted - x);
            expected = std::exp(-static_cast<float>(n + 1) / (0.1f * kRate));
        }
    }
    ASSERT_GT(widest, 0.1f);
    EXPECT_NEAR(recovered, expected, 0.01f);
}

// Each sample, bit for bit, while the mix glides (0.1 s, a step a sample) from its built 1 down to
// 0.3 and the transpose and fine tune are set: the mix steps, then m x the bank's shifted sample +
// (1 - m) x the input.
TEST(PolyPitchShifter, EachSampleIsTheBankShiftMixedByTheGlidingMix) {
    PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
    shifter.setPitchShiftCoarse(-5);
    shifter.setFineTune(20.0f);
    shifter.setMix(0.3f, false);
    ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, kUpperBandHz);
    bank.setType(2);
    bank.setTranspose(-5);
    bank.setFineTune(20.0f);
    SmoothedValue mix(1.0f, TimeConstantSec{0.1f}, kRate);
    mix.setTarget(0.3f);
    for (int n = 0; n < 8000; ++n) {
        const float x = sine(n, 523.0) + 0.5f * sine(n, 3100.0);
        const float m = mix.process();
        ASSERT_EQ(shifter.process(x), m * bank.processShift(x) + (1.0f - m) * x) << n;
    }
}

// As built the shifter is its engine alone: bands of density 5 and step 4 up to the top frequency
// it was given, layout 2, and the mix resting at 1; another top frequency lays other bands.
TEST(PolyPitchShifter, AFreshShifterIsItsBankAtFullMix) {
    PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
    EXPECT_EQ(shifter.getMixTarget(), 1.0f);
    ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, kUpperBandHz);
    bank.setType(2);
    PolyPitchShifter lower(kBlock, kRate, 6000.0f);
    bool apart = false;
    for (int n = 0; n < 4000; ++n) {
        const float x = sine(n, 523.0) + 0.5f * sine(n, 3100.0);
        const float y = shifter.process(x);
        ASSERT_EQ(y, bank.processShift(x)) << n;
        apart = apart || lower.process(x) != y;
    }
    EXPECT_TRUE(apart);
}

// Layouts 0, 1 and 2 are selected and sound differently; other values keep the layout.
TEST(PolyPitchShifter, ResolutionSelectsOneOfThreeLayoutsAndIgnoresOtherValues) {
    PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
    EXPECT_EQ(shifter.getResolution(), 2);
    for (int layout : {0, 1, 2, 1}) {
        shifter.setResolution(layout);
        EXPECT_EQ(shifter.getResolution(), layout);
        for (int other : {-1, 3, 100}) {
            shifter.setResolution(other);
            EXPECT_EQ(shifter.getResolution(), layout) << other;
        }
    }
    std::vector<std::vector<float>> outs;
    for (int layout : {0, 1, 2}) {
        PolyPitchShifter one(kBlock, kRate, kUpperBandHz);
        one.setResolution(layout);
        outs.push_back(runSine(one, 523.0));
    }
    EXPECT_NE(outs[0], outs[1]);
    EXPECT_NE(outs[1], outs[2]);
}

// Fast tracking drops the upper bands' compensation delays: a 2 kHz burst comes out several
// milliseconds sooner. Every value but 1 is normal tracking.
TEST(PolyPitchShifter, FastTrackingAnswersABurstSoonerAndOnlyOneSwitchesItOn) {
    const auto onsetMs = [](int tracking) {
        PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
        shifter.setTracking(tracking);
        const int start = 4410;
        float peak = 0.0f;
        std::vector<float> out;
        for (int n = 0; n < start + 4410; ++n) {
            const float y = shifter.process(n >= start ? sine(n, 2000.0) : 0.0f);
            out.push_back(y);
            peak = std::max(peak, std::fabs(y));
        }
        for (int n = start; n < static_cast<int>(out.size()); ++n) {
            if (std::fabs(out[static_cast<std::size_t>(n)]) > 0.5f * peak) {
                return 1000.0f * static_cast<float>(n - start) / kRate;
            }
        }
        return 1000.0f;
    };
    const float normal = onsetMs(0);
    const float fast = onsetMs(1);
    EXPECT_GT(normal - fast, 8.0f) << normal << " " << fast;
    EXPECT_EQ(onsetMs(2), normal);
    EXPECT_EQ(onsetMs(-1), normal);

    // Switching back to normal restores the delayed bands.
    PolyPitchShifter toggled(kBlock, kRate, kUpperBandHz);
    PolyPitchShifter plain(kBlock, kRate, kUpperBandHz);
    toggled.setTracking(1);
    toggled.setTracking(0);
    for (int n = 0; n < 2000; ++n) {
        ASSERT_EQ(toggled.process(sine(n, 2000.0)), plain.process(sine(n, 2000.0))) << n;
    }
}

TEST(PolyPitch, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    POG pog(kBlock, kRate);
    PolyChord chord(kBlock, kRate);
    PolyPitchShifter shifter(kBlock, kRate, kUpperBandHz);
    int n = 0;
    for (float v : values) {
        pog.setOriginalLevel(v, true);
        pog.setDown2Level(v, false);
        pog.setDown1Level(1.0f - v, false);
        pog.setFifthLevel(v, true);
        pog.setUp1Level(v, false);
        pog.setUp2Level(v, false);
        pog.setHiCut(v, false);
        pog.setAttack(v);
        chord.setBlend(std::isfinite(v) && std::fabs(v) < 10.0f ? v : 1.0f, false);
        chord.setAttack(v);
        chord.setLoFi(v);
        chord.setVoice1(std::isfinite(v) ? static_cast<int>(v * 12.0f) : -24);
        chord.setVoice2(std::isfinite(v) ? static_cast<int>(-v * 5.0f) : 12);
        const int whole = std::isfinite(v) ? static_cast<int>(v * 3.0f) : 12;
        shifter.setMix(v, whole % 2 == 0);
        shifter.setPitchShiftCoarse(whole);
        shifter.setResolution(whole);
        shifter.setTracking(whole);
        AllocationCounter allocations;
        for (int i = 0; i < 8820; ++i, ++n) {
            const float x = (n / 4410) % 2 == 1 ? sine(n, 196.0 + 0.01 * (n % 4410)) : 0.0f;
            const float a = pog.process(x);
            const float b = chord.process(x);
            const float c = shifter.process(x);
            ASSERT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(c)) << v;
            ASSERT_LT(std::fabs(a) + std::fabs(b) + std::fabs(c), 50.0f) << v;
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

} // namespace
