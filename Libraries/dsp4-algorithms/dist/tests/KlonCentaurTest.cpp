#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "common/CircuitSection.h"
#include "dist/KlonCentaur/KlonCentaur.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/KlonCentaurTables.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&KlonCentaur::setGain), void (KlonCentaur::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KlonCentaur::setTreble), void (KlonCentaur::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KlonCentaur::setOutput), void (KlonCentaur::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KlonCentaurToneOutput::setTreble),
                             void (KlonCentaurToneOutput::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KlonCentaurToneOutput::setOutput),
                             void (KlonCentaurToneOutput::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float treble;
    float output;
};

void apply(KlonCentaur& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTreble(k.treble, immediate);
    drive.setOutput(k.output, immediate);
}

BlockRun runOf(std::shared_ptr<KlonCentaur> drive, int blockSize) {
    return inPlaceRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The unit steps paths B and C's first filters one sample at a time inside the clipper's pass: each
// filter stepped so gives its block form bit for bit, block after block, its pot gliding between.
template <typename Filter> void expectStepsMatchTheBlockForm(float rate) {
    constexpr int kCount = 4 * kBlock;
    Filter block(kCount, rate);
    Filter stepped(kCount, rate);
    const std::vector<float> in = noise(kCount * 6, 3, 0.5f);
    std::vector<float> expected(in.size());
    std::vector<float> actual(in.size());
    for (int k = 0; k < 6; ++k) {
        const float pot = k < 3 ? 0.9f : 0.1f;
        block.setPot(pot, false);
        stepped.setPot(pot, false);
        block.process(in.data() + k * kCount, expected.data() + k * kCount);
        stepped.retune();
        for (int i = k * kCount; i < (k + 1) * kCount; ++i) {
            float x = in[static_cast<std::size_t>(i)];
            stepped.filter(&x, &x, 1);
            actual[static_cast<std::size_t>(i)] = x;
        }
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(bitsOf(actual[i]), bitsOf(expected[i])) << "sample " << i;
    }
}

TEST(KlonCentaurPathFilter, SampleStepsMatchTheBlockForm) {
    const float upRate = 4.0f * kRate;
    expectStepsMatchTheBlockForm<KlonCentaurFilterB>(upRate);
    expectStepsMatchTheBlockForm<KlonCentaurFilterC1>(upRate);
    expectStepsMatchTheBlockForm<KlonCentaurFilterC2>(upRate);
}

// The direct-form paths run y = ((b0 x + ... + bm xm) - (a1 y1 + ... + am ym)) / a0 on the bilinear
// design of their prototype; filter B divides its design by a0 and runs in transposed direct form
// II; paths A and C3 side by side in vector lanes give their own runs: bit for bit over long runs.
template <int Order, typename Filter>
void expectPathAsWritten(KlonCentaurPrototype<Order> (*prototype)(double), bool transposed, const char* name) {
    constexpr int kCount = 4 * kBlock;
    constexpr int kRuns = 250;
    const float upRate = 4.0f * kRate;
    Filter filter(kCount, upRate);
    filter.setPot(0.6f, true);
    SmoothedValue pot(0.5f, TimeConstantSec{0.01f}, upRate / kCount);
    pot.setTarget(0.6f, true);
    const KlonCentaurPrototype<Order> h = prototype(pot.process());
    const double k = 2.0 * static_cast<double>(upRate);
    std::array<double, Order + 1> b = CircuitSection<Order>::bilinear(h.numerator, k);
    std::array<double, Order + 1> a = CircuitSection<Order>::bilinear(h.denominator, k);
    std::vector<float> in = noise(kRuns * kCount, 41, 0.6f);
    in[0] = 1.0f;
    std::vector<float> out(in.size());
    filter.process(in.data(), out.data());
    filter.filter(in.data() + kCount, out.data() + kCount, static_cast<int>(in.size()) - kCount);
    std::array<double, Order> xh{};
    std::array<double, Order> yh{};
    if (transposed) {
        const double a0 = a[0];
        for (std::size_t j = 0; j <= Order; ++j) {
            b[j] = b[j] / a0;
            a[j] = a[j] / a0;
        }
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i];
        double y = 0.0;
        if (transposed) {
            std::array<double, Order>& s = xh;
            y = b[0] * x + s[0];
            for (std::size_t j = 0; j + 1 < Order; ++j) {
                s[j] = b[j + 1] * x - a[j + 1] * y + s[j + 1];
            }
            s[Order - 1] = b[Order] * x - a[Order] * y;
        } else {
            y = b[0] * x;
            for (std::size_t j = 0; j < Order; ++j) {
                y += b[j + 1] * xh[j];
            }
            double feedback = a[1] * yh[0];
            for (std::size_t j = 1; j < Order; ++j) {
                feedback += a[j + 1] * yh[j];
            }
            y = (y - feedback) / a[0];
            for (std::size_t j = Order - 1; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
        }
        ASSERT_EQ(bitsOf(out[i]), bitsOf(static_cast<float>(y))) << name << " sample " << i;
    }
}

TEST(KlonCentaurPathFilter, PathsRunTheirSectionsAsWritten) {
    expectPathAsWritten<4, KlonCentaurFilterA>(klonCentaurPrototypeA, false, "A");
    expectPathAsWritten<6, KlonCentaurFilterB>(klonCentaurPrototypeB, true, "B");
    expectPathAsWritten<3, KlonCentaurFilterC1>(klonCentaurPrototypeC1, false, "C1");
    expectPathAsWritten<2, KlonCentaurFilterC2>(klonCentaurPrototypeC2, false, "C2");

    constexpr int kCount = 4 * kBlock;
    const float upRate = 4.0f * kRate;
    KlonCentaurFilterA a(kCount, upRate), aApart(kCount, upRate);
    KlonCentaurFilterC3 c(kCount, upRate), cApart(kCount, upRate);
    for (auto* f : {&a, &aApart}) {
        f->setPot(0.3f, true);
        f->retune();
    }
    for (auto* f : {&c, &cApart}) {
        f->setPot(0.8f, true);
        f->retune();
    }
    std::vector<float> x0 = noise(kCount * 40, 43, 0.6f);
    std::vector<float> x1 = noise(kCount * 40, 47, 0.6f);
    std::vector<float> y0 = x0;
    std::vector<float> y1 = x1;
    CircuitSection<4>::processPairInOrder<SumOrder::FeedbackGrouped>(a.circuit(), x0.data(), c.circuit(), x1.data(),
                                                 static_cast<int>(x0.size()));
    aApart.filter(y0.data(), y0.data(), static_cast<int>(y0.size()));
    cApart.filter(y1.data(), y1.data(), static_cast<int>(y1.size()));
    for (std::size_t i = 0; i < x0.size(); ++i) {
        ASSERT_EQ(bitsOf(x0[i]), bitsOf(y0[i])) << "A in a lane, sample " << i;
        ASSERT_EQ(bitsOf(x1[i]), bitsOf(y1[i])) << "C3 in a lane, sample " << i;
    }
}

// The pot polynomials are summed in this order, c0 + c1 p + c2 p^2 from the constant up, the square
// taken before its coefficient (at 0.37 and 0.9999989 c2 (p p) and (c2 p) p part in the last bit).
TEST(KlonCentaurPathFilter, PotPolynomialsSumFromTheConstantUp) {
    const auto written = [](double c0, double c1, double c2, double p) { return c0 + c1 * p + c2 * (p * p); };
    for (double p : {0.37, 0.51, 0.9999989, 3.315e-6}) {
        const KlonCentaurPrototype<6> b = klonCentaurPrototypeB(p);
        EXPECT_EQ(b.denominator[0], written(1.7025975e13, 5.3363325e13, -5.405565e13, p)) << p;
        EXPECT_EQ(b.denominator[3], written(651258.621095044, 4673693.9921395, -4707127.92853761, p)) << p;
        EXPECT_EQ(b.denominator[6], written(1.17445247496521e-7, 1.76251901935331e-6, -1.76251901935331e-6, p)) << p;
        const KlonCentaurPrototype<2> c2 = klonCentaurPrototypeC2(p);
        EXPECT_EQ(c2.numerator[0], written(0.0, 4.791975e10, -8.19025e9, p)) << p;
        EXPECT_EQ(c2.denominator[1], written(0.0, 11897795.175, -11421958.845, p)) << p;
        const KlonCentaurPrototype<4> c3 = klonCentaurPrototypeC3(p);
        EXPECT_EQ(c3.numerator[2], written(-429889.446, -3991539.5688, 4058812.7076, p)) << p;
        EXPECT_EQ(c3.denominator[4], written(0.000732483937333725, 0.00854358775730812, -0.00868758080939758, p)) << p;
    }
}

// Every coefficient of the five paths' prototypes at pot 0.25, worked by hand from the circuit's
// polynomials (path B's numerator is (p - 1) times its six terms; C2's n2 is its d2), to 1e-12 of
// its size: a coefficient or a term written apart from the circuit's moves its value far more.
template <int Order>
void expectPrototype(const KlonCentaurPrototype<Order>& h, const std::array<double, Order + 1>& numerator,
                     const std::array<double, Order + 1>& denominator, const char* name) {
    for (std::size_t k = 0; k <= static_cast<std::size_t>(Order); ++k) {
        EXPECT_NEAR(h.numerator[k], numerator[k], 1e-12 * std::fabs(numerator[k])) << name << " n" << k;
        EXPECT_NEAR(h.denominator[k], denominator[k], 1e-12 * std::fabs(denominator[k])) << name << " d" << k;
    }
}

TEST(KlonCentaurPathFilter, PrototypesAreTheCircuitsPolynomials) {
    const double p = 0.25;
    expectPrototype<4>(klonCentaurPrototypeA(p), {0.0, -1272.375, -0.600015, 0.0, 0.0},
                       {49125.0, 608.021425, 0.53428763775, 0.0001449045567, 1.107027675e-08}, "A");
    expectPrototype<6>(klonCentaurPrototypeB(p),
                       {-39910500000000.0, -1955654410500.0, -3497804334.50238, -1883623.52771279, -350.835440835653,
                        -0.0129301170177403, 0.0},
                       {26988328125000.0, 1322835017290.31, 2462242020.46897, 1525486.62359632, 347.817835090003,
                        0.0233243432644948, 4.47917563625267e-07},
                       "B");
    expectPrototype<3>(klonCentaurPrototypeC1(p), {0.0, 37.33125, 0.0762915, 3.461625e-05},
                       {49125.0, 592.31125, 0.3448665, 3.461625e-05}, "C1");
    expectPrototype<2>(klonCentaurPrototypeC2(p), {11468046875.0, 14004308.8659375, 320.031390290625},
                       {1920296875.0, 2260576.3659375, 320.031390290625}, "C2");
    expectPrototype<4>(klonCentaurPrototypeC3(p), {0.0, -1615621875.0, -1174098.543975, -130.227028972425, 0.0},
                       {4121484375.0, 198286570.513497, 196540.990843304, 50.059666006395, 0.00232540707607341}, "C3");
    // At the pot's ends the polynomials give their constant terms (0) and the sums of their terms (1),
    // which with the worked values above hold every coefficient apart.
    expectPrototype<4>(klonCentaurPrototypeA(0.0), {0.0, -390.0, 0.0, 0.0, 0.0},
                       {26500.0, 208.6947, 0.101830356, 1.208844e-05, 0.0}, "A at 0");
    expectPrototype<4>(klonCentaurPrototypeA(1.0), {0.0, -3919.5, -2.40006, 0.0, 0.0},
                       {117000.0, 1806.0016, 1.831659483, 0.0005433529068, 4.4281107e-08}, "A at 1");
    expectPrototype<6>(klonCentaurPrototypeB(0.0),
                       {-53214000000000.0, -2607539214000.0, -4663739112.66984, -2511498.03695038, -467.780587780871,
                        -0.0172401560236537, 0.0},
                       {17025975000000.0, 829541863539.0, 1311880518.64527, 651258.621095044, 121.758597429187,
                        0.00698609183123764, 1.17445247496521e-07},
                       "B at 0");
    expectPrototype<6>(klonCentaurPrototypeB(1.0), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                       {16333650000000.0, 795634803576.0, 1250125727.47316, 617824.684696934, 115.382585046037,
                        0.00669968965064724, 1.17445247496521e-07},
                       "B at 1");
    expectPrototype<3>(klonCentaurPrototypeC1(0.0), {0.0, 0.0, 0.0, 0.0}, {26500.0, 200.22, 0.0378, 0.0}, "C1 at 0");
    expectPrototype<3>(klonCentaurPrototypeC1(1.0), {0.0, 149.325, 0.305166, 0.000138465},
                       {117000.0, 1768.585, 1.266066, 0.000138465}, "C1 at 1");
    expectPrototype<2>(klonCentaurPrototypeC2(0.0), {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, "C2 at 0");
    expectPrototype<2>(klonCentaurPrototypeC2(1.0), {39729500000.0, 47450766.33, 36.6404453999999},
                       {1538500000.0, 475836.33, 36.6404453999999}, "C2 at 1");
    expectPrototype<4>(klonCentaurPrototypeC3(0.0), {0.0, -1026942000.0, -429889.446, -24.7997614788, 0.0},
                       {2619750000.0, 125323844.79262, 91043.0465496296, 18.6817228273213, 0.000732483937333725},
                       "C3 at 0");
    expectPrototype<4>(klonCentaurPrototypeC3(1.0), {0.0, -973728000.0, -362616.3072, -15.2696130048, 0.0},
                       {2484000000.0, 118728344.162485, 81506.5092123486, 15.8452985851453, 0.000588490885244265},
                       "C3 at 1");
}

TEST(KlonCentaur, TransferCurveIsTheIdentityUpToTenAndLimitsAsymmetrically) {
    KlonCentaur drive(kBlock, kRate);
    struct Case {
        float x;
        float y;
        float tolerance;
    };
    // Each figure to half a unit of its last written place: 1.3242644e-7 at rest, 5.00117 at 5,
    // 10.00405 at 10, 11.588378 from 13.5 up (its float, a step of 9.5e-7 there), about -10.165 at
    // the lower end; below it the end row's line, -10.164145 - 6.3672946e-5 x negated.
    const Case cases[] = {
        {0.0f, 1.3242644e-7f, 0.5e-14f}, {5.0f, 5.00117f, 0.5e-5f},      {10.0f, 10.00405f, 0.5e-5f},
        {13.5f, 11.588378f, 1e-6f},      {50.0f, 11.588378f, 1e-6f},     {-15.318594f, -10.165f, 0.5e-3f},
        {-100.0f, -10.1705123f, 1e-6f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(drive.curve(c.x), c.y, c.tolerance) << c.x;
    }
    // The slope through 0, about 1.0001 (row 67's linear term, 1.0001265, negated by the scale).
    EXPECT_NEAR((drive.curve(0.01f) - drive.curve(0.0f)) / 0.01f, 1.0001f, 0.5e-4f);
}

// The tone and output stage's section at treble t and output o, written out: b0 = n1 K + n2 K^2,
// b1 = -2 n2 K^2, ..., then y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) / a0 in double, the
// history carried from sample to sample.
struct ToneSection {
    void setPots(double t, double o) {
        const double t2 = t * t;
        const double o2 = o * o;
        const double n1 = -6.3023052e12 * o;
        const double n2 = o * (132914798.8116 * t2 - 1532700803.6496 * t - 815850486.906);
        const double d0 = 1.572e14 + 1.340916e13 * o;
        const double d1 = 6.761053566e12 - 3.36854544e10 * t - 3.3153276e9 * t2 +
                          o * (576717869179.8 - 2873369260.32007 * t - 282797444.28 * t2) - 537586633560.0 * o2;
        const double d2 = 1922448101.418 - 1439143668.3312 * t - 141640741.0548 * t2 +
                          o * (163984823.050955 - 122758954.908651 * t - 12081955.2119744 * t2) +
                          o2 * (-153882347.703482 + 115196247.015489 * t + 11337632.3386295 * t2);
        const double k = 2.0 * static_cast<double>(kRate);
        const double k2 = k * k;
        b0 = n1 * k + n2 * k2;
        b1 = -2.0 * n2 * k2;
        b2 = -n1 * k + n2 * k2;
        a0 = d0 + d1 * k + d2 * k2;
        a1 = 2.0 * d0 - 2.0 * d2 * k2;
        a2 = d0 - d1 * k + d2 * k2;
    }

    float process(float in) {
        const double x = in;
        const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// The tone and output stage runs its section as written, stored as float, the history carried across
// blocks: bit for bit over a long run.
TEST(KlonCentaur, ToneOutputRunsItsSectionAsWritten) {
    constexpr int kBlocks = 1000;
    KlonCentaurToneOutput stage(kBlock, kRate);
    stage.setTreble(0.5f, true);
    stage.setOutput(0.75f, true);
    const auto position = [](const std::array<float, 21>& endpoints, float knob) {
        TaperPiecewiseLinear taper;
        taper.init(tables::endpoints(endpoints));
        SmoothedValue value(0.5f, TimeConstantSec{0.0032f}, kRate / kBlock);
        value.setTarget(taper.calc(knob), true);
        return static_cast<double>(value.process());
    };
    ToneSection section;
    section.setPots(position(tables::kKlonCentaurTrebleTaper, 0.5f),
                    position(tables::kKlonCentaurOutputTaper, 0.75f));

    std::vector<float> in = noise(kBlocks * kBlock, 37, 0.6f);
    in[0] = 1.0f;
    std::vector<float> out(in.size());
    for (int i = 0; i < kBlocks; ++i) {
        stage.process(in.data() + i * kBlock, out.data() + i * kBlock);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out[i], section.process(in[i])) << i;
    }
}

// As built, before any setter, both smoothers hold 0.5 as the pot position itself (not a taper
// point): the first blocks run the section of t = o = 0.5. The stage passes no DC, so a constant
// input dies away at the output.
TEST(KlonCentaur, ToneOutputStartsAtHalfPotsAndPassesNoDc) {
    KlonCentaurToneOutput stage(kBlock, kRate);
    ToneSection section;
    section.setPots(0.5, 0.5);
    std::vector<float> in = noise(4 * kBlock, 41, 0.6f);
    std::vector<float> out(in.size());
    for (int i = 0; i < 4; ++i) {
        stage.process(in.data() + i * kBlock, out.data() + i * kBlock);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out[i], section.process(in[i])) << i;
    }

    const std::vector<float> ones(kBlock, 1.0f);
    std::vector<float> held(kBlock);
    for (int i = 0; i < 2000; ++i) {
        stage.process(ones.data(), held.data());
    }
    for (float v : held) {
        EXPECT_LT(std::fabs(v), 1e-6f);
    }
}

// Treble and output glide over 0.0032 s, one step a block (output first, then treble): after a move
// of both knobs each block runs the section of the values the two smoothers have reached.
TEST(KlonCentaur, ToneOutputGlidesOverThreePointTwoMilliseconds) {
    TaperPiecewiseLinear trebleTaper, outputTaper;
    trebleTaper.init(tables::endpoints(tables::kKlonCentaurTrebleTaper));
    outputTaper.init(tables::endpoints(tables::kKlonCentaurOutputTaper));
    KlonCentaurToneOutput stage(kBlock, kRate);
    stage.setTreble(0.5f, true);
    stage.setOutput(0.75f, true);
    stage.setTreble(0.9f, false);
    stage.setOutput(0.2f, false);
    SmoothedValue treble(trebleTaper.calc(0.5f), TimeConstantSec{0.0032f}, kRate / kBlock);
    SmoothedValue output(outputTaper.calc(0.75f), TimeConstantSec{0.0032f}, kRate / kBlock);
    treble.setTarget(trebleTaper.calc(0.9f), false);
    output.setTarget(outputTaper.calc(0.2f), false);
    ToneSection section;
    for (int block = 0; block < 40; ++block) {
        const double o = output.process();
        const double t = treble.process();
        section.setPots(t, o);
        const std::vector<float> in = noise(kBlock, 290 + block, 0.6f);
        std::vector<float> out(kBlock);
        stage.process(in.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], section.process(in[i])) << "block " << block << ", sample " << i;
        }
    }
}

// A NaN sample leaves the paths NaN for good, but the curve reads their sum as 0: the down filter and
// the tone stage after it stay numbers, and the pedal settles to silence (the tone stage passes no
// DC) rather than playing NaN from then on.
TEST(KlonCentaur, ANanInTheSumReachesNothingPastTheCurve) {
    KlonCentaur pedal(kBlock, kRate);
    apply(pedal, {0.7f, 0.4f, 0.6f}, true);
    const std::vector<float> in = noise(kBlock * 200, 61, 0.5f);
    float last = 0.0f;
    for (int b = 0; b < 200; ++b) {
        std::copy_n(in.begin() + b * kBlock, kBlock, pedal.getMonoBuffer());
        if (b == 5) {
            pedal.getMonoBuffer()[7] = std::nanf("");
        }
        pedal.process(pedal.getMonoBuffer());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(pedal.getMonoBuffer()[i])) << "block " << b << " sample " << i;
        }
        last = pedal.getMonoBuffer()[kBlock - 1];
    }
    EXPECT_LT(std::fabs(last), 1e-6f);
}

// The three paths and the curve run at four times the rate through the factor-4 filter pair of choice 12.
TEST(KlonCentaur, OversamplerIsFactorFourChoiceTwelve) {
    KlonCentaur pedal(kBlock, kRate);
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 4, 12, "oversampler");
}

TEST(KlonCentaur, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        // The curve limits near +-11.6 before the tone stage, whose treble lift adds up to about 9 dB.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 40.0f, 800, "KlonCentaur");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "KlonCentaur");
    }
}

// Output 0 leaves the numerator at 1e-5 of full (about -100 dB); the gain knob raises the drive; the
// output knob scales a quiet signal proportionally (the stage is linear).
TEST(KlonCentaur, OutputScalesTheNumeratorAndGainRaisesTheDrive) {
    const std::vector<float> in = sine(800.0f, 0.001f, kBlock * 200);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 800.0f, out.size() / 2);
    };
    EXPECT_NEAR(toDb(level({0.5f, 0.5f, 0.0f}) / level({0.5f, 0.5f, 1.0f})), -100.0f, 1.0f);
    EXPECT_GT(level({1.0f, 0.5f, 1.0f}), 2.0f * level({0.3f, 0.5f, 1.0f}));
    const std::vector<float> a = runBlocks(factoryOf({1.5f, 2.0f, -1.0f})(kBlock), in, kBlock);
    const std::vector<float> b = runBlocks(factoryOf({1.0f, 1.0f, 0.0f})(kBlock), in, kBlock);
    EXPECT_EQ(a, b);
}

// The gain knob past either end plays as its clamp: above 1 as 1, below the taper's first point
// (3.3145e-6) as that point.
TEST(KlonCentaur, EachKnobPastItsEndsPlaysAsItsClamp) {
    const std::vector<float> in = sine(440.0f, 0.2f, kBlock * 40);
    const Knobs base{0.5f, 0.5f, 0.8f};
    for (const auto& [beyond, clamp] : {std::pair{1.5f, 1.0f}, std::pair{-1.0f, 3.3145e-6f}}) {
        Knobs past = base;
        Knobs end = base;
        past.gain = beyond;
        end.gain = clamp;
        EXPECT_EQ(runBlocks(factoryOf(past)(kBlock), in, kBlock), runBlocks(factoryOf(end)(kBlock), in, kBlock))
            << beyond;
    }
    // The treble and output knobs past either end play as 0 or 1.
    const struct {
        float Knobs::*member;
        float beyond, end;
    } tone[] = {{&Knobs::treble, 1.5f, 1.0f}, {&Knobs::treble, -0.5f, 0.0f}, {&Knobs::output, 2.0f, 1.0f},
                {&Knobs::output, -1.0f, 0.0f}};
    for (const auto& c : tone) {
        Knobs past = base;
        Knobs end = base;
        past.*c.member = c.beyond;
        end.*c.member = c.end;
        EXPECT_EQ(runBlocks(factoryOf(past)(kBlock), in, kBlock), runBlocks(factoryOf(end)(kBlock), in, kBlock))
            << c.beyond;
    }
}

TEST(KlonCentaur, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<KlonCentaur>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.6f, 0.9f}, false);
    const std::vector<float> in = noise(kBlock * 800, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.6f, 0.9f})(kBlock), in, 1e-3f);

    auto drive = std::make_shared<KlonCentaur>(kBlock, kRate);
    const BlockRun run = runOf(drive, kBlock);
    expectSetterFuzzStaysFinite(
        run,
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 200.0f); // jumps of a loaded tone stage overshoot
    // The overshoots pass: held at one setting the output returns below the level of a clipped square
    // wave (+-11.6) through the full treble lift.
    apply(*drive, {1.0f, 1.0f, 1.0f}, true);
    const std::vector<float> held = runBlocks(run, sine(100.0f, 100.0f, kBlock * 200), kBlock);
    EXPECT_LT(peakOf(held, held.size() - kBlock), 64.0f);
}

// The pot glides over 0.01 s, one step a call: a path filter moving from one pot to another runs as
// one handed, before each call, the value a 0.01 s smoother has reached (to within the rounding a
// value set at once steps by); a 12 ms time constant misses it many times over.
TEST(KlonCentaurPathFilter, ThePotGlidesOverTenMilliseconds) {
    constexpr int kCount = 4 * kBlock;
    const float rate = 4.0f * kRate;
    const auto largestMiss = [&](float seconds) {
        KlonCentaurFilterA gliding(kCount, rate), stepped(kCount, rate);
        gliding.setPot(0.1f, true);
        gliding.setPot(0.9f, false);
        SmoothedValue pot(0.1f, TimeConstantSec{seconds}, rate / kCount);
        pot.setTarget(0.9f, false);
        double miss = 0.0;
        for (int b = 0; b < 20; ++b) {
            stepped.setPot(pot.process(), true);
            std::vector<float> x = noise(kCount, 270 + b, 0.3f), y = x;
            gliding.process(x.data(), x.data());
            stepped.process(y.data(), y.data());
            for (int i = 0; i < kCount; ++i) {
                miss = std::max(miss, std::fabs(static_cast<double>(x[i]) - y[i]) / (1.0 + std::fabs(y[i])));
            }
        }
        return miss;
    };
    const double miss = largestMiss(0.01f);
    EXPECT_LT(miss, 1e-5);
    EXPECT_GT(largestMiss(0.012f), 10.0 * miss);
}

// As built, before any gain arrives, each of the five path filters holds its pot at 0.5: a fresh
// filter plays as one set to 0.5 at once, and not as one a step away.
TEST(KlonCentaurPathFilter, EveryPathStartsWithItsPotAtHalf) {
    constexpr int kCount = 4 * kBlock;
    const float rate = 4.0f * kRate;
    const auto check = [&](auto tag, const char* what) {
        using Filter = typename decltype(tag)::type;
        const auto play = [&](Filter& f) {
            std::vector<float> out;
            for (int b = 0; b < 6; ++b) {
                std::vector<float> x = noise(kCount, 90 + b, 0.3f);
                f.process(x.data(), x.data());
                out.insert(out.end(), x.begin(), x.end());
            }
            return out;
        };
        Filter fresh(kCount, rate), half(kCount, rate), near(kCount, rate);
        half.setPot(0.5f, true);
        near.setPot(0.45f, true);
        const std::vector<float> out = play(fresh);
        EXPECT_EQ(out, play(half)) << what;
        EXPECT_NE(out, play(near)) << what;
    };
    check(std::common_type<KlonCentaurFilterA>{}, "A");
    check(std::common_type<KlonCentaurFilterB>{}, "B");
    check(std::common_type<KlonCentaurFilterC1>{}, "C1");
    check(std::common_type<KlonCentaurFilterC2>{}, "C2");
    check(std::common_type<KlonCentaurFilterC3>{}, "C3");
}

// Path B is strongest at the lowest gain: its DC gain at pot 0 is -5.3214e13 / 1.7025975e13 = -3.1255.
TEST(KlonCentaurPathFilter, PathBGivesMinus3Point1255AtDcWithThePotAtZero) {
    const KlonCentaurPrototype<6> b = klonCentaurPrototypeB(0.0);
    EXPECT_NEAR(b.numerator[0] / b.denominator[0], -3.1255, 5e-5);
}

// The drive as its steps run one after another, block for block: the 22 Hz input high-pass, the 4x
// up filter, paths A and B from the upsampled input, path C through C1, C2, the diode clipper
// (1000 ohm, 9.64e-12 F, 8e-7 A, ideality 1.3 at 4 fs, 0.0253 V) and C3, the unit-weight sum, the
// transfer curve, the down filter and every fourth sample, then the tone and output stage; from block
// 10 the three knobs glide.
TEST(KlonCentaur, TheDriveRunsItsStepsAsWritten) {
    const Knobs k{0.7f, 0.4f, 0.6f};
    KlonCentaur drive(kBlock, kRate);
    apply(drive, k, true);
    KlonCentaur curveOnly(kBlock, kRate); // its transfer curve alone, held by its own test
    TaperPiecewiseLinear gainTaper;
    gainTaper.init(tables::endpoints(tables::kKlonCentaurGainTaper));
    const float p = gainTaper.calc(k.gain);
    const int size = 4 * kBlock;
    const float rate = 4.0f * kRate;
    KlonCentaurFilterA filterA(size, rate);
    KlonCentaurFilterB filterB(size, rate);
    KlonCentaurFilterC1 filterC1(size, rate);
    KlonCentaurFilterC2 filterC2(size, rate);
    KlonCentaurFilterC3 filterC3(size, rate);
    filterA.setPot(p, true);
    filterB.setPot(p, true);
    filterC1.setPot(p, true);
    filterC2.setPot(p, true);
    filterC3.setPot(p, true);
    KlonCentaurToneOutput tone(kBlock, kRate);
    tone.setTreble(k.treble, true);
    tone.setOutput(k.output, true);
    OnePoleHpf highPass(22.0f, kRate, kBlock);
    UpDownSampler sampler(kBlock, 4, 12);
    DiodeClipper diode(1000.0f, 9.64e-12f, 8e-7f, 1.3f, rate, 0.0253f);
    std::vector<float> up(size), a(size), b(size), c(size), sum(size);
    for (int block = 0; block < 30; ++block) {
        std::vector<float> x = noise(kBlock, 250 + block, 1.5f);
        if (block == 10) {
            // A change that glides: all five path filters move together, and so do the two tone pots.
            drive.setGain(0.3f, false);
            drive.setTreble(0.9f, false);
            drive.setOutput(0.2f, false);
            const float next = gainTaper.calc(0.3f);
            filterA.setPot(next, false);
            filterB.setPot(next, false);
            filterC1.setPot(next, false);
            filterC2.setPot(next, false);
            filterC3.setPot(next, false);
            tone.setTreble(0.9f, false);
            tone.setOutput(0.2f, false);
        }
        std::vector<float> out(x);
        std::copy(x.begin(), x.end(), drive.getMonoBuffer());
        drive.process(drive.getMonoBuffer());
        std::copy(drive.getMonoBuffer(), drive.getMonoBuffer() + kBlock, out.begin());

        highPass.processBlock(x.data(), x.data());
        sampler.getUpsampler().upsample(x.data(), up.data(), kBlock, 4);
        sampler.getUpFilter()->process(up.data(), up.data() + size, up.data());
        filterA.process(up.data(), a.data());
        filterB.process(up.data(), b.data());
        filterC1.process(up.data(), c.data());
        filterC2.process(c.data(), c.data());
        for (float& v : c) {
            v = diode.process(v);
        }
        filterC3.process(c.data(), c.data());
        for (int i = 0; i < size; ++i) {
            sum[i] = curveOnly.curve(b[i] + a[i] + c[i]);
        }
        sampler.getDownFilter()->process(sum.data(), sum.data() + size, sum.data());
        sampler.getDownsampler().downsample(sum.data(), x.data(), kBlock, 4);
        tone.process(x.data(), x.data());
        ASSERT_EQ(out, x) << "block " << block;
    }
}

// Every knob is held to 0..1: past either end the pedal plays as at that end.
TEST(KlonCentaur, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 30, 4, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({2.0f, 5.0f, 3.0f}), run({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(run({-1.0f, -2.0f, -0.5f}), run({0.0f, 0.0f, 0.0f}));
    // The tapers start flat: the gain's first three points (knob 0..0.1) and the treble's first four
    // (knob 0..0.15) are one value, and the next point moves it.
    EXPECT_EQ(run({0.1f, 0.15f, 0.5f}), run({0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(run({0.05f, 0.1f, 0.5f}), run({0.0f, 0.0f, 0.5f}));
    EXPECT_NE(run({0.0f, 0.16f, 0.5f}), run({0.0f, 0.0f, 0.5f}));
    EXPECT_NE(run({0.11f, 0.0f, 0.5f}), run({0.0f, 0.0f, 0.5f}));
}

// Every knob jumps with the init flag and glides without it.
TEST(KlonCentaur, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<KlonCentaur>(
        "KlonCentaur",
        [](int blockSize) {
            auto d = std::make_shared<KlonCentaur>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setTreble(0.4f, true);
            d->setOutput(0.4f, true);
            return d;
        },
        inPlaceRun<KlonCentaur>, kBlock,
        {{"Gain", [](KlonCentaur& d, bool f) { d.setGain(0.9f, f); }},
         {"Treble", [](KlonCentaur& d, bool f) { d.setTreble(0.9f, f); }},
         {"Output", [](KlonCentaur& d, bool f) { d.setOutput(0.9f, f); }}});
}

} // namespace
