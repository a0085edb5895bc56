#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/LfoPWM.h"
#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/TremoloHarmonic/TrisoletTremolo.h"
#include "modulation/TremoloHarmonic/TrisoletNetworks.h"

// The rate and intensity take the init flag; the shape is a plain int.
static_assert(std::is_same_v<decltype(&TrisoletTremolo::setRate), void (TrisoletTremolo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TrisoletTremolo::setIntensity), void (TrisoletTremolo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TrisoletTremolo::setLfoShape), void (TrisoletTremolo::*)(int)>);

// The sections' setters, in the forms their owners call them with.
static_assert(
    std::is_same_v<decltype(&TrisoletIntensityFilter::setIntensity), void (TrisoletIntensityFilter::*)(float, bool)>);

// The tremolo's phase networks are the all-pass networks A and B, built the same way.
static_assert(std::is_base_of_v<TrisoletAllpassA, TrisoletPhaseNetworkA> &&
              std::is_constructible_v<TrisoletPhaseNetworkA, int, float>);
static_assert(std::is_base_of_v<TrisoletAllpassB, TrisoletPhaseNetworkB> &&
              std::is_constructible_v<TrisoletPhaseNetworkB, int, float>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;

// A constant input settles to 0 through both band-passes (a zero at DC) and to itself through both
// all-passes (gain 1 at DC); intensity 0 gives silence from a zero state.
TEST(TrisoletNetworks, DcThroughTheAllPassesAndNotThroughTheBandPasses) {
    TrisoletAllpassA a(kBlock, kRate);
    TrisoletAllpassB b(kBlock, kRate);
    TrisoletBandPass2 band2(kBlock, kRate);
    TrisoletBandPass3 band3(kBlock, kRate);
    TrisoletIntensityFilter intensity(kBlock, kRate);
    std::vector<float> one(kBlock, 1.0f), out(kBlock);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        a.process(one.data(), out.data());
    }
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(5.0f * kRate / kBlock); ++block) {
        b.process(one.data(), out.data());
    }
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        band2.process(one.data(), out.data());
    }
    EXPECT_NEAR(out.back(), 0.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        band3.process(one.data(), out.data());
    }
    EXPECT_NEAR(out.back(), 0.0f, 1e-3f);
    std::vector<float> buffer(kBlock, 1.0f);
    intensity.process(buffer.data());
    EXPECT_EQ(buffer, std::vector<float>(kBlock, 0.0f));
}

// The band-passes' mid-band gains, read from a sine at the centre of each pair of real poles (0.79
// and 145 Hz: 10.73 Hz; 0.79 and 160 Hz: 11.25 Hz): about 0.5, and -0.4847 for the inverting stage.
// Its coefficients hold over the round figure of -0.49 the stage is known by: between its poles
// the gain is -4700 / 9697.06032 = -0.4847, which no rounding brings to -0.49.
TEST(TrisoletNetworks, TheBandPassesMidBandGains) {
    const auto gainAt = [](auto&& stage, double hz) {
        std::vector<float> in(kBlock), out(kBlock);
        double xy = 0.0, xx = 0.0;
        const int blocks = static_cast<int>(20.0 * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] =
                    static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * hz * (b * kBlock + i) / kRate));
            }
            stage.process(in.data(), out.data());
            if (b >= blocks / 2) {
                for (int i = 0; i < kBlock; ++i) {
                    xy += static_cast<double>(in[static_cast<std::size_t>(i)]) * out[static_cast<std::size_t>(i)];
                    xx += static_cast<double>(in[static_cast<std::size_t>(i)]) * in[static_cast<std::size_t>(i)];
                }
            }
        }
        return xy / xx;
    };
    EXPECT_NEAR(gainAt(TrisoletBandPass2(kBlock, kRate), 10.73), 0.5, 0.01);
    EXPECT_NEAR(gainAt(TrisoletBandPass3(kBlock, kRate), 11.25), -0.4847, 0.00005);
}

// The all-pass corners, where the phase lag passes 90 degrees: 0.94 Hz for network A and 15.4 Hz
// for network B (each crossing lies within half a unit of the last digit). The lag is read from the
// settled response to a sine, fitted as a sin + b cos.
TEST(TrisoletNetworks, TheAllPassCornersLieAtTheirFrequencies) {
    const auto lagsMoreThanAQuarterTurn = [](auto stage, double hz) {
        std::vector<float> in(kBlock), out(kBlock);
        const int blocks = static_cast<int>(8.0 * kRate / kBlock);
        double ss = 0.0, cc = 0.0, sc = 0.0, ys = 0.0, yc = 0.0;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] =
                    static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * hz * (b * kBlock + i) / kRate));
            }
            stage.process(in.data(), out.data());
            if (b < blocks / 2) {
                continue;
            }
            for (int i = 0; i < kBlock; ++i) {
                const double w = 2.0 * 3.141592653589793 * hz * (b * kBlock + i) / kRate;
                const double sn = std::sin(w), cs = std::cos(w), y = out[static_cast<std::size_t>(i)];
                ss += sn * sn;
                cc += cs * cs;
                sc += sn * cs;
                ys += y * sn;
                yc += y * cs;
            }
        }
        // The in-phase part a of the fit; a lag past 90 degrees turns it negative.
        const double a = (ys * cc - yc * sc) / (ss * cc - sc * sc);
        return a < 0.0;
    };
    EXPECT_FALSE(lagsMoreThanAQuarterTurn(TrisoletAllpassA(kBlock, kRate), 0.935));
    EXPECT_TRUE(lagsMoreThanAQuarterTurn(TrisoletAllpassA(kBlock, kRate), 0.945));
    EXPECT_FALSE(lagsMoreThanAQuarterTurn(TrisoletAllpassB(kBlock, kRate), 15.35));
    EXPECT_TRUE(lagsMoreThanAQuarterTurn(TrisoletAllpassB(kBlock, kRate), 15.45));
}

// The network of H(s) = n(s) / d(s) (ascending powers) through s = K (1 - 1/z) / (1 + 1/z) with
// K = 88200 (2 x 44100), multiplied out and run in long double, for count samples of in.
std::vector<float> bilinearReference(const std::vector<long double>& n, const std::vector<long double>& d,
                                     const std::vector<float>& in) {
    const std::size_t order = n.size() - 1;
    const auto digital = [order](const std::vector<long double>& p) {
        std::vector<long double> out(order + 1, 0.0L);
        long double kPower = 1.0L;
        for (std::size_t power = 0; power <= order; ++power, kPower *= 88200.0L) {
            // (1 - z^-1)^power (1 + z^-1)^(order - power)
            std::vector<long double> row(order + 1, 0.0L);
            row[0] = 1.0L;
            for (std::size_t factor = 0; factor < order; ++factor) {
                const long double sign = factor < power ? -1.0L : 1.0L;
                for (std::size_t j = order; j > 0; --j) {
                    row[j] += sign * row[j - 1];
                }
            }
            for (std::size_t j = 0; j <= order; ++j) {
                out[j] += p[power] * kPower * row[j];
            }
        }
        return out;
    };
    const std::vector<long double> b = digital(n), a = digital(d);
    std::vector<long double> x(order + 1, 0.0L), y(order + 1, 0.0L);
    std::vector<float> out;
    for (float v : in) {
        x.insert(x.begin(), v);
        x.pop_back();
        long double sum = 0.0L;
        for (std::size_t j = 0; j <= order; ++j) {
            sum += b[j] * x[j];
        }
        for (std::size_t j = 1; j <= order; ++j) {
            sum -= a[j] * y[j - 1];
        }
        y.insert(y.begin(), sum / a[0]);
        y.pop_back();
        out.push_back(static_cast<float>(y[0]));
    }
    return out;
}

// Each fixed network is its analog prototype through the bilinear transform at K = 2 fs, runs one
// block from source to destination or in place, updateCoefficients works out the same
// coefficients again, and reset returns it to the state it was built in.
TEST(TrisoletNetworks, EachNetworkIsItsPrototypeAndResetStartsAfresh) {
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = i == 0 ? 1.0f : std::sin(0.05f * static_cast<float>(i));
    }
    const auto check = [&](auto network, const std::vector<long double>& n, const std::vector<long double>& d,
                           const char* name) {
        std::vector<float> first(kBlock), again(kBlock);
        network.process(in.data(), first.data());
        const std::vector<float> reference = bilinearReference(n, d, in);
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(first[i], reference[i]) << name << " " << i;
        }
        network.updateCoefficients();
        network.reset();
        again = in;
        network.process(again.data(), again.data());
        EXPECT_EQ(again, first) << name;
        EXPECT_EQ(network.getBlockSize(), kBlock);
    };
    check(TrisoletAllpassA(kBlock, kRate), {47000.0L, -7951.36177L, 0.0L}, {47000.0L, 7953.43823L, 0.17566851602L},
          "all-pass A");
    check(TrisoletAllpassB(kBlock, kRate), {47000.0L, -484.94177L, 0.0L}, {47000.0L, 487.01823L, 0.0107352982L},
          "all-pass B");
    check(TrisoletBandPass2(kBlock, kRate), {0.0L, 0.1L, 0.0L}, {1.0L, 0.2022L, 0.00022L}, "band-pass 2");
    check(TrisoletBandPass3(kBlock, kRate), {0.0L, -4700.0L, 0.0L, 0.0L},
          {48000.0L, 9697.06032L, 9.81418464L, 0.0002120646L}, "band-pass 3");
}

// The fixed networks' digital coefficients, read through a probe of each class, against their
// prototypes' figures multiplied out at K = 88200 (2 x 44100, exactly): to 1e-13 of each, so that
// every printed digit of the prototypes counts (the outputs above, in float, cannot show a change
// in the last digit of 7953.43823 or 0.17566851602).
template <typename Network> struct SecondOrderProbe : Network {
    SecondOrderProbe() : Network(64, 44100.0f) {}
    std::vector<double> coefficients() const { return {this->b0, this->b1, this->b2, this->a0, this->a1, this->a2}; }
    double kValue() const { return this->k; }
};

template <typename Network> struct ThirdOrderProbe : Network {
    ThirdOrderProbe() : Network(64, 44100.0f) {}
    std::vector<double> coefficients() const {
        return {this->b0, this->b1, this->b2, this->b3, this->a0, this->a1, this->a2, this->a3};
    }
    double kValue() const { return this->k; }
};

TEST(TrisoletNetworks, TheCoefficientsAreThePrototypesAtK88200) {
    constexpr double K = 88200.0;
    const auto second = [K](double c0, double c1, double c2) {
        return std::vector<double>{c0 + c1 * K + c2 * K * K, 2.0 * c0 - 2.0 * c2 * K * K, c0 - c1 * K + c2 * K * K};
    };
    const auto third = [K](double c0, double c1, double c2, double c3) {
        const double k2 = K * K, k3 = K * K * K;
        return std::vector<double>{c0 + c1 * K + c2 * k2 + c3 * k3, 3.0 * c0 + c1 * K - c2 * k2 - 3.0 * c3 * k3,
                                   3.0 * c0 - c1 * K - c2 * k2 + 3.0 * c3 * k3, c0 - c1 * K + c2 * k2 - c3 * k3};
    };
    const auto joined = [](std::vector<double> b, const std::vector<double>& a) {
        b.insert(b.end(), a.begin(), a.end());
        return b;
    };
    const auto expectClose = [](const std::vector<double>& got, const std::vector<double>& want, const char* name) {
        ASSERT_EQ(got.size(), want.size()) << name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], want[i], 1e-13 * std::fabs(want[i])) << name << " coefficient " << i;
        }
    };
    const SecondOrderProbe<TrisoletAllpassA> allpassA;
    const SecondOrderProbe<TrisoletAllpassB> allpassB;
    const SecondOrderProbe<TrisoletBandPass2> bandPass2;
    const ThirdOrderProbe<TrisoletBandPass3> bandPass3;
    const SecondOrderProbe<TrisoletIntensityFilter> intensity;
    for (const double k : {allpassA.kValue(), allpassB.kValue(), bandPass2.kValue(), bandPass3.kValue(),
                           intensity.kValue()}) {
        EXPECT_EQ(k, 88200.0);
    }
    expectClose(allpassA.coefficients(),
                joined(second(47000.0, -7951.36177, 0.0), second(47000.0, 7953.43823, 0.17566851602)), "all-pass A");
    expectClose(allpassB.coefficients(),
                joined(second(47000.0, -484.94177, 0.0), second(47000.0, 487.01823, 0.0107352982)), "all-pass B");
    expectClose(bandPass2.coefficients(), joined(second(0.0, 0.1, 0.0), second(1.0, 0.2022, 0.00022)), "band-pass 2");
    expectClose(bandPass3.coefficients(),
                joined(third(0.0, -4700.0, 0.0, 0.0), third(48000.0, 9697.06032, 9.81418464, 0.0002120646)),
                "band-pass 3");
    // The intensity filter's redesign at a block step, every figure of its prototype to the same 1e-13:
    // d the smoothed "t30r" of the knob and d^2 in single precision, B0 = 100000 d, A0 = 127000,
    // A1 = 29210 d - 23000 d^2 + 596.9 and A2 = 131.318 d - 103.4 d^2 (at d = 0 the 596.9 and the
    // 127000 alone shape the denominator; through the float outputs a change in their last digit
    // would not show).
    for (const float knob : {0.0f, 0.02f, 0.4f, 1.0f}) {
        SCOPED_TRACE(knob);
        SecondOrderProbe<TrisoletIntensityFilter> probe;
        probe.setIntensity(knob, true);
        std::vector<float> block(64, 0.0f);
        probe.process(block.data());
        // d as the settled smoother gives it (within a float step of the taper's), read back from
        // b0 = 100000 d, which a double holds exactly.
        const double settled = probe.coefficients()[0] / 100000.0;
        const float d = static_cast<float>(settled);
        ASSERT_EQ(static_cast<double>(d), settled);
        EXPECT_NEAR(d, StandardTaper("t30r").calc(knob), 2e-7f);
        const float d2 = d * d;
        const double dd = d, dd2 = d2;
        expectClose(probe.coefficients(),
                    joined(second(100000.0 * dd, 0.0, 0.0),
                           second(127000.0, 29210.0 * dd - 23000.0 * dd2 + 596.9, 131.318 * dd - 103.4 * dd2)),
                    "intensity");
    }
}

// Full intensity: d = "t30r"(1) = 1 at once, so the first block is the prototype 100000 /
// (127000 + 6806.9 s + 27.918 s^2).
TEST(TrisoletNetworks, FullIntensityIsItsPrototypeFromTheFirstBlock) {
    TrisoletIntensityFilter intensity(kBlock, kRate);
    intensity.setIntensity(1.5f, true);
    std::vector<float> buffer(kBlock, 1.0f);
    const std::vector<float> reference =
        bilinearReference({100000.0L, 0.0L, 0.0L}, {127000.0L, 6806.9L, 27.918L}, buffer);
    intensity.process(buffer.data());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], reference[i]) << i;
    }
}

// At a partial intensity every term of the prototype shows: d = "t30r"(0.4), and the first block is
// 100000 d / (127000 + (29210 d - 23000 d^2 + 596.9) s + (131.318 d - 103.4 d^2) s^2), d and d^2 in
// single precision.
TEST(TrisoletNetworks, PartialIntensityIsItsPrototypeFromTheFirstBlock) {
    TrisoletIntensityFilter intensity(kBlock, kRate);
    intensity.setIntensity(0.4f, true);
    const float d = StandardTaper("t30r").calc(0.4f);
    ASSERT_GT(d, 0.05f);
    ASSERT_LT(d, 0.95f);
    const float d2 = d * d;
    const long double ld = d, ld2 = d2;
    std::vector<float> buffer(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        buffer[static_cast<std::size_t>(i)] = i == 0 ? 1.0f : std::sin(0.05f * static_cast<float>(i));
    }
    const std::vector<float> reference = bilinearReference(
        {100000.0L * ld, 0.0L, 0.0L},
        {127000.0L, 29210.0L * ld - 23000.0L * ld2 + 596.9L, 131.318L * ld - 103.4L * ld2}, buffer);
    intensity.process(buffer.data());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], reference[i]) << i;
    }
}

// The intensity glides once a block with a 0.0032 s time constant at the block rate. Each block
// starts from a cleared state with an impulse, whose first output is b0 / a0 of that block's d:
// solved for d, the distance to a full intensity shrinks by the pole of 0.0032 s a block.
TEST(TrisoletNetworks, TheIntensityGlidesOverItsTimeConstantAtTheBlockRate) {
    TrisoletIntensityFilter intensity(kBlock, kRate);
    intensity.setIntensity(1.0f, false);
    const auto firstOutput = [](double d) {
        const double k = 88200.0;
        const double a1 = 29210.0 * d - 23000.0 * d * d + 596.9;
        const double a2 = 131.318 * d - 103.4 * d * d;
        return 100000.0 * d / (127000.0 + a1 * k + a2 * k * k);
    };
    std::vector<double> d;
    for (int block = 0; block < 3; ++block) {
        intensity.reset();
        std::vector<float> buffer(kBlock, 0.0f);
        buffer[0] = 1.0f;
        intensity.process(buffer.data());
        double lo = 1e-6, hi = 1.0;
        for (int k = 0; k < 60; ++k) {
            const double mid = 0.5 * (lo + hi);
            (firstOutput(mid) < buffer[0] ? lo : hi) = mid;
        }
        d.push_back(lo);
    }
    const double pole = (1.0 - d[2]) / (1.0 - d[1]);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    EXPECT_NEAR(-1.0 / (blockRate * std::log(pole)), 0.0032, 5e-5) << d[0] << " " << d[1] << " " << d[2];
}

// Intensity 0: every band gain is 0.5, no tremolo. Full intensity: the gains swing within 0..1 at
// the rate, the low and the high band of a side against each other.
TEST(TrisoletTremolo, TheBandGainsSwingAtTheRateOnlyWithIntensity) {
    struct Case {
        float intensity;
        float rateHz;
        float expectedHz;
    };
    const Case cases[] = {{0.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 3.0f}, {1.0f, 12.0f, 10.8f}, {1.0f, 0.5f, 0.975f}};
    for (const Case& c : cases) {
        TrisoletTremolo tremolo(kBlock, kRate);
        tremolo.setIntensity(c.intensity, true);
        tremolo.setRate(c.rateHz, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        for (int b = 0; b < static_cast<int>(4.0f * kRate / kBlock); ++b) {
            tremolo.process(zero.data(), zero.data(), l.data(), r.data());
        }
        float lowest = 1.0f, highest = 0.0f;
        int rising = 0;
        float last = tremolo.getBandGain(0);
        double product = 0.0;
        const int blocks = static_cast<int>(4.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            tremolo.process(zero.data(), zero.data(), l.data(), r.data());
            const float g = tremolo.getBandGain(0);
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
            rising += last < 0.5f && g >= 0.5f ? 1 : 0;
            product += (g - 0.5) * (tremolo.getBandGain(1) - 0.5);
            last = g;
        }
        EXPECT_GE(lowest, 0.0f);
        EXPECT_LE(highest, 1.0f);
        if (c.intensity == 0.0f) {
            EXPECT_EQ(lowest, 0.5f);
            EXPECT_EQ(highest, 0.5f);
        } else {
            EXPECT_GT(highest - lowest, 0.3f) << c.rateHz;
            EXPECT_NEAR(rising / 4.0f, c.expectedHz, 0.3f + 0.05f * c.expectedHz) << c.rateHz;
            EXPECT_LT(product, 0.0) << "low and high bands of the left side pulse against each other";
        }
    }
    // The intensity jumps with the init flag and glides without it, on a tone (the glide leaves a
    // trace of about 2e-4 in the LFO networks' slow states).
    initflag::expectJumpsAndGlideArrives(
        "intensity",
        [] {
            auto tremolo = std::make_unique<TrisoletTremolo>(kBlock, kRate);
            tremolo->setRate(3.0f, true);
            tremolo->setIntensity(0.2f, true);
            return tremolo;
        },
        [](TrisoletTremolo& t, bool flag) { t.setIntensity(0.9f, flag); },
        [](TrisoletTremolo& t, int b) {
            std::vector<float> in(kBlock), l(kBlock), r(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            t.process(in.data(), in.data(), l.data(), r.data());
            l.insert(l.end(), r.begin(), r.end());
            return l;
        },
        20, 300, 1e-3);
}

// At intensity 0 every band gain rests at 0.5, so each side is the static two-band split:
// (0.5 low + 0.5 high) x 5.2480745 (+14.4 dB), the low band a -5.85 dB shelf above 625 Hz (Q 0.5),
// a 142 Hz low-pass with zero and a 30 Hz high-pass at 0.52480745 (-5.6 dB), the high band the same
// shelf and a 950 Hz high-pass at 0.9332543 (-0.6 dB).
// The band gain is 0.5 + 0.5 clamp(t(m)), t the rational tanh
// m (m^6 + 378 m^4 + 17325 m^2 + 135135) / (28 m^6 + 3150 m^4 + 62370 m^2 + 135135).
TEST(TrisoletTremolo, ABandGainIsTheRationalTanhHeldToItsRange) {
    const auto expected = [](double m) {
        const double m2 = m * m;
        const double t = m * (m2 * m2 * m2 + 378.0 * m2 * m2 + 17325.0 * m2 + 135135.0) /
                         (28.0 * m2 * m2 * m2 + 3150.0 * m2 * m2 + 62370.0 * m2 + 135135.0);
        return 0.5 + 0.5 * std::clamp(t, -1.0, 1.0);
    };
    for (float m : {0.0f, 0.25f, -0.5f, 1.0f, -2.0f, 3.0f, 4.0f, -4.0f}) {
        EXPECT_NEAR(TrisoletTremolo::bandGain(m), expected(m), 1e-6) << m;
    }
    // However large, a modulation value saturates: past about 1.2e6 both polynomials would be
    // infinite in float and their quotient no number.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [m, gain] : {std::pair{10.0f, 1.0f}, std::pair{-10.0f, 0.0f}, std::pair{3.0e5f, 1.0f},
                                  std::pair{2.0e6f, 1.0f}, std::pair{-2.0e6f, 0.0f}, std::pair{1.0e30f, 1.0f},
                                  std::pair{-1.0e30f, 0.0f}, std::pair{inf, 1.0f}, std::pair{-inf, 0.0f}}) {
        EXPECT_EQ(TrisoletTremolo::bandGain(m), gain) << m;
    }
}

// The three LFOs run at 0.975 Hz with amplitude 4 and no offset; shape 1 is the square, 2 the
// sawtooth, anything else the triangle. The rate glides with 3.2 ms at the block rate.
TEST(TrisoletTremolo, TheLfoShapesAndTheRateGlide) {
    TrisoletTremolo tremolo(kBlock, kRate);
    EXPECT_NE(dynamic_cast<const LfoTriangle*>(&tremolo.getActiveLfo()), nullptr);
    const struct {
        int type;
        const char* shape;
    } shapes[] = {{1, "square"}, {2, "sawtooth"}, {0, "triangle"}, {3, "triangle"}, {-1, "triangle"}};
    for (const auto& c : shapes) {
        tremolo.setLfoShape(c.type);
        const Lfo& lfo = tremolo.getActiveLfo();
        const bool square = dynamic_cast<const LfoPWM*>(&lfo) != nullptr;
        const bool sawtooth = dynamic_cast<const LfoSawtooth*>(&lfo) != nullptr;
        const bool triangle = dynamic_cast<const LfoTriangle*>(&lfo) != nullptr;
        EXPECT_EQ(square, std::string(c.shape) == "square") << c.type;
        EXPECT_EQ(sawtooth, std::string(c.shape) == "sawtooth") << c.type;
        EXPECT_EQ(triangle, std::string(c.shape) == "triangle") << c.type;
        EXPECT_EQ(lfo.getFreq(), 0.975f) << c.shape;
        EXPECT_EQ(lfo.getAmplitude(), 4.0f) << c.shape;
        EXPECT_EQ(lfo.getOffset(), 0.0f) << c.shape;
    }
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto weight = [&](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, blockRate).getInputWeight(); };
    EXPECT_EQ(tremolo.getRateSmoother().getInputWeight(), weight(0.0032f));
    EXPECT_NE(tremolo.getRateSmoother().getInputWeight(), weight(0.00315f));
    EXPECT_NE(tremolo.getRateSmoother().getInputWeight(), weight(0.00325f));
    EXPECT_EQ(tremolo.getRateSmoother().getTarget(), 0.975f);
    EXPECT_EQ(tremolo.getRateSmoother().getCurrent(), 0.975f); // it starts there, not gliding up to it
    // A rate change glides once a block: 3.2 ms at 344.53 blocks a second takes 1 - e^(-1 / 1.1025) =
    // 0.59628 of the way at the first block, 0.83701 by the second, and the LFO runs at the value.
    {
        TrisoletTremolo gliding(kBlock, kRate);
        gliding.setRate(10.8f, false);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        for (const double fraction : {0.59628, 0.83701}) {
            gliding.process(zero.data(), zero.data(), l.data(), r.data());
            const double reached = (gliding.getRateSmoother().getCurrent() - 0.975) / (10.8 - 0.975);
            EXPECT_NEAR(reached, fraction, 5e-6) << fraction;
            EXPECT_EQ(gliding.getActiveLfo().getFreq(), gliding.getRateSmoother().getCurrent()) << fraction;
        }
    }
    // The sawtooth is built with skew 1 (a rising ramp) and the square with pulse width 0.5: over a
    // whole period each plays as the oscillator built so (phase 0), and not as one skewed or narrowed a little.
    {
        TrisoletTremolo shapes(kBlock, kRate);
        shapes.setLfoShape(2);
        LfoSawtooth sawtooth = dynamic_cast<const LfoSawtooth&>(shapes.getActiveLfo());
        shapes.setLfoShape(1);
        LfoPWM square = dynamic_cast<const LfoPWM&>(shapes.getActiveLfo());
        LfoSawtooth sawtoothWant(0.975f, 0.0f, kRate, 4.0f, 0.0f, 1.0f), sawtoothNear(0.975f, 0.0f, kRate, 4.0f, 0.0f, 0.98f);
        LfoPWM squareWant(0.975f, 0.0f, kRate, 4.0f, 0.0f, 0.5f), squareNear(0.975f, 0.0f, kRate, 4.0f, 0.0f, 0.52f);
        bool sawtoothApart = false, squareApart = false;
        for (int n = 0; n < static_cast<int>(kRate / 0.975f) + 10; ++n) {
            const float saw = sawtooth.process();
            const float pulse = square.process();
            ASSERT_EQ(saw, sawtoothWant.process()) << n;
            ASSERT_EQ(pulse, squareWant.process()) << n;
            sawtoothApart = sawtoothApart || saw != sawtoothNear.process();
            squareApart = squareApart || pulse != squareNear.process();
        }
        EXPECT_TRUE(sawtoothApart);
        EXPECT_TRUE(squareApart);
    }
    // The rate is held to 0.975..10.8 Hz: 12 Hz is taken as 10.8, 0.5 Hz as 0.975, 5 Hz as it is.
    for (const auto& [hz, held] : {std::pair{12.0f, 10.8f}, std::pair{0.5f, 0.975f}, std::pair{5.0f, 5.0f}}) {
        tremolo.setRate(hz, true);
        EXPECT_EQ(tremolo.getRateSmoother().getTarget(), held) << hz;
        EXPECT_EQ(tremolo.getRateSmoother().getCurrent(), held) << hz;
    }
}

// One side's band split: the low band (shelf, 142 Hz low-pass with zero, 30 Hz high-pass, -5.6 dB)
// and the high band (shelf, 950 Hz high-pass, -0.6 dB), each times its gain, summed at +14.4 dB.
struct BandSplit {
    SVHighShelf lowShelf{-5.85f, 625.0f, 0.5f, kRate};
    OnePoleLpfWithZero lowPass{142.0f, kRate, kBlock};
    OnePoleHpf lowHighPass{30.0f, kRate, kBlock};
    SVHighShelf highShelf{-5.85f, 625.0f, 0.5f, kRate};
    OnePoleHpf highPass{950.0f, kRate, kBlock};
    float mix(float x, float lowGain, float highGain) {
        const float low = lowHighPass.process(lowPass.process(lowShelf.processSample(x))) * 0.52480745f;
        const float high = highPass.process(highShelf.processSample(x)) * 0.9332543f;
        return (low * lowGain + high * highGain) * 5.2480745f;
    }
};

// The LFO network's four outputs land on their bands: M1 = C3(A(L)) on the left low band,
// M2 = D(A(L)) on the left high band, M3 = D(B(L)) on the right low band, M4 = C3(B(L)) on the
// right high band, L the triangle through the intensity filter; each output is its side's bands
// times those gains, sample by sample and bit for bit, so a swap of two gains shows in the sound.
// Half-way the shape turns to the sawtooth, which takes over at the next block while every filter
// state runs on.
TEST(TrisoletTremolo, TheNetworkOutputsDriveTheirBands) {
    TrisoletTremolo tremolo(kBlock, kRate);
    tremolo.setIntensity(1.0f, true);
    LfoTriangle triangle(0.975f, 0.0f, kRate, 4.0f, 0.0f);
    LfoSawtooth sawtooth(0.975f, 0.0f, kRate, 4.0f, 0.0f, 1.0f);
    Lfo* lfo = &triangle;
    TrisoletIntensityFilter intensity(kBlock, kRate);
    intensity.setIntensity(1.0f, true);
    TrisoletAllpassA a(kBlock, kRate);
    TrisoletAllpassB b(kBlock, kRate);
    TrisoletBandPass3 c3a(kBlock, kRate), c3b(kBlock, kRate);
    TrisoletBandPass2 d2a(kBlock, kRate), d2b(kBlock, kRate);
    BandSplit left;
    BandSplit right;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    std::vector<float> l(kBlock), pa(kBlock), pb(kBlock), m[4];
    for (auto& v : m) {
        v.resize(kBlock);
    }
    const int blocks = static_cast<int>(2.0f * kRate / kBlock);
    for (int block = 0; block < blocks; ++block) {
        if (block == blocks / 2) {
            // The sawtooth from the next block on, from its own start; every filter runs on.
            tremolo.setLfoShape(2);
            lfo = &sawtooth;
        }
        for (int i = 0; i < kBlock; ++i) {
            const float n = static_cast<float>(block * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.011f * n) + 0.3f * std::sin(0.7f * n);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.02f * n) + 0.4f * std::sin(0.9f * n);
        }
        tremolo.process(inL.data(), inR.data(), outL.data(), outR.data());
        lfo->setFreq(0.975f);
        lfo->processBlock(l.data(), kBlock);
        intensity.process(l.data());
        a.process(l.data(), pa.data());
        b.process(l.data(), pb.data());
        c3a.process(pa.data(), m[0].data());
        d2a.process(pa.data(), m[1].data());
        d2b.process(pb.data(), m[2].data());
        c3b.process(pb.data(), m[3].data());
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(tremolo.getBandGain(k), TrisoletTremolo::bandGain(m[k].back()))
                << "band " << k << " block " << block;
        }
        for (std::size_t i = 0; i < outL.size(); ++i) {
            const auto gain = [&](int k) { return TrisoletTremolo::bandGain(m[k][i]); };
            ASSERT_EQ(outL[i], left.mix(inL[i], gain(0), gain(1))) << "left, block " << block;
            ASSERT_EQ(outR[i], right.mix(inR[i], gain(2), gain(3))) << "right, block " << block;
        }
    }
}

TEST(TrisoletTremolo, AtIntensityZeroEachSideIsItsStaticBandSplit) {
    TrisoletTremolo tremolo(kBlock, kRate);
    tremolo.setIntensity(0.0f, true);
    BandSplit left;
    BandSplit right;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.011f * n) + 0.3f * std::sin(0.7f * n);
            inR[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * n) + 0.05f;
        }
        tremolo.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < outL.size(); ++i) {
            ASSERT_EQ(outL[i], left.mix(inL[i], 0.5f, 0.5f)) << b * kBlock + static_cast<int>(i);
            ASSERT_EQ(outR[i], right.mix(inR[i], 0.5f, 0.5f)) << b * kBlock + static_cast<int>(i);
        }
    }
}

TEST(TrisoletTremolo, BoundedFiniteOutputWithoutAllocatingForEveryShape) {
    TrisoletTremolo tremolo(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 20.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (int shape : {0, 1, 2, 3}) {
        tremolo.setLfoShape(shape);
        for (float v : values) {
            tremolo.setIntensity(v, true);
            tremolo.setRate(v, false);
            for (int b = 0; b < 20; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
                }
                tremolo.process(in.data(), in.data(), l.data(), r.data());
                for (int i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(l[static_cast<std::size_t>(i)])) << shape << " " << v;
                    ASSERT_LT(std::fabs(r[static_cast<std::size_t>(i)]), 16.0f) << shape << " " << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

// The low band passes the bass at about -5.6 dB and removes DC and the treble.
TEST(TrisoletLowBand, PassesTheBassAloneInPlaceOrNot) {
    struct Case {
        float hz;
        float lowest;
        float highest;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.01f}, {80.0f, 0.3f, 0.56f}, {5000.0f, 0.0f, 0.05f}};
    for (const Case& c : cases) {
        TrisoletLowBand band(kBlock, kRate);
        TrisoletLowBand inPlace(kBlock, kRate);
        std::vector<float> in(kBlock), out(kBlock), work(kBlock);
        float peak = 0.0f;
        const int blocks = static_cast<int>(2.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i) / kRate;
                in[static_cast<std::size_t>(i)] = c.hz == 0.0f ? 1.0f : std::sin(6.2831853f * c.hz * t);
            }
            work = in;
            band.process(in.data(), out.data());
            inPlace.process(work.data(), work.data());
            ASSERT_EQ(out, work);
            if (b >= blocks / 2) {
                for (float v : out) {
                    peak = std::max(peak, std::fabs(v));
                }
            }
        }
        EXPECT_GE(peak, c.lowest) << c.hz;
        EXPECT_LE(peak, c.highest) << c.hz;
    }
}
