#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Monster/MonsterLite.h"
#include "amp/common/StageHelpers.h"
#include "common/PowerAmpStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "tables/MonsterLiteTables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

std::vector<float> noiseAfter(const std::function<void(MonsterLite&)>& settings) {
    return stereoamp::afterSettings<MonsterLite>(settings);
}

TEST(MonsterLite, BlendStartsDryAndMovesToTheInvertedWetPath) {
    // A new amp passes the dry input only: the output is the input through the rest of the chain,
    // which a blend of 0 (1 % wet) changes a little and a blend of 1 changes completely.
    const std::vector<float> fresh = noiseAfter([](MonsterLite&) {});
    const std::vector<float> blend0 = noiseAfter([](MonsterLite& a) { a.setBlend(0.0f, true); });
    const std::vector<float> blend1 = noiseAfter([](MonsterLite& a) {
        a.setBlend(1.0f, true);
        a.setGain(0.8f, true);
    });
    EXPECT_NE(fresh, blend0) << "a blend of 0 still passes 1 % of the wet path";
    double close = 0.0, far = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        close += (fresh[i] - blend0[i]) * (fresh[i] - blend0[i]);
        far += (fresh[i] - blend1[i]) * (fresh[i] - blend1[i]);
        energy += fresh[i] * fresh[i];
    }
    EXPECT_LT(close, 0.05 * energy);
    EXPECT_GT(far, 0.2 * energy);
}

// The preamp's output is w x its driven path + (1 - w) x its input, w = 0.01 + 0.99 x blend: the
// driven path alone comes from blend 1 and the input from a new preamp (which starts dry), so each
// sample gives the weight back.
TEST(MonsterLitePreamp, BlendWeighsTheDrivenPathByOneHundredthPlusNinetyNineHundredths) {
    const std::vector<float> in = noise(kBlock * 20, 11u);
    const auto run = [&](float blend, bool set) {
        MonsterLitePreamp preamp(kBlock, kRate);
        preamp.setGain(0.5f, true);
        if (set) {
            preamp.setBlend(blend, true);
        }
        std::vector<float> out(in);
        for (std::size_t b = 0; b < out.size(); b += kBlock) {
            preamp.process(out.data() + b);
        }
        return out;
    };
    const std::vector<float> dry = run(0.0f, false);
    const std::vector<float> wet = run(1.0f, true);
    EXPECT_EQ(dry, in) << "a new preamp passes its input";
    for (const float blend : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const std::vector<float> mixed = run(blend, true);
        const double expected = 0.01 + 0.99 * blend;
        int used = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double span = static_cast<double>(wet[i]) - dry[i];
            if (std::fabs(span) < 1e-2) {
                continue;
            }
            ++used;
            ASSERT_NEAR((mixed[i] - static_cast<double>(dry[i])) / span, expected, 5e-5)
                << "blend " << blend << " sample " << i;
        }
        EXPECT_GT(used, static_cast<int>(in.size() / 4)) << blend;
    }
}

// Without the init flag the weight glides from the built 0 to 0.01 + 0.99 x blend through the 3.2 ms
// smoother counted at the block rate, one step as each block starts: block k (from 0) mixes with
// w (1 - (1 - c)^(k + 1)), c = 1 - exp(-2 pi 49.73592 N / fs), so a longer block takes a longer step.
TEST(MonsterLitePreamp, ASetBlendGlidesOneStepABlock) {
    for (const int n : {kBlock, 2 * kBlock}) {
        const std::vector<float> in = noise(static_cast<std::size_t>(n) * 8, 12u);
        const auto run = [&](float blend, bool set, bool immediate) {
            MonsterLitePreamp preamp(n, kRate);
            preamp.setGain(0.5f, true);
            if (set) {
                preamp.setBlend(blend, immediate);
            }
            std::vector<float> out(in);
            for (std::size_t b = 0; b < out.size(); b += static_cast<std::size_t>(n)) {
                preamp.process(out.data() + b);
            }
            return out;
        };
        const std::vector<float> dry = run(0.0f, false, true);
        const std::vector<float> wet = run(1.0f, true, true);
        const float blend = 0.6f;
        const std::vector<float> glide = run(blend, true, false);
        const double c = 1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 * n / static_cast<double>(kRate));
        for (const int block : {0, 1, 4, 7}) {
            const double expected = (0.01 + 0.99 * blend) * (1.0 - std::pow(1.0 - c, block + 1));
            int used = 0;
            for (int i = block * n; i < (block + 1) * n; ++i) {
                const std::size_t s = static_cast<std::size_t>(i);
                const double span = static_cast<double>(wet[s]) - dry[s];
                if (std::fabs(span) < 1e-2) {
                    continue;
                }
                ++used;
                ASSERT_NEAR((glide[s] - static_cast<double>(dry[s])) / span, expected, 5e-5)
                    << "block size " << n << ", block " << block << ", sample " << i;
            }
            EXPECT_GT(used, n / 4) << "block size " << n << ", block " << block;
        }
    }
}

// The preamp from its steps, built from their figures: x 10^-0.015 (-0.3 dB); held five times and the
// first 5x cascade; the first triode; the second cascade, -0.3 dB and a 5 Hz high-pass; the gain
// control, its three bands gliding sample by sample at five times the rate (built at 0.1, snapped);
// the second and third triodes, the third cascade and -0.3 dB; the 1595 Hz low-pass; the fourth
// triode, the fourth cascade and -0.3 dB; decimation; a 5 Hz high-pass, +6 dB at 82 Hz, -15 dB at
// 1 kHz and the 2320 Hz low-pass at the base rate; then the wet path, x -10^-1.2 x 10^-0.5, blended
// with the dry block by the weight stepped once a block.
struct MonsterLitePreampSteps {
    static constexpr int k = 5;
    static constexpr float kStageGain = 0.96605086f; // 10^-0.015
    static TubeStage triode(int index, int n, float fs) {
        const tables::MonsterLiteTriode& t = tables::kMonsterLiteTriodes[index];
        return TubeStage(PowerAmpStage(couplingPoleFor(70.0f, k * fs), t.vSpan, t.restVolts, t.shiftDepth, 253.22f,
                                       38.75f, t.gain, false, fs, static_cast<float>(n), static_cast<float>(k),
                                       t.restVolts, t.restVolts),
                         PiecewiseCubic(t.curve->rows, t.curve->breakpoints, t.curve->scale, t.curve->lo, t.curve->hi),
                         t.outputOffset, k * n);
    }
    MonsterLitePreampSteps(int n, float fs)
        : n(n), rate(k * fs), highPassA(5.0f, k * fs, 0.0f), highPassB(5.0f, fs, 0.0f),
          gain(tables::kMonsterLitePreampGainEq, n, k * fs), lowPass(1595.0f, k * fs), lowPeak(6.0f, 82.0f, 1.0f, fs),
          midCut(-15.0f, 1000.0f, 1.0f, fs), outputLowPass(0.0f, 2320.0f, 0.77f, fs), blend(fs / static_cast<float>(n)),
          t1(triode(0, n, fs)), t2(triode(1, n, fs)), t3(triode(2, n, fs)), t4(triode(3, n, fs)),
          dry(static_cast<std::size_t>(n)), over(static_cast<std::size_t>(k * n)) {
        setGain(0.1f, true);
    }
    void setGain(float v, bool jump) {
        gain.calc(v, rate);
        if (jump) {
            gain.snapGains();
        }
    }
    void setBlend(float v, bool jump) { blend.setTarget(0.01f + 0.99f * v, jump); }
    void process(float* block) {
        float* o = over.data();
        float* const end = o + k * n;
        float* d = dry.data();
        const auto scale = [&] {
            for (float* x = o; x != end; ++x) {
                *x *= kStageGain;
            }
        };
        const float s = blend.process();
        for (int i = 0; i < n; ++i) {
            d[i] = block[i] * kStageGain;
        }
        Upsampler().upsample(d, o, n, k);
        cascades[0].process(o, end, o);
        t1.process(o, end, o);
        cascades[1].process(o, end, o);
        scale();
        highPassA.processHighPass(o, end, o);
        for (float* x = o; x != end; ++x) {
            *x = gain.process(*x);
        }
        t2.process(o, end, o);
        t3.process(o, end, o);
        cascades[2].process(o, end, o);
        scale();
        lowPass.processBlock(o, end, o);
        t4.process(o, end, o);
        cascades[3].process(o, end, o);
        scale();
        Downsampler().downsample(o, d, n, k);
        highPassB.processHighPass(d, d + n, d);
        lowPeak.process(d, d + n, d);
        midCut.process(d, d + n, d);
        outputLowPass.process(d, d + n, d);
        for (int i = 0; i < n; ++i) {
            block[i] = s * (-0.063095734f * 0.31622776f * d[i]) + (1.0f - s) * block[i];
        }
    }
    int n;
    float rate;
    std::array<UpDownSampler::UpSampleFilter56, 4> cascades;
    OnePoleLag highPassA, highPassB;
    OneDli gain;
    OnePoleLpf lowPass;
    BqPeak lowPeak, midCut;
    BqLpf outputLowPass;
    SmoothedValue blend;
    TubeStage t1, t2, t3, t4;
    std::vector<float> dry, over;
};

// Bit for bit at a quiet, a moderate and a loud level: the built gain with the blend jumped, then
// the gain and the blend gliding.
TEST(MonsterLitePreamp, RunsItsStepsWithTheGainAtFiveTimesTheRateBitForBit) {
    for (const float level : {0.01f, 0.3f, 3.0f}) {
        MonsterLitePreamp preamp(kBlock, kRate);
        MonsterLitePreampSteps steps(kBlock, kRate);
        preamp.setBlend(0.8f, true);
        steps.setBlend(0.8f, true);
        const auto built = [&](const float* in, float* out) {
            std::copy(in, in + kBlock, out);
            preamp.process(out);
        };
        const auto fromSteps = [&](const float* in, float* out) {
            std::copy(in, in + kBlock, out);
            steps.process(out);
        };
        for (int phase = 0; phase < 2; ++phase) {
            const auto seed = static_cast<unsigned>(level * 100.0f) + 41u + static_cast<unsigned>(phase);
            const std::vector<float> got = amptest::playNoise(built, kBlock, 6, level, seed);
            const std::vector<float> want = amptest::playNoise(fromSteps, kBlock, 6, level, seed);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], want[i]) << "level " << level << ", phase " << phase << ", sample " << i;
            }
            preamp.setGain(0.9f, false);
            preamp.setBlend(0.3f, false);
            steps.setGain(0.9f, false);
            steps.setBlend(0.3f, false);
        }
    }
}

TEST(MonsterLite, SagRowsClampAndBiasChangesNothing) {
    struct Case {
        int setting;
        int row;
    };
    for (const Case& c : {Case{5, 2}, Case{-1, 0}, Case{1, 1}}) {
        const auto out = noiseAfter([&](MonsterLite& a) { a.setSag(c.setting, true); });
        const auto ref = noiseAfter([&](MonsterLite& a) { a.setSag(c.row, true); });
        EXPECT_EQ(out, ref) << c.setting;
    }
    EXPECT_EQ(noiseAfter([](MonsterLite& a) { a.setBias(0.9f, true); }), noiseAfter([](MonsterLite&) {}));
    // As built the supply stands on the middle row, whatever the unit's stored sag of 0 reads.
    EXPECT_EQ(noiseAfter([](MonsterLite& a) { a.setSag(1, true); }), noiseAfter([](MonsterLite&) {}));
    EXPECT_NE(noiseAfter([](MonsterLite& a) { a.setSag(0, true); }), noiseAfter([](MonsterLite&) {}));
    EXPECT_NE(noiseAfter([](MonsterLite& a) { a.setSag(2, true); }), noiseAfter([](MonsterLite&) {}));
    // The power-amp pair, which the chain does not run, keeps the bias as given.
    MonsterLite amp(64, 44100.0f, 1.0f);
    for (float bias : {0.9f, -2.0f, 7.5f}) {
        amp.setBias(bias, false);
        EXPECT_EQ(amp.powerAmpBias(), bias);
    }
}

// The blend reaches the mix as given, past 0 and 1 too (up to a million either way); a value that is
// not finite is ignored, and after a far-out blend a blend within 0..1 brings the amp's level back.
TEST(MonsterLite, BlendOutsideZeroToOneIsUsedAndTheLevelComesBack) {
    const auto blended = [](float blend) {
        return noiseAfter([blend](MonsterLite& a) {
            a.setGain(0.8f, true);
            a.setBlend(blend, true);
        });
    };
    EXPECT_NE(blended(2.0f), blended(1.0f));
    EXPECT_NE(blended(-1.0f), blended(0.0f));
    EXPECT_EQ(blended(1e9f), blended(1e6f)) << "a magnitude past a million counts as a million";
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        const auto keptAfter = noiseAfter([bad](MonsterLite& a) {
            a.setGain(0.8f, true);
            a.setBlend(0.3f, true);
            a.setBlend(bad, true);
        });
        EXPECT_EQ(keptAfter, blended(0.3f)) << bad;
    }
    MonsterLite amp(kBlock, kRate, 1.0f);
    amp.setGain(1.0f, true);
    const std::vector<float> loud = stereoamp::noiseBlock(1);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (float blend : {-1e6f, 1e6f, 5.0f, -5.0f}) {
        amp.setBlend(blend, true);
        for (int b = 0; b < 30; ++b) {
            amp.process(loud.data(), loud.data(), outL.data(), outR.data());
            for (float y : outL) {
                ASSERT_TRUE(std::isfinite(y)) << blend;
            }
        }
        amp.setBlend(0.5f, true);
        for (int b = 0; b < 400; ++b) {
            amp.process(loud.data(), loud.data(), outL.data(), outR.data());
        }
        for (float y : outL) {
            ASSERT_LT(std::fabs(y), 40.0f) << "after " << blend;
        }
    }
}

// The gain goes to its table as given, which holds it to 0..1: past either end it acts as that end,
// and a value that is not finite acts as an end too (a NaN as 0) instead of keeping the last gain.
TEST(MonsterLite, GainOutsideZeroToOneActsAsTheNearestEnd) {
    const auto drivenAt = [](float gain) {
        return noiseAfter([gain](MonsterLite& a) {
            a.setBlend(1.0f, true);
            a.setGain(0.3f, true);
            a.setGain(gain, true);
        });
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float gain;
        float end;
    };
    for (const Case& c : {Case{2.0f, 1.0f}, Case{-0.5f, 0.0f}, Case{inf, 1.0f}, Case{-inf, 0.0f}, Case{nan, 0.0f}}) {
        EXPECT_EQ(drivenAt(c.gain), drivenAt(c.end)) << c.gain;
    }
    EXPECT_NE(drivenAt(0.0f), drivenAt(0.3f));
}

// The middle frequency reaches the tone stack as given, beyond the knob's 150 .. 3000 Hz too.
TEST(MonsterLite, MidFrequencyOutsideTheKnobRangeIsUsed) {
    const auto boostedAt = [](float hz) {
        return noiseAfter([hz](MonsterLite& a) {
            a.setMid(1.0f, true);
            a.setMidfreq(hz, true);
        });
    };
    EXPECT_NE(boostedAt(100.0f), boostedAt(150.0f));
    EXPECT_NE(boostedAt(6000.0f), boostedAt(3000.0f));
    // 10 Hz, below what the tone stack reports as unexpected (20 Hz), is still the band's centre.
    EXPECT_NE(boostedAt(10.0f), boostedAt(20.0f));
}

// Any middle frequency reaches the tone stack, which designs within 10 Hz .. fs/2 - 10 Hz (NaN ignored):
// the output stays finite, and a frequency within the knob's range brings the amp's level back.
TEST(MonsterLite, AnyMidFrequencyKeepsTheOutputFiniteAndTheKnobRangeBringsTheLevelBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    MonsterLite amp(kBlock, kRate, 1.0f);
    amp.setMid(1.0f, true);
    amp.setGain(1.0f, true);
    const std::vector<float> loud = stereoamp::noiseBlock(1);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (float hz : {nan, inf, -inf, -3e12f, 3e12f, 0.0f, -3000.0f, 6000.0f, 20000.0f}) {
        amp.setMidfreq(hz, true);
        for (int b = 0; b < 30; ++b) {
            amp.process(loud.data(), loud.data(), outL.data(), outR.data());
            for (float y : outL) {
                ASSERT_TRUE(std::isfinite(y)) << hz;
            }
        }
        amp.setMidfreq(700.0f, true);
        for (int b = 0; b < 200; ++b) {
            amp.process(loud.data(), loud.data(), outL.data(), outR.data());
        }
        for (float y : outL) {
            ASSERT_LT(std::fabs(y), 40.0f) << "after " << hz;
        }
    }
}

// A middle band held at the lowest frequencies and then moved to the top of the range glides
// there without ringing out what it took in (a band designed at 1 Hz peaked near 1e5 here).
TEST(MonsterLite, AMiddleFrequencyMovedUpFromTheBottomDoesNotRing) {
    for (float low : {0.0f, 1.0f, 5.0f, 10.0f}) {
        MonsterLite amp(kBlock, kRate, 1.0f);
        amp.setMid(1.0f, true);
        amp.setGain(1.0f, true);
        amp.setBlend(1.0f, true);
        amp.setMidfreq(low, true);
        const std::vector<float> loud = stereoamp::noiseBlock(1);
        std::vector<float> outL(kBlock), outR(kBlock);
        for (int b = 0; b < 200; ++b) {
            amp.process(loud.data(), loud.data(), outL.data(), outR.data());
        }
        for (float high : {3000.0f, 20000.0f}) {
            amp.setMidfreq(high, true);
            float peak = 0.0f;
            for (int b = 0; b < 30; ++b) {
                amp.process(loud.data(), loud.data(), outL.data(), outR.data());
                for (float y : outL) {
                    peak = std::fmax(peak, std::fabs(y));
                }
            }
            EXPECT_LT(peak, 10.0f) << low << " Hz to " << high << " Hz";
            amp.setMidfreq(low, true);
            for (int b = 0; b < 200; ++b) {
                amp.process(loud.data(), loud.data(), outL.data(), outR.data());
            }
        }
    }
}

// Bass, middle and treble pass on beyond 0..1: 2 is a boost past 1's +15 dB, -1 a cut past 0's.
// The tone stack takes no notice of the init flag: bass, middle, treble and the middle frequency
// glide after an init as after a set. The sag row is taken at once either way.
TEST(MonsterLite, ToneControlsAndSagIgnoreTheInitFlag) {
    using Setter = void (MonsterLite::*)(float, bool);
    const std::pair<Setter, float> controls[] = {{&MonsterLite::setBass, 0.9f},
                                                 {&MonsterLite::setMid, 0.1f},
                                                 {&MonsterLite::setTreb, 0.8f},
                                                 {&MonsterLite::setMidfreq, 2500.0f}};
    for (const auto& [set, value] : controls) {
        const auto at = [set = set, value = value](bool init) {
            return noiseAfter([=](MonsterLite& a) { (a.*set)(value, init); });
        };
        const std::vector<float> init = at(true);
        EXPECT_EQ(init, at(false)) << value;
        EXPECT_NE(init, noiseAfter([](MonsterLite&) {})) << value << " moves the sound";
    }
    EXPECT_EQ(noiseAfter([](MonsterLite& a) { a.setSag(2, false); }),
              noiseAfter([](MonsterLite& a) { a.setSag(2, true); }));
}

TEST(MonsterLite, ToneKnobsBeyondTheirRangeAreUsed) {
    using Setter = void (MonsterLite::*)(float, bool);
    for (Setter set : {&MonsterLite::setBass, &MonsterLite::setMid, &MonsterLite::setTreb}) {
        const auto at = [set](float v) { return noiseAfter([set, v](MonsterLite& a) { (a.*set)(v, true); }); };
        EXPECT_NE(at(2.0f), at(1.0f));
        EXPECT_NE(at(-1.0f), at(0.0f));
    }
}

TEST(MonsterLite, ToneKnobsMoveTheirBands) {
    // The parametric stack at -15 .. +15 dB: with bass up the low band carries more, with treble
    // up less of the output is low.
    const auto energy = [](const std::vector<float>& v) {
        double e = 0.0;
        for (float x : v) {
            e += static_cast<double>(x) * x;
        }
        return e;
    };
    const double flat = energy(noiseAfter([](MonsterLite&) {}));
    const double bassUp = energy(noiseAfter([](MonsterLite& a) { a.setBass(1.0f, true); }));
    const double bassDown = energy(noiseAfter([](MonsterLite& a) { a.setBass(0.0f, true); }));
    EXPECT_GT(bassUp, flat);
    EXPECT_LT(bassDown, flat);
}

// The amp beside its own stages, built and set alike: the level 1 / 6.7741, the preamp, the tone stack,
// kDrive, the sag, then the output voicing (kVoicingInput, -2.93 dB at 2150 Hz, the 10 Hz high-pass,
// +2.46 dB above 2700 Hz, +3.22 dB at 105 Hz) and -kOutputGain, on one mono block.
struct MonsterLiteWithStages : MonsterLite {
    MonsterLiteWithStages(int blockSize, float sampleRate, float level)
        : MonsterLite(blockSize, sampleRate, level), preamp(blockSize, sampleRate), toneStack(blockSize, sampleRate),
          supply(sampleRate), presenceCut(-2.93f, 2150.0f, 0.21f, sampleRate), lowCut(10.0f, 1.4f, sampleRate),
          shelf(2.46f, 2700.0f, 0.74f, sampleRate), lowPeak(3.22f, 105.0f, 1.2f, sampleRate),
          gains(static_cast<std::size_t>(blockSize)), sagged(static_cast<std::size_t>(blockSize)) {}
    void set() {
        setBlend(0.7f, true);
        setGain(0.9f, true);
        setSag(2, true);
        setBass(0.7f, true);
        setMidfreq(900.0f, true);
        preamp.setBlend(0.7f, true);
        preamp.setGain(0.9f, true);
        supply.setSag(2);
        toneStack.setBass(0.7f);
        toneStack.setMidFreq(900.0f);
    }
    void playStages(float* x) {
        const int n = kBlock;
        float* s = sagged.data();
        for (int i = 0; i < n; ++i) {
            x[i] *= 1.0f / kLevelForUnitScale;
        }
        preamp.process(x);
        toneStack.process(x);
        for (int i = 0; i < n; ++i) {
            x[i] *= kDrive;
        }
        supply.processBlock(x, x + n, gains.data());
        supply.applyBlock(gains.data(), x, x + n, s);
        for (int i = 0; i < n; ++i) {
            s[i] *= kVoicingInput;
        }
        presenceCut.process(s, s + n, s);
        lowCut.processHighPass(s, s + n, s);
        shelf.process(s, s + n, s);
        lowPeak.process(s, s + n, s);
        for (int i = 0; i < n; ++i) {
            x[i] = -kOutputGain * s[i];
        }
    }
    MonsterLitePreamp preamp;
    MonsterLiteTonestack toneStack;
    MonsterLitePowerSupply supply;
    BqPeak presenceCut;
    ChamberlinSvf lowCut;
    BqHighShelf shelf;
    BqPeak lowPeak;
    std::vector<float> gains;
    std::vector<float> sagged;
};

TEST(MonsterLite, FamilyProperties) {
    EXPECT_EQ(MonsterLitePreamp::kOversampling, 5) << "the preamp runs at five times the rate";
    const auto settings = [](MonsterLite& a) {
        a.setBlend(0.7f, true);
        a.setGain(0.9f, true);
        a.setSag(2, true);
    };
    stereoamp::expectSilenceSettles<MonsterLite>(settings);
    // The two inputs are mixed to their mean, which leaves on both outputs: the left input alone plays
    // as half of it on both inputs, and as the amp's stages on that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<MonsterLiteWithStages>(
        [](MonsterLiteWithStages& a) { a.set(); }, [](MonsterLiteWithStages& a, float* block) { a.playStages(block); });
    stereoamp::expectOddBlockEqualsSampleBySample<MonsterLite>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<MonsterLite>("blend",
                                                                [](MonsterLite& a, bool i) { a.setBlend(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<MonsterLite>("gain", [](MonsterLite& a, bool i) {
        // The gain shapes the wet path only, which a new amp does not pass yet.
        a.setBlend(1.0f, true);
        a.setGain(0.9f, i);
    });
    stereoamp::expectHostileSettersBounded<MonsterLite>(
        [](MonsterLite& a, float v) {
            a.setGain(v, true);
            a.setBass(v, true);
            a.setMid(v, false);
            a.setMidfreq(v, true);
            a.setTreb(v, true);
            a.setBias(v, true);
            a.setSag(static_cast<int>(std::isfinite(v) ? std::fmax(-5.0f, std::fmin(v, 5.0f)) : 1.0f), true);
            // A blend past 0..1 scales the level with it (the blend test checks it finite and coming back).
            a.setBlend(std::isfinite(v) ? std::fmax(0.0f, std::fmin(v, 1.0f)) : v, true);
        },
        // The amp's own level reaches about 20 on loud noise; with bass, middle and treble at 2
        // (+45 dB each, passed on as given) and the middle band at its lowest, about 105 as the
        // knobs glide back.
        160.0f);
}

// Bass, middle and treble are the three bands of the parametric stack (50 Hz Q 0.6, the middle at
// 700 Hz Q 0.7, 8 kHz Q 1; -15 .. +15 dB behind a -15 dB pad): the table is that network's response,
// met at a level where the amp is linear enough.
TEST(MonsterLite, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<MonsterLite>(
        {{"bass",
          &MonsterLite::setBass,
          {{100.0, -23.14, -15.00, -6.86},
           {500.0, -15.62, -15.00, -14.38},
           {2000.0, -15.04, -15.00, -14.96},
           {5000.0, -15.01, -15.00, -14.99}}},
         {"mid",
          &MonsterLite::setMid,
          {{100.0, -15.91, -15.00, -14.09},
           {500.0, -26.56, -15.00, -3.44},
           {2000.0, -19.23, -15.00, -10.77},
           {5000.0, -15.81, -15.00, -14.19}}},
         {"treble",
          &MonsterLite::setTreb,
          {{100.0, -15.00, -15.00, -15.00},
           {500.0, -15.07, -15.00, -14.93},
           {2000.0, -16.14, -15.00, -13.86},
           {5000.0, -21.70, -15.00, -8.30}}}},
        [](MonsterLite& amp) {
            amp.setGain(0.5f, true);
            amp.setMidfreq(700.0f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// The level the amp is built with scales its input and nothing else.
TEST(MonsterLite, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<MonsterLite>([](MonsterLite& a) { stereoamp::turnUp(a); });
}

} // namespace
