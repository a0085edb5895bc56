#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/WaveMorphVoice.h"

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"

// The band voice's setters take their value alone (no smoothing flag): the engine sets every band
// at once, once a block.
// A band is a plain value on a 32-byte boundary, copied member by member (the synthesiser fills
// its array with copies of one prototype).
static_assert(alignof(WaveMorphVoice) == 32);
static_assert(std::is_copy_constructible_v<WaveMorphVoice> && std::is_copy_assignable_v<WaveMorphVoice>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setMorphBase), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setBandFreq), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setBandQ), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setAttack), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setEnvAmount), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setEnvSensitivity), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setEnvDestination), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setLfoDestination), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setLfoDepth), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setPitchRatio), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setWaveform), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setLfoRate), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setLfoShape), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setGlissando), void (WaveMorphVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setFreeze), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::setFreezeMode), void (WaveMorphVoice::*)(std::int32_t)>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::unfreeze), void (WaveMorphVoice::*)()>);
static_assert(std::is_same_v<decltype(&WaveMorphVoice::process), float (WaveMorphVoice::*)(float, float&, float)>);

namespace {

constexpr float kFs = 44100.0f;
constexpr double kPi = 3.141592653589793;

float sine(int n, double hz, double amplitude) {
    return static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * n / kFs));
}

SynthVoice makeSynthVoice(float centreHz) {
    SynthVoice voice(kFs);
    voice.setCentre(centreHz);
    voice.setQ(20.0f);
    voice.setAttack(0.005f);
    voice.setLfoShape(0);
    voice.setTremoloShape(0);
    return voice;
}

// The lane form against process per sample per voice, bit for bit, where the lanes take their
// other roads: more voices than lanes, voices whose control counters differ (run one after
// another), and a freeze that holds and glides the voices' frequencies mid-block.
TEST(SynthVoice, VoicesInLanesSumAsPerSampleCalls) {
    struct Case {
        const char* name;
        int voiceCount;
        int offsetVoice; // runs offsetSamples ahead before the comparison (-1: none)
        int offsetSamples;
        bool freeze;
        bool saws; // the first and third oscillators of every voice play the rising sawtooth
    };
    const Case cases[] = {
        {"three voices", 3, -1, 0, false, false},
        {"eleven voices, two groups", 11, -1, 0, false, false},
        {"one voice ahead by five samples", 8, 2, 5, false, false},
        // A control interval ahead: the control ticks align, the frequency updates do not.
        {"one voice's updates apart", 8, 6, 32, false, false},
        {"frozen mid-block", 8, -1, 0, true, false},
        {"sawtooths in lanes, eleven voices", 11, -1, 0, false, true},
        {"sawtooths in lanes, frozen mid-block", 8, -1, 0, true, true},
    };
    for (const Case& c : cases) {
        std::vector<SynthVoice> voices;
        for (int v = 0; v < c.voiceCount; ++v) {
            SynthVoice voice = makeSynthVoice(150.0f * std::pow(1.25f, static_cast<float>(v % 9)));
            voice.setOscWaveform1(1 + v % 4);
            voice.setOscWaveform2(12 + v % 9);
            voice.setOscWaveform3(3 + v % 8);
            if (c.saws) {
                voice.setOscWaveform1(0);
                voice.setOscWaveform3(0);
            }
            voice.setEnvAmount(0.4f);
            voice.setLfoDepth(0.3f);
            voice.setTremoloDepth(0.2f);
            voice.setFreezeMode(v % 3);
            voices.push_back(voice);
        }
        if (c.offsetVoice >= 0) {
            for (int n = 0; n < c.offsetSamples; ++n) {
                voices[static_cast<std::size_t>(c.offsetVoice)].process(sine(n, 300.0, 0.3), 1.0f);
            }
        }
        std::vector<SynthVoice> lanes = voices;
        constexpr int kBlock = 300;
        constexpr int kBlocks = 12;
        std::vector<float> in(kBlock);
        for (int b = 0; b < kBlocks; ++b) {
            if (c.freeze && b == kBlocks / 2) {
                for (std::size_t v = 0; v < voices.size(); ++v) {
                    voices[v].setFreezeSwitch(1);
                    lanes[v].setFreezeSwitch(1);
                }
            }
            for (int n = 0; n < kBlock; ++n) {
                in[static_cast<std::size_t>(n)] = sine(b * kBlock + n, 330.0, 0.5) + sine(b * kBlock + n, 523.0, 0.2);
            }
            std::vector<float> expected(kBlock, 0.0f);
            for (int n = 0; n < kBlock; ++n) {
                float sum = 0.0f;
                for (SynthVoice& voice : voices) {
                    sum += voice.process(in[static_cast<std::size_t>(n)], 1.5f);
                }
                expected[static_cast<std::size_t>(n)] = sum;
            }
            std::vector<float> got(kBlock, 0.0f);
            SynthVoice::processVoicesBlockAdd(lanes.data(), static_cast<int>(lanes.size()), in.data(), got.data(),
                                              kBlock, 1.5f);
            for (int n = 0; n < kBlock; ++n) {
                ASSERT_EQ(got[static_cast<std::size_t>(n)], expected[static_cast<std::size_t>(n)])
                    << c.name << ", block " << b << ", sample " << n;
            }
        }
        if (c.freeze) {
            bool anyHeld = false;
            for (const SynthVoice& voice : lanes) {
                anyHeld = anyHeld || voice.getLatch().hold;
            }
            EXPECT_TRUE(anyHeld) << c.name << ": the freeze never held, so the held road went untested";
        }
    }
}

// The single-oscillator lane form against processSingle per sample per voice, bit for bit:
// rising sawtooths in lanes, a group with another waveform replayed sample by sample, voices
// whose counters differ, and a freeze that glides the frequencies mid-block.
TEST(SynthVoice, SingleVoicesInLanesSumAsPerSampleCalls) {
    struct Case {
        const char* name;
        int voiceCount;
        int squareVoice; // plays the square (-1: every voice the rising sawtooth)
        bool freeze;
    };
    const Case cases[] = {
        {"eleven sawtooths, two groups", 11, -1, false},
        {"eight voices, one square", 8, 5, false},
        {"frozen mid-block", 9, -1, true},
    };
    for (const Case& c : cases) {
        std::vector<SynthVoice> voices;
        for (int v = 0; v < c.voiceCount; ++v) {
            SynthVoice voice = makeSynthVoice(150.0f * std::pow(1.25f, static_cast<float>(v % 9)));
            voice.setOscWaveform1(v == c.squareVoice ? 1 : 0);
            voice.setOscAmplitude1(0.3f + 0.05f * static_cast<float>(v));
            voice.setPitchRatio1(v % 2 == 0 ? 1.0f : 0.5f);
            voice.setFreezeMode(v % 3);
            voices.push_back(voice);
        }
        float ignored = 0.0f;
        for (int n = 0; n < 7; ++n) {
            voices[2].processSingle(sine(n, 300.0, 0.3), 1.0f, ignored);
        }
        std::vector<SynthVoice> lanes = voices;
        constexpr int kBlock = 300;
        constexpr int kBlocks = 12;
        std::vector<float> in(kBlock);
        for (int b = 0; b < kBlocks; ++b) {
            if (c.freeze && b == kBlocks / 2) {
                for (std::size_t v = 0; v < voices.size(); ++v) {
                    voices[v].setFreezeSwitch(1);
                    lanes[v].setFreezeSwitch(1);
                }
            }
            for (int n = 0; n < kBlock; ++n) {
                in[static_cast<std::size_t>(n)] = sine(b * kBlock + n, 330.0, 0.5) + sine(b * kBlock + n, 523.0, 0.2);
            }
            std::vector<float> expected(kBlock, 0.0f);
            float expectedEnv = 0.0f;
            for (int n = 0; n < kBlock; ++n) {
                float sum = 0.0f;
                expectedEnv = 0.0f;
                for (SynthVoice& voice : voices) {
                    float env = 0.0f;
                    sum += voice.processSingle(in[static_cast<std::size_t>(n)], 1.5f, env);
                    expectedEnv = std::max(expectedEnv, env);
                }
                expected[static_cast<std::size_t>(n)] = sum;
            }
            std::vector<float> got(kBlock, 0.0f);
            float gotEnv = -1.0f;
            SynthVoice::processSinglesBlockAdd(lanes.data(), static_cast<int>(lanes.size()), in.data(), got.data(),
                                               kBlock, 1.5f, gotEnv);
            for (int n = 0; n < kBlock; ++n) {
                ASSERT_EQ(got[static_cast<std::size_t>(n)], expected[static_cast<std::size_t>(n)])
                    << c.name << ", block " << b << ", sample " << n;
            }
            ASSERT_EQ(gotEnv, expectedEnv) << c.name << ", block " << b;
        }
        if (c.freeze) {
            bool anyHeld = false;
            for (const SynthVoice& voice : lanes) {
                anyHeld = anyHeld || voice.getLatch().hold;
            }
            EXPECT_TRUE(anyHeld) << c.name << ": the freeze never held, so the held road went untested";
        }
    }
    float env = -1.0f;
    std::vector<SynthVoice> none(2, makeSynthVoice(200.0f));
    SynthVoice::processSinglesBlockAdd(none.data(), 2, nullptr, nullptr, 0, 1.0f, env);
    EXPECT_EQ(env, 0.0f) << "no samples";
}

// The simple form in lanes against processSimple per sample per voice, bit for bit: sawtooths
// over two groups, a group with a square replayed sample by sample, voices whose counters differ;
// and env2, which processSimple never moves, is where it was (processSingle reads it after).
TEST(SynthVoice, SimpleVoicesInLanesSumAsPerSampleCalls) {
    for (const int squareVoice : {-1, 5}) {
        std::vector<SynthVoice> voices;
        for (int v = 0; v < 11; ++v) {
            SynthVoice voice = makeSynthVoice(150.0f * std::pow(1.25f, static_cast<float>(v % 9)));
            voice.setOscWaveform1(v == squareVoice ? 1 : 0);
            voice.setOscAmplitude1(0.3f + 0.05f * static_cast<float>(v));
            voice.setPitchRatio1(v % 2 == 0 ? 1.0f : 0.5f);
            voices.push_back(voice);
        }
        for (int n = 0; n < 7; ++n) {
            voices[2].processSimple(sine(n, 300.0, 0.3));
        }
        std::vector<SynthVoice> lanes = voices;
        constexpr int kBlock = 301;
        std::vector<float> in(kBlock);
        for (int b = 0; b < 6; ++b) {
            for (int n = 0; n < kBlock; ++n) {
                in[static_cast<std::size_t>(n)] = sine(b * kBlock + n, 330.0, 0.5) + sine(b * kBlock + n, 523.0, 0.2);
            }
            std::vector<float> expected(kBlock, 0.0f);
            for (int n = 0; n < kBlock; ++n) {
                for (SynthVoice& voice : voices) {
                    expected[static_cast<std::size_t>(n)] += voice.processSimple(in[static_cast<std::size_t>(n)]);
                }
            }
            std::vector<float> got(kBlock, 0.0f);
            SynthVoice::processSimplesBlockAdd(lanes.data(), static_cast<int>(lanes.size()), in.data(), got.data(),
                                               kBlock);
            ASSERT_EQ(got, expected) << "square voice " << squareVoice << ", block " << b;
        }
        for (std::size_t v = 0; v < voices.size(); ++v) {
            float expectedEnv = 0.0f;
            float gotEnv = 0.0f;
            voices[v].processSingle(0.25f, 1.0f, expectedEnv);
            lanes[v].processSingle(0.25f, 1.0f, gotEnv);
            EXPECT_EQ(gotEnv, expectedEnv) << "voice " << v;
        }
    }
}

TEST(SynthVoice, CutoffSweepSetters) {
    struct Case {
        float base;
        float amount;
        float swept;
    };
    const Case cases[] = {{1000.0f, 0.0f, 1000.0f},
                          {1000.0f, -1.0f, 100.0f},
                          {1000.0f, 1.0f, 20000.0f},
                          {2000.0f, 0.5f, 11000.0f},
                          {2000.0f, -0.5f, 1050.0f}};
    for (const Case& c : cases) {
        SynthVoice a(kFs);
        a.setBaseCutoff(c.base);
        a.setEnvAmount(c.amount);
        SynthVoice b(kFs);
        b.setEnvAmount(c.amount);
        b.setBaseCutoff(c.base);
        for (const SynthVoice* v : {&a, &b}) {
            EXPECT_FLOAT_EQ(v->getSweptCutoff(), c.swept) << c.base << " " << c.amount;
            EXPECT_EQ(v->getSweepLow(), c.base);
        }
    }

    SynthVoice voice(kFs);
    voice.setCentre(100.0f);
    voice.setEnvSensitivity(1.0f);
    EXPECT_FLOAT_EQ(voice.getEnvThreshold(), 0.5f - 0.999f * 0.4999999f);
    voice.setEnvSensitivity(0.5f);
    EXPECT_FLOAT_EQ(voice.getEnvThreshold(), 0.5f - 0.5f * 0.4999999f);
    voice.setCentre(1600.0f);
    voice.setEnvSensitivity(0.5f);
    EXPECT_FLOAT_EQ(voice.getEnvThreshold(), 0.5f - 0.5f * (1.03f + 1050.0f * 0.01999998f / 1050.0f) * 0.4999999f);
}

TEST(SynthVoice, LoudBandOpensTheFilterToTheSweptCutoffAndTracksThePitch) {
    SynthVoice voice = makeSynthVoice(440.0f);
    voice.setBaseCutoff(500.0f);
    voice.setEnvAmount(0.5f);
    voice.setPitchRatio2(2.0f);
    voice.setFineTune3(1.01f);
    voice.setOscWaveform2(12);
    voice.setOscWaveform3(5);
    for (int n = 0; n < 2 * 44100; ++n) {
        const float y = voice.process(sine(n, 440.0, 1.0), 1.5f);
        ASSERT_TRUE(std::isfinite(y));
    }
    EXPECT_EQ(voice.getCutoff(), voice.getSweptCutoff());
    const double step = 440.0 / kFs;
    EXPECT_NEAR(voice.getStep(), step, 0.002 * step);
    EXPECT_NEAR(voice.getOsc(0).getNormFreq(), 1.5 * step, 0.003 * step);
    EXPECT_NEAR(voice.getOsc(1).getNormFreq(), 3.0 * step, 0.006 * step);
    EXPECT_NEAR(voice.getOsc(2).getNormFreq(), 1.5 * 1.01 * step, 0.003 * step);
    EXPECT_NEAR(voice.getTracked(1), 2.0 * voice.getStep(), 1e-7);

    // Quiet band: the cutoff falls to the sweep's low end, the base cutoff.
    for (int n = 0; n < 44100; ++n) {
        voice.process(0.0f, 1.5f);
    }
    EXPECT_NEAR(voice.getCutoff(), 500.0f, 0.01f);
}

TEST(SynthVoice, FreezeHoldsFrequencyAndLevelWhateverTheInput) {
    SynthVoice voice = makeSynthVoice(440.0f);
    voice.setGlideTime(0.01f);
    for (int n = 0; n < 22050; ++n) {
        voice.process(sine(n, 440.0, 0.5), 1.0f);
    }
    voice.setFreezeSwitch(1);
    EXPECT_TRUE(voice.getLatch().request);
    for (int n = 0; n < 100; ++n) {
        voice.process(sine(22050 + n, 440.0, 0.5), 1.0f);
    }
    ASSERT_TRUE(voice.getLatch().hold);
    ASSERT_TRUE(voice.getLatch().frozen);
    const float frozenFreq = voice.getOsc(0).getNormFreq();

    // Switch 1 again changes nothing in mode 0.
    const FreezeLatch before = voice.getLatch();
    voice.setFreezeSwitch(1);
    EXPECT_EQ(voice.getLatch().request, before.request);
    EXPECT_EQ(voice.getLatch().hold, before.hold);
    EXPECT_EQ(voice.getLatch().frozen, before.frozen);
    EXPECT_EQ(voice.getLatch().lastSwitch, 1);

    // A different pitch, then silence: the oscillator stays at the frozen frequency and the
    // voice keeps sounding.
    double energy = 0.0;
    for (int n = 0; n < 44100; ++n) {
        const float y = voice.process(n < 22050 ? sine(n, 660.0, 0.5) : 0.0f, 1.0f);
        energy += n > 22050 ? double(y) * y : 0.0;
        ASSERT_NEAR(voice.getOsc(0).getNormFreq(), frozenFreq, 0.002f * frozenFreq) << n;
    }
    EXPECT_GT(energy / 22050.0, 1e-3);

    voice.setFreezeSwitch(0);
    EXPECT_FALSE(voice.getLatch().hold);
    EXPECT_FALSE(voice.getLatch().frozen);
    EXPECT_TRUE(voice.getLatch().first);
}

TEST(SynthVoice, FreezeModeChanges) {
    SynthVoice voice(kFs);
    voice.setFreezeMode(1);
    voice.setFreezeSwitch(1);
    voice.setFreezeSwitch(1);
    EXPECT_TRUE(voice.getLatch().request);
    EXPECT_FALSE(voice.getLatch().first);
    voice.setFreezeMode(2);
    EXPECT_FALSE(voice.getLatch().request);
    voice.setFreezeSwitch(2);
    EXPECT_EQ(voice.getLatch().threshold, 0.00005f);
    EXPECT_EQ(voice.getLatch().lastSwitch, 2);
    voice.setFreezeMode(7);
    voice.setFreezeSwitch(1);
    EXPECT_EQ(voice.getLatch().lastSwitch, 2);
}

TEST(SynthVoice, SimpleAndSingleForms) {
    SynthVoice simple = makeSynthVoice(440.0f);
    simple.setPitchRatio1(0.5f);
    simple.setFreezeSwitch(1);
    for (int n = 0; n < 22050; ++n) {
        simple.processSimple(sine(n, 440.0, 0.5));
    }
    EXPECT_FALSE(simple.getLatch().hold);
    EXPECT_FALSE(simple.getLatch().frozen);
    EXPECT_NEAR(simple.getOsc(0).getNormFreq(), 0.5 * 440.0 / kFs, 0.001 * 440.0 / kFs);

    SynthVoice single = makeSynthVoice(440.0f);
    single.setFineTune1(2.0f); // not used by the single form
    float env2 = -1.0f;
    float peak = 0.0f;
    for (int n = 0; n < 44100; ++n) {
        peak = std::max(peak, std::fabs(single.processSingle(sine(n, 440.0, 0.5), 2.0f, env2)));
    }
    EXPECT_GT(env2, 0.1f);
    EXPECT_LT(env2, 0.5f);
    EXPECT_GT(peak, 0.2f);
    EXPECT_NEAR(single.getOsc(0).getNormFreq(), 2.0 * 440.0 / kFs, 0.002 * 440.0 / kFs);
}

// The owners fill their voice arrays with copies of one prototype: a copy, built or assigned,
// plays as its prototype bit for bit, with the filter and tremolo LFOs on the shapes the prototype
// was given, and runs apart from it (the two stepped in turn each sample). A voice left on the
// sine LFOs plays otherwise, so the shapes are what the copies keep.
TEST(SynthVoice, ACopiedVoiceKeepsItsLfoShapesAndRunsApartFromItsPrototype) {
    const auto configure = [](SynthVoice& voice, int lfoShape, int tremoloShape) {
        voice.setLfoShape(lfoShape);
        voice.setLfoRate(7.0f);
        voice.setLfoDepth(0.8f);
        voice.setTremoloShape(tremoloShape);
        voice.setTremoloRate(6.0f);
        voice.setTremoloDepth(0.7f);
        voice.setOscWaveform2(12);
        voice.setPitchRatio2(2.0f);
        voice.setBaseCutoff(900.0f);
        voice.setEnvAmount(0.5f);
    };
    for (const auto& [lfoShape, tremoloShape] : {std::pair{3, 2}, std::pair{1, 3}, std::pair{2, 1}}) {
        SCOPED_TRACE(testing::Message() << "LFO shape " << lfoShape << ", tremolo shape " << tremoloShape);
        SynthVoice prototype = makeSynthVoice(440.0f);
        configure(prototype, lfoShape, tremoloShape);
        SynthVoice onSines = makeSynthVoice(440.0f);
        configure(onSines, 0, 0);
        SynthVoice built(prototype);
        SynthVoice assigned = makeSynthVoice(220.0f);
        assigned = prototype;
        bool differs = false;
        for (int n = 0; n < 22050; ++n) {
            const float x = sine(n, 440.0, 0.5);
            const float expected = prototype.process(x, 1.0f);
            ASSERT_EQ(built.process(x, 1.0f), expected) << "copy-built, sample " << n;
            ASSERT_EQ(assigned.process(x, 1.0f), expected) << "copy-assigned, sample " << n;
            differs = differs || onSines.process(x, 1.0f) != expected;
        }
        EXPECT_TRUE(differs);
    }
}

WaveMorphVoice makeMorphVoice(float centreHz) {
    WaveMorphVoice voice(kFs);
    voice.setBandFreq(centreHz);
    voice.setBandQ(20.0f);
    voice.setAttack(0.005f);
    voice.setLfoShape(0);
    return voice;
}

// The analysis in lanes, then the rest of each voice's step, against process per sample per
// voice, bit for bit: eleven voices (a full group and a part one), stretches of uneven length,
// and a loud input that runs the envelopes up and down.
TEST(WaveMorphVoice, AnalysedInLanesStepsAsProcess) {
    std::vector<WaveMorphVoice> plain;
    for (int v = 0; v < 11; ++v) {
        WaveMorphVoice voice = makeMorphVoice(150.0f * std::pow(1.25f, static_cast<float>(v)));
        voice.setAttack(0.001f + 0.002f * static_cast<float>(v % 4));
        voice.setEnvAmount(0.5f);
        voice.setMorphBase(3.0f + static_cast<float>(v));
        plain.push_back(voice);
    }
    std::vector<WaveMorphVoice> lanes = plain;
    std::vector<WaveMorphVoice::AnalysedLanes> analysed(2 * 37);
    int n = 0;
    for (const int length : {32, 5, 37, 1, 32}) {
        std::vector<float> in(static_cast<std::size_t>(length));
        for (int j = 0; j < length; ++j) {
            in[static_cast<std::size_t>(j)] = sine(n + j, 330.0, n + j < 60 ? 0.8 : 0.05);
        }
        WaveMorphVoice::analyse(lanes.data(), 11, in.data(), length, analysed.data());
        for (int j = 0; j < length; ++j, ++n) {
            for (std::size_t v = 0; v < 11; ++v) {
                float plainEnv = 0.0f;
                float laneEnv = 0.0f;
                const float expected = plain[v].process(in[static_cast<std::size_t>(j)], plainEnv, 1.5f);
                const WaveMorphVoice::AnalysedLanes& a = analysed[(v / 8) * static_cast<std::size_t>(length) +
                                                                  static_cast<std::size_t>(j)];
                const float got = lanes[v].processAnalysed(a.re[v % 8], a.im[v % 8], a.e1[v % 8], a.e2[v % 8],
                                                           laneEnv, 1.5f);
                ASSERT_EQ(got, expected) << "voice " << v << " sample " << n;
                ASSERT_EQ(laneEnv, plainEnv) << "voice " << v << " sample " << n;
            }
        }
    }
}

// addAnalysed over spans against processAnalysed per sample, bit for bit (the sums it adds to
// and the last env2): spans that start and end between the voices' ticks, moving and resting
// morph bases, the LFO on the position and as a tremolo, and a freeze that holds mid-stretch and
// is released between two spans.
TEST(WaveMorphVoice, SpansAddAsAnalysedSteps) {
    std::vector<WaveMorphVoice> plain;
    for (int v = 0; v < 11; ++v) {
        WaveMorphVoice voice = makeMorphVoice(150.0f * std::pow(1.25f, static_cast<float>(v)));
        voice.setEnvAmount(v % 3 == 0 ? -0.4f : 0.6f);
        voice.setEnvDestination(v % 3);
        voice.setLfoDestination(v % 2 == 0 ? 0 : 4);
        voice.setLfoDepth(0.3f);
        voice.setLfoRate(7.0f);
        voice.setPitchRatio(0.5f + 0.25f * static_cast<float>(v % 3));
        voice.setWaveform(v % 7);
        voice.setFreezeMode(1);
        plain.push_back(voice);
    }
    std::vector<WaveMorphVoice> spans = plain;
    std::vector<WaveMorphVoice::AnalysedLanes> analysed(2 * 37);
    std::vector<float> bases(37);
    int n = 0;
    int stretch = 0;
    for (const int length : {32, 5, 37, 1, 32, 29, 32, 37}) {
        std::vector<float> in(static_cast<std::size_t>(length));
        for (int j = 0; j < length; ++j) {
            in[static_cast<std::size_t>(j)] = sine(n + j, 330.0, n + j < 90 ? 0.8 : 0.1);
            bases[static_cast<std::size_t>(j)] = 2.0f + 0.37f * static_cast<float>(n + j);
        }
        const bool moving = stretch % 2 == 0;
        if (stretch == 4) {
            for (std::size_t v = 0; v < 11; ++v) {
                plain[v].setFreeze(1);
                spans[v].setFreeze(1);
            }
        }
        // Both sets' band-passes and followers hold the same states, so they give the same analysis.
        WaveMorphVoice::analyse(plain.data(), 11, in.data(), length, analysed.data());
        WaveMorphVoice::analyse(spans.data(), 11, in.data(), length, analysed.data());
        for (std::size_t v = 0; v < 11; ++v) {
            std::vector<float> expected(static_cast<std::size_t>(length));
            std::vector<float> got(static_cast<std::size_t>(length));
            for (int j = 0; j < length; ++j) {
                expected[static_cast<std::size_t>(j)] = 0.25f * static_cast<float>(j % 5);
                got[static_cast<std::size_t>(j)] = expected[static_cast<std::size_t>(j)];
            }
            const int release = stretch == 6 ? length / 3 : -1;
            const WaveMorphVoice::AnalysedLanes* group = analysed.data() + (v / 8) * static_cast<std::size_t>(length);
            const std::size_t lane = v % 8;
            float plainEnv = -1.0f;
            for (int j = 0; j < length; ++j) {
                if (j == release) {
                    plain[v].unfreeze();
                }
                if (moving) {
                    plain[v].setMorphBase(bases[static_cast<std::size_t>(j)]);
                }
                const WaveMorphVoice::AnalysedLanes& a = group[j];
                expected[static_cast<std::size_t>(j)] +=
                    plain[v].processAnalysed(a.re[lane], a.im[lane], a.e1[lane], a.e2[lane], plainEnv, 1.5f);
            }
            WaveMorphVoice& voice = spans[v];
            float spanEnv = -2.0f;
            const float* b = moving ? bases.data() : nullptr;
            const int cut = release >= 0 ? release : (length * 2) / 3;
            voice.addAnalysed(group, static_cast<int>(lane), 0, cut, b, 1.5f, got.data(), spanEnv);
            if (release >= 0) {
                voice.unfreeze();
            }
            voice.addAnalysed(group, static_cast<int>(lane), cut, length, b, 1.5f, got.data(), spanEnv);
            for (int j = 0; j < length; ++j) {
                ASSERT_EQ(got[static_cast<std::size_t>(j)], expected[static_cast<std::size_t>(j)])
                    << "voice " << v << " sample " << n + j;
            }
            ASSERT_EQ(spanEnv, plainEnv) << "voice " << v << " stretch " << stretch;
            ASSERT_EQ(spans[v].getMorphPosition(), plain[v].getMorphPosition());
            ASSERT_EQ(spans[v].getOsc().getPhase(), plain[v].getOsc().getPhase());
        }
        if (stretch == 5) {
            EXPECT_TRUE(plain[0].isFrozen());
        }
        n += length;
        ++stretch;
    }
}

// A sine gated on and off every `gate` samples through the voice, sample for sample: its playing
// level and its modulation level are the two followers of the band's magnitude.
void expectFollowersTrack(WaveMorphVoice& voice, BqBandPassComplex& band, AttackReleaseFilter& playing,
                          AttackReleaseFilter& modulation, int samples, int gate) {
    for (int n = 0; n < samples; ++n) {
        const float x = (n / gate) % 2 == 0 ? 0.5f * std::sin(0.1425f * static_cast<float>(n)) : 0.0f;
        float env = 0.0f;
        voice.process(x, env, 1.0f);
        float re = 0.0f, im = 0.0f;
        band.process(x, re, im);
        const float mag = std::sqrt(re * re + im * im);
        ASSERT_EQ(voice.getLevel(), playing.process(mag)) << n;
        ASSERT_EQ(env, modulation.process(mag)) << n;
    }
}

// As built, the band-pass is 0 dB at 1000 Hz, Q 10; both followers rise with 1 s and fall with
// 0.00001 s on its magnitude (the playing level and the modulation level, step for step); the
// frozen level glides at 15.915494 Hz (a 10 ms time constant) per sample, the frozen pitch at the
// same corner per control tick (fs / 32); a glissando of t seconds moves both to 1 / (2 pi t).
TEST(WaveMorphVoice, AsBuiltTheBandAndItsFollowersHaveTheirSettings) {
    WaveMorphVoice voice(kFs);
    BqBandPassComplex band(0.0f, 1000.0f, 10.0f, kFs);
    AttackReleaseFilter playing(1.0f, 0.00001f, kFs), modulation(1.0f, 0.00001f, kFs);
    EXPECT_EQ(voice.getGlideWeight(), OnePoleLpf(15.915494f, kFs).getInputWeight());
    EXPECT_EQ(voice.getPitchGlideWeight(), OnePoleLpf(15.915494f, kFs * 0.03125f).getInputWeight());
    // The full morph sweep at a modulation level of 0.5, up to frame 31, from frame 0; the first
    // waveform at 440 Hz, at its own pitch, the volume whole and the "Standard" freeze mode.
    EXPECT_EQ(voice.getEnvThreshold(), 0.5f);
    EXPECT_EQ(voice.getMorphCeiling(), 31.0f);
    EXPECT_EQ(voice.getMorphPosition(), 0.0f);
    EXPECT_EQ(voice.getVolume(), 1.0f);
    EXPECT_EQ(voice.getPitchRatio(), 1.0f);
    EXPECT_EQ(voice.getFreezeMode(), 0);
    EXPECT_EQ(voice.getOsc().getBank(), 0);
    EXPECT_EQ(voice.getOsc().getIncrement(), WaveMorphOsc(kFs, 0, 440.0f).getIncrement());
    EXPECT_NE(voice.getOsc().getIncrement(), WaveMorphOsc(kFs, 0, 441.0f).getIncrement());
    {
        WaveMorphVoice glissando(kFs);
        glissando.setGlissando(0.2f);
        OnePoleLpf level(15.915494f, kFs), pitch(15.915494f, kFs * 0.03125f);
        level.setFreqFast(1.0f / (2.0f * static_cast<float>(kPi) * 0.2f));
        pitch.setFreqFast(1.0f / (2.0f * static_cast<float>(kPi) * 0.2f));
        EXPECT_EQ(glissando.getGlideWeight(), level.getInputWeight());
        EXPECT_EQ(glissando.getPitchGlideWeight(), pitch.getInputWeight());
    }
    expectFollowersTrack(voice, band, playing, modulation, 6000, 1500);
    // The Attack control sets the playing level's rise to 1 - exp(-1 / (t fs)) for t seconds; the
    // modulation level keeps its 1 s.
    WaveMorphVoice attacked(kFs);
    attacked.setAttack(0.005f);
    BqBandPassComplex attackedBand(0.0f, 1000.0f, 10.0f, kFs);
    AttackReleaseFilter fast(0.005f, 0.00001f, kFs), slow(1.0f, 0.00001f, kFs);
    EXPECT_NEAR(fast.getAttackCoefficient(), 1.0 - std::exp(-1.0 / (0.005 * kFs)), 1e-7);
    expectFollowersTrack(attacked, attackedBand, fast, slow, 3000, 1000);
}

// The volume LFO as built: a 0..1 LFO from 1 Hz stepped once a control tick (every 32 samples, at
// fs / 32), times the depth, and the volume 1 - that through a 10 Hz low-pass with a zero.
TEST(WaveMorphVoice, TheVolumeLfoRunsFromOneHertzThroughATenHertzSmoother) {
    WaveMorphVoice voice(kFs);
    voice.setLfoDestination(4);
    voice.setLfoDepth(0.5f);
    ModLfoSet lfo(1.0f, 0.0f, kFs * 0.03125f, 0.5f, 0.5f);
    OnePoleLpfWithZero smoother(10.0f, kFs * 0.03125f, 32);
    float env = 0.0f;
    for (int tick = 0; tick < 2000; ++tick) {
        for (int i = 0; i < 32; ++i) {
            voice.process(0.0f, env, 1.0f);
        }
        const float expected = smoother.process(1.0f - lfo.processSelected() * 0.5f);
        ASSERT_EQ(voice.getVolume(), expected) << tick;
    }
}

TEST(WaveMorphVoice, EnvelopeAmountSetsTheMorphCeiling) {
    WaveMorphVoice voice(kFs);
    voice.setMorphBase(5.0f);
    voice.setEnvAmount(1.0f);
    EXPECT_FLOAT_EQ(voice.getMorphCeiling(), 31.0f);
    // A negative amount keeps the ceiling it had.
    voice.setEnvAmount(-1.0f);
    EXPECT_FLOAT_EQ(voice.getMorphCeiling(), 31.0f);
    voice.setEnvAmount(0.5f);
    EXPECT_FLOAT_EQ(voice.getMorphCeiling(), 18.0f);
    voice.setMorphBase(11.0f);
    EXPECT_FLOAT_EQ(voice.getMorphCeiling(), 21.0f);
}

TEST(WaveMorphVoice, MorphPositionFollowsEnv2AndTheLfo) {
    {
        // No LFO and an envelope destination that does not move the morph: the base.
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setMorphBase(7.0f);
        voice.setEnvAmount(1.0f);
        voice.setEnvDestination(1);
        float env2 = 0.0f;
        for (int n = 0; n < 44100; ++n) {
            voice.process(sine(n, 440.0, 1.0), env2, 1.0f);
            if (n > 64) {
                ASSERT_EQ(voice.getMorphPosition(), 7.0f) << n;
            }
        }
    }
    for (float base : {0.0f, 4.0f}) {
        // A band fading in: at each control tick (every 32nd sample) the position is
        // base + min(env2, threshold) x (top - base) / threshold, in that order, and a loud band
        // (env2 above the threshold) reaches about the top position.
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setMorphBase(base);
        voice.setEnvAmount(0.75f);
        voice.setEnvSensitivity(0.5f);
        const float threshold = voice.getEnvThreshold();
        const float top = voice.getMorphCeiling();
        float env2 = 0.0f;
        for (int n = 0; n < 2 * 44100; ++n) {
            const double fade = std::min(1.0, n / 44100.0);
            voice.process(sine(n, 440.0, fade), env2, 1.0f);
            if (n % 32 == 31) {
                const float env = env2 < threshold ? env2 : threshold;
                ASSERT_EQ(voice.getMorphPosition(), base + (env - 0.0f) * (top - base) / (threshold - 0.0f))
                    << base << " " << n;
            }
        }
        ASSERT_GT(env2, threshold);
        EXPECT_NEAR(voice.getMorphPosition(), top, 1e-5f) << base;
    }
    {
        // LFO destination 4: a tremolo on the level, the morph stays at the envelope's position.
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setEnvDestination(1);
        voice.setLfoDestination(4);
        voice.setLfoDepth(0.8f);
        voice.setLfoRate(5.0f);
        float env2 = 0.0f;
        float lowest = 1.0f;
        for (int n = 0; n < 44100; ++n) {
            voice.process(sine(n, 440.0, 1.0), env2, 1.0f);
            lowest = std::min(lowest, voice.getVolume());
            ASSERT_EQ(voice.getMorphPosition(), 0.0f);
        }
        EXPECT_LT(lowest, 0.4f);
    }
}

// Each destination at every control tick: the envelope sweeps the morph for "Morph" (0) and
// "Morph+Cutoff" (2) only; the LFO adds 31 v (up to 31) for "Morph" and "Morph+Cutoff", gives the
// volume for "Volume" (4), and "Cutoff" (1) and "Pitch" (3) move neither here. The LFO steps at
// every tick whatever its destination.
TEST(WaveMorphVoice, EachDestinationMovesTheMorphOrTheVolumeAsItSays) {
    for (int envDestination = 0; envDestination < 3; ++envDestination) {
        for (int lfoDestination = 0; lfoDestination < 5; ++lfoDestination) {
            SCOPED_TRACE(testing::Message() << envDestination << " " << lfoDestination);
            WaveMorphVoice voice = makeMorphVoice(440.0f);
            voice.setMorphBase(4.0f);
            voice.setEnvAmount(0.75f);
            voice.setEnvSensitivity(0.5f);
            voice.setEnvDestination(envDestination);
            voice.setLfoDestination(lfoDestination);
            voice.setLfoDepth(0.5f);
            voice.setLfoRate(5.0f);
            ModLfoSet lfo(1.0f, 0.0f, kFs * 0.03125f, 0.5f, 0.5f);
            lfo.setFreq(5.0f);
            OnePoleLpfWithZero smoother(10.0f, kFs * 0.03125f, 32);
            const float base = 4.0f;
            const float threshold = voice.getEnvThreshold();
            const float top = voice.getMorphCeiling();
            const bool envelope = envDestination == 0 || envDestination == 2;
            const bool morphLfo = lfoDestination == 0 || lfoDestination == 2;
            bool swept = false;
            float env2 = 0.0f;
            for (int n = 0; n < 22050; ++n) {
                const double fade = std::min(1.0, n / 22050.0);
                voice.process(sine(n, 440.0, fade), env2, 1.0f);
                if (n % 32 != 31) {
                    continue;
                }
                float morph = base;
                if (envelope) {
                    const float env = env2 < threshold ? env2 : threshold;
                    morph = base + (env - 0.0f) * (top - base) / (threshold - 0.0f);
                }
                const float v = lfo.processSelected() * 0.5f;
                float volume = 1.0f;
                if (morphLfo) {
                    morph = std::min(morph + 31.0f * v, 31.0f);
                } else if (lfoDestination == 4) {
                    volume = smoother.process(1.0f - v);
                }
                ASSERT_EQ(voice.getMorphPosition(), morph) << n;
                ASSERT_EQ(voice.getVolume(), volume) << n;
                swept = swept || morph != base;
            }
            EXPECT_EQ(swept, envelope || morphLfo);
        }
    }
}

TEST(WaveMorphVoice, HoldingGlidesToTheFrozenStepAndIgnoresTheInput) {
    WaveMorphVoice voice = makeMorphVoice(440.0f);
    voice.setGlissando(0.01f);
    voice.setPitchRatio(2.0f);
    float env2 = 0.0f;
    for (int n = 0; n < 22050; ++n) {
        voice.process(sine(n, 440.0, 0.5), env2, 1.0f);
    }
    const float tracked = 2.0f * 2048.0f * 440.0f / kFs;
    EXPECT_NEAR(voice.getOsc().getIncrement(), tracked, 0.01f * tracked);
    voice.setFreezeMode(2);
    voice.setFreeze(1);
    for (int n = 0; n < 64; ++n) {
        voice.process(sine(22050 + n, 440.0, 0.5), env2, 1.0f);
    }
    ASSERT_TRUE(voice.isFrozen());
    // The first freeze starts the step glide at the frozen step, so it stays there.
    const float expected = voice.getOsc().getIncrement();
    EXPECT_NEAR(expected, tracked, 0.01f * tracked);
    double energy = 0.0;
    for (int n = 0; n < 44100; ++n) {
        const float y = voice.process(n < 22050 ? sine(n, 1000.0, 0.5) : 0.0f, env2, 1.0f);
        energy += n > 22050 ? double(y) * y : 0.0;
        ASSERT_NEAR(voice.getOsc().getIncrement(), expected, 1e-4f * expected) << n;
    }
    EXPECT_GT(energy / 22050.0, 1e-3);
    voice.unfreeze();
    EXPECT_FALSE(voice.isFrozen());
}

// The freeze rules by mode: a loud tone at the band's centre (or a near-silent one), run past
// a frequency tick after each trigger, and the band's arming, freeze and latch after it.
TEST(WaveMorphVoice, FreezeTriggersByMode) {
    struct Step {
        int type;
        bool armed, frozen, latched, firstCapture;
    };
    struct Case {
        const char* name;
        int mode;
        double amplitude;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        // "Standard": the same trigger twice captures once; a new one captures again.
        {"standard", 0, 0.5, {{1, true, true, true, false}, {1, true, true, true, false},
                             {2, true, true, true, false}, {0, false, false, false, true}}},
        // "Auto": every trigger re-arms without releasing and every capture glides.
        {"auto", 1, 0.5, {{1, true, true, true, false}, {2, true, true, true, false},
                         {0, false, false, false, true}}},
        // "Layer": a band below 0.00005 at the tick is disarmed and stays live.
        {"layer quiet", 2, 0.000001, {{1, false, false, false, true}, {2, false, false, false, true}}},
        {"layer loud", 2, 0.5, {{1, true, true, true, false}, {2, true, true, true, false}}},
        // "Auto" takes a trigger past 2 as it takes 1 or 2: it arms and the capture glides.
        {"auto other", 1, 0.5, {{5, true, true, true, false}}},
        // "Standard" and "Layer" take a trigger past 2 as no trigger: nothing arms, and a held
        // band stays held.
        {"standard other", 0, 0.5, {{5, false, false, false, true}, {1, true, true, true, false},
                                    {5, true, true, true, false}}},
        {"layer other", 2, 0.5, {{5, false, false, false, true}, {1, true, true, true, false},
                                 {5, true, true, true, false}}},
        // A mode past 2 arms on no trigger and releases nothing.
        {"mode 3", 3, 0.5, {{1, false, false, false, true}, {2, false, false, false, true},
                            {0, false, false, false, true}}},
    };
    for (const Case& c : cases) {
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setFreezeMode(c.mode);
        float env = 0.0f;
        int n = 0;
        for (; n < 4410; ++n) {
            voice.process(sine(n, 440.0, c.amplitude), env, 1.0f);
        }
        for (const Step& step : c.steps) {
            voice.setFreeze(step.type);
            for (const int end = n + 13; n < end; ++n) {
                voice.process(sine(n, 440.0, c.amplitude), env, 1.0f);
            }
            EXPECT_EQ(voice.isArmed(), step.armed) << c.name << " " << step.type;
            EXPECT_EQ(voice.isFrozen(), step.frozen) << c.name << " " << step.type;
            EXPECT_EQ(voice.isLatched(), step.latched) << c.name << " " << step.type;
            EXPECT_EQ(voice.isFirstCapture(), step.firstCapture) << c.name << " " << step.type;
        }
    }

    // In a mode past 2 a release only empties the held level: a band frozen in "Standard" stays
    // frozen, and its output starts gliding up from silence (one step: the glide's weight of the
    // held level), where a copy left alone plays the held level.
    WaveMorphVoice frozen = makeMorphVoice(440.0f);
    float env = 0.0f;
    int n = 0;
    for (; n < 4410; ++n) {
        frozen.process(sine(n, 440.0, 0.5), env, 1.0f);
    }
    frozen.setFreeze(1);
    for (const int end = n + 4410; n < end; ++n) {
        frozen.process(sine(n, 440.0, 0.5), env, 1.0f);
    }
    ASSERT_TRUE(frozen.isFrozen());
    frozen.setFreezeMode(3);
    WaveMorphVoice kept = frozen;
    frozen.setFreeze(0);
    EXPECT_TRUE(frozen.isFrozen());
    EXPECT_TRUE(frozen.isLatched());
    const double w = frozen.getGlideWeight();
    float emptied = 0.0f, held = 0.0f;
    int steps = 0;
    while (std::fabs(held) < 1e-3f) {
        emptied = frozen.process(sine(n, 440.0, 0.5), env, 1.0f);
        held = kept.process(sine(n, 440.0, 0.5), env, 1.0f);
        ++n;
        ++steps;
    }
    const double risen = 1.0 - std::pow(1.0 - w, steps);
    EXPECT_NEAR(emptied / held, risen, 1e-2 * risen) << steps << " steps";
}

// A second capture glides from the values the first one holds: the held level one step a sample
// on the output and the held pitch one step a control tick (every 32 samples) on the oscillator,
// both through the built 15.915494 Hz one-pole (10 ms; the pitch's at fs / 32). Two copies of one
// band, frozen at level 0.2, are triggered again and fed one phasor at a new turn, one at level
// 0.6 and one at 0.2: the ratio of their outputs is the gliding level over 0.2. The oscillator runs
// at the measured (live) or gliding (frozen) frequency times the pitch ratio times the engine's
// pitch multiplier (1.25 and 1.5 here).
TEST(WaveMorphVoice, ASecondCaptureGlidesTheLevelPerSampleAndThePitchPerControlTick) {
    double phase = 0.0;
    const auto feed = [&phase](double turn, float& re, float& im) {
        phase += 2.0 * kPi * turn;
        re = static_cast<float>(std::cos(phase));
        im = static_cast<float>(std::sin(phase));
    };
    constexpr float kRatio = 1.25f, kMultiplier = 1.5f;
    WaveMorphVoice a(kFs);
    a.setPitchRatio(kRatio);
    float env = 0.0f, re = 0.0f, im = 0.0f;
    for (int n = 0; n < 200; ++n) {
        feed(0.01, re, im);
        a.processAnalysed(re, im, 0.2f, 0.3f, env, kMultiplier);
    }
    WaveMorphOsc expectedOsc(kFs, 0, 440.0f);
    expectedOsc.setNormFreq(a.getTrackedFreq() * kRatio * kMultiplier);
    EXPECT_EQ(a.getOsc().getIncrement(), expectedOsc.getIncrement()) << "live, at the last frequency tick";
    a.setFreeze(1);
    for (int n = 0; n < 113; ++n) {
        feed(0.01, re, im);
        a.processAnalysed(re, im, 0.2f, 0.3f, env, kMultiplier);
    }
    ASSERT_TRUE(a.isFrozen());
    const float held = a.getTrackedFreq();
    WaveMorphVoice b = a;
    a.setFreeze(2);
    b.setFreeze(2);
    ASSERT_FALSE(a.isFrozen());
    float yA = 0.0f, yB = 0.0f;
    for (int n = 0; n < 24 && !a.isFrozen(); ++n) {
        feed(0.02, re, im);
        yA = a.processAnalysed(re, im, 0.6f, 0.3f, env, kMultiplier);
        yB = b.processAnalysed(re, im, 0.2f, 0.3f, env, kMultiplier);
    }
    ASSERT_TRUE(a.isFrozen());
    ASSERT_TRUE(b.isFrozen());
    const float target = a.getTrackedFreq();
    ASSERT_GT(target, 1.5f * held);
    OnePoleLpf level(15.915494f, kFs), pitch(15.915494f, kFs * 0.03125f);
    level.setState(0.2f);
    pitch.setState(held);
    expectedOsc.setNormFreq(held * kRatio * kMultiplier);
    float increment = a.getOsc().getIncrement();
    ASSERT_NEAR(increment, expectedOsc.getIncrement(), 1e-6f * increment);
    int lastTick = -1, ticks = 0;
    for (int n = 0; n < 400; ++n) {
        const float glided = level.process(0.6f);
        if (n > 0) {
            feed(0.02, re, im);
            yA = a.processAnalysed(re, im, 0.6f, 0.3f, env, kMultiplier);
            yB = b.processAnalysed(re, im, 0.2f, 0.3f, env, kMultiplier);
        }
        if (std::fabs(yB) > 1e-3f) {
            ASSERT_NEAR(0.2 * yA / yB, glided, 2e-5 * glided) << n;
        }
        if (a.getOsc().getIncrement() != increment) {
            increment = a.getOsc().getIncrement();
            if (lastTick >= 0) {
                ASSERT_EQ(n - lastTick, 32) << n;
            }
            lastTick = n;
            ++ticks;
            expectedOsc.setNormFreq(pitch.process(target) * kRatio * kMultiplier);
            ASSERT_NEAR(increment, expectedOsc.getIncrement(), 1e-6f * increment) << n;
        }
    }
    EXPECT_GE(ticks, 12);
    EXPECT_GT(level.getState(), 0.42f); // about 1 - e^-0.9 of the way: 10 ms, not a jump
    EXPECT_LT(level.getState(), 0.45f);
}

// In "Auto" every capture glides, and a release empties the held level first: a band held at level
// 0.2, released and triggered again, captures at its next frequency tick with its level rising from
// 0 (w, then 1 - (1 - w)^2, ... of 0.2, w the glide's weight), where a copy that was instead only
// unfreed and triggered again (the onset's way) goes on at the level it held. Fed one phasor, the
// two play one oscillator, so their outputs' ratio is the ratio of their gliding levels; until the
// capture both are live and play alike.
TEST(WaveMorphVoice, AnAutoCaptureAfterAReleaseRisesFromSilence) {
    double phase = 0.0;
    float re = 0.0f, im = 0.0f;
    const auto feed = [&phase, &re, &im] {
        phase += 2.0 * kPi * 0.01;
        re = static_cast<float>(std::cos(phase));
        im = static_cast<float>(std::sin(phase));
    };
    WaveMorphVoice released(kFs);
    released.setFreezeMode(1);
    float env = 0.0f;
    for (int n = 0; n < 200; ++n) {
        feed();
        released.processAnalysed(re, im, 0.2f, 0.3f, env, 1.0f);
    }
    released.setFreeze(1);
    for (int n = 0; n < 4000; ++n) { // captured, the held level settled at 0.2
        feed();
        released.processAnalysed(re, im, 0.2f, 0.3f, env, 1.0f);
    }
    ASSERT_TRUE(released.isFrozen());
    WaveMorphVoice unfreed = released;
    released.setFreeze(0);
    released.setFreeze(1);
    unfreed.unfreeze();
    unfreed.setFreeze(1);
    ASSERT_FALSE(released.isFrozen());
    ASSERT_FALSE(unfreed.isFrozen());
    const double w = released.getGlideWeight();
    int frozenSamples = 0;
    for (int n = 0; n < 40; ++n) {
        feed();
        const float a = released.processAnalysed(re, im, 0.2f, 0.3f, env, 1.0f);
        const float b = unfreed.processAnalysed(re, im, 0.2f, 0.3f, env, 1.0f);
        ASSERT_EQ(released.isFrozen(), unfreed.isFrozen()) << n;
        if (!released.isFrozen()) {
            ASSERT_EQ(a, b) << n;
            continue;
        }
        ++frozenSamples;
        if (std::fabs(b) > 1e-3f) {
            const double risen = 1.0 - std::pow(1.0 - w, frozenSamples);
            EXPECT_NEAR(a / b, risen, 1e-3 * risen + 1e-5) << n;
        }
    }
    EXPECT_GT(frozenSamples, 20);
}

// The smallest level a band may capture: 0.00005 as built and in "Layer" for every trigger value,
// 0 in "Standard" and "Auto" for every trigger value (0, 1 or 2, or any other).
TEST(WaveMorphVoice, TheCaptureThresholdFollowsTheFreezeMode) {
    EXPECT_EQ(makeMorphVoice(440.0f).getCaptureThreshold(), 0.00005f);
    const struct {
        int mode;
        float threshold;
    } modes[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.00005f}};
    for (const auto& m : modes) {
        for (const int type : {1, 2, 0, 5}) {
            WaveMorphVoice voice = makeMorphVoice(440.0f);
            voice.setFreezeMode(m.mode == 0 ? 1 : 0); // a change, so the mode below is taken
            voice.setFreezeMode(m.mode);
            voice.setFreeze(type);
            EXPECT_EQ(voice.getCaptureThreshold(), m.threshold) << m.mode << " " << type;
        }
    }
}

// Entering "Layer" drops a latch whose level is at most 0.00005; the unfreeze of an onset keeps
// the band armed, so in "Auto" it captures again at its next tick.
TEST(WaveMorphVoice, ModeChangeAndUnfreeze) {
    WaveMorphVoice voice = makeMorphVoice(440.0f);
    voice.setFreezeMode(1);
    float env = 0.0f;
    int n = 0;
    for (; n < 4410; ++n) {
        voice.process(sine(n, 440.0, 0.5), env, 1.0f);
    }
    voice.setFreeze(1);
    for (const int end = n + 13; n < end; ++n) {
        voice.process(sine(n, 440.0, 0.5), env, 1.0f);
    }
    ASSERT_TRUE(voice.isFrozen());
    voice.unfreeze();
    EXPECT_FALSE(voice.isFrozen());
    EXPECT_TRUE(voice.isArmed());
    for (const int end = n + 13; n < end; ++n) {
        voice.process(sine(n, 440.0, 0.5), env, 1.0f);
    }
    EXPECT_TRUE(voice.isFrozen());
    // Held level 0.5-ish: the latch stands in "Layer", and the change disarms.
    voice.setFreezeMode(2);
    EXPECT_FALSE(voice.isArmed());
    EXPECT_TRUE(voice.isLatched());
    EXPECT_TRUE(voice.isFrozen());

    WaveMorphVoice silent = makeMorphVoice(440.0f);
    silent.setFreezeMode(1);
    silent.setFreeze(1);
    for (int k = 0; k < 13; ++k) {
        silent.process(0.0f, env, 1.0f);
    }
    ASSERT_TRUE(silent.isLatched());
    silent.setFreezeMode(2);
    EXPECT_FALSE(silent.isLatched());
    EXPECT_FALSE(silent.isFrozen());
}

// A mode set again is no change: an armed band stays armed. Only a change into "Layer" can
// unfreeze: a band latched at silence (level 0, below the 0.00005 floor) keeps its latch and its
// freeze through a change into "Standard" (which only disarms it) and loses both into "Layer".
TEST(WaveMorphVoice, OnlyAChangeIntoLayerModeCanUnfreeze) {
    WaveMorphVoice armedBand = makeMorphVoice(440.0f);
    armedBand.setFreezeMode(1);
    armedBand.setFreeze(1);
    ASSERT_TRUE(armedBand.isArmed());
    armedBand.setFreezeMode(1);
    EXPECT_TRUE(armedBand.isArmed());

    const struct {
        int mode;
        bool latched, frozen;
    } changes[] = {{0, true, true}, {2, false, false}};
    for (const auto& c : changes) {
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setFreezeMode(1);
        voice.setFreeze(1);
        float env = 0.0f;
        for (int k = 0; k < 13; ++k) {
            voice.process(0.0f, env, 1.0f);
        }
        ASSERT_TRUE(voice.isFrozen());
        ASSERT_LE(voice.getLevel(), WaveMorphVoice::kLayerThreshold);
        voice.setFreezeMode(c.mode);
        EXPECT_FALSE(voice.isArmed()) << c.mode;
        EXPECT_EQ(voice.isLatched(), c.latched) << c.mode;
        EXPECT_EQ(voice.isFrozen(), c.frozen) << c.mode;
    }
}

TEST(WaveMorphVoice, EnvSensitivityAtTheTopBand) {
    WaveMorphVoice voice(kFs);
    voice.setBandFreq(1472.97f);
    voice.setEnvSensitivity(1.0f);
    EXPECT_EQ(voice.getEnvThreshold(), 0.5f - 0.4999999f * 0.999f);
    voice.setEnvSensitivity(0.5f);
    const float k = 1.03f + (1472.97f - 550.0f) * 0.01999998f / 1050.0f;
    EXPECT_EQ(voice.getEnvThreshold(), 0.5f - 0.4999999f * (k * 0.5f));
    // The top band's scale, read back from the threshold the voice set, to its printed digits.
    EXPECT_NEAR((0.5f - voice.getEnvThreshold()) / (0.4999999f * 0.5f), 1.0476f, 5e-5f);
    voice.setBandFreq(550.0f);
    voice.setEnvSensitivity(0.5f);
    EXPECT_EQ(voice.getEnvThreshold(), 0.5f - 0.4999999f * 0.5f);
    // The scale steps up just past 550 Hz: at 551 Hz it is already 1.03 and a little.
    voice.setBandFreq(551.0f);
    voice.setEnvSensitivity(0.5f);
    EXPECT_EQ(voice.getEnvThreshold(), 0.5f - 0.4999999f * ((1.03f + 1.0f * 0.01999998f / 1050.0f) * 0.5f));
}

// The frequency tick on a phasor handed straight to the step after the analysis: a turn of 0.01
// cycles a sample forward or backward measures the same positive frequency (bit for bit), within
// the arctangent's approximation of 0.01; a silent band measures 0 and its oscillator stands
// still.
TEST(WaveMorphVoice, ThePhaseTurnMeasuresAPositiveFrequency) {
    constexpr double kTurn = 0.01;
    float measured[2] = {};
    for (int direction = 0; direction < 2; ++direction) {
        WaveMorphVoice voice(kFs);
        const double sign = direction == 0 ? 1.0 : -1.0;
        float env = 0.0f;
        for (int n = 0; n < 48; ++n) {
            const double phase = 2.0 * kPi * kTurn * n;
            voice.processAnalysed(static_cast<float>(std::cos(phase)), static_cast<float>(sign * std::sin(phase)), 0.5f,
                                  0.5f, env, 1.0f);
        }
        measured[direction] = voice.getTrackedFreq();
        EXPECT_NEAR(measured[direction], kTurn, 1e-5) << direction;
    }
    EXPECT_EQ(measured[0], measured[1]);

    WaveMorphVoice silent(kFs);
    float env = 0.0f;
    for (int n = 0; n < 48; ++n) {
        silent.process(0.0f, env, 1.0f);
    }
    EXPECT_EQ(silent.getTrackedFreq(), 0.0f);
    EXPECT_EQ(silent.getOsc().getIncrement(), 0.0f);
}

// The tick's fast arctangent, against its own formula on the tick's phase turn (P, Q): t / (1 + 0.28 t^2)
// inside |t| < 1, moved by pi for P < 0, and pi/2 - t / (t^2 + 0.28) outside, at turns of 0.05 (inside),
// 0.2 (outside) and 0.4 cycles a sample (P < 0), either way round. A nearby constant (0.3) is off by
// over 1e-4 cycles at 0.05.
TEST(WaveMorphVoice, TheFastArctangentTakesItsFormulaOnBothSidesOfOne) {
    const auto fastAngle = [](double p, double q) {
        const double t = q / p;
        if (std::fabs(t) < 1.0) {
            double a = t / (1.0 + 0.28 * t * t);
            if (p < 0.0) {
                a += q < 0.0 ? -kPi : kPi;
            }
            return a;
        }
        const double a = kPi / 2.0 - t / (t * t + 0.28);
        return q < 0.0 ? a - kPi : a;
    };
    for (const double turn : {0.05, 0.2, 0.4, -0.05, -0.2, -0.4}) {
        WaveMorphVoice voice(kFs);
        float env = 0.0f;
        float re[12] = {}, im[12] = {};
        for (int n = 0; n < 12; ++n) {
            const double phase = 2.0 * kPi * turn * n;
            re[n] = static_cast<float>(std::cos(phase));
            im[n] = static_cast<float>(std::sin(phase));
            voice.processAnalysed(re[n], im[n], 0.5f, 0.5f, env, 1.0f);
        }
        const double p = double(re[10]) * re[11] + double(im[10]) * im[11];
        const double q = -double(im[10]) * re[11] + double(re[10]) * im[11];
        EXPECT_NEAR(voice.getTrackedFreq(), std::fabs(fastAngle(p, q)) / (2.0 * kPi), 1e-6) << turn;
    }
    // A quarter turn either way has no real part (P = 0): the angle is pi/2 (Q > 0) or -pi/2 (Q < 0),
    // a quarter cycle a sample, and never the quotient's.
    for (const float sign : {1.0f, -1.0f}) {
        WaveMorphVoice voice(kFs);
        float env = 0.0f;
        const float re[4] = {1.0f, 0.0f, -1.0f, 0.0f}, im[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        for (int n = 0; n < 12; ++n) {
            voice.processAnalysed(re[n % 4], sign * im[n % 4], 0.5f, 0.5f, env, 1.0f);
        }
        EXPECT_NEAR(voice.getTrackedFreq(), 0.25f, 1e-7f) << sign;
    }
}

// The frequency is measured every 12 samples: on a phasor turning a little faster each sample, the
// tracked frequency moves only on samples 11, 23, 35, ... (the tick's counter reaching 12), each
// time to that sample's turn.
TEST(WaveMorphVoice, TheFrequencyTickComesEveryTwelveSamples) {
    // A band is built with a tick due: its first sample measures the turn from the zero output
    // before it (no turn), so the oscillator leaves its built 440 Hz for 0 at once, not 12 samples on.
    {
        WaveMorphVoice fresh(kFs);
        ASSERT_GT(fresh.getOsc().getIncrement(), 0.0f);
        float env = 0.0f;
        fresh.processAnalysed(0.6f, 0.8f, 0.5f, 0.5f, env, 1.0f);
        EXPECT_EQ(fresh.getTrackedFreq(), 0.0f);
        EXPECT_EQ(fresh.getOsc().getIncrement(), 0.0f);
    }
    WaveMorphVoice voice(kFs);
    const auto turn = [](int n) { return 0.002 + 0.0004 * n; };
    float env = 0.0f;
    double phase = 0.0;
    float last = voice.getTrackedFreq();
    std::vector<int> moved;
    for (int n = 0; n < 240; ++n) {
        phase += 2.0 * kPi * turn(n);
        voice.processAnalysed(static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)), 0.5f, 0.5f,
                              env, 1.0f);
        if (n > 0 && voice.getTrackedFreq() != last) {
            moved.push_back(n);
            EXPECT_NEAR(voice.getTrackedFreq(), turn(n), 1e-4 * (1.0 + 100.0 * turn(n))) << n;
        }
        last = voice.getTrackedFreq();
    }
    std::vector<int> ticks;
    for (int n = 11; n < 240; n += 12) {
        ticks.push_back(n);
    }
    EXPECT_EQ(moved, ticks);
}

// The band's output at every sample, bit for bit: the playing level (live) or the held level's
// glide (frozen) times the volume times the oscillator's read at the morph position. The playing
// and modulation levels differ and move, the volume LFO and the envelope's morph sweep both move,
// and a copy of the oscillator taken before each sample, run at the increment the band's ticks
// set for that sample, gives the read. Half-way a "Standard" trigger captures the band: its
// output then follows the held level through the glide, whatever the playing level does.
TEST(WaveMorphVoice, TheOutputIsTheLevelTimesTheVolumeTimesTheOscillatorsRead) {
    WaveMorphVoice voice(kFs);
    voice.setWaveform(3);
    voice.setPitchRatio(1.25f);
    voice.setEnvAmount(0.8f);
    voice.setLfoDestination(4);
    voice.setLfoDepth(0.6f);
    voice.setLfoRate(7.0f);
    OnePoleLpf glide(15.915494f, kFs);
    float env = 0.0f;
    double phase = 0.0;
    bool wasFrozen = false;
    int frozenSamples = 0;
    float lowestVolume = 1.0f;
    float lowestMorph = 31.0f, highestMorph = 0.0f;
    for (int n = 0; n < 6000; ++n) {
        if (n == 3000) {
            voice.setFreeze(1);
        }
        phase += 2.0 * kPi * 0.013;
        const float re = static_cast<float>(0.5 * std::cos(phase));
        const float im = static_cast<float>(0.5 * std::sin(phase));
        const float e1 = static_cast<float>(0.3 + 0.2 * std::sin(0.0021 * n));
        const float e2 = static_cast<float>(0.25 + 0.2 * std::cos(0.0013 * n));
        WaveMorphOsc read = voice.getOsc();
        const float y = voice.processAnalysed(re, im, e1, e2, env, 0.8f);
        read.setNormFreq(voice.getOsc().getIncrement() / 2048.0f);
        float level = e1;
        if (voice.isFrozen()) {
            if (!wasFrozen) {
                glide.setState(voice.getLevel());
            }
            level = glide.process(voice.getLevel());
            ++frozenSamples;
        }
        wasFrozen = voice.isFrozen();
        ASSERT_EQ(y, level * voice.getVolume() * read.process(voice.getMorphPosition())) << n;
        lowestVolume = std::min(lowestVolume, voice.getVolume());
        lowestMorph = std::min(lowestMorph, voice.getMorphPosition());
        highestMorph = std::max(highestMorph, voice.getMorphPosition());
    }
    EXPECT_GT(frozenSamples, 2900);
    EXPECT_LT(lowestVolume, 0.7f);
    EXPECT_GT(highestMorph - lowestMorph, 5.0f);
}

// The control tick's LFO: on the morph it stops at the top position 31 however far it would push
// it; on the volume it acts only with a depth above 0.001.
TEST(WaveMorphVoice, TheLfoStopsAtTheTopPositionAndNeedsDepthForTheVolume) {
    WaveMorphVoice morphed = makeMorphVoice(440.0f);
    morphed.setMorphBase(30.0f);
    morphed.setEnvDestination(1);
    morphed.setLfoDestination(0);
    morphed.setLfoDepth(1.0f);
    morphed.setLfoRate(5.0f);
    float env = 0.0f;
    float highest = 0.0f;
    for (int n = 0; n < 44100; ++n) {
        morphed.process(0.0f, env, 1.0f);
        highest = std::max(highest, morphed.getMorphPosition());
    }
    EXPECT_EQ(highest, 31.0f);

    struct Case {
        float depth;
        bool moves;
    };
    for (const Case c : {Case{0.001f, false}, Case{0.0005f, false}, Case{std::nextafter(0.001f, 1.0f), true},
                         Case{0.002f, true}}) {
        WaveMorphVoice voice = makeMorphVoice(440.0f);
        voice.setLfoDestination(4);
        voice.setLfoDepth(c.depth);
        voice.setLfoRate(5.0f);
        bool moved = false;
        for (int n = 0; n < 44100; ++n) {
            voice.process(sine(n, 440.0, 0.5), env, 1.0f);
            moved = moved || voice.getVolume() != 1.0f;
        }
        EXPECT_EQ(moved, c.moves) << c.depth;
    }
}

} // namespace
