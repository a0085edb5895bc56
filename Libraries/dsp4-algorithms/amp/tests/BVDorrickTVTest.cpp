#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"
#include "DspMeasure.h"
#include "InitFlagChecks.h"

#include "amp/BVDorrickTV/BVDorrickTV.h"
#include "tables/BVDorrickTVTables.h"
#include "tables/EndpointList.h"

namespace {

using namespace stereoamp;

constexpr double kOpen = 1000000.0;
constexpr int kNetworkBlock = 512;

struct NetworkSetting {
    const char* name;
    float bass, mid, treble, volume;
    bool deep, bright;
};

BVDorrickTVToneNetwork networkAt(const NetworkSetting& s) {
    BVDorrickTVToneNetwork n(kNetworkBlock, kRate);
    n.setBass(s.bass, true);
    n.setMid(s.mid, true);
    n.setTreble(s.treble, true);
    n.setVolume(s.volume, true);
    n.setDeep(s.deep, true);
    n.setBright(s.bright, true);
    return n;
}

// The gain in dB of a sine of hz through the tone network at a setting, once its transient has died.
double sineDb(const NetworkSetting& s, double hz) {
    BVDorrickTVToneNetwork n = networkAt(s);
    return dspmeasure::toDb(dspmeasure::fundamentalGain([&](float* b) { n.process(b, b); }, kNetworkBlock, kRate,
                                                        hz, 0.5, 4.0));
}

// A transposed direct form II of the stage's order over x, with coefficients {b0..b6, a0..a6}.
std::vector<double> filtered(const std::array<double, 14>& c, const std::vector<float>& x) {
    std::vector<double> y(x.size());
    double s[6] = {};
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = c[0] * x[i] + s[0];
        for (std::size_t k = 0; k < 5; ++k) {
            s[k] = c[k + 1] * x[i] - c[k + 8] * y[i] + s[k + 1];
        }
        s[5] = c[6] * x[i] - c[13] * y[i];
    }
    return y;
}

constexpr double kFreqs[6] = {50, 100, 400, 1000, 3000, 10000};
// The network's largest departure from the target rows is 0.078 dB, from the deep switch's lifts
// 0.014 dB, and from the target poles and zeros at rest 1.2 %.
constexpr double kReferenceToleranceDb = 0.08;
constexpr double kDeepToleranceDb = 0.015;
constexpr double kRootTolerance = 0.015;

// The target response rows (dB at 44,100 Hz) and how close our circuit comes to each.
struct ReferenceRow {
    NetworkSetting setting;
    double db[6];
};

const ReferenceRow kReference[] = {
    {{"all at 0.5, switches open", 0.5f, 0.5f, 0.5f, 0.5f, false, false}, {-19.2, -21.5, -27.3, -22.2, -16.6, -15.0}},
    {{"bright on", 0.5f, 0.5f, 0.5f, 0.5f, false, true}, {-19.0, -21.7, -28.7, -21.4, -14.5, -12.5}},
    {{"deep on", 0.5f, 0.5f, 0.5f, 0.5f, true, false}, {-15.7, -17.1, -21.6, -20.2, -15.6, -14.2}},
    {{"bass 0.98", 0.98f, 0.5f, 0.5f, 0.5f, false, false}, {-17.9, -21.1, -27.6, -22.3, -16.6, -15.0}},
    {{"bass 0.01", 0.01f, 0.5f, 0.5f, 0.5f, false, false}, {-30.2, -30.0, -26.2, -21.3, -16.4, -15.0}},
    {{"mid 0.000001", 0.5f, 0.000001f, 0.5f, 0.5f, false, false}, {-19.7, -22.1, -36.3, -25.4, -18.1, -16.3}},
    {{"mid 0.97", 0.5f, 0.97f, 0.5f, 0.5f, false, false}, {-18.8, -20.9, -23.8, -20.2, -15.6, -14.3}},
    {{"treble 0.99", 0.5f, 0.5f, 0.99f, 0.5f, false, false}, {-19.8, -22.4, -27.0, -18.7, -11.9, -9.7}},
    {{"treble 0.015", 0.5f, 0.5f, 0.015f, 0.5f, false, false}, {-18.6, -20.6, -25.5, -26.6, -25.5, -25.0}},
    {{"volume 0.9", 0.5f, 0.5f, 0.5f, 0.9f, false, false}, {-14.1, -16.4, -22.2, -17.1, -11.5, -9.9}},
};

// The block is its steps: the inputs' mean, times the level and 10^-0.04, the preamp, 10^-1.35, the
// power amp, x19.27, inverted to both outputs. Rebuilt from stages built and set as the amp builds
// and sets them, bit for bit, the inputs apart, the knobs gliding and both switches fading in.
TEST(BVDorrickTV, TheBlockIsItsStepsBitForBit) {
    const float level = 1.5f;
    BVDorrickTV amp(kBlock, kRate, level);
    BVDorrickTVPreamp preamp(kBlock, kRate);
    DrovinV2PowerAmp power(kBlock, kRate);
    power.setMasterVolume(0.9111111f, true);
    preamp.setGain(0.5f, true);
    preamp.setBass(0.5f, true);
    preamp.setMid(0.5f, true);
    preamp.setTreble(0.5f, true);
    power.setMasterVolume(0.5f, true);
    preamp.setDeep(false, true);
    preamp.setBright(false, true);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 5) {
            amp.setGain(0.9f, false);
            amp.setBass(0.2f, false);
            amp.setMid(0.8f, false);
            amp.setTreb(0.3f, false);
            amp.setMasterVolume(0.8f, false);
            amp.setBright(true, false);
            amp.setDeep(true, false);
            preamp.setGain(0.9f, false);
            preamp.setBass(0.2f, false);
            preamp.setMid(0.8f, false);
            preamp.setTreble(0.3f, false);
            power.setMasterVolume(0.8f, false);
            preamp.setBright(true, false);
            preamp.setDeep(true, false);
        }
        std::vector<float> inL = noiseBlock(b), inR = noiseBlock(b + 700);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float inputGain = level / 6.7741f * 0.91201084f;
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            w[k] = (inL[k] + inR[k]) * 0.5f * inputGain;
        }
        preamp.process(w.data());
        for (float& v : w) {
            v *= 0.044668359f;
        }
        power.process(w.data());
        for (float& v : w) {
            v = -(v * 19.27f);
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(BVDorrickTV, ToneNetworkMeetsTheReferenceRows) {
    for (const ReferenceRow& row : kReference) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(sineDb(row.setting, kFreqs[i]), row.db[i], kReferenceToleranceDb)
                << row.setting.name << " at " << kFreqs[i] << " Hz";
        }
    }
}

TEST(BVDorrickTV, DeepSwitchLiftsTheLowsAndTheNotchByTheStatedAmounts) {
    const NetworkSetting open = kReference[0].setting, deep = kReference[2].setting;
    EXPECT_NEAR(sineDb(deep, 50.0) - sineDb(open, 50.0), 3.5, kDeepToleranceDb);
    EXPECT_NEAR(sineDb(deep, 400.0) - sineDb(open, 400.0), 5.7, kDeepToleranceDb);
}

TEST(BVDorrickTV, ToneNetworkBlocksDcAndVolumeOnlyScales) {
    for (const ReferenceRow& row : kReference) {
        BVDorrickTVToneNetwork n(kNetworkBlock, kRate);
        const NetworkSetting& s = row.setting;
        const std::array<double, 14> c =
            n.updateCoefficients(s.bass, s.mid, s.treble, s.deep ? 1000.0 : kOpen, s.bright ? 1.0 : kOpen, s.volume);
        double sum = 0.0, largest = 0.0;
        for (int k = 0; k <= 6; ++k) {
            sum += c[static_cast<std::size_t>(k)];
            largest = std::max(largest, std::abs(c[static_cast<std::size_t>(k)]));
        }
        EXPECT_LT(std::abs(sum), 1e-9 * largest) << s.name << ": N(0) = 0";
    }
    // At volume 0.9 the output is twice that at 0.45, sample for sample; a constant input then dies away.
    NetworkSetting half = kReference[0].setting, full = half;
    half.volume = 0.45f;
    full.volume = 0.9f;
    BVDorrickTVToneNetwork a = networkAt(half), b = networkAt(full);
    std::vector<float> x(kNetworkBlock), ya(kNetworkBlock), yb(kNetworkBlock);
    for (int block = 0; block < 2000; ++block) {
        for (int i = 0; i < kNetworkBlock; ++i) {
            x[static_cast<std::size_t>(i)] = block < 1000 ? noiseBlock(block, kNetworkBlock)[static_cast<std::size_t>(i)] : 1.0f;
        }
        a.process(x.data(), ya.data());
        b.process(x.data(), yb.data());
        for (int i = 0; i < kNetworkBlock; ++i) {
            ASSERT_NEAR(yb[static_cast<std::size_t>(i)], 2.0f * ya[static_cast<std::size_t>(i)],
                        1e-5f * (1.0f + std::abs(yb[static_cast<std::size_t>(i)])))
                << "block " << block;
        }
    }
    // What a constant input leaves is rounding: with poles at 1.3 and 8.7 Hz the denominator of the
    // sixth-order direct form at DC is some 1e-13 of its coefficients, so a residue of a few tenths of
    // a percent of the input remains (about 50 dB below the response at 10 kHz).
    EXPECT_LT(std::abs(yb.back()), 1e-2f) << "a constant input decays to a rounding residue";
}

TEST(BVDorrickTV, BrightGlidesFourFifthsInSevenBlocksOrSwitchesAtOnce) {
    // The bright resistance steps once per block with a 0.05 s time constant: after seven blocks of 512
    // at 44,100 Hz it has covered about 80 % of the way from open to closed. The seventh block, an impulse
    // into a quiet network, is the impulse response of the filter at that resistance.
    const double a = 1.0 - std::exp(-1.0 / (0.05 * kRate / kNetworkBlock));
    const double covered = 1.0 - std::pow(1.0 - a, 7);
    EXPECT_NEAR(covered, 0.80, 0.01);
    std::vector<float> silence(kNetworkBlock, 0.0f), impulse(kNetworkBlock, 0.0f), out(kNetworkBlock);
    impulse[0] = 1.0f;
    for (const bool immediate : {false, true}) {
        BVDorrickTVToneNetwork n = networkAt(kReference[0].setting);
        n.setBright(true, immediate);
        for (int block = 1; block < 7; ++block) {
            n.process(silence.data(), out.data());
        }
        n.process(impulse.data(), out.data());
        // The resistance as the network steps it: a float smoother built as the network builds it, stepped
        // once on building and once per block; then the sixth-order form in double, each output rounded
        // to float, as the network works it.
        SmoothedValue bright(static_cast<float>(kOpen), TimeConstantSec{0.05f},
                             static_cast<float>(kRate) / static_cast<float>(kNetworkBlock));
        bright.process();
        bright.setTarget(1.0f, immediate);
        float brightR = 0.0f;
        for (int block = 1; block <= 7; ++block) {
            brightR = bright.process();
        }
        EXPECT_NEAR(brightR, immediate ? 1.0 : kOpen + covered * (1.0 - kOpen), 1e-5 * kOpen);
        const std::vector<double> expected =
            filtered(n.updateCoefficients(0.5, 0.5, 0.5, kOpen, brightR, 0.5), impulse);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], static_cast<float>(expected[i])) << "sample " << i << (immediate ? ", immediate" : "");
        }
    }
}

// The roots of a polynomial by ascending powers (Durand-Kerner), sorted by magnitude.
std::vector<std::complex<double>> rootsOf(const std::vector<double>& ascending) {
    const std::size_t n = ascending.size() - 1;
    std::vector<std::complex<double>> z(n);
    for (std::size_t i = 0; i < n; ++i) {
        z[i] = std::pow(std::complex<double>(0.4, 0.9), static_cast<double>(i));
    }
    for (int iteration = 0; iteration < 2000; ++iteration) {
        for (std::size_t i = 0; i < n; ++i) {
            std::complex<double> p = 0.0, q = 1.0;
            for (std::size_t k = ascending.size(); k-- > 0;) {
                p = p * z[i] + ascending[k] / ascending[n];
            }
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i) {
                    q *= z[i] - z[j];
                }
            }
            z[i] -= p / q;
        }
    }
    std::sort(z.begin(), z.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    return z;
}

TEST(BVDorrickTV, PolesAndZerosAtRestAreTheStatedOnes) {
    // In s / (2 pi 1 kHz), so that a root's magnitude reads in kHz.
    const std::array<double, 13> c = BVDorrickTVToneNetwork::analogCoefficients(0.5, 0.5, 0.5, kOpen, kOpen);
    const double w = 2.0 * dspmeasure::kPi * 1000.0;
    std::vector<double> num(6), den(7);
    double wj = 1.0;
    for (std::size_t j = 0; j <= 6; ++j) {
        den[j] = c[6 + j] * wj;
        if (j >= 1) {
            num[j - 1] = c[j - 1] * wj; // N(s) / s: the zero at DC is the missing constant term
        }
        wj *= w;
    }
    const std::vector<std::complex<double>> poles = rootsOf(den), zeros = rootsOf(num);
    const double statedPoles[6] = {1.3, 8.7, 78, 93, 225, 2045};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_LT(std::abs(poles[i].imag()), 1e-9 * std::abs(poles[i])) << "pole " << i << " is real";
        EXPECT_LT(poles[i].real(), 0.0);
        EXPECT_NEAR(std::abs(poles[i]) * 1000.0 / statedPoles[i], 1.0, kRootTolerance) << "pole near " << statedPoles[i] << " Hz";
    }
    EXPECT_NEAR(std::abs(zeros[0]) * 1000.0 / 3.4, 1.0, kRootTolerance) << "zero near 3.4 Hz";
    EXPECT_NEAR(std::sqrt(std::abs(zeros[1] * zeros[2])) * 1000.0 / 120.0, 1.0, kRootTolerance) << "pair near 120 Hz";
    const double w0 = std::sqrt(std::abs(zeros[3] * zeros[4])) * 1000.0;
    EXPECT_NEAR(w0 / 411.0, 1.0, kRootTolerance) << "complex pair near 411 Hz";
    EXPECT_NEAR(w0 / 1000.0 / std::abs(zeros[3].real() + zeros[4].real()) / 0.75, 1.0, kRootTolerance) << "its Q";
    EXPECT_GT(std::abs(zeros[3].imag()), 0.0);
}

// Schur-Cohn step-down: every root of 1 + a1 z^-1 + ... + a6 z^-6 lies inside the unit circle.
bool insideUnitCircle(const std::array<double, 14>& c) {
    std::vector<double> a(c.begin() + 7, c.end());
    for (std::size_t n = 6; n >= 1; --n) {
        const double k = a[n];
        if (!(std::abs(k) < 1.0)) {
            return false;
        }
        std::vector<double> next(n);
        next[0] = 1.0;
        for (std::size_t i = 1; i < n; ++i) {
            next[i] = (a[i] - k * a[n - i]) / (1.0 - k * k);
        }
        a = next;
    }
    return true;
}

TEST(BVDorrickTV, ToneNetworkIsStableAtEveryControlSetting) {
    // The pots over their clamped ranges, the switch resistances over their whole glide (1 ohm .. 1
    // megohm).
    const double basses[] = {0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.98};
    const double mids[] = {0.000001, 0.01, 0.1, 0.3, 0.5, 0.7, 0.97};
    const double trebles[] = {0.015, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99};
    const double ohms[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    for (const float rate : {44100.0f, 48000.0f}) {
        BVDorrickTVToneNetwork n(kNetworkBlock, rate);
        for (double bass : basses) {
            for (double mid : mids) {
                for (double treble : trebles) {
                    for (double deepR : ohms) {
                        for (double brightR : ohms) {
                            ASSERT_TRUE(insideUnitCircle(n.updateCoefficients(bass, mid, treble, deepR, brightR, 0.5)))
                                << rate << " Hz: bass " << bass << ", mid " << mid << ", treble " << treble
                                << ", deepR " << deepR << ", brightR " << brightR;
                        }
                    }
                }
            }
        }
    }
}

void initialise(BVDorrickTV& a) {
    a.setGain(0.7f, true);
    a.setBass(0.5f, true);
    a.setMid(0.5f, true);
    a.setTreb(0.5f, true);
    a.setMasterVolume(0.6f, true);
}

// The amp divides the level it is built with by 6.7741: the units' level 1 scales the mono input
// by 1 / 6.7741.
// The mid EQ is a -20 dB low shelf at 27 Hz (Q 4.3), a 3.4 dB peak at 70 Hz (Q 0.33), the first peak at
// its three lists' values, the second peak at its two lists' values with Q 0.7, and a -7 dB high shelf
// at 4700 Hz (Q 1.8). As built (mid 0.5) the peaks are at -0.94 dB, 1100 Hz, Q 0.5 and 0.1 dB, 300 Hz;
// mid 0.25 gives -1.37 dB, 950 Hz, Q 0.55 and 0.33 dB, 300 Hz; mid 0 reaches it as 0.000001 and gives
// the first entries, -3 dB, 750 Hz, Q 0.8 and 1.15 dB, 420 Hz, to within rounding. An ordinary change
// glides from 0.5 with a 3.2 ms time constant at the block rate.
TEST(BVDorrickTVMidEq, IsItsFixedBandsAndItsTwoPeaksAtTheirListedSettings) {
    struct Peaks {
        double gain1, freq1, q1, gain2, freq2;
    };
    const auto expectChain = [](BVDorrickTVMidEq& eq, const std::function<Peaks(int)>& peaksAt, const char* name) {
        BqLowShelfDouble lowShelf(-20.0f, 27.0f, 4.3f, kRate);
        BqPeakDouble lowPeak(3.4f, 70.0f, 0.33f, kRate);
        BqPeakDouble peak1(-0.94f, 1100.0f, 0.5f, kRate);
        BqPeakDouble peak2(0.1f, 300.0f, 0.7f, kRate);
        BqHighShelfDouble highShelf(-7.0f, 4700.0f, 1.8f, kRate);
        double worst = 0.0;
        for (int b = 0; b < 12; ++b) {
            std::vector<float> source = noiseBlock(b), out(kBlock), expected = source;
            eq.process(source.data(), out.data());
            const Peaks p = peaksAt(b);
            peak1.setGain(p.gain1);
            peak1.setFreq(p.freq1);
            peak1.setQ(p.q1);
            peak2.setGain(p.gain2);
            peak2.setFreq(p.freq2);
            float* x = expected.data();
            float* end = x + kBlock;
            lowShelf.process(x, end, x);
            lowPeak.process(x, end, x);
            peak1.process(x, end, x);
            peak2.process(x, end, x);
            highShelf.process(x, end, x);
            for (int i = 0; i < kBlock; ++i) {
                worst = std::max(worst, double(std::fabs(out[std::size_t(i)] - expected[std::size_t(i)])));
            }
        }
        EXPECT_LT(worst, 2e-6) << name;
    };
    const auto fixed = [](Peaks p) { return [p](int) { return p; }; };
    BVDorrickTVMidEq built(kBlock, kRate);
    expectChain(built, fixed({-0.94, 1100.0, 0.5, 0.1, 300.0}), "as built");
    BVDorrickTVMidEq quarter(kBlock, kRate);
    quarter.setMid(0.25f, true);
    expectChain(quarter, fixed({-1.37, 950.0, 0.55, 0.33, 300.0}), "mid 0.25");
    BVDorrickTVMidEq bottom(kBlock, kRate);
    bottom.setMid(0.0f, true);
    expectChain(bottom, fixed({-3.0, 750.0, 0.8, 1.15, 420.0}), "mid 0");

    // Towards mid 1 from 0.5, each block 1 - exp(-N / (0.0032 fs)) of the way; the lists read there.
    TaperPiecewiseLinear lists[5];
    lists[0].init(tables::endpoints(tables::kBVDorrickTVMidGainTaper));
    lists[1].init(tables::endpoints(tables::kBVDorrickTVMidFreqTaper));
    lists[2].init(tables::endpoints(tables::kBVDorrickTVMidQTaper));
    lists[3].init(tables::endpoints(tables::kBVDorrickTVLowMidGainTaper));
    lists[4].init(tables::endpoints(tables::kBVDorrickTVLowMidFreqTaper));
    BVDorrickTVMidEq gliding(kBlock, kRate);
    gliding.setMid(1.0f, false);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.0032 * kRate));
    expectChain(gliding,
                [&](int b) {
                    const float m = static_cast<float>(1.0 - 0.5 * std::pow(keep, b + 1));
                    return Peaks{lists[0].calc(m), lists[1].calc(m), lists[2].calc(m), lists[3].calc(m),
                                 lists[4].calc(m)};
                },
                "gliding to mid 1");
}

TEST(BVDorrickTV, TheInputLevelIsDividedBy6point7741) {
    for (float level : {1.0f, 0.5f, 6.7741f}) {
        const BVDorrickTV amp(kBlock, kRate, level);
        EXPECT_NEAR(level / amp.getInputScale(), 6.7741f, 5e-5f) << level;
    }
    EXPECT_EQ(BVDorrickTV(kBlock, kRate, 6.7741f).getInputScale(), 1.0f);
}

TEST(BVDorrickTV, OutputsAreTheInvertedMonoChain) {
    BVDorrickTV stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    initialise(stereo);
    initialise(mono);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 30; ++b) {
        std::vector<float> s = noiseBlock(b);
        stereo.process(s.data(), s.data(), outL.data(), outR.data());
        mono.processMono(s.data());
        ASSERT_EQ(outL, outR);
        for (std::size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(outL[i], -s[i]) << "block " << b;
        }
    }
}

// Every knob and both switches jump with the flag and otherwise glide to the same setting; a flag
// taken the wrong way round fails too (a glide to where a jump already stands moves nothing).
TEST(BVDorrickTV, SwitchesAndKnobsJumpWithImmediateAndOtherwiseGlide) {
    using Setter = std::function<void(BVDorrickTV&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](BVDorrickTV& a, bool now) { a.setGain(0.1f, now); }},
        {"bass", [](BVDorrickTV& a, bool now) { a.setBass(1.0f, now); }},
        {"mid", [](BVDorrickTV& a, bool now) { a.setMid(0.0f, now); }},
        {"treb", [](BVDorrickTV& a, bool now) { a.setTreb(1.0f, now); }},
        {"bright", [](BVDorrickTV& a, bool now) { a.setBright(true, now); }},
        {"deep", [](BVDorrickTV& a, bool now) { a.setDeep(true, now); }},
        {"master volume", [](BVDorrickTV& a, bool now) { a.setMasterVolume(0.2f, now); }},
    };
    const auto make = [] {
        auto amp = std::make_unique<BVDorrickTV>(kBlock, kRate, 1.0f);
        initialise(*amp);
        return amp;
    };
    const auto run = [](BVDorrickTV& a, int b) {
        const std::vector<float> in = noiseBlock(b);
        std::vector<float> outL(kBlock), outR(kBlock);
        a.process(in.data(), in.data(), outL.data(), outR.data());
        return outL;
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<BVDorrickTV>(name, initialise, set);
        initflag::expectJumpsAndGlideArrives(name, make, set, run, 20, 1400, 1e-3);
    }
}

// Built, the amp already stands at its units' defaults, each taken as an init: knobs at 0.5,
// both switches off. A fresh amp plays exactly as one given those inits.
TEST(BVDorrickTV, AsBuiltItStandsAtTheDefaults) {
    const std::vector<float> built = afterSettings<BVDorrickTV>([](BVDorrickTV&) {});
    EXPECT_EQ(built, afterSettings<BVDorrickTV>([](BVDorrickTV& a) {
                  a.setGain(0.5f, true);
                  a.setBass(0.5f, true);
                  a.setMid(0.5f, true);
                  a.setTreb(0.5f, true);
                  a.setMasterVolume(0.5f, true);
                  a.setDeep(false, true);
                  a.setBright(false, true);
              }));
    EXPECT_NE(built, afterSettings<BVDorrickTV>([](BVDorrickTV& a) { a.setGain(0.6f, true); }));
}

TEST(BVDorrickTV, SilenceSettlesToSilence) {
    expectSilenceSettles<BVDorrickTV>(initialise);
}

TEST(BVDorrickTV, OneInputPlaysAsHalfOnBoth) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<BVDorrickTV>(initialise);
}

TEST(BVDorrickTV, OddBlockEqualsSampleBySampleInSteadyControls) {
    // The tone network and mid EQ update once per block: with every control at rest the block size
    // does not matter.
    expectOddBlockEqualsSampleBySample<BVDorrickTV>(initialise);
}

TEST(BVDorrickTV, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<BVDorrickTV>([](BVDorrickTV& a, float bad) {
        a.setGain(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setMid(bad, false);
        a.setTreb(bad, true);
        a.setMasterVolume(bad, false);
        a.setBright(bad > 0.5f, false);
        a.setDeep(bad > 0.5f, true);
        a.setPresence(bad, false); // not this amp's: logged, no effect
    });
}

// The level the amp is built with scales its input and nothing else.
TEST(BVDorrickTV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<BVDorrickTV>([](BVDorrickTV& a) { stereoamp::turnUp(a); });
}

} // namespace
