#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "AllocationCounter.h"

#include "dsp4-math/SmoothedValue.h"
#include "modulation/TremoloBias/TremoloBias.h"
#include "modulation/TremoloHarmonic/TremoloHarmonic.h"
#include "modulation/TremoloSine/TremoloSine.h"
#include "modulation/TremoloVintage/TremoloVintage.h"
#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/StandardTaper.h"

// Every control setter takes the value and the init flag; the periods take the value alone.
static_assert(std::is_same_v<decltype(&TremoloHarmonic::setRate), void (TremoloHarmonic::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloHarmonic::setRateNormalized), void (TremoloHarmonic::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloHarmonic::setIntensity), void (TremoloHarmonic::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloHarmonic::setLfoShape), void (TremoloHarmonic::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloHarmonic::setMode), void (TremoloHarmonic::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setRate), void (TremoloSine::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setPeriodMs), void (TremoloSine::*)(float)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setDutyCycle), void (TremoloSine::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setLfoClip), void (TremoloSine::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setShape), void (TremoloSine::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloSine::setWetLvl), void (TremoloSine::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setRate), void (TremoloVintage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setPeriodMs), void (TremoloVintage::*)(float)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setDutyCycle), void (TremoloVintage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setAttackRatio), void (TremoloVintage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setReleaseRatio), void (TremoloVintage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloVintage::setWetLvl), void (TremoloVintage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloBias::setRate), void (TremoloBias::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloBias::setIntensity), void (TremoloBias::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TremoloBias::setLevel), void (TremoloBias::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265f;

// Any of the four behind one block call, built for a block size and set by a table of knobs.
struct Tremolo {
    std::function<void(const float*, const float*, float*, float*)> process;
    std::function<void(int, float, bool)> set; // setter number, value, immediate
    int setterCount;
};

Tremolo makeSine(int blockSize) {
    auto t = std::make_shared<TremoloSine>(blockSize, kRate);
    return {[t](const float* a, const float* b, float* c, float* d) { t->process(a, b, c, d); },
            [t](int s, float v, bool i) {
                switch (s) {
                case 0:
                    t->setRate(v, i);
                    break;
                case 1:
                    t->setDutyCycle(v, i);
                    break;
                case 2:
                    t->setLfoClip(v, i);
                    break;
                case 3:
                    t->setShape(v, i);
                    break;
                default:
                    t->setWetLvl(v, i);
                    break;
                }
            },
            5};
}

// The sine tremolo with its rate set as a period (1000 / Hz ms), snapped there by reset.
Tremolo makeSineByPeriod(int blockSize) {
    auto t = std::make_shared<TremoloSine>(blockSize, kRate);
    return {[t](const float* a, const float* b, float* c, float* d) { t->process(a, b, c, d); },
            [t](int s, float v, bool i) {
                switch (s) {
                case 0:
                    t->setPeriodMs(1000.0f / v);
                    t->reset();
                    break;
                case 1:
                    t->setDutyCycle(v, i);
                    break;
                case 2:
                    t->setLfoClip(v, i);
                    break;
                case 3:
                    t->setShape(v, i);
                    break;
                default:
                    t->setWetLvl(v, i);
                    break;
                }
            },
            5};
}

Tremolo makeVintage(int blockSize) {
    auto t = std::make_shared<TremoloVintage>(blockSize, kRate);
    return {[t](const float* a, const float* b, float* c, float* d) { t->process(a, b, c, d); },
            [t](int s, float v, bool i) {
                switch (s) {
                case 0:
                    t->setRate(v, i);
                    break;
                case 1:
                    t->setDutyCycle(v, i);
                    break;
                case 2:
                    t->setAttackRatio(v, i);
                    break;
                case 3:
                    t->setReleaseRatio(v, i);
                    break;
                default:
                    t->setWetLvl(v, i);
                    break;
                }
            },
            5};
}

Tremolo makeBias(int blockSize) {
    auto t = std::make_shared<TremoloBias>(blockSize, kRate);
    return {[t](const float* a, const float* b, float* c, float* d) { t->process(a, b, c, d); },
            [t](int s, float v, bool i) {
                switch (s) {
                case 0:
                    t->setRate(v, i);
                    break;
                case 1:
                    t->setIntensity(v, i);
                    break;
                default:
                    t->setLevel(v, i);
                    break;
                }
            },
            3};
}

Tremolo makeHarmonic(int blockSize) {
    auto t = std::make_shared<TremoloHarmonic>(blockSize, kRate);
    return {[t](const float* a, const float* b, float* c, float* d) { t->process(a, b, c, d); },
            [t](int s, float v, bool i) {
                switch (s) {
                case 0:
                    t->setRate(v, i);
                    break;
                case 1:
                    t->setIntensity(v, i);
                    break;
                case 2:
                    t->setLfoShape(v, i);
                    break;
                default:
                    t->setMode(v, i);
                    break;
                }
            },
            4};
}

using Factory = Tremolo (*)(int);

// The left output for an input given on both sides, in blocks (zero after its end).
std::vector<float> run(Tremolo& t, int blockSize, const std::function<float(int)>& input, int samples) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    std::vector<float> in(static_cast<std::size_t>(blockSize)), l(in), r(in);
    for (int start = 0; start + blockSize <= samples; start += blockSize) {
        for (int i = 0; i < blockSize; ++i) {
            in[static_cast<std::size_t>(i)] = input(start + i);
        }
        t.process(in.data(), in.data(), l.data(), r.data());
        EXPECT_EQ(l, r);
        std::copy(l.begin(), l.end(), out.begin() + start);
    }
    return out;
}

float dc(int) {
    return 0.5f;
}

// The worked gains of the sine tremolo on a DC input: a raised cosine 0.5 - 0.5 cos starting at
// 0, and with clip 1 the same wave doubled and clipped at 1 (full gain for half of each cycle);
// between them the wave is scaled by 1 + clip (1.5 at clip 0.5) before the limit.
TEST(Tremolo, TheSineTremolosGainIsARaisedCosineAndClipFlattensItsTop) {
    for (float clip : {0.0f, 0.5f, 1.0f}) {
        Tremolo t = makeSine(64);
        t.set(0, 5.0f, true);
        t.set(1, 0.5f, true);
        t.set(2, clip, true);
        t.set(3, 0.5f, true);
        t.set(4, 1.0f, true);
        const std::vector<float> out = run(t, 64, dc, 8832);
        for (int n = 0; n < 8832; n += 97) {
            // The oscillator steps before its first output sample.
            const float cosine = 0.5f - 0.5f * std::cos(2.0f * kPi * 5.0f * static_cast<float>(n + 1) / kRate);
            const float expected = std::min(cosine * (1.0f + clip), 1.0f);
            // The oscillator's parabolic sine against std::cos: apart by its approximation (4.5e-4 seen).
            ASSERT_NEAR(out[static_cast<std::size_t>(n)], 0.5f * expected, 2e-3f) << clip << " at " << n;
        }
        EXPECT_LT(out[0], 1e-3f); // the parabolic sine is within 0.1 % of the cosine
    }
}

// The gain's period, measured between rising crossings of its mid level on a DC input, is the
// rate's; rates outside each control's range run at its end. (The harmonic tremolo passes no DC:
// its rate is seen on its bands below.) The on/off tremolo takes any rate.
TEST(Tremolo, TheGainSwingsAtTheRateClampedToEachRange) {
    struct Case {
        const char* name;
        Factory make;
        float rateHz;
        float expectedHz;
    };
    const Case cases[] = {
        {"sine", makeSine, 4.0f, 4.0f},        {"sine above", makeSine, 30.0f, 10.0f},
        {"sine below", makeSine, 0.5f, 1.3f},
        {"vintage", makeVintage, 6.0f, 6.0f},  {"vintage below", makeVintage, 0.8f, 0.8f},
        {"bias", makeBias, 3.0f, 3.0f},        {"bias above", makeBias, 20.0f, 12.0f},
        {"bias below", makeBias, 0.1f, 0.75f},
        {"sine by period, past the control's range", makeSineByPeriod, 16.0f, 16.0f},
        // No rate set: the sine and on/off tremolos are built at 5.4 Hz.
        {"sine as built", makeSine, 0.0f, 5.4f},
        {"vintage as built", makeVintage, 0.0f, 5.4f},
    };
    for (const Case& c : cases) {
        Tremolo t = c.make(128);
        for (int s = 1; s < t.setterCount; ++s) {
            t.set(s, 1.0f, true);
        }
        if (c.rateHz != 0.0f) {
            t.set(0, c.rateHz, true);
        }
        const int samples = static_cast<int>(kRate * 4.0f / c.expectedHz) / 128 * 128 + 128;
        const std::vector<float> out = run(t, 128, dc, samples);
        const float lowest = *std::min_element(out.begin() + samples / 2, out.end());
        const float highest = *std::max_element(out.begin() + samples / 2, out.end());
        const float mid = 0.5f * (lowest + highest);
        std::vector<int> rising;
        for (int n = 1; n < samples; ++n) {
            if (out[static_cast<std::size_t>(n - 1)] < mid && out[static_cast<std::size_t>(n)] >= mid) {
                rising.push_back(n);
            }
        }
        ASSERT_GE(rising.size(), 3u) << c.name;
        const double period = double(rising.back() - rising[1]) / double(rising.size() - 2);
        // A built rate to half a unit of its last digit.
        EXPECT_NEAR(kRate / period, c.expectedHz, c.rateHz != 0.0f ? 0.01 * c.expectedHz : 0.045) << c.name;
    }
    // The limits themselves, exactly: the sine tremolo's 1.3..10 Hz and the bias tremolo's 0.75..12 Hz.
    for (const auto& [hz, held] : {std::pair{30.0f, 10.0f}, std::pair{10.5f, 10.0f}, std::pair{10.0f, 10.0f},
                                   std::pair{1.3f, 1.3f}, std::pair{1.2f, 1.3f}, std::pair{0.5f, 1.3f}}) {
        TremoloSine sine(128, kRate);
        sine.setRate(hz, true);
        EXPECT_EQ(sine.getRate(), held) << hz;
    }
    for (const auto& [hz, held] : {std::pair{20.0f, 12.0f}, std::pair{12.5f, 12.0f}, std::pair{12.0f, 12.0f},
                                   std::pair{0.75f, 0.75f}, std::pair{0.7f, 0.75f}, std::pair{0.1f, 0.75f}}) {
        TremoloBias bias(128, kRate);
        bias.setRate(hz, true);
        EXPECT_EQ(bias.getRateTarget(), held) << hz;
    }
}

TEST(Tremolo, NoDepthPassesTheInputUnchanged) {
    const auto tone = [](int n) { return std::sin(0.01f * static_cast<float>(n)); };
    std::vector<float> expected(2048);
    for (int n = 0; n < 2048; ++n) {
        expected[static_cast<std::size_t>(n)] = tone(n);
    }
    Tremolo sine = makeSine(64);
    sine.set(4, 0.0f, true);
    EXPECT_EQ(run(sine, 64, tone, 2048), expected);
    Tremolo vintage = makeVintage(64);
    vintage.set(4, 0.0f, true);
    EXPECT_EQ(run(vintage, 64, tone, 2048), expected);
    // Intensity 0 and level 0 is a gain of exactly 1; built, the level is 0 and the output silent.
    Tremolo bias = makeBias(64);
    EXPECT_EQ(run(bias, 64, tone, 64), std::vector<float>(64, 0.0f));
    bias.set(0, 5.0f, true);
    bias.set(1, 0.0f, true);
    bias.set(2, 0.0f, true);
    EXPECT_EQ(run(bias, 64, tone, 2048), expected);
    // Full level is +6 dB at the top of the swing.
    bias.set(1, 1.0f, true);
    bias.set(2, 1.0f, true);
    const std::vector<float> loud = run(bias, 64, dc, 44100 / 64 * 64);
    EXPECT_NEAR(*std::max_element(loud.begin(), loud.end()), 0.5f * 1.9952623f, 1e-3f);
    EXPECT_NEAR(*std::min_element(loud.begin(), loud.end()), 0.0f, 1e-3f);
}

// The bias tremolo's level is 1 + 0.9952623 x "t30"(x), x held to 0..1; its intensity is held to 0..1.
// At intensity 0 the gain is that level exactly; at intensity 2 the swing is intensity 1's, at -1
// intensity 0's.
TEST(Tremolo, TheBiasLevelAndIntensityFollowTheirLawsAndClamps) {
    const StandardTaper t30("t30");
    // The left output of one block of 1 at intensity 0 and the given level knob.
    const auto levelBlock = [](float knob) {
        TremoloBias bias(64, kRate);
        bias.setRate(5.0f, true);
        bias.setIntensity(0.0f, true);
        bias.setLevel(knob, true);
        std::vector<float> in(64, 1.0f), outL(64), outR(64);
        bias.process(in.data(), in.data(), outL.data(), outR.data());
        return outL;
    };
    for (const auto& [knob, held] : {std::pair{0.5f, 0.5f}, std::pair{0.25f, 0.25f}, std::pair{2.0f, 1.0f},
                                     std::pair{-1.0f, 0.0f}}) {
        const std::vector<float> outL = levelBlock(knob);
        const float level = 1.0f + 0.9952623f * t30.calc(held);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], level) << knob << " " << i;
        }
    }
    // Along the whole travel, in 65 steps: adding 1 rounds away the last bits of the range at most
    // knobs, so the law is read at many, where a range a float step or two off the figure shows.
    for (int k = 0; k <= 64; ++k) {
        const float knob = static_cast<float>(k) / 64.0f;
        ASSERT_EQ(levelBlock(knob)[0], 1.0f + 0.9952623f * t30.calc(knob)) << knob;
    }
    for (const auto& [knob, held] : {std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        TremoloBias past(64, kRate);
        TremoloBias atEnd(64, kRate);
        for (TremoloBias* bias : {&past, &atEnd}) {
            bias->setRate(5.0f, true);
            bias->setLevel(1.0f, true);
        }
        past.setIntensity(knob, true);
        atEnd.setIntensity(held, true);
        std::vector<float> in(64, 1.0f), a(64), b(64), scratch(64);
        for (int block = 0; block < 200; ++block) {
            past.process(in.data(), in.data(), a.data(), scratch.data());
            atEnd.process(in.data(), in.data(), b.data(), scratch.data());
            ASSERT_EQ(a, b) << "intensity " << knob << ", block " << block;
        }
    }
}

// The sine tremolo's duty cycle, clip and shape refuse a value past 0..1 and play 0 instead.
TEST(Tremolo, TheSineTremolosShapeKnobsPastTheirRangePlayAsZero) {
    const auto play = [](int which, float value) {
        Tremolo sine = makeSine(64);
        sine.set(0, 4.0f, true);
        for (int s = 1; s < 5; ++s) {
            sine.set(s, s == which ? value : 0.7f, true);
        }
        return run(sine, 64, dc, 64 * 200);
    };
    for (const int which : {1, 2, 3}) {
        const std::vector<float> zero = play(which, 0.0f);
        EXPECT_EQ(play(which, 1.5f), zero) << which;
        EXPECT_EQ(play(which, -0.5f), zero) << which;
        EXPECT_NE(play(which, 1.0f), zero) << which;
    }
}

// Fed two different inputs, the bias and sine tremolos scale each side by the one gain both share
// (each output is what a twin fed that side on both inputs gives there), while the harmonic and
// on/off tremolos play the mono sum (L + R) x 0.5 on both outputs (a twin fed the sum on both).
TEST(Tremolo, EachTremoloTreatsTwoDifferentInputsAsItsChannelsAsk) {
    constexpr int n = 64;
    std::vector<float> inL(n), inR(n), mono(n);
    const auto fill = [&](int b) {
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(b * n + i);
            const auto k = static_cast<std::size_t>(i);
            inL[k] = 0.6f * std::sin(0.03f * t);
            inR[k] = 0.25f * std::sin(0.011f * t) - 0.1f;
            mono[k] = (inL[k] + inR[k]) * 0.5f;
        }
    };
    const struct {
        const char* name;
        Factory make;
        bool sumsToMono;
    } rows[] = {{"bias", makeBias, false},
                {"sine", makeSine, false},
                {"harmonic", makeHarmonic, true},
                {"vintage", makeVintage, true}};
    for (const auto& row : rows) {
        Tremolo apart = row.make(n), twinL = row.make(n), twinR = row.make(n);
        for (Tremolo* t : {&apart, &twinL, &twinR}) {
            t->set(0, 5.0f, true);
            for (int s = 1; s < t->setterCount; ++s) {
                t->set(s, 0.8f, true);
            }
        }
        std::vector<float> l(n), r(n), l2(n), r2(n), l3(n), r3(n);
        for (int b = 0; b < 100; ++b) {
            fill(b);
            apart.process(inL.data(), inR.data(), l.data(), r.data());
            if (row.sumsToMono) {
                twinL.process(mono.data(), mono.data(), l2.data(), r2.data());
                ASSERT_EQ(l, r) << row.name << " block " << b;
                ASSERT_EQ(l, l2) << row.name << " block " << b;
            } else {
                twinL.process(inL.data(), inL.data(), l2.data(), r2.data());
                twinR.process(inR.data(), inR.data(), l3.data(), r3.data());
                ASSERT_EQ(l, l2) << row.name << " block " << b;
                ASSERT_EQ(r, r3) << row.name << " block " << b;
                ASSERT_NE(l, r) << row.name << " block " << b;
            }
        }
    }
}

// The sine tremolo's duty cycle and shape bend its wave: its gain is 0.5 + 0.5 x a sine whose phase
// is set each sample to (modulator x 60 - 90) degrees, the modulator a sine at the rate of amplitude
// 2 x duty - 1 started at 90 x shape - 45 degrees. Both laws at their ends and between, on a DC
// input of 1 at full wet and no clip (so the output is the gain itself, bit for bit).
TEST(Tremolo, TheSineTremolosDutyAndShapeSetItsModulatorsDepthAndPhase) {
    struct Case {
        float duty;
        float shape;
    };
    for (const Case c : {Case{0.2f, 0.8f}, Case{0.8f, 0.2f}, Case{1.0f, 0.0f}, Case{0.0f, 1.0f}, Case{0.65f, 0.5f}}) {
        TremoloSine sine(64, kRate);
        sine.setRate(4.0f, true);
        sine.setDutyCycle(c.duty, true);
        sine.setShape(c.shape, true);
        sine.setLfoClip(0.0f, true);
        sine.setWetLvl(1.0f, true);
        LfoSine main(4.0f, 0.0f, kRate, 0.5f, 0.5f);
        LfoSine modulator(4.0f, 90.0f * c.shape - 45.0f, kRate, 2.0f * c.duty - 1.0f, 0.0f);
        std::vector<float> in(64, 1.0f), outL(64), outR(64);
        double worst = 0.0;
        for (int b = 0; b < 200; ++b) {
            sine.process(in.data(), in.data(), outL.data(), outR.data());
            for (int i = 0; i < 64; ++i) {
                main.setPhase(modulator.process() * 60.0f - 90.0f);
                const float expected = main.process();
                worst = std::max(worst, static_cast<double>(std::fabs(outL[static_cast<std::size_t>(i)] - expected)));
            }
        }
        EXPECT_EQ(worst, 0.0) << c.duty << " " << c.shape;
    }
}

// In voicing 1 both bands follow the same LFO in opposite phase; in voicing 0 the high band
// follows a delayed copy. Measured on the envelopes of a low and a high tone.
TEST(Tremolo, TheHarmonicTremolosBandsSwingInOppositePhase) {
    struct Case {
        float mode;
        double maxCorrelation;
    };
    const Case cases[] = {{1.0f, -0.95}, {0.0f, -0.9}};
    for (const Case& c : cases) {
        std::vector<double> envelopes[2];
        int band = 0;
        for (float toneHz : {60.0f, 6000.0f}) {
            Tremolo t = makeHarmonic(128);
            t.set(3, c.mode, true);
            t.set(0, 4.0f, true);
            t.set(1, 1.0f, true);
            t.set(2, 0.5f, true);
            const auto tone = [toneHz](int n) { return std::sin(2.0f * kPi * toneHz * static_cast<float>(n) / kRate); };
            const std::vector<float> out = run(t, 128, tone, 88192);
            // The peak of each 1/60 s window (a whole cycle of the low tone).
            for (int w = 0; w + 735 <= 88192; w += 735) {
                float peak = 0.0f;
                for (int i = w; i < w + 735; ++i) {
                    peak = std::max(peak, std::fabs(out[static_cast<std::size_t>(i)]));
                }
                if (w >= 22050) {
                    envelopes[band].push_back(peak);
                }
            }
            ++band;
        }
        double ma = 0, mb = 0;
        const std::size_t n = envelopes[0].size();
        for (std::size_t i = 0; i < n; ++i) {
            ma += envelopes[0][i] / n;
            mb += envelopes[1][i] / n;
        }
        double sab = 0, saa = 0, sbb = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sab += (envelopes[0][i] - ma) * (envelopes[1][i] - mb);
            saa += (envelopes[0][i] - ma) * (envelopes[0][i] - ma);
            sbb += (envelopes[1][i] - mb) * (envelopes[1][i] - mb);
        }
        EXPECT_LT(sab / std::sqrt(saa * sbb), c.maxCorrelation) << "voicing " << c.mode;
    }
}

TEST(Tremolo, KnobsOutsideTheirRangeAreTakenAsZero) {
    TremoloHarmonic harmonic(64, kRate);
    struct Case {
        float knob;
        float shapeValue;
    };
    const Case cases[] = {
        {1.5f, 0.5f}, {-0.1f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}, {1.0f, 0.8f}, {0.5f, 0.65f}};
    for (const Case& c : cases) {
        harmonic.setLfoShape(c.knob, true);
        EXPECT_FLOAT_EQ(harmonic.getShapeValue(), c.shapeValue) << c.knob;
    }
    // The intensity is halved into the LFO's depth (none as built), past 0..1 along the same line
    // however far (no round bound holds it), a NaN as 0; an infinity keeps the last depth.
    EXPECT_EQ(TremoloHarmonic(64, kRate).getIntensity(), 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [knob, depth] :
         {std::pair{0.4f, 0.2f}, std::pair{1.0f, 0.5f}, std::pair{0.0f, 0.0f}, std::pair{1.5f, 0.75f},
          std::pair{2000.0f, 1000.0f}, std::pair{inf, 1000.0f}, std::pair{-5000.0f, -2500.0f},
          std::pair{-inf, -2500.0f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f},
          std::pair{3e38f, 1.5e38f}}) {
        harmonic.setIntensity(knob, true);
        EXPECT_EQ(harmonic.getIntensity(), depth) << knob;
    }
    // From the largest depth the output stays finite, and set back at once it plays as a twin that
    // never left 0.5 (once the LFO's delay line has passed on the loud values).
    {
        TremoloHarmonic loud(64, kRate), twin(64, kRate);
        std::vector<float> in(64, 0.25f), outL(64), outR(64), twinL(64), twinR(64);
        loud.setIntensity(std::numeric_limits<float>::max(), true);
        for (int block = 0; block < 20; ++block) {
            loud.process(in.data(), in.data(), outL.data(), outR.data());
            twin.process(in.data(), in.data(), twinL.data(), twinR.data());
            for (float y : outL) {
                ASSERT_TRUE(std::isfinite(y)) << "block " << block;
            }
        }
        loud.setIntensity(0.5f, true);
        twin.setIntensity(0.5f, true);
        for (int block = 0; block < 20; ++block) {
            loud.process(in.data(), in.data(), outL.data(), outR.data());
            twin.process(in.data(), in.data(), twinL.data(), twinR.data());
        }
        for (std::size_t i = 0; i < outL.size(); ++i) {
            EXPECT_NEAR(outL[i], twinL[i], 1e-3f) << i;
        }
    }
    // The voicing switches on a change of side only; 0.5 is voicing 0.
    harmonic.setMode(0.5f, false);
    EXPECT_EQ(harmonic.getMode(), 0);
    harmonic.setMode(0.51f, false);
    EXPECT_EQ(harmonic.getMode(), 1);
    harmonic.setMode(1.0f, false);
    EXPECT_EQ(harmonic.getMode(), 1);

    // Vintage: duty 0.5 is p = 0.5, so equal ratios give equal cutoffs; a bad ratio is 0.
    TremoloVintage vintage(64, kRate);
    vintage.setRate(5.0f, true);
    vintage.setDutyCycle(0.5f, true);
    vintage.setAttackRatio(0.3f, true);
    vintage.setReleaseRatio(0.3f, true);
    EXPECT_EQ(vintage.getFallCutoff(), vintage.getRiseCutoff());
    EXPECT_EQ(vintage.getFallCutoff(), 5.0f / (0.5f * (0.9f * 0.3f + 0.1f) * 1.414f));
    vintage.setAttackRatio(2.0f, true);
    EXPECT_EQ(vintage.getFallCutoff(), 5.0f / (0.5f * 0.1f * 1.414f));
    vintage.setDutyCycle(-1.0f, true); // p = 0.25
    EXPECT_EQ(vintage.getRiseCutoff(), 5.0f / (0.25f * (0.9f * 0.3f + 0.1f) * 1.414f));
    EXPECT_EQ(vintage.getFallCutoff(), 5.0f / (0.75f * 0.1f * 1.414f));
    // Between its ends the duty moves the two shares apart: at 0.8 the gate is open 0.65 of the
    // cycle, so the fall takes 0.75 - 0.4 and the rise 0.25 + 0.4 of it.
    vintage.setAttackRatio(0.3f, true);
    vintage.setDutyCycle(0.8f, true);
    const double ratio = 0.9 * 0.3 + 0.1;
    EXPECT_NEAR(vintage.getFallCutoff(), 5.0 / ((0.75 - 0.8 / 2) * ratio * 1.414), 1e-6 * vintage.getFallCutoff());
    EXPECT_NEAR(vintage.getRiseCutoff(), 5.0 / ((0.25 + 0.8 / 2) * ratio * 1.414), 1e-6 * vintage.getRiseCutoff());
    // The ratios take the init flag and leave it unused: either way the cutoff is there at once.
    for (const bool immediate : {true, false}) {
        TremoloVintage ratios(64, kRate);
        ratios.setRate(5.0f, true);
        ratios.setDutyCycle(0.5f, true);
        ratios.setAttackRatio(0.7f, immediate);
        ratios.setReleaseRatio(0.2f, immediate);
        EXPECT_EQ(ratios.getFallCutoff(), 5.0f / (0.5f * (0.9f * 0.7f + 0.1f) * 1.414f)) << immediate;
        EXPECT_EQ(ratios.getRiseCutoff(), 5.0f / (0.5f * (0.9f * 0.2f + 0.1f) * 1.414f)) << immediate;
    }
}

// The harmonic and the on/off tremolos take a rate as it comes (a non-finite one keeps the last);
// past 8.5 Hz the harmonic one's LFO delay stays within its line, and below 0 Hz the on/off one's
// gain holds within 0..1 rather than growing.
TEST(Tremolo, TheHarmonicAndOnOffTremolosTakeTheirRatesUnlimited) {
    struct Case {
        bool harmonic;
        float rateHz;
        float expectedHz;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{true, 20.0f, 20.0f},   {true, 0.5f, 0.5f},   {true, 300.0f, 300.0f},
                          {true, nan, 4.0f},      {false, 0.5f, 0.5f},  {false, 40.0f, 40.0f},
                          {false, -2.0f, -2.0f},  {false, nan, 4.0f}};
    std::vector<float> in(64), l(64), r(64);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.3f * static_cast<float>(i));
    }
    for (const Case& c : cases) {
        TremoloHarmonic harmonic(64, kRate);
        TremoloVintage vintage(64, kRate);
        harmonic.setIntensity(1.0f, true);
        harmonic.setRate(4.0f, true);
        vintage.setRate(4.0f, true);
        harmonic.setRate(c.rateHz, true);
        vintage.setRate(c.rateHz, true);
        for (int block = 0; block < 200; ++block) {
            if (c.harmonic) {
                harmonic.process(in.data(), in.data(), l.data(), r.data());
            } else {
                vintage.process(in.data(), in.data(), l.data(), r.data());
            }
            for (std::size_t i = 0; i < l.size(); ++i) {
                ASSERT_TRUE(std::isfinite(l[i])) << c.rateHz;
                if (!c.harmonic) {
                    ASSERT_LE(std::fabs(l[i]), std::fabs(in[i]) + 1e-6f) << c.rateHz;
                }
            }
        }
        EXPECT_FLOAT_EQ(c.harmonic ? harmonic.getRate() : vintage.getRate(), c.expectedHz) << c.rateHz;
    }
    TremoloVintage vintage(64, kRate);
    vintage.setDutyCycle(0.5f, true);
    vintage.setRate(20.0f, true);
    EXPECT_EQ(vintage.getFallCutoff(), 20.0f / (0.5f * 0.55f * 1.414f));

    // The wet level is only tapered: at 2 the dry share is negative. The sine tremolo's gain
    // starts at 0, so its first sample is the dry share alone.
    TremoloSine sine(64, kRate);
    sine.setDutyCycle(0.5f, true);
    sine.setLfoClip(0.0f, true);
    sine.setWetLvl(2.0f, true);
    const std::vector<float> dcIn(64, 0.5f);
    sine.process(dcIn.data(), dcIn.data(), l.data(), r.data());
    EXPECT_NEAR(l[0], 0.5f * (1.0f - StandardTaper("t30").calc(2.0f)), 1e-3f);
}

// With every control settled, a block of 13 samples gives what blocks of one sample give (to
// the rounding of the block-rate smoothers, which step 13 times less often).
// The glides: the harmonic tremolo's four at 2 x the block size Hz at the sample rate (once a
// block); the sine tremolo's rate and wet level at 5 Hz (every sample) and its duty, clip and shape
// at 5 x the block size Hz (once a block); the on/off tremolo's rate and duty at 5 x the block size
// Hz and its wet level at 5 Hz; the bias tremolo's three with 5 ms at the block rate.
TEST(Tremolo, EachGlideHasItsCutoff) {
    constexpr int kBlockSize = 64;
    const float n = static_cast<float>(kBlockSize);
    const auto hz = [](float cutoff, float rate) { return SmoothedValue(cutoff, rate).getInputWeight(); };
    const TremoloHarmonic harmonic(kBlockSize, kRate);
    const TremoloSine sine(kBlockSize, kRate);
    const TremoloVintage vintage(kBlockSize, kRate);
    const TremoloBias bias(kBlockSize, kRate);
    const struct {
        const char* name;
        float weight;
        float expected;
    } rows[] = {
        {"harmonic rate", harmonic.getGlideWeight(0), hz(2.0f * n, kRate)},
        {"harmonic shape", harmonic.getGlideWeight(1), hz(2.0f * n, kRate)},
        {"harmonic intensity", harmonic.getGlideWeight(2), hz(2.0f * n, kRate)},
        {"harmonic rate position", harmonic.getGlideWeight(3), hz(2.0f * n, kRate)},
        {"sine rate", sine.getGlideWeight(0), hz(5.0f, kRate)},
        {"sine duty", sine.getGlideWeight(1), hz(5.0f * n, kRate)},
        {"sine clip", sine.getGlideWeight(2), hz(5.0f * n, kRate)},
        {"sine shape", sine.getGlideWeight(3), hz(5.0f * n, kRate)},
        {"sine wet", sine.getGlideWeight(4), hz(5.0f, kRate)},
        {"vintage rate", vintage.getGlideWeight(0), hz(5.0f * n, kRate)},
        {"vintage duty", vintage.getGlideWeight(1), hz(5.0f * n, kRate)},
        {"vintage wet", vintage.getGlideWeight(2), hz(5.0f, kRate)},
        {"bias rate", bias.getGlideWeight(0), SmoothedValue(TimeConstantSec{0.005f}, kRate / n).getInputWeight()},
        {"bias intensity", bias.getGlideWeight(1), SmoothedValue(TimeConstantSec{0.005f}, kRate / n).getInputWeight()},
        {"bias level", bias.getGlideWeight(2), SmoothedValue(TimeConstantSec{0.005f}, kRate / n).getInputWeight()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.weight, row.expected) << row.name;
    }
}

// The steps of the glides as they run: the sine and on/off tremolos' wet level moves every sample
// toward its target (5 Hz at the sample rate), the bias tremolo's level once a block (5 ms at the
// block rate) from its built 0. A tremolo held fully wet gives the gain g of each sample on a DC
// input; one gliding to dry gives g w + 1 - w.
TEST(Tremolo, TheWetLevelsGlideEverySampleAndTheBiasLevelOnceABlock) {
    constexpr int kBlock = 64;
    const std::vector<float> one(kBlock, 1.0f);
    std::vector<float> held(kBlock), gliding(kBlock), scratch(kBlock);
    const auto expectWetGlide = [&](auto& heldWet, auto& toDry, const char* name) {
        heldWet.setRate(4.0f, true);
        toDry.setRate(4.0f, true);
        heldWet.setWetLvl(1.0f, true);
        toDry.setWetLvl(1.0f, true);
        toDry.setWetLvl(0.0f, false);
        SmoothedValue wet(1.0f, 5.0f, kRate);
        wet.setTarget(0.0f);
        for (int b = 0; b < 40; ++b) {
            heldWet.process(one.data(), one.data(), held.data(), scratch.data());
            toDry.process(one.data(), one.data(), gliding.data(), scratch.data());
            for (int i = 0; i < kBlock; ++i) {
                const float w = wet.process();
                const float g = held[static_cast<std::size_t>(i)];
                ASSERT_EQ(gliding[static_cast<std::size_t>(i)], g * w + (1.0f - w))
                    << name << " block " << b << " sample " << i;
            }
        }
        EXPECT_LT(wet.getCurrent(), 0.5f) << name; // well on the way: 40 blocks are 58 ms
    };
    TremoloSine sineHeld(kBlock, kRate), sineGliding(kBlock, kRate);
    expectWetGlide(sineHeld, sineGliding, "sine");
    TremoloVintage vintageHeld(kBlock, kRate), vintageGliding(kBlock, kRate);
    expectWetGlide(vintageHeld, vintageGliding, "on/off");

    // No swing (intensity 0): the gain is the level, constant over each block.
    TremoloBias bias(kBlock, kRate);
    bias.setIntensity(0.0f, true);
    bias.setLevel(1.0f, false);
    SmoothedValue level(0.0f, TimeConstantSec{0.005f}, kRate / kBlock);
    level.setTarget(1.9952623f);
    for (int b = 0; b < 40; ++b) {
        bias.process(one.data(), one.data(), gliding.data(), scratch.data());
        const float l = level.process();
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(gliding[static_cast<std::size_t>(i)], l) << "bias block " << b << " sample " << i;
        }
    }
}

// The harmonic tremolo's rate and rate position start at 0 and step once a block (2 x the block
// size Hz at the sample rate): a fresh tremolo reports its built 1.75 Hz until its first block, and
// each block then takes one step of each glide toward a new rate of 8.5 Hz (position 1), which the
// band depths follow as 1 - 0.511 r and 0.55 - 0.11 r.
TEST(Tremolo, TheHarmonicRateAndItsPositionStepOnceABlockFromZero) {
    constexpr int kBlock = 64;
    TremoloHarmonic harmonic(kBlock, kRate);
    EXPECT_EQ(harmonic.getRate(), 1.75f);
    harmonic.setRate(8.5f, false);
    EXPECT_EQ(harmonic.getRate(), 1.75f);
    SmoothedValue rate(0.0f, 2.0f * kBlock, kRate), position(0.0f, 2.0f * kBlock, kRate);
    rate.setTarget(8.5f);
    position.setTarget(1.0f);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int b = 0; b < 12; ++b) {
        harmonic.process(silence.data(), silence.data(), out.data(), out.data());
        const float r = position.process();
        EXPECT_EQ(harmonic.getRate(), rate.process()) << "block " << b;
        EXPECT_EQ(harmonic.getLowGain(), 1.0f - 0.511f * r) << "block " << b;
        EXPECT_EQ(harmonic.getHighGain(), 0.55f - 0.11f * r) << "block " << b;
    }
    // Twelve blocks are well short of the targets: one step a sample would have reached them.
    EXPECT_LT(harmonic.getRate(), 8.0f);

    // With the init flag the rate jumps, but its position takes only the new target and glides
    // from 0 at the same step.
    TremoloHarmonic flagged(kBlock, kRate);
    flagged.setRate(8.5f, true);
    SmoothedValue flaggedPosition(0.0f, 2.0f * kBlock, kRate);
    flaggedPosition.setTarget(1.0f);
    for (int b = 0; b < 12; ++b) {
        flagged.process(silence.data(), silence.data(), out.data(), out.data());
        const float r = flaggedPosition.process();
        EXPECT_EQ(flagged.getRate(), 8.5f) << "block " << b;
        EXPECT_EQ(flagged.getLowGain(), 1.0f - 0.511f * r) << "block " << b;
        EXPECT_EQ(flagged.getHighGain(), 0.55f - 0.11f * r) << "block " << b;
    }
    EXPECT_GT(flagged.getLowGain(), 1.0f - 0.511f * 0.9f) << "the position is still on its way";
}

// The sine tremolo's glides as they run: the rate one step a sample (5 Hz at the sample rate), the
// duty, clip and shape one step a block (5 x the block size Hz), each from its built value (5.4 Hz,
// 0.5, 0, 0.5), and the wet level one step a sample toward its "t30" target: each side is
// in g w + in (1 - w) with the clipped gain g = min(g k, 1) the two sides share, on two inputs apart.
TEST(Tremolo, TheSineTremolosRateGlidesEverySampleAndItsShapeControlsOnceABlock) {
    constexpr int kBlock = 64;
    TremoloSine sine(kBlock, kRate);
    sine.setRate(9.0f, false);
    sine.setDutyCycle(0.3f, false);
    sine.setLfoClip(0.6f, false);
    sine.setShape(0.8f, false);
    sine.setWetLvl(0.6f, false);
    SmoothedValue wet(StandardTaper("t30").calc(1.0f), 5.0f, kRate);
    wet.setTarget(StandardTaper("t30").calc(0.6f));
    LfoQuad lfo(kRate);
    lfo.setAmplitude(0.5f);
    lfo.setOffset(0.5f);
    SmoothedValue rate(5.4f, 5.0f, kRate), duty(0.5f, 5.0f * kBlock, kRate), clip(0.0f, 5.0f * kBlock, kRate),
        shape(0.5f, 5.0f * kBlock, kRate);
    rate.setTarget(9.0f);
    duty.setTarget(0.3f);
    clip.setTarget(0.6f);
    shape.setTarget(0.8f);
    std::vector<float> inL(kBlock), inR(kBlock), left(kBlock), right(kBlock);
    for (int b = 0; b < 30; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.021f * n);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::cos(0.0057f * n) - 0.1f;
        }
        sine.process(inL.data(), inR.data(), left.data(), right.data());
        lfo.setBalance(duty.process());
        lfo.setPhaseSpread(shape.process());
        const float k = 1.0f + clip.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            lfo.setFreq(rate.process());
            const float g = std::min(lfo.process() * k, 1.0f);
            const float w = wet.process();
            ASSERT_EQ(left[i], inL[i] * g * w + inL[i] * (1.0f - w)) << "block " << b << " sample " << i;
            ASSERT_EQ(right[i], inR[i] * g * w + inR[i] * (1.0f - w)) << "block " << b << " sample " << i;
        }
    }
    // Both still on their way after 30 blocks (43.5 ms): the rate about 8.08 Hz, the clip about 0.45
    // (one step a sample would have settled it).
    EXPECT_LT(rate.getCurrent(), 8.5f);
    EXPECT_LT(clip.getCurrent(), 0.5f);
}

// The on/off tremolo's rate and duty glide once a block (5 x the block size Hz at the sample rate)
// from their built 5.4 Hz and 0.5, while its envelope cutoffs follow the new settings at once; the
// wet level steps every sample toward its "t30" target. Both outputs are the mono sum x of two inputs
// apart as g x w + (1 - w) x, g the envelope gain. Over several cycles each fall starts from the gain
// the rise before it reached, and each rise from the gain the fall reached.
TEST(Tremolo, TheOnOffTremolosRateAndDutyGlideOnceABlock) {
    constexpr int kBlock = 64;
    TremoloVintage vintage(kBlock, kRate);
    vintage.setRate(9.0f, false);
    vintage.setDutyCycle(0.3f, false);
    vintage.setWetLvl(0.7f, false);
    SmoothedValue wet(StandardTaper("t30").calc(1.0f), 5.0f, kRate);
    wet.setTarget(StandardTaper("t30").calc(0.7f));
    LfoQuad lfo(kRate);
    lfo.setAmplitude(1.0f);
    lfo.setOffset(0.0f);
    SmoothedValue rate(5.4f, 5.0f * kBlock, kRate), duty(0.5f, 5.0f * kBlock, kRate);
    rate.setTarget(9.0f);
    duty.setTarget(0.3f);
    OnePoleLpf fall(60.0f, kRate), rise(60.0f, kRate);
    fall.setFreqFast(vintage.getFallCutoff());
    rise.setFreqFast(vintage.getRiseCutoff());
    fall.setState(1.0f);
    rise.setState(0.0f);
    std::vector<float> inL(kBlock), inR(kBlock), left(kBlock), right(kBlock);
    int fallsAfterARise = 0;
    bool rising = false;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.021f * n);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::cos(0.0057f * n) - 0.1f;
        }
        vintage.process(inL.data(), inR.data(), left.data(), right.data());
        lfo.setFreq(rate.process());
        lfo.setBalance(duty.process());
        for (int i = 0; i < kBlock; ++i) {
            const float x = 0.5f * inL[static_cast<std::size_t>(i)] + 0.5f * inR[static_cast<std::size_t>(i)];
            float g;
            if (lfo.process() > 0.0f) {
                g = rise.process(1.0f);
                fall.setState(g);
                rising = true;
            } else {
                g = fall.process(0.0f);
                rise.setState(g);
                fallsAfterARise += rising ? 1 : 0;
                rising = false;
            }
            const float w = wet.process();
            ASSERT_EQ(left[static_cast<std::size_t>(i)], g * x * w + (1.0f - w) * x) << "block " << b << " sample " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], left[static_cast<std::size_t>(i)]);
        }
        if (b == 29) {
            EXPECT_LT(rate.getCurrent(), 8.5f); // still on its way after 30 blocks
        }
    }
    EXPECT_GE(fallsAfterARise, 2);
}

// The bias tremolo's block while its rate, intensity and level glide from their built 0, 1 and 0
// (5 ms at the block rate, a step a block): the sine set to the rate, amplitude half the intensity
// about 1 less it, and each sample's value times the level scaling both inputs, kept apart.
TEST(Tremolo, TheBiasTremolosBlockIsItsStepsWhileItsControlsGlide) {
    constexpr int kBlock = 64;
    TremoloBias bias(kBlock, kRate);
    bias.setRate(6.0f, false);
    bias.setIntensity(0.7f, false);
    bias.setLevel(0.4f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue rate(0.0f, TimeConstantSec{0.005f}, blockRate), intensity(1.0f, TimeConstantSec{0.005f}, blockRate),
        level(0.0f, TimeConstantSec{0.005f}, blockRate);
    rate.setTarget(6.0f);
    intensity.setTarget(0.7f);
    level.setTarget(1.0f + 0.9952623f * StandardTaper("t30").calc(0.4f));
    LfoSine lfo(0.75f, 0.0f, kRate, 1.0f, 0.0f);
    std::vector<float> inL(kBlock), inR(kBlock), left(kBlock), right(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.021f * n);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::cos(0.0057f * n) - 0.1f;
        }
        bias.process(inL.data(), inR.data(), left.data(), right.data());
        lfo.setFreq(rate.process());
        const float amplitude = 0.5f * intensity.process();
        lfo.setAmplitude(amplitude);
        lfo.setOffset(1.0f - amplitude);
        const float l = level.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float g = lfo.process() * l;
            ASSERT_EQ(left[i], g * inL[i]) << "block " << b << " sample " << i;
            ASSERT_EQ(right[i], g * inR[i]) << "block " << b << " sample " << i;
        }
    }
}

// The harmonic tremolo's shape and intensity glide once a block too (2 x the block size Hz), from 0
// like its rate: the output is the band split of the mono sum of two inputs apart, under an LFO twin
// whose balance, shape mix and amplitude take one step of those glides a block. In voicing 1 both
// bands follow the LFO; in voicing 0 the high band follows it through the LFO delay, whose tap moves
// to 5 + 5 r ms each block. The delay line takes the LFO in voicing 1 too: switched to voicing 0
// after 20 blocks of voicing 1 (the DC tracker cleared, voicing 0's filters fresh), the high band's
// first 5 to 10 ms follow the LFO values voicing 1 fed the line, not silence.
TEST(Tremolo, TheHarmonicShapeAndIntensityStepOnceABlockFromZero) {
    constexpr int kBlock = 64;
    struct Row {
        float voicing;
        float switchedTo; // from block 20 on; the same voicing for no switch
    };
    for (const Row row : {Row{1.0f, 1.0f}, Row{0.0f, 0.0f}, Row{1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << row.voicing << " then " << row.switchedTo);
        TremoloHarmonic harmonic(kBlock, kRate);
        harmonic.setMode(row.voicing, true);
        harmonic.setRate(4.0f, false);
        harmonic.setIntensity(0.8f, false);
        harmonic.setLfoShape(0.6f, false);
        SmoothedValue rate(0.0f, 2.0f * kBlock, kRate), position(0.0f, 2.0f * kBlock, kRate),
            shape(0.0f, 2.0f * kBlock, kRate), intensity(0.0f, 2.0f * kBlock, kRate);
        rate.setTarget(4.0f);
        position.setTarget((4.0f - 1.75f) / 6.75f);
        shape.setTarget(0.3f * 0.6f + 0.5f);
        intensity.setTarget(0.8f * 0.5f);
        LfoQuad lfo(kRate);
        lfo.setPhaseSpread(0.0f); // the modulator at -45 degrees
        OnePoleLag dcTracker(11.0f, kRate, 0.0f);
        OnePoleLpf low189(189.0f, kRate), low170(170.0f, kRate), low80(80.0f, kRate);
        OnePoleLag lag916(916.0f, kRate, 0.0f), lag760(760.0f, kRate, 0.0f);
        ConstFractDelay lfoDelay({5.0f}, {1.0f}, 50.0f, 0.0f, kRate);
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        bool first = row.voicing == 0.0f;
        for (int b = 0; b < 40; ++b) {
            if (b == 20 && row.switchedTo != row.voicing) {
                harmonic.setMode(row.switchedTo, false);
                first = row.switchedTo == 0.0f;
                dcTracker = OnePoleLag(11.0f, kRate, 0.0f);
            }
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.013f * n) + 0.3f * std::sin(0.41f * n);
                inR[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.097f * n + 1.0f) + 0.1f;
            }
            harmonic.process(inL.data(), inR.data(), outL.data(), outR.data());
            lfo.setFreq(rate.process());
            const float r = position.process();
            const float balance = shape.process();
            lfo.setBalance(balance);
            lfo.setShape(1.0f - balance);
            lfo.setAmplitude(intensity.process());
            const float lowGain = first ? 1.0f - 0.511f * r : 1.0f - 0.6f * r;
            const float highGain = first ? 0.55f - 0.11f * r : 0.99f - 0.59f * r;
            if (first) {
                lfoDelay.setTapDelay(5.0f + 5.0f * r, 0, kRate);
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                const float x = (inL[i] + inR[i]) * 0.5f;
                const float h = x - dcTracker.process(x);
                const float o = lfo.process();
                const float w = lfoDelay.processSample(o);
                const float expected =
                    first ? ((0.5f - highGain * w) * (h - lag760.process(h) + low80.process(h)) +
                             (0.5f + lowGain * o) * low170.process(h)) *
                                2.018f
                          : ((0.5f - highGain * o) * (h - lag916.process(h)) + (0.5f + lowGain * o) * low189.process(h)) *
                                2.7662f;
                ASSERT_EQ(outL[i], expected) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], expected) << "block " << b << " sample " << i;
            }
        }
        EXPECT_LT(intensity.getCurrent(), 0.39f); // still on its way after 40 blocks
    }
}

TEST(Tremolo, ThirteenSampleBlocksEqualSingleSampleBlocks) {
    const Factory factories[] = {makeSine, makeVintage, makeBias, makeHarmonic};
    const auto tone = [](int n) { return std::sin(0.03f * static_cast<float>(n)) + 0.1f; };
    for (Factory make : factories) {
        Tremolo a = make(13), b = make(1);
        for (Tremolo* t : {&a, &b}) {
            for (int s = 0; s < t->setterCount; ++s) {
                t->set(s, s == 0 ? 4.0f : 0.7f, true);
            }
        }
        // One second lets the harmonic tremolo's rate position (which always glides) settle.
        const std::vector<float> x = run(a, 13, tone, 13 * 3700);
        const std::vector<float> y = run(b, 1, tone, 13 * 3700);
        for (std::size_t n = 13 * 3400; n < x.size(); ++n) {
            // The controls glide once a block: thirteen times the steps leave a glide a few float steps apart.
            ASSERT_NEAR(x[n], y[n], 2e-5f) << "sample " << n;
        }
    }
}

TEST(Tremolo, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, inf};
    const Factory factories[] = {makeSine, makeVintage, makeBias, makeHarmonic};
    std::vector<float> in(256), l(256), r(256);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.2f * static_cast<float>(i));
    }
    for (Factory make : factories) {
        Tremolo t = make(256);
        // The harmonic and the on/off tremolo take their rates, the harmonic one its depth and the
        // other two their wet levels past the controls' ranges, so only the bias tremolo's output
        // is bounded here; the others' must stay finite.
        const bool limited = make == makeBias;
        AllocationCounter allocations;
        for (float v : values) {
            for (int s = 0; s < t.setterCount; ++s) {
                for (bool immediate : {true, false}) {
                    t.set(s, v, immediate);
                    t.process(in.data(), in.data(), l.data(), r.data());
                    for (float y : l) {
                        // At most +6 dB of gain, or the harmonic tremolo's make-up of the two bands.
                        ASSERT_TRUE(std::isfinite(y) && (!limited || std::fabs(y) < 4.0f)) << s << " " << v;
                    }
                }
            }
        }
        EXPECT_EQ(allocations.count(), 0u);
    }
}

// The harmonic tremolo's band depths follow the rate's position r (0 at 1.75 Hz, 1 at 8.5 Hz):
// voicing 0 low 1 - 0.511 r and high 0.55 - 0.11 r, voicing 1 low 1 - 0.6 r and high 0.99 - 0.59 r.
TEST(Tremolo, TheHarmonicBandDepthsFollowTheRatePosition) {
    for (const int voicing : {0, 1}) {
        for (const float r : {0.0f, 0.5f, 1.0f}) {
            TremoloHarmonic harmonic(64, kRate);
            harmonic.setMode(static_cast<float>(voicing), true);
            harmonic.setRate(1.75f + 6.75f * r, true);
            std::vector<float> silence(64, 0.0f), out(64);
            for (int b = 0; b < 4000; ++b) { // the position glides towards its target
                harmonic.process(silence.data(), silence.data(), out.data(), out.data());
            }
            const float low = voicing == 0 ? 1.0f - 0.511f * r : 1.0f - 0.6f * r;
            const float high = voicing == 0 ? 0.55f - 0.11f * r : 0.99f - 0.59f * r;
            // The position's float glide rests a float step or so from r (9.5e-7 seen in the gains).
            EXPECT_NEAR(harmonic.getLowGain(), low, 5e-6f) << voicing << " " << r;
            EXPECT_NEAR(harmonic.getHighGain(), high, 5e-6f) << voicing << " " << r;
        }
    }
}

// At intensity 0 both band gains rest at 0.5: the output is the band split of the input without
// its content below 11 Hz, times the voicing's make-up (2.018 for voicing 0, 2.7662 for voicing 1),
// sample for sample.
TEST(Tremolo, AtIntensityZeroTheHarmonicTremoloIsItsBandSplitTimesItsMakeUp) {
    for (const int voicing : {0, 1}) {
        TremoloHarmonic harmonic(64, kRate);
        harmonic.setMode(static_cast<float>(voicing), true);
        harmonic.setRate(3.0f, true);
        harmonic.setIntensity(0.0f, true);
        OnePoleLag dcTracker(11.0f, kRate, 0.0f);
        OnePoleLpf low170(170.0f, kRate);
        OnePoleLpf low80(80.0f, kRate);
        OnePoleLag lag760(760.0f, kRate, 0.0f);
        OnePoleLpf low189(189.0f, kRate);
        OnePoleLag lag916(916.0f, kRate, 0.0f);
        std::vector<float> in(64), out(64);
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < 64; ++i) {
                const int n = b * 64 + i;
                in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.013f * n) + 0.3f * std::sin(0.41f * n) + 0.05f;
            }
            harmonic.process(in.data(), in.data(), out.data(), out.data());
            for (int i = 0; i < 64; ++i) {
                const float x = in[static_cast<std::size_t>(i)];
                const float h = x - dcTracker.process(x);
                float expected = 0.0f;
                if (voicing == 0) {
                    const float lowBand = low170.process(h);
                    const float highBand = h - lag760.process(h) + low80.process(h);
                    expected = (0.5f * highBand + 0.5f * lowBand) * 2.018f;
                } else {
                    const float lowBand = low189.process(h);
                    const float highBand = h - lag916.process(h);
                    expected = (0.5f * highBand + 0.5f * lowBand) * 2.7662f;
                }
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << voicing << " at " << b * 64 + i;
            }
        }
    }
}

// A change of voicing clears the filters of the side it leaves and the DC tracker, so after a
// switch the output is that of a fresh tremolo in the new voicing; a repeat of the same side
// clears nothing. At intensity 0 the output hangs on the filters alone.
TEST(Tremolo, TheHarmonicVoicingChangeClearsTheFiltersAndARepeatClearsNothing) {
    const auto fill = [](int from, std::vector<float>& in) {
        for (int i = 0; i < 64; ++i) {
            const int n = from + i;
            in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.013f * n) + 0.3f * std::sin(0.41f * n) + 0.2f;
        }
    };
    const auto make = [](float voicing) {
        auto t = std::make_unique<TremoloHarmonic>(64, kRate);
        t->setMode(voicing, true);
        t->setRate(3.0f, true);
        t->setIntensity(0.0f, true);
        return t;
    };
    std::vector<float> in(64), out(64), probe(64), freshOut(64);
    const auto drive = [&](TremoloHarmonic& t, int blocks) {
        for (int b = 0; b < blocks; ++b) {
            fill(b * 64, in);
            t.process(in.data(), in.data(), out.data(), out.data());
        }
    };
    const auto probeOf = [&](TremoloHarmonic& t) {
        fill(7777, in);
        std::vector<float> l(64);
        t.process(in.data(), in.data(), l.data(), l.data());
        return l;
    };

    // Voicing 0 charged, then 1: the DC tracker starts again and voicing 1's filters never ran.
    auto t = make(0.0f);
    drive(*t, 40);
    t->setMode(1.0f, false);
    EXPECT_EQ(probeOf(*t), probeOf(*make(1.0f)));
    // Back to 0: voicing 0's filters were cleared on leaving it, voicing 1's on this change.
    drive(*t, 40);
    t->setMode(0.0f, false);
    EXPECT_EQ(probeOf(*t), probeOf(*make(0.0f)));
    // And to 1 again: voicing 1's filters, charged before, were cleared on the change to 0.
    drive(*t, 40);
    t->setMode(1.0f, false);
    EXPECT_EQ(probeOf(*t), probeOf(*make(1.0f)));

    // A repeat of the side (0.5 is voicing 0) keeps every filter.
    for (const float voicing : {0.0f, 1.0f}) {
        auto repeated = make(voicing);
        auto untouched = make(voicing);
        drive(*repeated, 40);
        drive(*untouched, 40);
        repeated->setMode(voicing == 0.0f ? 0.5f : 0.75f, false);
        const std::vector<float> kept = probeOf(*repeated);
        EXPECT_EQ(kept, probeOf(*untouched)) << voicing;
        EXPECT_NE(kept, probeOf(*make(voicing))) << voicing;
    }
}

} // namespace

// The high band's LFO delay: one tap, 5 ms at start, 5 + 5 r ms with the rate position r in
// voicing 0 (5 ms at 1.75 Hz, 10 ms at 8.5 Hz), held at the line's 50 ms when a rate far past the
// range would take it beyond.
TEST(TremoloHarmonic, TheLfoDelayFollowsTheRatePositionUpToFiftyMilliseconds) {
    // The tap as a line of the same length set to the delay in ms reads it back.
    const auto tapOf = [](float ms) {
        ConstFractDelay line({5.0f}, {1.0f}, 50.0f, 0.0f, kRate);
        line.setTapDelay(ms, 0, kRate);
        return line.getTapDelay(0, kRate);
    };
    {
        const TremoloHarmonic fresh(64, kRate);
        EXPECT_EQ(fresh.getLfoDelay().getTapCount(), 1);
        EXPECT_EQ(fresh.getLfoDelay().getTapDelay(0, kRate), tapOf(5.0f));
        EXPECT_EQ(fresh.getLfoDelay().getBufferSize(), ConstFractDelay({5.0f}, {1.0f}, 50.0f, 0.0f, kRate).getBufferSize());
    }
    const float cases[][2] = {{1.75f, 5.0f}, {8.5f, 10.0f}, {5.125f, 7.5f}, {200.0f, 50.0f}};
    for (const auto& c : cases) {
        TremoloHarmonic harmonic(64, kRate);
        harmonic.setMode(0.0f, true);
        harmonic.setRate(c[0], true);
        std::vector<float> in(64, 0.0f), out(64);
        for (int b = 0; b < 3000; ++b) { // the rate position glides at 128 Hz a block
            harmonic.process(in.data(), in.data(), out.data(), out.data());
        }
        // The line reads its tap back to within its rounding of a sample's fraction.
        EXPECT_NEAR(harmonic.getLfoDelay().getTapDelay(0, kRate), c[1], 0.03f) << c[0];
    }
}

namespace {

// reset on the harmonic tremolo: the band filters, the oscillator and its delay start afresh and
// the rate, shape and rate position snap to their targets, so a used tremolo plays as a fresh one
// set alike; the intensity keeps gliding. On the on/off tremolo both envelope filters are cleared
// to 0, so (unlike a fresh one, whose fall filter starts at 1) its gain starts from silence while
// the oscillator is below 0.
TEST(Tremolo, ResetStartsTheHarmonicAndOnOffTremolosAfresh) {
    constexpr int kBlock = 64;
    std::vector<float> in(kBlock), outA(kBlock), outB(kBlock);
    const auto fill = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.07f * static_cast<float>(b * kBlock + i)) + 0.2f;
        }
    };
    const auto setUp = [](TremoloHarmonic& t, float intensity) {
        t.setMode(0.0f, true);
        t.setRate(1.75f, true); // rate position 0, where a fresh one starts too
        t.setIntensity(intensity, true);
        t.setLfoShape(0.6f, true);
    };
    TremoloHarmonic used(kBlock, kRate), fresh(kBlock, kRate), gliding(kBlock, kRate);
    setUp(used, 0.8f);
    setUp(fresh, 0.8f);
    setUp(gliding, 0.8f);
    for (int b = 0; b < 300; ++b) {
        fill(b);
        used.process(in.data(), in.data(), outA.data(), outA.data());
        gliding.process(in.data(), in.data(), outA.data(), outA.data());
    }
    used.reset();
    gliding.setIntensity(0.2f, false);
    gliding.reset();
    TremoloHarmonic glidingFresh(kBlock, kRate);
    setUp(glidingFresh, 0.8f);
    glidingFresh.setIntensity(0.2f, false);
    for (int b = 0; b < 200; ++b) {
        fill(b);
        used.process(in.data(), in.data(), outA.data(), outA.data());
        fresh.process(in.data(), in.data(), outB.data(), outB.data());
        ASSERT_EQ(outA, outB) << "block " << b;
        gliding.process(in.data(), in.data(), outA.data(), outA.data());
        glidingFresh.process(in.data(), in.data(), outB.data(), outB.data());
        ASSERT_EQ(outA, outB) << "gliding, block " << b;
    }

    // Voicing 1 runs its own band filters (189 Hz low-pass, 916 Hz lag): the reset clears those too.
    TremoloHarmonic usedOne(kBlock, kRate), freshOne(kBlock, kRate);
    for (TremoloHarmonic* t : {&usedOne, &freshOne}) {
        setUp(*t, 0.8f);
        t->setMode(1.0f, true);
    }
    for (int b = 0; b < 300; ++b) {
        fill(b);
        usedOne.process(in.data(), in.data(), outA.data(), outA.data());
    }
    usedOne.reset();
    for (int b = 0; b < 200; ++b) {
        fill(b);
        usedOne.process(in.data(), in.data(), outA.data(), outA.data());
        freshOne.process(in.data(), in.data(), outB.data(), outB.data());
        ASSERT_EQ(outA, outB) << "voicing 1, block " << b;
    }

    TremoloVintage vintage(kBlock, kRate);
    TremoloVintage built(kBlock, kRate);
    for (TremoloVintage* t : {&vintage, &built}) {
        t->setWetLvl(1.0f, true);
    }
    const std::vector<float> dc(kBlock, 1.0f);
    for (int b = 0; b < 100; ++b) {
        vintage.process(dc.data(), dc.data(), outA.data(), outA.data());
    }
    vintage.reset();
    vintage.process(dc.data(), dc.data(), outA.data(), outA.data());
    built.process(dc.data(), dc.data(), outB.data(), outB.data());
    EXPECT_EQ(outA[0], 0.0f);
    EXPECT_GT(outB[0], 0.99f);

    // Glides under way at the reset end on their targets: the harmonic tremolo's rate, its position
    // and its shape; the on/off tremolo's rate, duty and wet level. Each then plays as a twin given
    // the same settings at once and reset (the harmonic twin's position, which always glides, and
    // the on/off twin's envelopes start there too).
    TremoloHarmonic movedHarmonic(kBlock, kRate), twinHarmonic(kBlock, kRate);
    setUp(movedHarmonic, 0.8f);
    setUp(twinHarmonic, 0.8f);
    for (int b = 0; b < 50; ++b) {
        fill(b);
        movedHarmonic.process(in.data(), in.data(), outA.data(), outA.data());
    }
    movedHarmonic.setRate(6.0f, false);
    movedHarmonic.setLfoShape(0.2f, false);
    movedHarmonic.reset();
    twinHarmonic.setRate(6.0f, true);
    twinHarmonic.setLfoShape(0.2f, true);
    twinHarmonic.reset();
    const float position = (6.0f - 1.75f) / 6.75f;
    for (int b = 0; b < 100; ++b) {
        fill(b);
        movedHarmonic.process(in.data(), in.data(), outA.data(), outA.data());
        twinHarmonic.process(in.data(), in.data(), outB.data(), outB.data());
        ASSERT_EQ(outA, outB) << "harmonic, block " << b;
        ASSERT_EQ(movedHarmonic.getRate(), 6.0f) << "harmonic, block " << b;
        ASSERT_EQ(movedHarmonic.getLowGain(), 1.0f - 0.511f * position) << "harmonic, block " << b;
    }

    TremoloVintage movedVintage(kBlock, kRate), twinVintage(kBlock, kRate);
    for (int b = 0; b < 50; ++b) {
        fill(b);
        movedVintage.process(in.data(), in.data(), outA.data(), outA.data());
    }
    movedVintage.setRate(8.0f, false);
    movedVintage.setDutyCycle(0.3f, false);
    movedVintage.setWetLvl(0.6f, false);
    movedVintage.reset();
    twinVintage.setRate(8.0f, true);
    twinVintage.setDutyCycle(0.3f, true);
    twinVintage.setWetLvl(0.6f, true);
    twinVintage.reset();
    for (int b = 0; b < 100; ++b) {
        fill(b);
        movedVintage.process(in.data(), in.data(), outA.data(), outA.data());
        twinVintage.process(in.data(), in.data(), outB.data(), outB.data());
        ASSERT_EQ(outA, outB) << "on/off, block " << b;
    }
}

} // namespace

namespace {

// The forms no unit calls: the harmonic tremolo's normalised rate (1.75 + 6.75 x Hz, its position
// gliding to x), the on/off tremolo's period (1000 / ms, both envelope cutoffs re-derived), the sine
// and on/off tremolos' mono blocks (the left side of their stereo blocks), their last LFO values
// (the sine's is the last sample's gain before the clip; the on/off's sign says which way its
// gain went), and the sine tremolo's reset, which snaps all five glides to their targets.
TEST(Tremolo, TheNormalisedRateThePeriodAndTheMonoBlock) {
    constexpr int kBlock = 64;
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), mono(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.2f * static_cast<float>(i));
    }
    TremoloHarmonic harmonic(kBlock, kRate);
    harmonic.setMode(0.0f, true);
    harmonic.setRateNormalized(0.4f, true);
    harmonic.process(in.data(), in.data(), outL.data(), outR.data());
    EXPECT_EQ(harmonic.getRate(), 1.75f + 6.75f * 0.4f); // 4.45 Hz, at once
    const float position = 0.4f * harmonic.getGlideWeight(3);  // one glide step from 0
    EXPECT_EQ(harmonic.getLowGain(), 1.0f - 0.511f * position);
    EXPECT_EQ(harmonic.getHighGain(), 0.55f - 0.11f * position);
    // Without the flag the rate glides there from its start.
    TremoloHarmonic gliding(kBlock, kRate);
    gliding.setMode(0.0f, true);
    gliding.setRateNormalized(0.4f, false);
    gliding.process(in.data(), in.data(), outL.data(), outR.data());
    EXPECT_GT(gliding.getRate(), 0.0f) << "on the way from 0";
    EXPECT_LT(gliding.getRate(), 4.0f) << "on the way to 4.45";
    for (int b = 0; b < 4000; ++b) {
        gliding.process(in.data(), in.data(), outL.data(), outR.data());
    }
    // The position's float glide rests a float step or so from 0.4, which the 6.75 Hz span carries
    // (9.5e-7 Hz seen).
    EXPECT_NEAR(gliding.getRate(), 1.75f + 6.75f * 0.4f, 5e-6f);

    TremoloVintage vintage(kBlock, kRate);
    vintage.setPeriodMs(250.0f);
    EXPECT_EQ(vintage.getRate(), 4.0f);
    EXPECT_EQ(vintage.getFallCutoff(), 4.0f / (0.5f * (0.9f * 0.5f + 0.1f) * 1.414f));
    EXPECT_EQ(vintage.getRiseCutoff(), 4.0f / (0.5f * (0.9f * 0.5f + 0.1f) * 1.414f));

    TremoloSine stereo(kBlock, kRate), single(kBlock, kRate);
    for (TremoloSine* t : {&stereo, &single}) {
        t->setRate(6.0f, true);
        t->setLfoClip(0.4f, true);
        t->setWetLvl(0.7f, true);
    }
    for (int b = 0; b < 20; ++b) {
        stereo.process(in.data(), in.data(), outL.data(), outR.data());
        single.processMono(in.data(), mono.data());
        ASSERT_EQ(mono, outL) << b;
        ASSERT_EQ(single.getLfoValue(), stereo.getLfoValue()) << b;
    }

    // The last LFO value is the wave before the clip: a twin clipped at 1 (its gain min(2 g, 1))
    // reports the unclipped one's value.
    const std::vector<float> dc(kBlock, 1.0f);
    TremoloSine unclipped(kBlock, kRate), clipped(kBlock, kRate);
    unclipped.setWetLvl(1.0f, true);
    clipped.setWetLvl(1.0f, true);
    clipped.setLfoClip(1.0f, true);
    std::vector<float> clippedOut(kBlock);
    for (int b = 0; b < 40; ++b) {
        unclipped.process(dc.data(), dc.data(), outL.data(), outR.data());
        clipped.process(dc.data(), dc.data(), clippedOut.data(), outR.data());
        ASSERT_EQ(unclipped.getLfoValue(), outL.back()) << b;
        ASSERT_EQ(clipped.getLfoValue(), outL.back()) << b;
        ASSERT_EQ(clippedOut.back(), std::min(2.0f * outL.back(), 1.0f)) << b;
    }

    TremoloVintage onOff(kBlock, kRate), onOffSingle(kBlock, kRate);
    bool rose = false, fell = false;
    for (TremoloVintage* t : {&onOff, &onOffSingle}) {
        t->setWetLvl(1.0f, true);
    }
    for (int b = 0; b < 200; ++b) {
        onOff.process(dc.data(), dc.data(), outL.data(), outR.data());
        onOffSingle.processMono(dc.data(), mono.data());
        ASSERT_EQ(mono, outL) << b;
        ASSERT_EQ(outR, outL) << b;
        const float v = onOff.getLfoValue();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        const float step = outL[kBlock - 1] - outL[kBlock - 2];
        if (std::fabs(v) > 0.01f && std::fabs(step) > 1e-7f) {
            ASSERT_EQ(v > 0.0f, step > 0.0f) << "block " << b << ": lfo " << v << ", step " << step;
            rose = rose || step > 0.0f;
            fell = fell || step < 0.0f;
        }
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);

    // A period sets the rate's target alone: the rate glides there, as setRate without the flag
    // does (125 ms is 8 Hz exactly), and unlike a rate set with it.
    {
        TremoloSine byPeriod(kBlock, kRate), gliding(kBlock, kRate), jumped(kBlock, kRate);
        TremoloVintage onOffByPeriod(kBlock, kRate), onOffGliding(kBlock, kRate), onOffJumped(kBlock, kRate);
        byPeriod.setPeriodMs(125.0f);
        gliding.setRate(8.0f, false);
        jumped.setRate(8.0f, true);
        onOffByPeriod.setPeriodMs(125.0f);
        onOffGliding.setRate(8.0f, false);
        onOffJumped.setRate(8.0f, true);
        std::vector<float> a(kBlock), b(kBlock), c(kBlock), scratch(kBlock);
        bool apartFromJumped = false, onOffApartFromJumped = false;
        for (int block = 0; block < 100; ++block) {
            byPeriod.process(dc.data(), dc.data(), a.data(), scratch.data());
            gliding.process(dc.data(), dc.data(), b.data(), scratch.data());
            jumped.process(dc.data(), dc.data(), c.data(), scratch.data());
            ASSERT_EQ(a, b) << "sine, block " << block;
            apartFromJumped = apartFromJumped || a != c;
            onOffByPeriod.process(dc.data(), dc.data(), a.data(), scratch.data());
            onOffGliding.process(dc.data(), dc.data(), b.data(), scratch.data());
            onOffJumped.process(dc.data(), dc.data(), c.data(), scratch.data());
            ASSERT_EQ(a, b) << "on/off, block " << block;
            onOffApartFromJumped = onOffApartFromJumped || a != c;
        }
        EXPECT_TRUE(apartFromJumped);
        EXPECT_TRUE(onOffApartFromJumped);
    }

    TremoloSine snapped(kBlock, kRate), setAtOnce(kBlock, kRate);
    for (int b = 0; b < 10; ++b) {
        snapped.process(in.data(), in.data(), outL.data(), outR.data());
    }
    snapped.setRate(7.0f, false);
    snapped.setDutyCycle(0.8f, false);
    snapped.setLfoClip(0.6f, false);
    snapped.setShape(0.2f, false);
    snapped.setWetLvl(0.5f, false);
    snapped.reset();
    setAtOnce.setRate(7.0f, true);
    setAtOnce.setDutyCycle(0.8f, true);
    setAtOnce.setLfoClip(0.6f, true);
    setAtOnce.setShape(0.2f, true);
    setAtOnce.setWetLvl(0.5f, true);
    for (int b = 0; b < 20; ++b) {
        snapped.process(in.data(), in.data(), outL.data(), outR.data());
        setAtOnce.process(in.data(), in.data(), mono.data(), outR.data());
        ASSERT_EQ(outL, mono) << "after reset, block " << b;
    }
}

// Run backwards, the tremolos' sines keep their waves in range for a phase step of up to a whole
// turn a sample, a rate of minus the sample rate: a backwards rate is taken as it comes down to
// there, and only one past it runs at minus the sample rate, where a faster one would step the
// phase past what one wrap brings back and the gain would leave its range for good. Each row
// runs a tremolo beside a twin: between minus half the sample rate and minus the sample rate it
// plays apart from a twin at minus half the sample rate; past minus the sample rate it plays
// sample for sample as a twin at minus the sample rate. The sine tremolo takes its rate from a
// period (the twins' periods a hair short of the rate, so that their rates are at least that
// fast), the on/off one from setRate. Their gains stay within 0..1 (the output within the input).
// The harmonic tremolo runs its oscillator through the same hold, but its band depths and LFO tap
// follow the rate as it comes, so no twin shows the oscillator alone: only its output's staying
// finite far past the hold is checked.
TEST(Tremolo, ABackwardsRateIsTakenAsItComesDownToMinusTheSampleRate) {
    constexpr int kBlock = 64;
    enum Kind { sine, onOff, harmonic };
    enum Twin { apart, same, none };
    struct Case {
        Kind kind;
        float hz;
        float twinHz;
        Twin twin;
    };
    const float half = -0.5f * kRate;
    const Case cases[] = {
        {sine, -0.75f * kRate, half, apart},  {sine, -0.99f * kRate, half, apart},
        {sine, -1e5f, -kRate, same},          {sine, -1e9f, -kRate, same},
        {sine, -1e33f, -kRate, same},         {onOff, -0.75f * kRate, half, apart},
        {onOff, -3.0f * kRate, -kRate, same}, {harmonic, -3.0f * kRate, -kRate, none},
    };
    std::vector<float> in(kBlock), a(kBlock), b(kBlock), scratch(kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.3f * static_cast<float>(i));
    }
    for (const Case& c : cases) {
        TremoloSine sineRun(kBlock, kRate), sineTwin(kBlock, kRate);
        TremoloVintage onOffRun(kBlock, kRate), onOffTwin(kBlock, kRate);
        TremoloHarmonic harmonicRun(kBlock, kRate), harmonicTwin(kBlock, kRate);
        sineRun.setPeriodMs(1000.0f / c.hz);
        sineTwin.setPeriodMs(std::nextafter(1000.0f / c.twinHz, 0.0f));
        sineRun.reset();
        sineTwin.reset();
        onOffRun.setRate(c.hz, true);
        onOffTwin.setRate(c.twinHz, true);
        harmonicRun.setIntensity(1.0f, true);
        harmonicTwin.setIntensity(1.0f, true);
        harmonicRun.setRate(c.hz, true);
        harmonicTwin.setRate(c.twinHz, true);
        bool playedApart = false;
        for (int block = 0; block < 200; ++block) {
            if (c.kind == sine) {
                sineRun.process(in.data(), in.data(), a.data(), scratch.data());
                sineTwin.process(in.data(), in.data(), b.data(), scratch.data());
            } else if (c.kind == onOff) {
                onOffRun.process(in.data(), in.data(), a.data(), scratch.data());
                onOffTwin.process(in.data(), in.data(), b.data(), scratch.data());
            } else {
                harmonicRun.process(in.data(), in.data(), a.data(), scratch.data());
                harmonicTwin.process(in.data(), in.data(), b.data(), scratch.data());
            }
            if (c.twin == same) {
                ASSERT_EQ(a, b) << c.kind << " at " << c.hz << " Hz, block " << block;
            }
            playedApart = playedApart || a != b;
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(a[i])) << c.kind << " at " << c.hz << " Hz, block " << block;
                if (c.kind != harmonic) {
                    ASSERT_LE(std::fabs(a[i]), std::fabs(in[i]) + 1e-6f) << c.kind << " at " << c.hz << " Hz";
                }
            }
        }
        if (c.twin == apart) {
            EXPECT_TRUE(playedApart) << c.kind << " at " << c.hz << " Hz";
        }
    }
}

} // namespace

// The sine and bias tremolos' flagged knobs, each moved after a warm-up: with the flag the new
// value is heard in the next block, without it the knob is still on its way, and the glide arrives
// (a rate's glide leaves the oscillator's phase behind, so its rows skip the arrival).
TEST(Tremolo, TheSineAndBiasKnobsJumpWithTheFlagAndGlideWithout) {
    static constexpr int kBlock = 64;
    const auto run = [](auto& tremolo, int b) {
        std::vector<float> in(kBlock), out(2 * kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.021f * static_cast<float>(b * kBlock + i));
        }
        tremolo.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        return out;
    };
    const auto makeSine = [] {
        auto sine = std::make_unique<TremoloSine>(kBlock, kRate);
        sine->setRate(4.0f, true);
        sine->setDutyCycle(0.5f, true);
        sine->setLfoClip(0.3f, true);
        sine->setShape(0.3f, true);
        sine->setWetLvl(0.5f, true);
        return sine;
    };
    struct SineRow {
        const char* name;
        void (TremoloSine::*set)(float, bool);
        float to;
        double arrived;
    };
    // The duty cycle's and the clip's glides land on the jumped values' bits; the wet level's smoother
    // stops a few ulps short of the jumped one's, which the gain carries to 8.8e-6 of the output.
    static constexpr SineRow sineRows[] = {{"sine rate", &TremoloSine::setRate, 9.0f, -1.0},
                                           {"sine duty cycle", &TremoloSine::setDutyCycle, 0.8f, 0.0},
                                           {"sine clip", &TremoloSine::setLfoClip, 0.9f, 0.0},
                                           {"sine wet level", &TremoloSine::setWetLvl, 1.0f, 1e-5}};
    for (const SineRow& row : sineRows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, makeSine, [&row](TremoloSine& t, bool immediate) { (t.*row.set)(row.to, immediate); }, run, 20,
            200, row.arrived);
    }
    const auto makeBias = [] {
        auto bias = std::make_unique<TremoloBias>(kBlock, kRate);
        bias->setRate(4.0f, true);
        bias->setIntensity(0.5f, true);
        bias->setLevel(0.5f, true);
        return bias;
    };
    struct BiasRow {
        const char* name;
        void (TremoloBias::*set)(float, bool);
        float to;
        double arrived;
    };
    // The bias twins stay apart by the rounding their glides left (1.2e-7 at most seen, 2000 blocks
    // on as well).
    static constexpr BiasRow biasRows[] = {{"bias rate", &TremoloBias::setRate, 9.0f, -1.0},
                                           {"bias intensity", &TremoloBias::setIntensity, 0.9f, 5e-7},
                                           {"bias level", &TremoloBias::setLevel, 0.9f, 5e-7}};
    for (const BiasRow& row : biasRows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, makeBias, [&row](TremoloBias& t, bool immediate) { (t.*row.set)(row.to, immediate); }, run, 20,
            200, row.arrived);
    }
}

// The other flagged knobs: the sine tremolo's shape (heard where the duty cycle skews the wave), the
// harmonic tremolo's intensity and LFO shape, and the on/off tremolo's rate, duty cycle and wet
// level jump with the flag and glide without it; the on/off tremolo's attack and release ratios and
// the harmonic tremolo's voicing ignore it.
TEST(Tremolo, TheRemainingFlaggedKnobsJumpWithTheFlagAndTheRatiosAndVoicingIgnoreIt) {
    static constexpr int kBlock = 64;
    const auto run = [](auto& tremolo, int b) {
        std::vector<float> in(kBlock), out(2 * kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.021f * n) + 0.3f * std::sin(0.37f * n);
        }
        tremolo.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        return out;
    };
    const auto makeSine = [] {
        auto sine = std::make_unique<TremoloSine>(kBlock, kRate);
        sine->setRate(4.0f, true);
        sine->setDutyCycle(0.8f, true);
        sine->setLfoClip(0.3f, true);
        sine->setShape(0.3f, true);
        sine->setWetLvl(0.5f, true);
        return sine;
    };
    initflag::expectJumpsAndGlideArrives(
        "sine shape", makeSine, [](TremoloSine& t, bool immediate) { t.setShape(0.9f, immediate); }, run, 20, 200,
        1e-5);

    const auto makeHarmonic = [] {
        auto harmonic = std::make_unique<TremoloHarmonic>(kBlock, kRate);
        harmonic->setRate(4.0f, true);
        harmonic->setIntensity(0.5f, true);
        harmonic->setLfoShape(0.3f, true);
        return harmonic;
    };
    // The harmonic glides step once a block at 2 x the block size Hz (2 Hz in time): 2000 blocks
    // (2.9 s) bring them home.
    struct HarmonicRow {
        const char* name;
        void (TremoloHarmonic::*set)(float, bool);
        float to;
    };
    static constexpr HarmonicRow harmonicRows[] = {{"harmonic intensity", &TremoloHarmonic::setIntensity, 0.9f},
                                                   {"harmonic shape", &TremoloHarmonic::setLfoShape, 0.8f}};
    for (const HarmonicRow& row : harmonicRows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, makeHarmonic, [&row](TremoloHarmonic& t, bool immediate) { (t.*row.set)(row.to, immediate); },
            run, 20, 2000, 1e-5);
    }
    initflag::expectFlagIgnored(
        "harmonic voicing", makeHarmonic, [](TremoloHarmonic& t, bool immediate) { t.setMode(1.0f, immediate); }, run,
        20, 30);

    const auto makeVintage = [] {
        auto vintage = std::make_unique<TremoloVintage>(kBlock, kRate);
        vintage->setRate(5.0f, true);
        vintage->setDutyCycle(0.5f, true);
        vintage->setAttackRatio(0.3f, true);
        vintage->setReleaseRatio(0.3f, true);
        vintage->setWetLvl(0.5f, true);
        return vintage;
    };
    struct VintageRow {
        const char* name;
        void (TremoloVintage::*set)(float, bool);
        float to;
        double arrived;
        int lookBlocks;
    };
    // The gain hangs on the sign of the oscillator alone, so a rate or a duty cycle is heard only
    // where a turn of the gate comes earlier or later: those rows look over 40 blocks (58 ms). A
    // rate's glide leaves the oscillator's phase behind, so its row skips the arrival.
    static constexpr VintageRow vintageRows[] = {{"on/off rate", &TremoloVintage::setRate, 8.0f, -1.0, 40},
                                                 {"on/off duty cycle", &TremoloVintage::setDutyCycle, 0.8f, 1e-5, 40},
                                                 {"on/off wet level", &TremoloVintage::setWetLvl, 1.0f, 1e-5, 1}};
    for (const VintageRow& row : vintageRows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, makeVintage, [&row](TremoloVintage& t, bool immediate) { (t.*row.set)(row.to, immediate); }, run,
            20, 200, row.arrived, row.lookBlocks);
    }
    initflag::expectFlagIgnored(
        "on/off attack ratio", makeVintage, [](TremoloVintage& t, bool immediate) { t.setAttackRatio(0.9f, immediate); },
        run, 20, 30);
    initflag::expectFlagIgnored(
        "on/off release ratio", makeVintage,
        [](TremoloVintage& t, bool immediate) { t.setReleaseRatio(0.9f, immediate); }, run, 20, 30);
}
