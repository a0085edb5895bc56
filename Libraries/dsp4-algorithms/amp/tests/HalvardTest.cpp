#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Halvard/Halvard.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/HalvardCurves.h"

namespace {

using namespace stereoamp;

// The largest grid-bias shift of either half while a 200 Hz tone of this amplitude plays through the
// power amp alone for 0.2 s.
template <typename PowerAmp> float largestShift(PowerAmp& amp, float amplitude) {
    float shift = 0.0f;
    for (int i = 0; i < static_cast<int>(0.2f * kRate); ++i) {
        amp.processSample(amplitude * std::sin(6.2831853f * 200.0f * static_cast<float>(i) / kRate));
        shift = std::max({shift, amp.biasShiftA(), amp.biasShiftB()});
    }
    return shift;
}
using Unit = MonoUnit<Halvard>;

void initialise(Unit& u) {
    u.amp.setGain(0.6f, true);
    u.amp.setBass(0.5f, true);
    u.amp.setMid(0.5f, true);
    u.amp.setTreb(0.5f, true);
}

// |H| of the digital tone network at a frequency.
double toneGain(double bass, double mid, double treble, double hz) {
    CircuitSection<3> network(kRate);
    network.setAnalog(halvardToneNetwork(bass, mid, treble));
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.14159265358979 * hz / kRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (std::size_t i = 0; i < 4; ++i) {
        num += network.numerator()[i] * zk;
        den += network.denominator()[i] * zk;
        zk *= z1;
    }
    return std::abs(num / den);
}

TEST(Halvard, ToneNetworkBlocksDcScoopsTheMidsAndFollowsItsKnobs) {
    EXPECT_LT(toneGain(0.5, 0.5, 0.5, 0.0), 1e-9) << "no constant term in the numerator";
    const double low = toneGain(0.5, 0.5, 0.5, 100.0), mid = toneGain(0.5, 0.5, 0.5, 700.0),
                 high = toneGain(0.5, 0.5, 0.5, 5000.0);
    EXPECT_LT(mid, low);
    EXPECT_LT(mid, high);
    EXPECT_LE(high, 1.0) << "a passive network";
    EXPECT_GT(toneGain(0.87, 0.5, 0.5, 80.0), 1.5 * toneGain(0.0001, 0.5, 0.5, 80.0)) << "bass";
    EXPECT_GT(toneGain(0.5, 0.5, 0.999, 6000.0), 1.5 * toneGain(0.5, 0.5, 0.001, 6000.0)) << "treble";
    EXPECT_GT(toneGain(0.5, 0.999, 0.5, 700.0), 1.5 * toneGain(0.5, 0.01, 0.5, 700.0)) << "mid";
}

// The circuit solved directly at one frequency (nodes A, T, W, Y, X, V: source side, treble top,
// output wiper, treble bottom, slope node, mid wiper), by Gaussian elimination on its nodal matrix.
std::complex<double> circuitGain(const std::array<double, 9>& c, double bass, double mid, double treble, double hz) {
    using C = std::complex<double>;
    const C s(0.0, 2.0 * 3.14159265358979 * hz);
    const double ru = (1.0 - treble) * c[3], rl = treble * c[3], rb = bass * c[4] + (1.0 - mid) * c[5], rm = mid * c[5];
    C g[6][7] = {};
    auto link = [&](int i, int j, C y) {
        g[i][i] += y;
        if (j >= 0) {
            g[j][j] += y;
            g[i][j] -= y;
            g[j][i] -= y;
        }
    };
    enum { A, T, W, Y, X, V };
    link(A, -1, 1.0 / c[7]);
    g[A][6] = 1.0 / c[7]; // the unit source behind R5
    link(A, T, s * c[0]);
    link(T, W, 1.0 / ru);
    link(W, Y, 1.0 / rl);
    link(W, -1, 1.0 / c[8]);
    link(Y, V, 1.0 / rb);
    link(V, -1, 1.0 / rm);
    link(A, X, 1.0 / c[6]);
    link(X, Y, s * c[1]);
    link(X, V, s * c[2]);
    for (int col = 0; col < 6; ++col) {
        for (int row = col + 1; row < 6; ++row) {
            const C f = g[row][col] / g[col][col];
            for (int k = col; k < 7; ++k) {
                g[row][k] -= f * g[col][k];
            }
        }
    }
    C x[6];
    for (int row = 5; row >= 0; --row) {
        C acc = g[row][6];
        for (int k = row + 1; k < 6; ++k) {
            acc -= g[row][k] * x[k];
        }
        x[row] = acc / g[row][row];
    }
    return x[W];
}

// The network is the nine-component circuit: its components, and the derived polynomials agree with the
// circuit solved directly, so the 38,460 ohm source and the 100k load shape the response.
TEST(Halvard, ToneNetworkIsTheStatedNineComponentCircuit) {
    const std::array<double, 9> stated{150e-12, 47e-9, 22e-9, 250e3, 250e3, 25e3, 100e3, 38460.0, 100e3};
    EXPECT_EQ(kHalvardToneComponents, stated);
    const double positions[][3] = {{0.508287, 0.593018, 0.552486}, {0.0001, 0.999, 0.001}, {0.872928, 0.01, 0.999}};
    for (const auto& p : positions) {
        std::array<double, 3> n;
        std::array<double, 4> d;
        halvardToneAnalogue(stated, p[0], p[1], p[2], n, d);
        for (const double hz : {30.0, 200.0, 1000.0, 8000.0}) {
            SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2] << " at " << hz << " Hz");
            const std::complex<double> s(0.0, 2.0 * 3.14159265358979 * hz);
            const std::complex<double> h =
                (n[0] * s + n[1] * s * s + n[2] * s * s * s) / (d[0] + d[1] * s + d[2] * s * s + d[3] * s * s * s);
            const std::complex<double> direct = circuitGain(stated, p[0], p[1], p[2], hz);
            EXPECT_NEAR(std::abs(h - direct), 0.0, 1e-9 * std::abs(direct));
        }
    }
    // The load costs level: the unloaded textbook stack passes more at the same settings.
    std::array<double, 9> unloaded = stated;
    unloaded[7] = 1e-3;
    unloaded[8] = 1e12;
    EXPECT_LT(std::abs(circuitGain(stated, 0.5, 0.5, 0.5, 1000.0)),
              0.8 * std::abs(circuitGain(unloaded, 0.5, 0.5, 0.5, 1000.0)));
}

std::vector<float> after(const std::function<void(Unit&)>& settings) {
    return afterSettings<Unit>([&](Unit& u) {
        initialise(u);
        settings(u);
    });
}

// The amp's fixed gains are powers of ten by their exponents: 10^-0.072697 at the preamp's input,
// 10^0.365 on the fat path, 10^0.075 after the volume and 10^0.15 ahead of the power amp (the
// block tests hold what each block multiplies by).
TEST(HalvardPreamp, TheFixedGainsAreTheirPowersOfTen) {
    EXPECT_EQ(HalvardPreamp::kInputTrimExponent, -0.072697f);
    EXPECT_EQ(HalvardPreamp::kFatBoostExponent, 0.365f);
    EXPECT_EQ(HalvardPreamp::kPostVolumeExponent, 0.075f);
    EXPECT_EQ(Halvard::kDriveExponent, 0.15f);
}

// The preamp's fixed filters: a 20 Hz high-pass (Q 0.3), the two paths' 10 Hz DC blockers and a
// -5 dB low shelf at 300 Hz (Q 0.5), all at three times the rate, and the output's 10 Hz DC blocker
// at the base rate; each is the filter built from its figures and none the one built half a unit of
// a last digit away.
TEST(HalvardPreamp, TheFixedFiltersHaveTheirFigures) {
    const HalvardPreamp preamp(kBlock, kRate);
    const float over = 3.0f * kRate;
    const auto same = [](const SVCore& a, const SVCore& b) {
        const auto x = a.getLaneForm();
        const auto y = b.getLaneForm();
        return x.a1 == y.a1 && x.a2 == y.a2 && x.a3 == y.a3 && x.m0 == y.m0 && x.m1 == y.m1 && x.m2 == y.m2;
    };
    EXPECT_TRUE(same(preamp.inputHighPass(), SVHpf(0.0f, 20.0f, 0.3f, over)));
    EXPECT_TRUE(same(preamp.lowShelf(), SVLowShelf(-5.0f, 300.0f, 0.5f, over)));
    for (const float d : {-1.0f, 1.0f}) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(same(preamp.inputHighPass(), SVHpf(0.0f, 20.0f + 0.5f * d, 0.3f, over)));
        EXPECT_FALSE(same(preamp.inputHighPass(), SVHpf(0.0f, 20.0f, 0.3f + 0.05f * d, over)));
        EXPECT_FALSE(same(preamp.lowShelf(), SVLowShelf(-5.0f + 0.5f * d, 300.0f, 0.5f, over)));
        EXPECT_FALSE(same(preamp.lowShelf(), SVLowShelf(-5.0f, 300.0f + 0.5f * d, 0.5f, over)));
        EXPECT_FALSE(same(preamp.lowShelf(), SVLowShelf(-5.0f, 300.0f, 0.5f + 0.05f * d, over)));
    }
    const struct {
        const char* name;
        const OnePoleLag& blocker;
        float rate;
    } blockers[] = {{"normal path", preamp.pathDcBlocker(0), over},
                    {"fat path", preamp.pathDcBlocker(1), over},
                    {"output", preamp.outputDcBlocker(), kRate}};
    for (const auto& b : blockers) {
        SCOPED_TRACE(b.name);
        const auto at = [&](float hz) { return OnePoleLag(hz, b.rate, 0.0f).coefficient(); };
        EXPECT_EQ(b.blocker.coefficient(), at(10.0f));
        EXPECT_GT(b.blocker.coefficient(), at(9.5f));
        EXPECT_LT(b.blocker.coefficient(), at(10.5f));
    }
}

// The preamp's block is its steps, bit for bit: x 10^-0.072697, hold to three times the rate, the
// anti-imaging cascade, the 20 Hz high-pass; stage 1 into the normal path and its 10 Hz blocker; the
// high-passed block x 10^0.365 through stage 2 and its blocker as the fat path; the blend stepped
// per sample (normal first); the volume stepped per sample; x 10^0.075; the -5 dB shelf at 300 Hz,
// stage 3, the anti-aliasing cascade, every third sample and the 10 Hz output blocker.
TEST(HalvardPreamp, TheBlockIsItsSteps) {
    const float over = 3.0f * kRate;
    const auto stage = [](const tables::FittedPiecewiseCubic<10>& c) {
        return CurveStage<PiecewiseCubic>(
            {}, PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi), 1,
            3 * kBlock);
    };
    for (const bool fat : {false, true}) {
        SCOPED_TRACE(fat ? "fat" : "normal");
        HalvardPreamp preamp(kBlock, kRate);
        preamp.setGain(0.7f, false);
        preamp.setFat(fat);
        SmoothedPair blend = preamp.blend();
        SmoothedValue volume = preamp.volume();
        UpDownSampler::UpSampleFilter310 up, down;
        SVHpf highPass(0.0f, 20.0f, 0.3f, over);
        CurveStage<PiecewiseCubic> stage1 = stage(tables::kHalvardPreamp1Curve);
        CurveStage<PiecewiseCubic> stage2 = stage(tables::kHalvardPreamp2Curve);
        CurveStage<PiecewiseCubic> stage3 = stage(tables::kHalvardPreamp3Curve);
        OnePoleLag blocker1(10.0f, over, 0.0f), blocker2(10.0f, over, 0.0f), output(10.0f, kRate, 0.0f);
        SVLowShelf shelf(-5.0f, 300.0f, 0.5f, over);
        std::vector<float> b1(kBlock), a(3 * kBlock), b(3 * kBlock), expected(kBlock), out(kBlock);
        float* const aEnd = a.data() + a.size();
        float* const bEnd = b.data() + b.size();
        for (int block = 0; block < 30; ++block) {
            const std::vector<float> in = noiseBlock(block);
            for (int i = 0; i < kBlock; ++i) {
                b1[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i)] * std::pow(10.0f, -0.072697f);
            }
            upsample3x(b1.data(), b1.data() + kBlock, a.data());
            processSosCascade5(up, a.data(), aEnd, a.data());
            highPass.process(a.data(), aEnd, a.data());
            stage1.processWithEnds(a.data(), aEnd, b.data());
            blocker1.processHighPass(b.data(), bEnd, b.data());
            for (float& x : a) {
                x *= std::pow(10.0f, 0.365f);
            }
            stage2.processWithEnds(a.data(), aEnd, a.data());
            blocker2.processHighPass(a.data(), aEnd, a.data());
            for (std::size_t i = 0; i < a.size(); ++i) {
                blend.advance();
                a[i] = blend.getA() * b[i] + blend.getB() * a[i];
            }
            for (float& x : a) {
                x *= volume.process();
            }
            for (float& x : a) {
                x *= std::pow(10.0f, 0.075f);
            }
            shelf.process(a.data(), aEnd, a.data());
            stage3.processWithEnds(a.data(), aEnd, a.data());
            processSosCascade5(down, a.data(), aEnd, a.data());
            downsample3x(a.data(), aEnd, b1.data());
            output.processHighPass(b1.data(), b1.data() + kBlock, expected.data());
            preamp.process(in.data(), in.data() + kBlock, out.data());
            ASSERT_EQ(out, expected) << "block " << block;
        }
        EXPECT_GT(peakOf(out), 1e-3f);
    }
}

// A new preamp fades in on the normal path by itself: the blend starts at (0, 0) toward (1, 0) with
// the coefficient of a 0.02 s pair at three times the rate, the volume at 0 toward the gain taper's
// value at 0.3, with the default smoothing of 3.2 ms.
TEST(HalvardPreamp, FadesInOnTheNormalPathFromItsBuiltSettings) {
    const HalvardPreamp fresh(kBlock, kRate);
    const SmoothedPair& blend = fresh.blend();
    EXPECT_EQ(blend.getA(), 0.0f);
    EXPECT_EQ(blend.getB(), 0.0f);
    EXPECT_EQ(blend.getCoefficient(), SmoothedPair(1.0f, 0.0f, 0.02f, 3.0f * kRate).getCoefficient());
    EXPECT_NE(blend.getCoefficient(), SmoothedPair(1.0f, 0.0f, 0.015f, 3.0f * kRate).getCoefficient());
    EXPECT_NE(blend.getCoefficient(), SmoothedPair(1.0f, 0.0f, 0.025f, 3.0f * kRate).getCoefficient());
    SmoothedPair toward(1.0f, 0.0f, 0.02f, 3.0f * kRate);
    toward.advance();
    SmoothedPair copy = blend;
    copy.advance();
    EXPECT_EQ(copy.getA(), toward.getA());
    EXPECT_EQ(copy.getB(), 0.0f);

    const SmoothedValue& volume = fresh.volume();
    EXPECT_EQ(volume.getCurrent(), 0.0f);
    HalvardPreamp set(kBlock, kRate);
    set.setGain(0.3f, false);
    EXPECT_EQ(volume.getTarget(), set.volume().getTarget());
    for (const float knob : {0.25f, 0.35f}) {
        HalvardPreamp other(kBlock, kRate);
        other.setGain(knob, false);
        EXPECT_NE(volume.getTarget(), other.volume().getTarget()) << knob;
    }
    EXPECT_EQ(volume.getInputWeight(), SmoothedValue(TimeConstantSec{0.0032f}, 3.0f * kRate).getInputWeight());
}

// The fat switch sets only the blend's targets, (0, 1) on and (1, 0) off, on the built amp and after
// the other setting alike; the two weights stay where they stand and glide from there.
TEST(HalvardPreamp, TheFatSwitchSetsTheBlendTargetsAndTheWeightsGlide) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        HalvardPreamp preamp(kBlock, kRate);
        std::vector<float> block(kBlock, 0.0f);
        preamp.setFat(!on);
        preamp.process(block.data(), block.data() + kBlock, block.data());
        const SmoothedPair before = preamp.blend();
        preamp.setFat(on);
        EXPECT_EQ(preamp.blend().getA(), before.getA());
        EXPECT_EQ(preamp.blend().getB(), before.getB());
        SmoothedPair arrived = preamp.blend();
        arrived.snap();
        EXPECT_EQ(arrived.getA(), on ? 0.0f : 1.0f);
        EXPECT_EQ(arrived.getB(), on ? 1.0f : 0.0f);
    }
}

// Built, the tone stack's three wiper fractions stand at their tapers' values at 0.5 (bass 0.4281765,
// mid 0.492554, treble 0.4746075, each midway between its fifth and sixth endpoint); a set glides to
// its taper's value by the default 3.2 ms smoother at the base rate, one step per sample.
TEST(HalvardTonestack, KnobsStartCentredAndGlideByTheDefaultSmootherPerSample) {
    const HalvardTonestack fresh(kBlock, kRate, kHalvardToneComponents);
    const struct {
        const char* name;
        const SmoothedValue& (HalvardTonestack::*position)() const;
        void (HalvardTonestack::*set)(float, bool);
        float built;
    } knobs[] = {{"bass", &HalvardTonestack::bassPosition, &HalvardTonestack::setBass, 0.4281765f},
                 {"mid", &HalvardTonestack::midPosition, &HalvardTonestack::setMid, 0.492554f},
                 {"treble", &HalvardTonestack::treblePosition, &HalvardTonestack::setTreble, 0.4746075f}};
    const float weight = SmoothedValue(TimeConstantSec{0.0032f}, kRate).getInputWeight();
    for (const auto& k : knobs) {
        SCOPED_TRACE(k.name);
        const SmoothedValue& built = (fresh.*k.position)();
        EXPECT_NEAR(built.getCurrent(), k.built, 5e-7f);
        EXPECT_EQ(built.getTarget(), built.getCurrent());
        EXPECT_EQ(built.getInputWeight(), weight);
        EXPECT_NE(built.getInputWeight(), SmoothedValue(TimeConstantSec{0.0032f}, 3.0f * kRate).getInputWeight());

        HalvardTonestack tonestack(kBlock, kRate, kHalvardToneComponents);
        (tonestack.*k.set)(0.9f, false);
        const float target = (tonestack.*k.position)().getTarget();
        ASSERT_GT(std::fabs(target - k.built), 0.2f);
        SmoothedValue expected(built.getCurrent(), SmoothedValue::kDefaultCutoffHz, kRate);
        expected.setTarget(target);
        std::vector<float> block(kBlock, 0.0f);
        for (int b = 0; b < 3; ++b) {
            tonestack.process(block.data(), block.data() + kBlock, block.data());
            for (int i = 0; i < kBlock; ++i) {
                expected.process();
            }
            EXPECT_EQ((tonestack.*k.position)().getCurrent(), expected.getCurrent()) << "block " << b;
        }
        // After one block the glide has covered 1 - (1 - w)^kBlock of the way, not all of it.
        const double covered = ((tonestack.*k.position)().getCurrent() - k.built) / (target - k.built);
        EXPECT_NEAR(covered, 1.0 - std::pow(1.0 - double(weight), 3.0 * kBlock), 1e-5);
        EXPECT_LT(covered, 0.9999);
    }
}

// At rest the tone stack is the network's third-order H(s) at its three positions, taken to z by the
// bilinear transform with c = 2 fs (no prewarping) and run in double precision: its impulse response is
// that filter's, and not the one with c half a unit of a thousandth away.
TEST(HalvardTonestack, AtRestIsTheNetworkByTheBilinearTransformAtTwiceTheRate) {
    HalvardTonestack tonestack(kBlock, kRate, kHalvardToneComponents);
    std::array<double, 3> n;
    std::array<double, 4> d;
    halvardToneAnalogue(kHalvardToneComponents, tonestack.bassPosition().getCurrent(),
                        tonestack.midPosition().getCurrent(), tonestack.treblePosition().getCurrent(), n, d);
    constexpr int kLength = 3 * kBlock;
    const auto impulseResponse = [&](double c) {
        // Each term q_j s^j gives q_j c^j (1 - z^-1)^j (1 + z^-1)^(3 - j) over (1 + z^-1)^3.
        const auto toZ = [c](const std::array<double, 4>& q) {
            std::array<double, 4> z{};
            for (int j = 0; j < 4; ++j) {
                std::array<double, 4> poly{1.0, 0.0, 0.0, 0.0};
                for (int f = 0; f < 3; ++f) {
                    const double sign = f < j ? -1.0 : 1.0;
                    for (int k = 3; k > 0; --k) {
                        poly[static_cast<std::size_t>(k)] += sign * poly[static_cast<std::size_t>(k - 1)];
                    }
                }
                for (std::size_t k = 0; k < 4; ++k) {
                    z[k] += q[static_cast<std::size_t>(j)] * std::pow(c, j) * poly[k];
                }
            }
            return z;
        };
        const std::array<double, 4> b = toZ({0.0, n[0], n[1], n[2]});
        const std::array<double, 4> a = toZ({d[0], d[1], d[2], d[3]});
        std::vector<double> y(kLength, 0.0);
        for (int i = 0; i < kLength; ++i) {
            double acc = i == 0 ? b[0] : 0.0;
            for (int k = 1; k <= 3 && k <= i; ++k) {
                acc += (i == k ? b[static_cast<std::size_t>(k)] : 0.0) -
                       a[static_cast<std::size_t>(k)] * y[static_cast<std::size_t>(i - k)];
            }
            y[static_cast<std::size_t>(i)] = acc / a[0];
        }
        return y;
    };
    std::vector<float> got;
    for (int block = 0; block < 3; ++block) {
        std::vector<float> x(kBlock, 0.0f);
        if (block == 0) {
            x[0] = 1.0f;
        }
        tonestack.process(x.data(), x.data() + kBlock, x.data());
        got.insert(got.end(), x.begin(), x.end());
    }
    const auto worstAgainst = [&](double c) {
        const std::vector<double> want = impulseResponse(c);
        double worst = 0.0;
        for (int i = 0; i < kLength; ++i) {
            worst = std::max(worst, std::fabs(double(got[static_cast<std::size_t>(i)]) - want[static_cast<std::size_t>(i)]));
        }
        return worst;
    };
    double peak = 0.0;
    for (const float v : got) {
        peak = std::max(peak, double(std::fabs(v)));
    }
    ASSERT_GT(peak, 1e-3);
    const double twice = 2.0 * double(kRate);
    EXPECT_LT(worstAgainst(twice), 1e-6 * peak);
    EXPECT_GT(worstAgainst(twice * 1.0005), 1e-5 * peak);
    EXPECT_GT(worstAgainst(twice * 0.9995), 1e-5 * peak);
}

// The tone stack worked out afresh at every sample, as its law is written: the network's coefficients
// from the three positions (bilinear transform at 2 fs), then y = (b0 x + b1 x1 + b2 x2 + b3 x3 -
// (a1 y1 + a2 y2 + a3 y3)) x (1 / a0) in double, rounded to a float on the way out.
struct PerSampleToneStack {
    double c = 2.0 * static_cast<double>(kRate);
    double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;

    float step(float b, float m, float t, float in) {
        std::array<double, 3> n;
        std::array<double, 4> d;
        halvardToneAnalogue(kHalvardToneComponents, b, m, t, n, d);
        const std::array<double, 4> num = CircuitSection<3>::bilinear({0.0, n[0], n[1], n[2]}, c);
        const std::array<double, 4> den = CircuitSection<3>::bilinear({d[0], d[1], d[2], d[3]}, c);
        const double x = in;
        const double y =
            (num[0] * x + num[1] * x1 + num[2] * x2 + num[3] * x3 - (den[1] * y1 + den[2] * y2 + den[3] * y3)) *
            (1.0 / den[0]);
        x3 = x2;
        x2 = x1;
        x1 = x;
        y3 = y2;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

// While its knobs glide the tone stack is its steps, sample by sample and bit for bit: the bass, mid
// and treble smoothers step once each, the network's coefficients are worked out from those three
// positions (bilinear transform at 2 fs), and y = (b0 x + b1 x1 + b2 x2 + b3 x3 - (a1 y1 + a2 y2 +
// a3 y3)) x (1 / a0) in double, rounded to a float on the way out. Coefficients taken once a block,
// or from the positions before their step, would each leave these bits.
TEST(HalvardTonestack, WhileGlidingIsItsStepsPerSampleBitForBit) {
    HalvardTonestack tonestack(kBlock, kRate, kHalvardToneComponents);
    tonestack.setBass(0.9f, false);
    tonestack.setMid(0.1f, false);
    tonestack.setTreble(0.8f, false);
    SmoothedValue bass = tonestack.bassPosition(), mid = tonestack.midPosition(), treble = tonestack.treblePosition();
    PerSampleToneStack reference;
    std::vector<float> out(kBlock), expected(kBlock);
    for (int block = 0; block < 6; ++block) {
        const std::vector<float> in = noiseBlock(block);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float b = bass.process();
            const float m = mid.process();
            const float t = treble.process();
            expected[i] = reference.step(b, m, t, in[i]);
        }
        tonestack.process(in.data(), in.data() + kBlock, out.data());
        ASSERT_EQ(out, expected) << "block " << block;
    }
    EXPECT_GT(peakOf(out), 1e-3f);
    // Still on the way: every sample above had positions of its own.
    EXPECT_NE(bass.getCurrent(), bass.getTarget());
    EXPECT_NE(mid.getCurrent(), mid.getTarget());
    EXPECT_NE(treble.getCurrent(), treble.getTarget());
}

// One knob glides at a time, from its move until its smoother has come to rest and on past it: the
// tone stack stays the per-sample design of the three positions, bit for bit, whichever of them is
// the one that moves. The stack keeps its coefficients only while all three stand where they were
// last designed for; one that went on with them while the mid or the treble still moved, or that
// kept the design of a sample before the glide came to rest, leaves these bits.
TEST(HalvardTonestack, EachKnobsGlideToRestIsThePerSampleDesign) {
    const std::function<void(HalvardTonestack&)> moves[] = {
        [](HalvardTonestack& s) { s.setBass(0.9f, false); },
        [](HalvardTonestack& s) { s.setMid(0.1f, false); },
        [](HalvardTonestack& s) { s.setTreble(0.8f, false); },
    };
    for (std::size_t which = 0; which < 3; ++which) {
        SCOPED_TRACE("knob " + std::to_string(which));
        HalvardTonestack tonestack(kBlock, kRate, kHalvardToneComponents);
        moves[which](tonestack);
        SmoothedValue bass = tonestack.bassPosition(), mid = tonestack.midPosition(),
                      treble = tonestack.treblePosition();
        PerSampleToneStack reference;
        std::vector<float> out(kBlock), expected(kBlock);
        for (int block = 0; block < 120; ++block) {
            const std::vector<float> in = noiseBlock(block);
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float b = bass.process(), m = mid.process(), t = treble.process();
                expected[i] = reference.step(b, m, t, in[i]);
            }
            tonestack.process(in.data(), in.data() + kBlock, out.data());
            ASSERT_EQ(out, expected) << "block " << block;
        }
        // The glide has come to rest: a further step leaves every position where it stands.
        for (SmoothedValue* s : {&bass, &mid, &treble}) {
            const float now = s->getCurrent();
            EXPECT_EQ(s->process(), now);
        }
    }
}

// A non-finite sample would hold the recursion at NaN for good and silence the amp until it is
// rebuilt: after the block that carries one, the history starts again from 0, so the next blocks
// play exactly as after a silent block.
TEST(HalvardTonestack, StartsItsHistoryAgainAfterANonFiniteBlock) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        HalvardTonestack hit(kBlock, kRate, kHalvardToneComponents);
        HalvardTonestack quiet(kBlock, kRate, kHalvardToneComponents);
        std::vector<float> first = noiseBlock(0), silent(kBlock, 0.0f);
        first[5] = bad;
        hit.process(first.data(), first.data() + kBlock, first.data());
        quiet.process(silent.data(), silent.data() + kBlock, silent.data());
        std::vector<float> a(kBlock), b(kBlock);
        for (int block = 1; block < 4; ++block) {
            const std::vector<float> in = noiseBlock(block);
            hit.process(in.data(), in.data() + kBlock, a.data());
            quiet.process(in.data(), in.data() + kBlock, b.data());
            ASSERT_EQ(a, b) << "block " << block;
        }
        EXPECT_GT(peakOf(a), 1e-3f) << "it sounds again";
    }
}

// The block is its steps, bit for bit: input x level, the preamp, the tone stack, 10^0.15 (the
// single-precision power), the power amp, the sag supply on its middle row, and 1/35.
TEST(Halvard, TheBlockIsItsStepsBitForBit) {
    Halvard amp(kBlock, kRate, 0.8f);
    HalvardPreamp preamp(kBlock, kRate);
    HalvardTonestack tonestack(kBlock, kRate, kHalvardToneComponents);
    HalvardPowerAmp powerAmp(kBlock, kRate);
    HalvardPowerSupply supply(kRate);
    amp.setGain(0.7f, true);
    preamp.setGain(0.7f, true);
    amp.setBass(0.3f, true);
    tonestack.setBass(0.3f, true);
    amp.setTreb(0.8f, true);
    tonestack.setTreble(0.8f, true);
    const float drive = std::pow(10.0f, 0.15f);
    const float scale = 1.0f / 35.0f;
    std::vector<float> out(kBlock), w(kBlock);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = noiseBlock(b);
        amp.process(in.data(), in.data() + kBlock, out.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i)] * 0.8f;
        }
        preamp.process(w.data(), w.data() + kBlock, w.data());
        tonestack.process(w.data(), w.data() + kBlock, w.data());
        for (float& x : w) {
            x *= drive;
        }
        powerAmp.process(w.data(), w.data() + kBlock, w.data());
        supply.processBlock(w.data(), w.data() + kBlock, w.data());
        for (float& x : w) {
            x *= scale;
        }
        ASSERT_EQ(out, w) << "block " << b;
    }
    EXPECT_GT(peakOf(out), 1e-4f);
}

TEST(Halvard, SettingsSelectTheirRowsAndPaths) {
    const auto none = after([](Unit&) {});
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(1, false); }), none) << "sag 1 is the built setting";
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(-1, false); }), after([](Unit& u) { u.amp.setSag(0, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(3, false); }), after([](Unit& u) { u.amp.setSag(2, false); }));
    {
        // At full gain on the fat path the supply passes each setting's threshold (10, 8.67 and
        // 6.67), so the three rows sound apart, and the amp as built plays the middle one.
        const auto loud = [](const std::function<void(Unit&)>& settings) {
            return after([&](Unit& u) {
                u.amp.setGain(1.0f, true);
                u.amp.setFat(true);
                settings(u);
            });
        };
        const std::vector<float> built = loud([](Unit&) {});
        const std::vector<float> rows[3] = {loud([](Unit& u) { u.amp.setSag(0, false); }),
                                            loud([](Unit& u) { u.amp.setSag(1, false); }),
                                            loud([](Unit& u) { u.amp.setSag(2, false); })};
        EXPECT_EQ(rows[1], built) << "the middle setting is the built one";
        EXPECT_NE(rows[0], built);
        EXPECT_NE(rows[2], built);
        EXPECT_NE(rows[0], rows[2]);
    }
    EXPECT_EQ(after([](Unit& u) { u.amp.setMasterVolume(0.1f, true); }), none) << "not this amp's control";
    EXPECT_EQ(after([](Unit& u) { u.amp.setPresence(0.9f, true); }), none) << "not this amp's control";
    EXPECT_EQ(after([](Unit& u) { u.amp.setBass(-5.0f, true); }), after([](Unit& u) { u.amp.setBass(0.0f, true); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setTreb(0.1f, true); }), after([](Unit& u) { u.amp.setTreb(0.2f, true); }))
        << "the treble taper starts flat";
    // The gain taper limits every position, infinities and NaN included, and the volume follows it.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(after([&](Unit& u) { u.amp.setGain(inf, true); }), after([](Unit& u) { u.amp.setGain(1.0f, true); }));
    EXPECT_EQ(after([&](Unit& u) { u.amp.setGain(-inf, true); }), after([](Unit& u) { u.amp.setGain(0.0f, true); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setGain(std::nanf(""), true); }),
              after([](Unit& u) { u.amp.setGain(0.0f, true); }));
    EXPECT_GT(peakOf(after([](Unit& u) { u.amp.setFat(true); })), peakOf(none)) << "the fat path is louder";
}

// Built, the amp's tone knobs stand at 0.5 and its fat switch off, where the units' stored values
// are: only the volume, gliding toward its taper's value at 0.3, differs from the unit's start.
TEST(Halvard, AsBuiltTheToneKnobsAreCentredAndFatIsOff) {
    const auto run = [](const std::function<void(Unit&)>& settings) {
        return afterSettings<Unit>([&](Unit& u) {
            u.amp.setGain(0.6f, true);
            settings(u);
        });
    };
    const std::vector<float> built = run([](Unit&) {});
    EXPECT_EQ(built, run([](Unit& u) {
                  u.amp.setBass(0.5f, true);
                  u.amp.setMid(0.5f, true);
                  u.amp.setTreb(0.5f, true);
                  u.amp.setFat(false);
              }));
    EXPECT_NE(built, run([](Unit& u) { u.amp.setMid(0.6f, true); }));
}

TEST(Halvard, SilenceSettlesToSilence) {
    expectSilenceSettles<Unit>(initialise);
}

TEST(Halvard, ImmediateJumpsAndOtherwiseGlides) {
    using Setter = std::function<void(Unit&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](Unit& u, bool now) { u.amp.setGain(0.1f, now); }},
        {"bass", [](Unit& u, bool now) { u.amp.setBass(1.0f, now); }},
        {"mid", [](Unit& u, bool now) { u.amp.setMid(0.0f, now); }},
        {"treb", [](Unit& u, bool now) { u.amp.setTreb(1.0f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Unit>(name, initialise, set);
    }
}

TEST(Halvard, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>(initialise);
}

TEST(Halvard, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Unit>([](Unit& u, float bad) {
        u.amp.setGain(bad, bad > 0.5f);
        u.amp.setBass(bad, true);
        u.amp.setMid(bad, false);
        u.amp.setTreb(bad, true);
        u.amp.setSag(bad > 0.0f ? 1000 : -1000, false);
        u.amp.setFat(bad > 0.5f);
        u.amp.setMasterVolume(bad, false); // not this amp's: logged, no effect
    });
}

TEST(Halvard, ALoudDriveEngagesTheGridBiasShift) {
    // The shift moves only once a half's curve output passes the shaper's threshold 46.2: the power
    // curves reach past it on a loud drive, so the shift engages there and stays 0 below.
    struct Case {
        float amplitude;
        bool engages;
    };
    for (const Case& c : {Case{0.5f, false}, Case{2.0f, false}, Case{5.0f, true}, Case{20.0f, true}}) {
        HalvardPowerAmp amp(kBlock, kRate);
        const float shift = largestShift(amp, c.amplitude);
        if (c.engages) {
            EXPECT_GT(shift, 1.0f) << "amplitude " << c.amplitude;
        } else {
            EXPECT_EQ(shift, 0.0f) << "amplitude " << c.amplitude;
        }
    }
}
TEST(Halvard, PowerAmpBlockFormIsTheSampleFormBitForBit) {
    // Blocks that end inside a chunk, span several chunks and hold one sample, on a drive loud enough
    // to move the grid-bias shift.
    HalvardPowerAmp bySample(kBlock, kRate);
    HalvardPowerAmp byBlock(kBlock, kRate);
    int t = 0;
    for (const int count : {1, 37, 128, 300, 512, 5}) {
        std::vector<float> in(static_cast<std::size_t>(count));
        for (float& x : in) {
            x = 12.0f * std::sin(6.2831853f * 170.0f * static_cast<float>(t++) / kRate);
        }
        std::vector<float> out(in.size());
        byBlock.process(in.data(), in.data() + count, out.data());
        for (int i = 0; i < count; ++i) {
            const float expected = bySample.processSample(in[static_cast<std::size_t>(i)]);
            ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(i)]), bitsOf(expected))
                << "block of " << count << ", sample " << i;
        }
    }
    EXPECT_GT(byBlock.biasShiftA(), 0.0f);
    EXPECT_EQ(byBlock.biasShiftA(), bySample.biasShiftA());
}

// Bass, middle and treble are the three pots of the passive tone network: the table is that
// network's response at each knob's 0, 0.5 and 1, met through the whole amp at a level where it is
// linear enough.
TEST(Halvard, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Halvard>(
        {{"bass",
          &Halvard::setBass,
          {{100.0, -25.10, -18.13, -17.01},
           {500.0, -25.28, -25.83, -26.15},
           {2000.0, -21.30, -21.61, -21.63},
           {5000.0, -15.99, -16.01, -16.01}}},
         {"mid",
          &Halvard::setMid,
          {{100.0, -18.42, -18.13, -17.70},
           {500.0, -30.38, -25.83, -22.47},
           {2000.0, -24.57, -21.61, -19.44},
           {5000.0, -17.68, -16.01, -14.78}}},
         {"treble",
          &Halvard::setTreb,
          {{100.0, -13.34, -18.13, -21.55},
           {500.0, -18.77, -25.83, -30.12},
           {2000.0, -21.64, -21.61, -20.20},
           {5000.0, -21.25, -16.01, -12.51}}}},
        [](Halvard& amp) { amp.setGain(0.6f, true); }, amptest::Mono{}, kBlock, kRate, 1e-4);
}

// The ranges and output scales of the seven curves: the three preamp triodes on -6 .. 6 (0.60845,
// 0.60845, 0.75433), the drive curves on +-3.59776 and the output tubes on +-65, both at scale 1.
TEST(Halvard, CurvesKeepTheirRangesAndScales) {
    struct Case {
        const char* name;
        const tables::FittedPiecewiseCubic<10>& curve;
        float limit;
        float scale;
    };
    const Case cases[] = {{"preamp stage 1", tables::kHalvardPreamp1Curve, 6.0f, 0.60845f},
                          {"preamp stage 2", tables::kHalvardPreamp2Curve, 6.0f, 0.60845f},
                          {"preamp stage 3", tables::kHalvardPreamp3Curve, 6.0f, 0.75433f},
                          {"drive curve A", tables::kHalvardPowerACurve, 3.59776f, 1.0f},
                          {"drive curve B", tables::kHalvardPowerBCurve, 3.59776f, 1.0f},
                          {"output stage A", tables::kHalvardBiasACurve, 65.0f, 1.0f},
                          {"output stage B", tables::kHalvardBiasBCurve, 65.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.curve.lo, -c.limit) << c.name;
        EXPECT_EQ(c.curve.hi, c.limit) << c.name;
        EXPECT_EQ(c.curve.scale, c.scale) << c.name;
    }
}

// The power amp, sample by sample, from its stated parts: per sub-sample the anti-imaging step, each
// half's drive curve and its output tube (threshold and rest level 46.2, attack 1 - exp(-1 / (3 fs x
// 0.00033)), release 1 - exp(-1 / (3 fs x 0.0106)), offset 0), the two halves plus 0.223064 into the
// anti-aliasing step, the third result through the 10 Hz DC blocker. A drive loud enough to move
// the bias shift, at 44.1 kHz (where the attack time taken as a float first lands a float step off)
// and at 48 kHz (where the release time does).
TEST(Halvard, PowerAmpIsItsStatedStagesBitForBit) {
    const auto curve = [](const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    for (const float fs : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(testing::Message() << fs << " Hz");
        CurveStageSettings tube;
        tube.threshold = 46.2f;
        tube.recoveryLevel = 46.2f;
        // 1 - exp(-1 / (t x 3 fs)) of the times as they stand, in double and rounded once.
        const double rate = static_cast<double>(3.0f * fs);
        tube.attackCoef = static_cast<float>(-std::expm1(-1.0 / (0.00033 * rate)));
        tube.releaseCoef = static_cast<float>(-std::expm1(-1.0 / (0.0106 * rate)));
        tube.bias = 0.0f;
        CurveStage<PiecewiseCubic> driveA({}, curve(tables::kHalvardPowerACurve), 1, 1);
        CurveStage<PiecewiseCubic> driveB({}, curve(tables::kHalvardPowerBCurve), 1, 1);
        CurveStage<PiecewiseCubic> tubeA(tube, curve(tables::kHalvardBiasACurve), 1, 1);
        CurveStage<PiecewiseCubic> tubeB(tube, curve(tables::kHalvardBiasBCurve), 1, 1);
        UpDownSampler::UpSampleFilter310SBS up;
        UpDownSampler::UpSampleFilter310SBS down;
        OnePoleLag dcBlocker(10.0f, fs, 0.0f);

        HalvardPowerAmp amp(kBlock, fs);
        for (int i = 0; i < 4000; ++i) {
            const float x = 12.0f * std::sin(6.2831853f * 170.0f * static_cast<float>(i) / fs);
            float d = 0.0f;
            for (int pass = 0; pass < 3; ++pass) {
                const float u = up.process(x);
                const float a = tubeA.curve().calcWithEnds(biasShiftStep(tubeA.settings(), driveA.evaluate(u)));
                const float b = tubeB.curve().calcWithEnds(biasShiftStep(tubeB.settings(), driveB.evaluate(u)));
                d = down.process(a + b + 0.223064f);
            }
            dcBlocker.processHighPass(&d, &d + 1, &d);
            ASSERT_EQ(bitsOf(amp.processSample(x)), bitsOf(d)) << "sample " << i;
        }
        EXPECT_GT(amp.biasShiftA(), 0.0f) << "the drive moves the shift";
        EXPECT_EQ(amp.biasShiftA(), tubeA.settings().bias);
    }
}

} // namespace

// Each call takes one block of its input buffer and writes one block of its output.
TEST(Halvard, EachCallIsOneBlockInAndOut) {
    expectOneBlockInAndOut<Halvard>([](Halvard& amp) { amp.setGain(0.6f, true); });
}

// The preamp and the power amp each end in a 10 Hz high-pass: a constant input dies away through
// either stage alone and through the whole amp.
TEST(Halvard, AConstantInputDiesAway) {
    HalvardPreamp preamp(kBlock, kRate);
    expectConstantDiesAway(preamp, 0.5f, "preamp", 1e-4f);
    HalvardPowerAmp powerAmp(kBlock, kRate);
    expectConstantDiesAway(powerAmp, 0.5f, "power amp", 1e-4f);
    Halvard amp(kBlock, kRate, 1.0f);
    amp.setGain(0.6f, true);
    expectConstantDiesAway(amp, 0.5f, "Halvard", 1e-4f);
}
