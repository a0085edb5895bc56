#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/JC120/JC120.h"
#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

// The steady gain of one sample processor at hz: the peak of the last quarter of two seconds of sine.
template <typename Step> double sineGain(Step step, double hz) {
    return dspmeasure::sinePeakGain([&](float* x) { *x = step(*x); }, 1, kRate, hz, 2 * static_cast<int>(kRate));
}

double analogueTonestackGain(double bass, double mid, double treble, double hz) {
    std::array<double, 3> n;
    std::array<double, 4> d;
    JC120Tonestack::analogue(bass, mid, treble, n, d);
    const std::complex<double> s(0.0, 2.0 * kPi * hz);
    const std::complex<double> num = n[0] * s + n[1] * s * s + n[2] * s * s * s;
    const std::complex<double> den = d[0] + d[1] * s + d[2] * s * s + d[3] * s * s * s;
    return std::abs(num / den);
}

// The preamp's fixed gains: 10^0.8075 before the tone stack by its exponent (the block tests hold
// what each block multiplies by), the other two their powers of ten as the nearest floats.
TEST(JC120, ThePreampGainsAreTheirPowersOfTen) {
    EXPECT_EQ(JC120::kPreToneExponent, 0.8075f);
    EXPECT_EQ(JC120::kPostVolumeGain, static_cast<float>(std::pow(10.0, 0.9595)));
    EXPECT_EQ(JC120::kPreampOutGain, static_cast<float>(std::pow(10.0, 0.49235)));
}

TEST(JC120Tonestack, FollowsThePassiveNetworkAndItsKnobs) {
    struct Case {
        float bass, mid, treble;
        double hz;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.5f, 100.0},    {0.5f, 0.5f, 0.5f, 500.0},     {0.5f, 0.5f, 0.5f, 2000.0},
                          {0.999f, 0.01f, 0.01f, 80.0}, {0.01f, 0.999f, 0.01f, 700.0}, {0.01f, 0.01f, 0.999f, 3000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bass << " " << c.mid << " " << c.treble << " at " << c.hz << " Hz");
        JC120Tonestack stack(kRate);
        stack.setBass(c.bass, true);
        stack.setMid(c.mid, true);
        stack.setTreble(c.treble, true);
        const double expected = analogueTonestackGain(c.bass, c.mid, c.treble, c.hz);
        EXPECT_NEAR(sineGain(
                        [&](float x) {
                            float y = 0.0f;
                            stack.process(&x, &x + 1, &y);
                            return y;
                        },
                        c.hz),
                    expected, 0.03 * expected);
    }
    // The knobs act where they should: bass at 80 Hz, treble at 5 kHz; no response at DC.
    EXPECT_GT(analogueTonestackGain(0.999, 0.5, 0.5, 80.0), 2.0 * analogueTonestackGain(0.01, 0.5, 0.5, 80.0));
    EXPECT_GT(analogueTonestackGain(0.5, 0.5, 0.999, 5000.0), 2.0 * analogueTonestackGain(0.5, 0.5, 0.01, 5000.0));
    EXPECT_LT(analogueTonestackGain(0.5, 0.5, 0.5, 0.01), 1e-3);
}

// The nine circuit components, and the first-order numerator term in closed form at a table of positions:
// N1 = R6 (bass R2 (C1 + C2) + treble R1 C1 + mid R3 (C1 + C2 + C3)).
TEST(JC120Tonestack, HoldsTheStatedComponentsAndFirstOrderTerm) {
    const std::array<double, 9> stated{180e-12, 82e-9, 47e-9, 250e3, 250e3, 10e3, 100e3, 1e3, 581e3};
    EXPECT_EQ(JC120Tonestack::kComponents, stated);
    const double c1 = 180e-12, c2 = 82e-9, c3 = 47e-9, r1 = 250e3, r2 = 250e3, r3 = 10e3, r6 = 581e3;
    const double positions[][3] = {{0.5, 0.5, 0.5}, {0.01, 0.999, 0.3}, {0.999, 0.01, 0.999}, {0.2, 0.7, 0.01}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2]);
        std::array<double, 3> n;
        std::array<double, 4> d;
        JC120Tonestack::analogue(p[0], p[1], p[2], n, d);
        const double slope = r6 * (p[0] * r2 * (c1 + c2) + p[2] * r1 * c1 + p[1] * r3 * (c1 + c2 + c3));
        EXPECT_NEAR(n[0], slope, 1e-12 * slope);
        // The loop the output sees at DC: the load and the three pot resistances.
        const double loop = r6 + p[2] * r1 + p[0] * r2 + p[1] * r3;
        EXPECT_NEAR(d[0], loop, 1e-12 * loop);
    }
}

// The volume stage is one class under the algorithm's name and the units' block code's name, and the
// preamp holds it.
static_assert(std::is_same_v<JC120VolumeNetwork, JC120VolumeStage>);
static_assert(std::is_same_v<decltype(std::declval<JC120Preamp&>().volume()), JC120VolumeStage&>);

TEST(JC120VolumeNetwork, BrightLiftsTheHighsAtLowVolumeOnly) {
    std::array<double, 2> n, d;
    const auto gain = [&](double volume, bool bright, double hz) {
        JC120VolumeNetwork::analogue(volume, bright, n, d);
        const std::complex<double> s(0.0, 2.0 * kPi * hz);
        return std::abs((n[0] + n[1] * s) / (d[0] + d[1] * s));
    };
    EXPECT_NEAR(gain(0.2, true, 1.0), gain(0.2, false, 1.0), 1e-6) << "the capacitor is open at DC";
    EXPECT_GT(gain(0.2, true, 8000.0), 2.0 * gain(0.2, false, 8000.0));
    EXPECT_LT(gain(0.99, true, 8000.0), 1.05 * gain(0.99, false, 8000.0));
    EXPECT_LT(gain(0.99, false, 1000.0), 1.0);
}

// Each stage reads [first, last) and writes out: into another buffer (the input left as it was) or
// in place, with the same samples.
TEST(JC120, StagesRunFromARangeIntoAnOutput) {
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i)) + (i % 7 == 0 ? 0.2f : 0.0f);
    }
    const std::vector<float> kept = in;
    std::vector<float> apart(kBlock), inPlace = in;
    JC120Preamp a(kBlock, kRate), b(kBlock, kRate);
    a.process(in.data(), in.data() + kBlock, apart.data());
    b.process(inPlace.data(), inPlace.data() + kBlock, inPlace.data());
    EXPECT_EQ(in, kept);
    EXPECT_EQ(apart, inPlace);
    EXPECT_NE(apart, kept);
    JC120Tonestack t1(kRate), t2(kRate);
    JC120VolumeNetwork v1(kBlock, kRate), v2(kBlock, kRate);
    std::vector<float> t = in, v = in;
    t1.process(in.data(), in.data() + kBlock, apart.data());
    t2.process(t.data(), t.data() + kBlock, t.data());
    EXPECT_EQ(apart, t);
    v1.process(in.data(), in.data() + kBlock, apart.data());
    v2.process(v.data(), v.data() + kBlock, v.data());
    EXPECT_EQ(apart, v);
    EXPECT_EQ(in, kept);
}

// The preamp and the amp run the range they are given: a range shorter than the block writes its
// own samples and nothing past them, the same samples a whole block beginning with that range gives
// (every stage runs forward sample by sample, the volume stepping once per call in both).
TEST(JC120, AShortRangeRunsItsOwnSamplesOnly) {
    constexpr int kShort = 20;
    constexpr float kUntouched = 7.0f;
    const std::vector<float> whole = noise(kBlock, 23u);
    const std::vector<float> part(whole.begin(), whole.begin() + kShort);
    const auto expectShortRange = [&](const char* what, auto run) {
        SCOPED_TRACE(what);
        std::vector<float> full(kBlock), shortOut(kBlock, kUntouched);
        run(true, whole.data(), whole.data() + kBlock, full.data());
        run(false, part.data(), part.data() + kShort, shortOut.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(shortOut[static_cast<std::size_t>(i)], i < kShort ? full[static_cast<std::size_t>(i)] : kUntouched)
                << "sample " << i;
        }
    };
    JC120Preamp preampWhole(kBlock, kRate), preampShort(kBlock, kRate);
    expectShortRange("preamp", [&](bool isWhole, const float* first, const float* last, float* out) {
        (isWhole ? preampWhole : preampShort).process(first, last, out);
    });
    JC120 ampWhole(kBlock, kRate, 1.0f), ampShort(kBlock, kRate, 1.0f);
    for (JC120* amp : {&ampWhole, &ampShort}) {
        amp->setGain(0.7f, false);
        amp->setTreb(0.8f, false);
        amp->setBright(true);
    }
    expectShortRange("amp", [&](bool isWhole, const float* first, const float* last, float* out) {
        (isWhole ? ampWhole : ampShort).process(first, last, out);
    });
}

TEST(JC120, SilenceAndSteadyInputSettleToSilence) {
    JC120 amp(kBlock, kRate, 1.0f);
    amp.setGain(0.999f, true);
    amp.setTreb(0.999f, true);
    amp.setBright(true);
    std::vector<float> in(kBlock, 0.5f), out(kBlock);
    for (int b = 0; b < 3 * static_cast<int>(kRate) / kBlock; ++b) {
        amp.process(in.data(), in.data() + kBlock, out.data());
    }
    for (float y : out) {
        EXPECT_LT(std::fabs(y), 1e-3f) << "a steady input leaves no DC";
    }
    JC120 quiet(kBlock, kRate, 1.0f);
    std::vector<float> silence(kBlock, 0.0f);
    quiet.process(silence.data(), silence.data() + kBlock, out.data());
    EXPECT_EQ(out, silence);
}

// Every stage of the chain is linear, so twice the input gives twice the output, sample for sample
// (a power of two scales each float and double of the chain exactly): from an amp as built, and from
// one whose knobs glide with the bright switch on.
TEST(JC120, TwiceTheInputGivesTwiceTheOutput) {
    const std::vector<float> in = noise(kBlock * 20, 17u);
    std::vector<float> twice(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        twice[i] = 2.0f * in[i];
    }
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "knobs gliding, bright on" : "as built");
        const auto play = [&](const std::vector<float>& x) {
            JC120 amp(kBlock, kRate, 1.0f);
            if (turned) {
                amp.setGain(0.9f, false);
                amp.setBass(0.2f, false);
                amp.setMid(0.7f, false);
                amp.setTreb(0.8f, false);
                amp.setBright(true);
            }
            std::vector<float> out(x.size());
            for (std::size_t at = 0; at < x.size(); at += kBlock) {
                amp.process(x.data() + at, out.data() + at);
            }
            return out;
        };
        const std::vector<float> once = play(in), doubled = play(twice);
        ASSERT_GT(peakOf(once), 1e-3f);
        for (std::size_t i = 0; i < once.size(); ++i) {
            ASSERT_EQ(doubled[i], 2.0f * once[i]) << "sample " << i;
        }
    }
}

// A new amp plays at volume 0.1 with its tone knobs at 0.5 and bright off, whatever its unit
// reports until it first initialises the knobs.
TEST(JC120, ANewAmpPlaysAtVolumeOneTenthWithItsKnobsCentred) {
    const std::vector<float> in = noise(kBlock * 20, 12u);
    const auto run = [&](auto adjust) {
        JC120 amp(kBlock, kRate, 1.0f);
        adjust(amp);
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            amp.process(in.data() + at, out.data() + at);
        }
        return out;
    };
    const std::vector<float> fresh = run([](JC120&) {});
    EXPECT_EQ(fresh, run([](JC120& a) {
                  a.setGain(0.1f, true);
                  a.setBass(0.5f, true);
                  a.setMid(0.5f, true);
                  a.setTreb(0.5f, true);
                  a.setBright(false);
              }));
    EXPECT_NE(fresh, run([](JC120& a) { a.setGain(0.5f, true); }));
}

TEST(JC120, KnobsAreHeldInRangeAndNaNIsIgnored) {
    const std::vector<float> in = noise(kBlock * 20, 4u);
    const auto run = [&](float knobValue) {
        JC120 amp(kBlock, kRate, 1.0f);
        amp.setGain(knobValue, true);
        amp.setBass(knobValue, true);
        amp.setMid(knobValue, true);
        amp.setTreb(knobValue, true);
        amp.setGain(std::numeric_limits<float>::quiet_NaN(), true);
        amp.setBass(std::numeric_limits<float>::quiet_NaN(), true);
        std::vector<float> out(in.size());
        for (std::size_t b = 0; b < in.size(); b += kBlock) {
            amp.process(in.data() + b, in.data() + b + kBlock, out.data() + b);
        }
        return out;
    };
    EXPECT_EQ(run(0.0f), run(0.01f));
    EXPECT_EQ(run(1.0f), run(0.999f));
    EXPECT_EQ(run(-5.0f), run(0.01f));
    EXPECT_NE(run(0.01f), run(0.999f));
    // Each knob on its own: past either end it plays as 0.01 or 0.999, and just inside an end it plays
    // apart from it, so neither bound sits further in.
    const auto alone = [&](amptest::KnobSetter<JC120> set, float value) {
        JC120 amp(kBlock, kRate, 1.0f);
        (amp.*set)(value, true);
        std::vector<float> out(in.size());
        for (std::size_t b = 0; b < in.size(); b += kBlock) {
            amp.process(in.data() + b, in.data() + b + kBlock, out.data() + b);
        }
        return out;
    };
    struct Knob {
        const char* name;
        amptest::KnobSetter<JC120> set;
    };
    for (const Knob& k : {Knob{"gain", &JC120::setGain}, Knob{"bass", &JC120::setBass}, Knob{"mid", &JC120::setMid},
                          Knob{"treb", &JC120::setTreb}}) {
        SCOPED_TRACE(k.name);
        const std::vector<float> low = alone(k.set, 0.01f), high = alone(k.set, 0.999f);
        EXPECT_EQ(alone(k.set, 0.0f), low);
        EXPECT_EQ(alone(k.set, -0.5f), low);
        EXPECT_EQ(alone(k.set, 1.0f), high);
        EXPECT_EQ(alone(k.set, 1.5f), high);
        EXPECT_NE(alone(k.set, 0.0101f), low);
        EXPECT_NE(alone(k.set, 0.9989f), high);
    }
}

TEST(JC120, ImmediateJumpsAndOtherwiseTheVolumeGlides) {
    const std::vector<float> in = noise(kBlock, 8u);
    JC120 jumped(kBlock, kRate, 1.0f), glided(kBlock, kRate, 1.0f), steady(kBlock, kRate, 1.0f);
    jumped.setGain(0.9f, true);
    glided.setGain(0.9f, false);
    std::vector<float> a(kBlock), b(kBlock), c(kBlock);
    jumped.process(in.data(), in.data() + kBlock, a.data());
    glided.process(in.data(), in.data() + kBlock, b.data());
    steady.process(in.data(), in.data() + kBlock, c.data());
    double energyA = 0, energyB = 0, energyC = 0;
    for (int i = 0; i < kBlock; ++i) {
        energyA += a[i] * a[i];
        energyB += b[i] * b[i];
        energyC += c[i] * c[i];
    }
    EXPECT_GT(energyA, energyB) << "the glide starts below the target";
    EXPECT_GT(energyB, energyC) << "and has moved towards it in the first block";
    // A second later the glide (3.2 ms) has arrived and the filters have forgotten the difference.
    for (int blockIndex = 0; blockIndex < kRate / kBlock; ++blockIndex) {
        jumped.process(in.data(), in.data() + kBlock, a.data());
        glided.process(in.data(), in.data() + kBlock, b.data());
    }
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-3f * (1.0f + std::fabs(a[i])));
    }
}

// The volume's smoother runs at the block rate and takes one step per call, held for the whole
// block; the tone knobs' smoothers run at the sample rate and take one step per sample. A glide
// so equals the same stage moved at once, step by step, to where those smoothers stand.
TEST(JC120, TheVolumeStepsOncePerBlockAndTheToneKnobsOncePerSample) {
    const std::vector<float> in = noise(kBlock * 3, 21u);
    for (const int n : {kBlock, 16}) {
        SCOPED_TRACE(n);
        JC120VolumeNetwork glided(n, kRate), stepped(n, kRate);
        SmoothedValue volume(0.1f, SmoothedValue::kDefaultCutoffHz, kRate / static_cast<float>(n));
        volume.setTarget(0.9f);
        glided.setVolume(0.9f, false);
        std::vector<float> a(static_cast<std::size_t>(n)), b(a.size());
        for (int block = 0; block < 3; ++block) {
            const float* first = in.data() + block * n;
            stepped.setVolume(volume.process(), true);
            glided.process(first, first + n, a.data());
            stepped.process(first, first + n, b.data());
            ASSERT_EQ(a, b) << "block " << block;
        }
    }
    JC120Tonestack glided(kRate), stepped(kRate);
    SmoothedValue bass(0.5f, SmoothedValue::kDefaultCutoffHz, kRate), mid(bass), treble(bass);
    bass.setTarget(0.9f);
    mid.setTarget(0.2f);
    treble.setTarget(0.7f);
    glided.setBass(0.9f, false);
    glided.setMid(0.2f, false);
    glided.setTreble(0.7f, false);
    std::vector<float> a(in.size()), b(in.size());
    glided.process(in.data(), in.data() + in.size(), a.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        stepped.setBass(bass.process(), true);
        stepped.setMid(mid.process(), true);
        stepped.setTreble(treble.process(), true);
        stepped.process(&in[i], &in[i] + 1, &b[i]);
    }
    EXPECT_EQ(a, b);
}

// The tone stack's third-order section as its design gives it, one sample at a time in double:
// y = (b0 x0 + b1 x1 + b2 x2 + b3 x3 - (a1 y1 + a2 y2 + a3 y3)) x 1/a0.
struct ThirdOrderReference {
    double x1 = 0, x2 = 0, x3 = 0, y1 = 0, y2 = 0, y3 = 0;
    double step(double x0, const std::array<double, 4>& b, const std::array<double, 4>& a) {
        const double y = (b[0] * x0 + b[1] * x1 + b[2] * x2 + b[3] * x3 - (a[1] * y1 + a[2] * y2 + a[3] * y3)) *
                         (1.0 / a[0]);
        x3 = x2;
        x2 = x1;
        x1 = x0;
        y3 = y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// While any one knob glides, every sample runs on the network designed from that sample's three
// smoothed positions (bass, middle, treble, each stepped once): the section is checked against its
// bilinear design worked out anew for every sample, one knob gliding at a time and then all three,
// with the others standing.
TEST(JC120Tonestack, EverySampleRunsTheDesignOfItsOwnKnobPositions) {
    const std::vector<float> in = noise(kBlock * 6, 23u);
    const double c = 2.0 * static_cast<double>(kRate);
    struct Glide {
        const char* name;
        float bass, mid, treble; // the targets; 0.5 stands
    };
    for (const Glide& glide : {Glide{"bass", 0.9f, 0.5f, 0.5f}, Glide{"middle", 0.5f, 0.1f, 0.5f},
                               Glide{"treble", 0.5f, 0.5f, 0.8f}, Glide{"all three", 0.2f, 0.7f, 0.1f}}) {
        SCOPED_TRACE(glide.name);
        JC120Tonestack stack(kRate);
        stack.setBass(glide.bass, false);
        stack.setMid(glide.mid, false);
        stack.setTreble(glide.treble, false);
        std::vector<float> got(in.size());
        stack.process(in.data(), in.data() + in.size(), got.data());

        SmoothedValue bass(0.5f, SmoothedValue::kDefaultCutoffHz, kRate), mid(bass), treble(bass);
        bass.setTarget(glide.bass);
        mid.setTarget(glide.mid);
        treble.setTarget(glide.treble);
        ThirdOrderReference reference;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float l = bass.process(), m = mid.process(), t = treble.process();
            std::array<double, 3> n;
            std::array<double, 4> d;
            JC120Tonestack::analogue(l, m, t, n, d);
            const std::array<double, 4> b = CircuitSection<3>::bilinear({0.0, n[0], n[1], n[2]}, c);
            const std::array<double, 4> a = CircuitSection<3>::bilinear({d[0], d[1], d[2], d[3]}, c);
            ASSERT_EQ(got[i], static_cast<float>(reference.step(in[i], b, a))) << "sample " << i;
        }
    }
}

// The two recursive stages, rebuilt from their networks: the tone stack's third-order section of
// the bilinear design (c = 2 fs), y = (b0 x0 + b1 x1 + b2 x2 + b3 x3 - (a1 y1 + a2 y2 + a3 y3)) x 1/a0
// in double for every sample; the volume network's first-order section,
// y = (b0 x0 + b1 x1 - a1 y1) x 1/a0, designed once per call from the volume and the bright switch
// the call finds (the switch moved between two calls acts from the second one on).
TEST(JC120, TheToneStackAndVolumeNetworkRunTheirDirectForms) {
    const std::vector<float> in = noise(kBlock * 4, 17u);
    const double c = 2.0 * static_cast<double>(kRate);
    {
        const float bass = 0.3f, mid = 0.6f, treble = 0.8f;
        JC120Tonestack stack(kRate);
        stack.setBass(bass, true);
        stack.setMid(mid, true);
        stack.setTreble(treble, true);
        std::array<double, 3> n;
        std::array<double, 4> d;
        JC120Tonestack::analogue(bass, mid, treble, n, d);
        const std::array<double, 4> b = CircuitSection<3>::bilinear({0.0, n[0], n[1], n[2]}, c);
        const std::array<double, 4> a = CircuitSection<3>::bilinear({d[0], d[1], d[2], d[3]}, c);
        std::vector<float> got(in.size());
        stack.process(in.data(), in.data() + in.size(), got.data());
        ThirdOrderReference reference;
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(got[i], static_cast<float>(reference.step(in[i], b, a))) << "tone stack, sample " << i;
        }
    }
    const float volume = 0.3f;
    JC120VolumeNetwork network(kBlock, kRate);
    network.setVolume(volume, true);
    network.setBright(true);
    std::array<double, 2> n, d;
    JC120VolumeNetwork::analogue(volume, true, n, d);
    const double b0 = n[0] + n[1] * c, b1 = n[0] - n[1] * c, a0 = d[0] + d[1] * c, a1 = d[0] - d[1] * c;
    double x1 = 0, y1 = 0;
    std::vector<float> got(kBlock);
    for (int block = 0; block < 3; ++block) {
        const float* first = in.data() + block * kBlock;
        network.process(first, first + kBlock, got.data());
        for (int i = 0; i < kBlock; ++i) {
            const double x0 = first[i];
            const double y = (b0 * x0 + b1 * x1 - a1 * y1) * (1.0 / a0);
            x1 = x0;
            y1 = y;
            ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<float>(y)) << "volume, block " << block << ", " << i;
        }
    }
    // Switched off between two calls: the next call runs without the capacitor, from the same
    // history (the plain divider, whose high-frequency gain at this volume lies far below the bright one).
    network.setBright(false);
    std::array<double, 2> nOff, dOff;
    JC120VolumeNetwork::analogue(volume, false, nOff, dOff);
    const float* last = in.data() + 3 * kBlock;
    network.process(last, last + kBlock, got.data());
    // Without the capacitor the divider runs as its gain alone, the input times n0 times 1 / d0.
    ASSERT_EQ(dOff[1], 0.0);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<float>(last[i] * nOff[0] * (1.0 / dOff[0]))) << i;
    }
}

// Every state the chain carries from one block to the next is the state it carries from one sample
// to the next, and the volume stands still, so a block of 13 and single samples give the same bits.
TEST(JC120, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    constexpr int n = 13;
    const std::vector<float> in = noise(n * 10, 9u);
    JC120 blocks(n, kRate, 1.0f), samples(1, kRate, 1.0f);
    for (JC120* amp : {&blocks, &samples}) {
        amp->setGain(0.6f, true);
        amp->setBass(0.3f, true);
        amp->setTreb(0.8f, false); // the tonestack glides per sample in both
        amp->setBright(true);
    }
    std::vector<float> a(in.size()), b(in.size());
    for (std::size_t i = 0; i < in.size(); i += n) {
        blocks.process(in.data() + i, in.data() + i + n, a.data() + i);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        samples.process(in.data() + i, in.data() + i + 1, b.data() + i);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(a[i], b[i]) << i;
    }
}

TEST(JC120, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    JC120 amp(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, false);
        amp.setBass(bad, true);
        amp.setMid(bad, false);
        amp.setTreb(bad, true);
        amp.setBright(bad > 0.5f);
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in + kBlock, out.data());

                return out;
            },

            loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble are the three pots of the passive tone network (its coefficients following
// the positions): the table is that network's response, met through the whole amp at a level where it
// is linear enough.
TEST(JC120, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<JC120>(
        {{"bass",
          &JC120::setBass,
          {{100.0, -25.58, -13.24, -12.75},
           {500.0, -22.03, -25.18, -25.52},
           {2000.0, -13.02, -13.39, -13.39},
           {5000.0, -8.36, -8.40, -8.40}}},
         {"mid",
          &JC120::setMid,
          {{100.0, -13.51, -13.24, -12.87},
           {500.0, -34.83, -25.18, -21.02},
           {2000.0, -14.26, -13.39, -12.55},
           {5000.0, -9.00, -8.40, -7.87}}},
         {"treble",
          &JC120::setTreb,
          {{100.0, -11.38, -13.24, -14.89},
           {500.0, -21.74, -25.18, -22.89},
           {2000.0, -24.76, -13.39, -8.85},
           {5000.0, -23.53, -8.40, -2.97}}}},
        [](JC120& amp) { amp.setGain(0.5f, true); }, amptest::Mono{}, kBlock, kRate, 1e-3);
}

} // namespace

// The block from its stages, bit for bit: the input level, then the preamp (a 10 Hz high-pass into
// the scratch block, a 10.4 kHz low-pass, x 10^0.8075 by the single-precision power function, the
// tone stack, a 10 Hz high-pass, the volume network, a 10 Hz high-pass, x 10^0.9595, an 11.65 kHz
// low-pass, x 10^0.49235), the 27.4 Hz output high-pass and x 0.42196155; the knobs jump, then glide.
TEST(JC120, TheBlockIsItsStagesBitForBit) {
    for (const float level : {1.0f, 0.35f}) {
        JC120 amp(kBlock, kRate, level);
        OnePoleLag highPass1(10.0f, kRate, 0.0f), highPass2(10.0f, kRate, 0.0f), highPass3(10.0f, kRate, 0.0f);
        OnePoleLag outputHighPass(27.4f, kRate, 0.0f);
        OnePoleLpf lowPass1(10400.0f, kRate), lowPass2(11650.0f, kRate);
        JC120Tonestack tonestack(kRate);
        JC120VolumeNetwork volume(kBlock, kRate);
        const auto turn = [&](float gain, float bass, float mid, float treble, bool bright, bool immediate) {
            amp.setGain(gain, immediate);
            amp.setBass(bass, immediate);
            amp.setMid(mid, immediate);
            amp.setTreb(treble, immediate);
            amp.setBright(bright);
            volume.setVolume(gain, immediate);
            tonestack.setBass(bass, immediate);
            tonestack.setMid(mid, immediate);
            tonestack.setTreble(treble, immediate);
            volume.setBright(bright);
        };
        std::vector<float> w(kBlock);
        const auto scale = [&](float g) {
            for (float& x : w) {
                x *= g;
            }
        };
        const auto fromSteps = [&](const float* in, float* out) {
            float* const first = w.data();
            float* const last = first + kBlock;
            for (int i = 0; i < kBlock; ++i) {
                w[static_cast<std::size_t>(i)] = in[i] * level;
            }
            highPass1.processHighPass(first, last, first);
            lowPass1.processBlock(first, last, first);
            scale(std::pow(10.0f, 0.8075f));
            tonestack.process(first, last, first);
            highPass2.processHighPass(first, last, first);
            volume.process(first, last, first);
            highPass3.processHighPass(first, last, first);
            scale(static_cast<float>(std::pow(10.0, 0.9595)));
            lowPass2.processBlock(first, last, first);
            scale(static_cast<float>(std::pow(10.0, 0.49235)));
            outputHighPass.processHighPass(first, last, out);
            for (int i = 0; i < kBlock; ++i) {
                out[i] *= 0.42196155f;
            }
        };
        turn(0.7f, 0.3f, 0.6f, 0.8f, true, true);
        const auto built = [&](const float* in, float* out) { amp.process(in, out); };
        for (int phase = 0; phase < 2; ++phase) {
            const auto seed = static_cast<unsigned>(31 + phase);
            const std::vector<float> got = amptest::playNoise(built, kBlock, 6, 0.5f, seed);
            const std::vector<float> want = amptest::playNoise(fromSteps, kBlock, 6, 0.5f, seed);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], want[i]) << "level " << level << ", phase " << phase << ", sample " << i;
            }
            turn(0.2f, 0.9f, 0.1f, 0.4f, false, false);
        }
    }
}
