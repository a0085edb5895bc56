#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/ZenDrive/ZenDrive.h"
#include "dist/ZenDrive/ZenDriveStages.h"
#include "common/WidenedSpline.h"
#include "dist/common/BilinearTransform.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/ZenDriveTables.h"
#include "tables/fitted/ZenDriveCurves.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"

// The pedal's forms: every knob takes the value and the init flag; a block in place.
static_assert(std::is_same_v<decltype(&ZenDrive::setGain), void (ZenDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDrive::setVoice), void (ZenDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDrive::setTone), void (ZenDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDrive::setVolume), void (ZenDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDrive::process), void (ZenDrive::*)(float*)>);
// The stages' setters take their value and the init flag; the volume takes the knob and its law's value.
static_assert(std::is_same_v<decltype(&ZenDriveGainStage::setGainResistance),
                             void (ZenDriveGainStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDriveGainStage::setVoice), void (ZenDriveGainStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDriveToneStage::setTone), void (ZenDriveToneStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ZenDriveToneStage::setVolume),
                             void (ZenDriveToneStage::*)(float, float, bool)>);
// The pre-clip and post-clip filters the block runs are the two networks the drive holds.
static_assert(std::is_same_v<ZenDriveVoiceFilter, std::remove_cv_t<std::remove_reference_t<
                                                      decltype(std::declval<ZenDrive&>().getGainStage())>>>);
static_assert(std::is_same_v<ZenDriveToneFilter, std::remove_cv_t<std::remove_reference_t<
                                                     decltype(std::declval<ZenDrive&>().getToneStage())>>>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;
constexpr float kUpRate = 4.0f * kRate;

struct Knobs {
    float volume;
    float gain;
    float tone;
    float voice;
};

void apply(ZenDrive& drive, const Knobs& k, bool immediate) {
    drive.setVolume(k.volume, immediate);
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setVoice(k.voice, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, inPlaceRun<ZenDrive>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The gain in dB at hz of a network (or shelf) run at four times the rate, a block at a time.
template <typename Stage> float upRateGainDb(Stage& stage, float hz) {
    constexpr int kLength = 4 * kBlock;
    const std::vector<float> in = sine(hz, 1e-4f, kLength * 400, kUpRate);
    std::vector<float> out(in);
    for (std::size_t i = 0; i < out.size(); i += kLength) {
        stage.process(out.data() + i, kLength);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2, kUpRate) / 1e-4f);
}

struct Shelf {
    SVHighShelf shelf;
    void process(float* buffer, int count) { shelf.processInPlace(buffer, count); }
};

// The clipper's figures: +3 dB ahead of the curve, its pieces joined at 2.2053978 and -2.1102698,
// the scale 0.82038 after the blend, and the rails -3.445 and 3.27.
TEST(ZenDrive, TheClippersFiguresAreTheirValues) {
    EXPECT_EQ(ZenDrive::kCurveDrive, 1.412537545);
    EXPECT_NEAR(20.0 * std::log10(ZenDrive::kCurveDrive), 3.0, 5e-9);
    EXPECT_EQ(ZenDrive::kUpperJoin, 2.2053978f);
    EXPECT_EQ(ZenDrive::kLowerJoin, -2.1102698f);
    EXPECT_EQ(ZenDrive::kCurveScale, 0.82038f);
    EXPECT_EQ(ZenDrive::kLowerRail, -3.445f);
    EXPECT_EQ(ZenDrive::kUpperRail, 3.27f);
}

TEST(ZenDrive, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.5f, 0.0f, 0.0f, 0.0f}, Knobs{1.0f, 0.5f, 0.5f, 0.5f}}) {
        // The rails hold the clipped signal to [-3.445, 3.27] ahead of the tone network; the gain
        // network's corner below 1 Hz makes the tail long.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 5.0f, 2000, "ZenDrive");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "ZenDrive");
    }
}

// Where the settled gain network's peak lies on its own scale: its impulse response (three seconds,
// past its sub-hertz corner's tail) and its shelf's, each summed against a phasor at the oversampled
// rate, the magnitude ratio's peak found on a golden-section search in log frequency between lowHz and
// highHz, and taken back through the bilinear map (f = fs/pi tan(pi fd/fs)).
double peakOnNetworkScale(float gainLaw, float voice, float shelfDb, double lowHz, double highHz) {
    constexpr double kPiD = 3.14159265358979323846;
    constexpr int kLength = 4 * kBlock;
    const double rate = kUpRate;
    ZenDriveGainStage stage(kLength, kUpRate);
    stage.setGainResistance(gainLaw, true);
    stage.setVoice(voice, true);
    Shelf shelf{SVHighShelf(shelfDb, 2500.0f, 0.7f, kUpRate)};
    std::vector<float> network(static_cast<std::size_t>(kLength) * 2048, 0.0f);
    network[0] = 1.0f;
    std::vector<float> shelved(network);
    for (std::size_t i = 0; i < network.size(); i += kLength) {
        stage.process(network.data() + i, kLength);
        shelf.process(shelved.data() + i, kLength);
    }
    const auto magnitudeAt = [](const std::vector<float>& h, double w) {
        const std::complex<double> step = std::polar(1.0, -w);
        std::complex<double> turn = 1.0;
        std::complex<double> sum = 0.0;
        for (const float v : h) {
            sum += static_cast<double>(v) * turn;
            turn *= step;
        }
        return std::abs(sum);
    };
    const auto level = [&](double logHz) {
        const double w = 2.0 * kPiD * std::exp(logHz) / rate;
        return magnitudeAt(network, w) / magnitudeAt(shelved, w);
    };
    double a = std::log(lowHz);
    double b = std::log(highHz);
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 50; ++i) {
        const double lower = b - golden * (b - a);
        const double upper = a + golden * (b - a);
        if (level(lower) > level(upper)) {
            b = upper;
        } else {
            a = lower;
        }
    }
    return rate / kPiD * std::tan(kPiD * std::exp(0.5 * (a + b)) / rate);
}

// The gain network's peaks, heard through its shelf and with the shelf's own gain taken off: at gain
// 0 (+0.8 dB at voice 0, +5.9 dB at voice 1, high up), at gain 0.5 and 1 with voice 0 (10,679 Ω)
// and 1 (1,000 Ω). Each peak's height is found on a sweep of its band and held to half a unit in its
// last place. Where each lies is worked out from the settled network's impulse response (with the
// shelf's impulse response taken off the same way) and taken back through the bilinear map to the
// network's own scale: 639.9 Hz and 3122.6 Hz at gain 0.5, 483.9 Hz and 2233.7 Hz at gain 1, to half
// a unit in their last place; these are where the coefficients put the peaks near 640 Hz, 3.1 kHz,
// 480 Hz and 2.2 kHz.
TEST(ZenDrive, GainNetworkPeaksFollowGainAndVoice) {
    struct Case {
        float gainLaw; // the gain law's value at the knob
        float voice;
        float shelfDb;
        float lowHz, highHz; // the band searched
        float nearHz;        // where the peak lies on the network's own scale (0: not held)
        float db;
    };
    const Case cases[] = {
        {2.0790021e-06f, 0.0f, -3.1f, 2000.0f, 80000.0f, 0.0f, 0.8f},
        {2.0790021e-06f, 1.0f, -0.8f, 2000.0f, 80000.0f, 0.0f, 5.9f},
        {0.50769234f, 0.0f, -3.1f, 500.0f, 800.0f, 639.9f, 27.1f},
        {0.50769234f, 1.0f, -0.8f, 2500.0f, 3800.0f, 3122.6f, 44.9f},
        {1.0f, 0.0f, -3.1f, 380.0f, 600.0f, 483.9f, 32.4f},
        {1.0f, 1.0f, -0.8f, 1800.0f, 2700.0f, 2233.7f, 48.6f},
    };
    constexpr int kSteps = 40;
    for (const Case& c : cases) {
        float peakDb = -1000.0f;
        for (int k = 0; k <= kSteps; ++k) {
            const float hz = c.lowHz * std::pow(c.highHz / c.lowHz, static_cast<float>(k) / kSteps);
            ZenDriveGainStage stage(4 * kBlock, kUpRate);
            stage.setGainResistance(c.gainLaw, true);
            stage.setVoice(c.voice, true);
            Shelf shelf{SVHighShelf(c.shelfDb, 2500.0f, 0.7f, kUpRate)};
            peakDb = std::max(peakDb, upRateGainDb(stage, hz) - upRateGainDb(shelf, hz));
        }
        EXPECT_NEAR(peakDb, c.db, 0.05f) << c.gainLaw << " " << c.voice;
        if (c.nearHz > 0.0f) {
            EXPECT_NEAR(peakOnNetworkScale(c.gainLaw, c.voice, c.shelfDb, c.lowHz, c.highHz), c.nearHz, 0.05)
                << c.gainLaw << " " << c.voice;
        }
    }
}

// The gain network's printed coefficients, each c0 + c1 g + c2 m + c3 g m of the gain and voice
// resistances: D0..D5, then N0..N4 (N0 = 0; N5 = D5).
constexpr double kGainNetworkDenominator[6][4] = {
    {2.136383785378e22, 2.923351e14, 0, 0},
    {4.7240764382139e21, 6.81737651904223e13, 2.136383785378e15, 29233510},
    {1.06159341885689e18, 7.95215987575551e11, 4.7240764382139e14, 6817376.51904223},
    {5.40849609755396e13, 143961435.88797, 106159341885.689, 79521.5987575551},
    {0, 5663.29073143385, 5408496.09755396, 14.396143588797},
    {0, 0, 0, 0.000566329073143385}};
constexpr double kGainNetworkNumerator[5][4] = {
    {0, 0, 0, 0},
    {4.7192717819e21, 6.457682359e13, 0, 0},
    {1.06134857973975e18, 4.72721742589533e14, 4.7192717819e14, 6457682.359},
    {5.40849609755396e13, 106278793772.513, 106134857973.975, 79456.4399533281},
    {0, 5414159.3882854, 5408496.09755396, 14.3935798537443}};

// The gain network's prototype with its forty printed coefficients, each c0 + c1 g + c2 m + c3 g m of
// the gain and voice resistances, N5 = D5: settled pots run sample for sample as that fifth-order
// prototype through the bilinear transform gives them, then the network's high shelf (to 1e-4: the
// fifth-order sections in other forms part by some parts in 1e6 at the sharpest peaks).
TEST(ZenDrive, TheGainNetworkRunsItsPrototypeSampleForSample) {
    constexpr int kLength = 4 * kBlock;
    const auto& d = kGainNetworkDenominator;
    const auto& n = kGainNetworkNumerator;
    const std::vector<float> in = noise(8 * kLength, 13, 0.05f);
    for (const float gainLaw : {2.0790021e-06f, 0.5f, 1.0f}) {
        for (const float voice : {0.0f, 0.6f, 1.0f}) {
            ZenDriveGainStage stage(kLength, kUpRate);
            stage.setGainResistance(gainLaw, true);
            stage.setVoice(voice, true);
            const double g = stage.getGainResistance();
            const double m = stage.getVoiceResistance();
            const auto poly = [g, m](const double* c) { return c[0] + c[1] * g + c[2] * m + c[3] * g * m; };
            std::vector<double> num(6), den(6);
            for (int i = 0; i < 6; ++i) {
                den[static_cast<std::size_t>(i)] = poly(d[i]);
                num[static_cast<std::size_t>(i)] = i < 5 ? poly(n[i]) : den[5];
            }
            drive_test::PrototypeFilter reference(num, den, kUpRate);
            SVHighShelf shelf(stage.getShelfGainDb(), 2500.0f, 0.7f, kUpRate);
            std::vector<float> out(in);
            for (std::size_t at = 0; at < out.size(); at += kLength) {
                stage.process(out.data() + at, kLength);
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                float y = reference.process(in[i]);
                shelf.process(&y, &y + 1, &y);
                ASSERT_NEAR(out[i], y, 1e-4f * std::fabs(y) + 1e-7f) << gainLaw << " " << voice << ", sample " << i;
            }
            // Bit for bit: the same prototype through the drives' bilinear rule (k = 2 x the rate and
            // its powers, each the one before times k), every coefficient divided by a0, one
            // transposed-direct-form-II step per sample in double (y = b0 x + s1; s1 = b1 x - a1 y + s2;
            // ... s5 = b5 x - a5 y), the sample stored as float, and only then the 2500 Hz shelf. The
            // network and its shelf commute to within rounding, so only the bits hold the shelf behind.
            const double k = 2.0 * static_cast<double>(kUpRate);
            const std::array<double, 6> powers{1.0, k, k * k, k * k * k, k * k * k * k, k * k * k * k * k};
            std::array<double, 6> numerator{}, denominator{};
            std::copy(num.begin(), num.end(), numerator.begin());
            std::copy(den.begin(), den.end(), denominator.begin());
            std::array<double, 6> b = bilinear_transform::transform<5>(numerator, powers);
            std::array<double, 6> a = bilinear_transform::transform<5>(denominator, powers);
            const double a0 = a[0];
            for (std::size_t j = 0; j < 6; ++j) {
                b[j] /= a0;
                a[j] /= a0;
            }
            SVHighShelf ownShelf(stage.getShelfGainDb(), 2500.0f, 0.7f, kUpRate);
            double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double x = in[i];
                const double y = b[0] * x + s1;
                s1 = b[1] * x - a[1] * y + s2;
                s2 = b[2] * x - a[2] * y + s3;
                s3 = b[3] * x - a[3] * y + s4;
                s4 = b[4] * x - a[4] * y + s5;
                s5 = b[5] * x - a[5] * y;
                const float expected = ownShelf.processSample(static_cast<float>(y));
                ASSERT_EQ(out[i], expected) << gainLaw << " " << voice << ", sample " << i;
            }
        }
    }
}

// Each call steps the gain network's three controls once, from their starts (the shelf at -3.2 dB,
// the gain pot at 241484 ohms, the voice pot at 5840 ohms), with 0.01 s time constants counted in
// calls: the shelf takes its step first, then the network is designed from the gain and voice steps
// (the prototype through the bilinear rule, over a0) and runs on from the states it had. Bit for bit
// while the gain knob's law value moves to 0.8 and the voice to 1 (1000 ohms, a -0.8 dB shelf).
TEST(ZenDrive, TheGainNetworksControlsStepOnceACallFromTheirStarts) {
    constexpr int kLength = 4 * kBlock;
    const float callRate = kUpRate / static_cast<float>(kLength);
    SmoothedValue shelfDb(-3.2f, TimeConstantSec{0.01f}, callRate);
    SmoothedValue gain(241484.0f, TimeConstantSec{0.01f}, callRate);
    SmoothedValue voice(5840.0f, TimeConstantSec{0.01f}, callRate);
    SVHighShelf shelf(-3.2f, 2500.0f, 0.7f, kUpRate);
    ZenDriveGainStage stage(kLength, kUpRate);
    stage.setGainResistance(0.8f, false);
    stage.setVoice(1.0f, false);
    gain.setTarget(481000.0f * 0.8f + 984.0f);
    voice.setTarget(1000.0f);
    shelfDb.setTarget(-0.8f);
    const double k = 2.0 * static_cast<double>(kUpRate);
    const std::array<double, 6> powers{1.0, k, k * k, k * k * k, k * k * k * k, k * k * k * k * k};
    const std::vector<float> in = noise(12 * kLength, 31, 0.05f);
    std::vector<float> out(in);
    std::array<double, 5> s{};
    for (std::size_t at = 0; at < in.size(); at += kLength) {
        stage.process(out.data() + at, kLength);
        shelf.setGainDB(shelfDb.process());
        const double g = gain.process();
        const double m = voice.process();
        const auto poly = [g, m](const double* c) { return c[0] + c[1] * g + c[2] * m + c[3] * g * m; };
        std::array<double, 6> numerator{}, denominator{};
        for (std::size_t i = 0; i < 6; ++i) {
            denominator[i] = poly(kGainNetworkDenominator[i]);
            numerator[i] = i < 5 ? poly(kGainNetworkNumerator[i]) : denominator[5];
        }
        std::array<double, 6> b = bilinear_transform::transform<5>(numerator, powers);
        std::array<double, 6> a = bilinear_transform::transform<5>(denominator, powers);
        const double a0 = a[0];
        for (std::size_t j = 0; j < 6; ++j) {
            b[j] /= a0;
            a[j] /= a0;
        }
        for (int i = 0; i < kLength; ++i) {
            const double x = in[at + static_cast<std::size_t>(i)];
            const double y = b[0] * x + s[0];
            s[0] = b[1] * x - a[1] * y + s[1];
            s[1] = b[2] * x - a[2] * y + s[2];
            s[2] = b[3] * x - a[3] * y + s[3];
            s[3] = b[4] * x - a[4] * y + s[4];
            s[4] = b[5] * x - a[5] * y;
            ASSERT_EQ(out[at + static_cast<std::size_t>(i)], shelf.processSample(static_cast<float>(y)))
                << "call " << at / kLength << ", sample " << i;
        }
    }
    EXPECT_LT(stage.getShelfGainDb(), -1.0f); // still on its way to -0.8 dB
}

// The tone network (its shelf at 0 dB, volume knob 1) worked out from its impulse response, a settled
// network being linear and time-invariant: its pass band, the peak of the band-pass, 0.041924 V over
// the s term of its denominator, is 0.9848 V at tone 0 and 0.9881 V at tone 1; its -3 dB corners (half
// the peak's power) lie at 3.72 Hz and 899.0 Hz at tone 0, and 3.75 Hz and 4830 Hz at tone 1, each
// held to half a unit in its last place. The coefficients define the circuit and its sound, so they
// hold over the round 3.8 Hz and 894 Hz edges and a pass band of 0.985 at every tone.
TEST(ZenDriveToneStage, BandPassFollowsToneAndVolume) {
    constexpr double kPiD = 3.14159265358979323846;
    const double rate = kUpRate;
    struct Case {
        float tone; // the tone law's value
        float volume;
        double passBand, passWithin;
        double lowHz, lowWithin;
        double highHz, highWithin;
    };
    const Case cases[] = {
        {2.7210885e-05f, 1.0f, 0.9848, 5e-5, 3.72, 0.005, 899.0, 0.05},
        {1.0f, 1.0f, 0.9881, 5e-5, 3.75, 0.005, 4830.0, 0.5},
        {2.7210885e-05f, 0.1f, 0.09848, 5e-6, 3.72, 0.005, 899.0, 0.05},
    };
    for (const Case& c : cases) {
        ZenDriveToneStage stage(4 * kBlock, kUpRate);
        stage.setTone(c.tone, true);
        stage.setVolume(1.0f, c.volume, true);
        // Two seconds: the 3.7 Hz corner's tail has died away well inside them.
        std::vector<float> h(static_cast<std::size_t>(4 * kBlock) * 1400, 0.0f);
        h[0] = 1.0f;
        for (std::size_t i = 0; i < h.size(); i += 4 * kBlock) {
            stage.process(h.data() + i, 4 * kBlock);
        }
        ASSERT_LT(std::fabs(h.back()), 1e-12f) << c.tone;
        // The magnitude at a frequency on the network's own scale (taken through the bilinear map).
        const auto magnitudeAt = [&](double hz) {
            const std::complex<double> step = std::polar(1.0, -2.0 * std::atan(kPiD * hz / rate));
            std::complex<double> turn = 1.0;
            std::complex<double> sum = 0.0;
            for (const float v : h) {
                sum += static_cast<double>(v) * turn;
                turn *= step;
            }
            return std::abs(sum);
        };
        // The peak, on a golden-section search in log frequency.
        double a = std::log(20.0);
        double b = std::log(400.0);
        const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int i = 0; i < 60; ++i) {
            const double lower = b - golden * (b - a);
            const double upper = a + golden * (b - a);
            if (magnitudeAt(std::exp(lower)) > magnitudeAt(std::exp(upper))) {
                b = upper;
            } else {
                a = lower;
            }
        }
        const double peakHz = std::exp(0.5 * (a + b));
        const double peak = magnitudeAt(peakHz);
        EXPECT_NEAR(peak, c.passBand, c.passWithin) << c.tone << " " << c.volume;
        // Each corner by bisection in log frequency between the peak and a far end.
        const auto corner = [&](double farHz) {
            double inside = std::log(peakHz);
            double outside = std::log(farHz);
            for (int i = 0; i < 60; ++i) {
                const double at = 0.5 * (inside + outside);
                (magnitudeAt(std::exp(at)) > peak / std::sqrt(2.0) ? inside : outside) = at;
            }
            return std::exp(0.5 * (inside + outside));
        };
        EXPECT_NEAR(corner(0.5), c.lowHz, c.lowWithin) << c.tone << " " << c.volume;
        EXPECT_NEAR(corner(40000.0), c.highHz, c.highWithin) << c.tone << " " << c.volume;
    }
}

// The tone network against its transfer function from its figures, 0.041924 V s over 1 + (0.04257253 -
// 1.4553e-4 T) s + (7.56860082e-6 - 6.16959882e-6 T) s^2, through the bilinear map with k = 2 x the
// rate (not normalised) and run in double, then its shelf at 3000 Hz (Q 0.4): bit for bit, each block
// at the positions its step reached. At 0 dB the shelf passes its input whatever its corner, so it is
// heard too at the volume shelf's -2.75 dB (volume knob 0.5) and -1.5 dB (knob 0.3). The network and
// the shelf commute to within rounding, so only the bits hold the shelf behind the network.
TEST(ZenDriveToneStage, TheBandPassIsItsTransferFunction) {
    constexpr int kLength = 4 * kBlock;
    const std::vector<float> x = drivetest::noise(kLength * 8, 5u);
    for (const auto& [tone, knob, volume, shelfDb] :
         {std::tuple{0.0f, 0.0f, 1.0f, 0.0f}, std::tuple{1.0f, 0.0f, 1.0f, 0.0f}, std::tuple{0.494f, 0.0f, 0.3f, 0.0f},
          std::tuple{0.35f, 0.5f, 0.4955157f, -2.75f}, std::tuple{0.8f, 0.3f, 0.28486547f, -1.5f}}) {
        ZenDriveToneStage stage(kLength, kUpRate);
        stage.setTone(tone, true);
        stage.setVolume(knob, volume, true);
        std::vector<float> out(x);
        const double k = 2.0 * static_cast<double>(kUpRate);
        const double k2 = k * k;
        SVHighShelf shelf(0.0f, 3000.0f, 0.4f, kUpRate);
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (std::size_t at = 0; at < out.size(); at += kLength) {
            stage.process(out.data() + at, kLength);
            // Where the block's step left the tone and volume positions and the shelf (the figures
            // set, to within a step of a float) is what the block ran with.
            EXPECT_NEAR(stage.getTone(), tone, 1e-6f);
            EXPECT_NEAR(stage.getVolume(), volume, 1e-6f);
            EXPECT_NEAR(stage.getShelfGainDb(), shelfDb, 1e-6f);
            const double t = stage.getTone();
            const double n1 = 0.041924 * static_cast<double>(stage.getVolume());
            const double d1 = 0.04257253 - 1.4553e-4 * t;
            const double d2 = 7.56860082e-6 - 6.16959882e-6 * t;
            const double b0 = n1 * k, b2 = -n1 * k;
            const double a0 = 1.0 + d1 * k + d2 * k2, a1 = 2.0 - 2.0 * (d2 * k2), a2 = 1.0 - d1 * k + d2 * k2;
            shelf.setGainDB(stage.getShelfGainDb());
            for (std::size_t i = at; i < at + kLength; ++i) {
                const double y = (b0 * x[i] + b2 * x2 - a1 * y1 - a2 * y2) / a0;
                x2 = x1;
                x1 = x[i];
                y2 = y1;
                y1 = y;
                const float expected = shelf.processSample(static_cast<float>(y));
                ASSERT_EQ(out[i], expected) << tone << " " << volume << " " << i;
            }
        }
    }
}

// Each call steps the tone network's three controls once, from their starts (the shelf at 0 dB, tone
// and volume positions 0.5), with 0.01 s time constants counted in calls: the shelf first, then the
// volume and the tone, the band-pass designed from those steps and run on from its histories. Bit
// for bit while the tone moves to 0.9 and the volume knob to 0.5 (position 0.4955157, shelf -2.75 dB).
TEST(ZenDriveToneStage, TheControlsStepOnceACallFromTheirStarts) {
    constexpr int kLength = 4 * kBlock;
    const float callRate = kUpRate / static_cast<float>(kLength);
    SmoothedValue shelfDb(0.0f, TimeConstantSec{0.01f}, callRate);
    SmoothedValue tone(0.5f, TimeConstantSec{0.01f}, callRate);
    SmoothedValue volume(0.5f, TimeConstantSec{0.01f}, callRate);
    SVHighShelf shelf(0.0f, 3000.0f, 0.4f, kUpRate);
    ZenDriveToneStage stage(kLength, kUpRate);
    stage.setTone(0.9f, false);
    stage.setVolume(0.5f, 0.4955157f, false);
    tone.setTarget(0.9f);
    volume.setTarget(0.4955157f);
    shelfDb.setTarget(-2.75f);
    const double k = 2.0 * static_cast<double>(kUpRate);
    const double k2 = k * k;
    const std::vector<float> in = drivetest::noise(kLength * 12, 9u);
    std::vector<float> out(in);
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (std::size_t at = 0; at < in.size(); at += kLength) {
        stage.process(out.data() + at, kLength);
        shelf.setGainDB(shelfDb.process());
        const double v = volume.process();
        const double t = tone.process();
        const double n1 = 0.041924 * v;
        const double d1 = 0.04257253 - 1.4553e-4 * t;
        const double d2 = 7.56860082e-6 - 6.16959882e-6 * t;
        const double b0 = n1 * k, b2 = -n1 * k;
        const double a0 = 1.0 + d1 * k + d2 * k2, a1 = 2.0 - 2.0 * (d2 * k2), a2 = 1.0 - d1 * k + d2 * k2;
        for (std::size_t i = at; i < at + kLength; ++i) {
            const double y = (b0 * in[i] + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1;
            x1 = in[i];
            y2 = y1;
            y1 = y;
            ASSERT_EQ(out[i], shelf.processSample(static_cast<float>(y))) << "call " << at / kLength << ", " << i;
        }
    }
    EXPECT_GT(stage.getShelfGainDb(), -2.7f); // still on its way to -2.75 dB
}

// The gain network's pots and starts: the gain resistance 481000 c + 984 ohms, the voice resistance
// (1 - law) x 9680 + 1000 ohms (10,679 at knob 0, 1,000 at knob 1), starting at 241484 and 5840 ohms with
// the shelf at -3.2 dB; and the clipping stage's figures.
// The block is its steps, rebuilt from fresh parts: one step of the 3.2 ms dry share, four times up
// through the order-12 filter, the dry copy taken there, the gain network, then per sample +3 dB (in
// double), the upper piece from 2.2053978, the middle piece from -2.1102698, the lower piece below,
// the dry share added, x 0.82038 and held to [-3.445, 3.27]; the tone network, back down. Bit for bit,
// at levels that cross both joins and reach both rails, and from the ninth block on while every knob
// glides.
TEST(ZenDrive, TheBlockIsItsSteps) {
    constexpr int kLength = 4 * kBlock;
    using Piece = CurveStage<CubicSpline<128, double>>;
    const auto piece = [](const CubicSpline<128, double>& curve) {
        return Piece(CurveStageSettings{}, curve, 4, kBlock);
    };
    ZenDrive drive(kBlock, kRate);
    SmoothedValue share(0.5f, TimeConstantSec{0.0032f}, kRate);
    UpDownSampler oversampler(kBlock, 4, 12);
    ZenDriveGainStage gainStage(kLength, kUpRate);
    ZenDriveToneStage toneStage(kLength, kUpRate);
    Piece lower = piece(widened_spline::splineOf<128, tables::kZenDriveLowerCurve>());
    Piece middle = piece(widened_spline::splineOf<128, tables::kZenDriveMiddleCurve>());
    Piece upper = piece(widened_spline::splineOf<128, tables::kZenDriveUpperCurve>());
    int pieces[3] = {0, 0, 0};
    int rails[2] = {0, 0};
    std::vector<float> up(kLength), dry(kLength);
    int block = 0;
    for (const float amplitude : {0.05f, 1.0f, 30.0f}) {
        const std::vector<float> in = sine(170.0f, amplitude, 6 * kBlock);
        for (int b = 0; b < 6; ++b, ++block) {
            if (block == 8) {
                // Every knob glides from here, through the drive's laws: the gain law's value sets the
                // gain network and, through the blend law, the dry share.
                drive.setGain(0.8f, false);
                drive.setVoice(0.3f, false);
                drive.setTone(0.7f, false);
                drive.setVolume(0.4f, false);
                TaperPiecewiseLinear gainLaw, toneLaw, volumeLaw, blendLaw;
                gainLaw.init(tables::endpoints(tables::kZenDriveGainLaw));
                toneLaw.init(tables::endpoints(tables::kZenDriveToneLaw));
                volumeLaw.init(tables::endpoints(tables::kZenDriveVolumeLaw));
                blendLaw.init(tables::endpoints(tables::kZenDriveBlendLaw));
                const float c = gainLaw.calc(0.8f);
                gainStage.setGainResistance(c, false);
                gainStage.setVoice(0.3f, false);
                toneStage.setTone(toneLaw.calc(0.7f), false);
                toneStage.setVolume(0.4f, volumeLaw.calc(0.4f), false);
                share.setTarget(blendLaw.calc(c));
            }
            std::vector<float> got(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock);
            std::vector<float> want = got;
            drive.process(got.data());
            const float blend = share.process();
            oversampler.getUpsampler().upsample(want.data(), up.data(), kBlock, 4);
            oversampler.getUpFilter()->process(up.data(), up.data() + kLength, up.data());
            dry = up;
            gainStage.process(up.data(), kLength);
            for (int i = 0; i < kLength; ++i) {
                const float x = static_cast<float>(static_cast<double>(up[i]) * 1.412537545);
                const int k = x >= 2.2053978f ? 2 : (x >= -2.1102698f ? 1 : 0);
                ++pieces[k];
                const double c = k == 2 ? upper.value(x) : (k == 1 ? middle.value(x) : lower.value(x));
                const float y = static_cast<float>(c + static_cast<double>(blend * dry[i])) * 0.82038f;
                rails[0] += y < -3.445f ? 1 : 0;
                rails[1] += y > 3.27f ? 1 : 0;
                up[i] = std::clamp(y, -3.445f, 3.27f);
            }
            toneStage.process(up.data(), kLength);
            oversampler.getDownFilter()->process(up.data(), up.data() + kLength, up.data());
            oversampler.getDownsampler().downsample(up.data(), want.data(), kBlock, 4);
            ASSERT_EQ(got, want) << "block " << block << ", amplitude " << amplitude;
        }
    }
    EXPECT_GT(pieces[0], 0);
    EXPECT_GT(pieces[1], 0);
    EXPECT_GT(pieces[2], 0);
    EXPECT_GT(rails[0], 0);
    EXPECT_GT(rails[1], 0);
}

// The gain stage's pots as built and as set (the clipper's figures are held above).
TEST(ZenDrive, ThePotsStartAndSetAsTheirFigures) {
    ZenDriveGainStage stage(4 * kBlock, kUpRate);
    EXPECT_EQ(stage.getGainResistance(), 241484.0f);
    EXPECT_EQ(stage.getVoiceResistance(), 5840.0f);
    EXPECT_EQ(stage.getShelfGainDb(), -3.2f);
    for (float c : {0.0f, 0.25f, 1.0f}) {
        stage.setGainResistance(c, true);
        EXPECT_EQ(stage.getGainResistance(), static_cast<float>(481000.0 * c + 984.0)) << c;
    }
    // The law's share is held to [0, 1] at the pot: 984 ohms below, 481984 ohms above.
    for (const auto& [c, ohms] : {std::pair{-0.5f, 984.0f}, std::pair{-1e30f, 984.0f}, std::pair{1.5f, 481984.0f},
                                  std::pair{1e30f, 481984.0f}}) {
        stage.setGainResistance(c, true);
        EXPECT_EQ(stage.getGainResistance(), ohms) << c;
    }
    stage.setVoice(0.0f, true);
    EXPECT_NEAR(stage.getVoiceResistance(), 10679.0f, 0.5f);
    stage.setVoice(1.0f, true);
    EXPECT_EQ(stage.getVoiceResistance(), 1000.0f);
}

// The starts and glides: the dry share at 0.5 with a 0.0032 s time constant counted at the sample rate
// but stepped once a block (0.007061 of the way a block at 44.1 kHz); the networks' controls (tone
// and volume positions 0.5, the tone shelf 0 dB, the gain pot 241484 ohms) with 0.01 s time
// constants counted in blocks (1 - exp(-64/441) = 0.13509 a block of 64). The dry share follows the
// gain law through the blend law: none up to a gain knob of about 0.156 (law 0.1), all from law 0.4.
TEST(ZenDrive, TheControlsStartAndGlideAsBuilt) {
    ZenDrive drive(kBlock, kRate);
    EXPECT_EQ(drive.getBlend(), 0.5f);
    EXPECT_EQ(drive.getToneStage().getTone(), 0.5f);
    EXPECT_EQ(drive.getToneStage().getVolume(), 0.5f);
    EXPECT_EQ(drive.getToneStage().getShelfGainDb(), 0.0f);
    EXPECT_EQ(drive.getGainStage().getGainResistance(), 241484.0f);
    EXPECT_EQ(drive.getGainStage().getVoiceResistance(), 5840.0f);
    EXPECT_EQ(drive.getGainStage().getShelfGainDb(), -3.2f);

    const double blendStep = 1.0 - std::exp(-1.0 / (0.0032 * kRate));
    const double stageStep = 1.0 - std::exp(-kBlock / (0.01 * kRate));
    EXPECT_NEAR(blendStep, 0.007061, 5e-7);
    EXPECT_NEAR(stageStep, 0.13509, 5e-6);
    // Every one of the six network controls takes that step on the next block: the gain and voice
    // resistances and the voice shelf (voice 1: 1000 ohms, -0.8 dB), the tone, and the volume and its
    // shelf (volume 0.3: 0.28486547, -1.5 dB).
    drive.setGain(1.0f, false);
    drive.setTone(1.0f, false);
    drive.setVoice(1.0f, false);
    drive.setVolume(0.3f, false);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 1; b <= 2; ++b) {
        drive.process(block.data());
        const double blendReached = 1.0 - std::pow(1.0 - blendStep, b);
        const double reached = 1.0 - std::pow(1.0 - stageStep, b);
        const auto toward = [reached](double from, double to) { return from + (to - from) * reached; };
        EXPECT_NEAR(drive.getBlend(), 0.5 + 0.5 * blendReached, 1e-6) << b;
        EXPECT_NEAR(drive.getGainStage().getGainResistance(), toward(241484.0, 481984.0), 0.05) << b;
        EXPECT_NEAR(drive.getGainStage().getVoiceResistance(), toward(5840.0, 1000.0), 2e-3) << b;
        EXPECT_NEAR(drive.getGainStage().getShelfGainDb(), toward(-3.2, -0.8), 2e-6) << b;
        EXPECT_NEAR(drive.getToneStage().getTone(), toward(0.5, 1.0), 1e-6) << b;
        EXPECT_NEAR(drive.getToneStage().getVolume(), toward(0.5, 0.28486547), 1e-6) << b;
        EXPECT_NEAR(drive.getToneStage().getShelfGainDb(), toward(0.0, -1.5), 2e-6) << b;
    }

    for (const auto& [knob, blend] : {std::pair{0.0f, 0.0f}, std::pair{0.156f, 0.0f}, std::pair{0.41f, 1.0f},
                                      std::pair{1.0f, 1.0f}}) {
        drive.setGain(knob, true);
        EXPECT_EQ(drive.getBlend(), blend) << knob;
    }
    // The voice, tone and volume knobs through their laws between the points: the voice resistance
    // and its shelf, the tone and volume positions and the volume's shelf.
    for (const auto& [knob, ohms, shelfDb] : {std::tuple{0.25f, 8991.5, -3.0}, std::tuple{0.55f, 5150.0, -2.8},
                                              std::tuple{0.75f, 2430.0, -3.15}, std::tuple{0.95f, 1020.0, -1.4}}) {
        drive.setVoice(knob, true);
        EXPECT_NEAR(drive.getGainStage().getVoiceResistance(), ohms, 5e-3) << knob;
        EXPECT_NEAR(drive.getGainStage().getShelfGainDb(), shelfDb, 5e-6) << knob;
    }
    for (const auto& [knob, volume, shelfDb, tone] : {std::tuple{0.35f, 0.35767937, -1.625, 0.292},
                                                      std::tuple{0.75f, 0.80437222, -1.375, 0.791}}) {
        drive.setVolume(knob, true);
        drive.setTone(knob, true);
        EXPECT_NEAR(drive.getToneStage().getVolume(), volume, 1e-6) << knob;
        EXPECT_NEAR(drive.getToneStage().getShelfGainDb(), shelfDb, 5e-6) << knob;
        EXPECT_NEAR(drive.getToneStage().getTone(), tone, 1e-6) << knob;
    }
    // On its rise: gain knobs 0.2, 0.25 and 0.3 give the gain law 0.16507277, 0.23336798 and
    // 0.30166319, and the blend law (0.3 at 0.2, 0.6 at 0.3, 1 at 0.4) the shares between.
    for (const auto& [knob, blend] : {std::pair{0.2f, 0.19521831}, std::pair{0.25f, 0.40010394},
                                      std::pair{0.3f, 0.60665276}}) {
        drive.setGain(knob, true);
        EXPECT_NEAR(drive.getBlend(), blend, 1e-6) << knob;
    }
}

// The rails: the clipped signal never leaves [-3.445, 3.27], so however loud the input the output
// stays within what the tone network makes of a signal swinging between them.
TEST(ZenDrive, RailsHoldTheClippedSignal) {
    const Knobs k{1.0f, 0.5f, 0.5f, 0.5f};
    for (float amplitude : {1.0f, 10.0f, 100.0f, 1000.0f, 1e5f}) {
        const std::vector<float> out = runOf(k, sine(200.0f, amplitude, kBlock * 200));
        EXPECT_LT(peakOf(out), 3.445f * 1.3f) << amplitude;
        EXPECT_GT(peakOf(out), 0.5f) << amplitude;
    }
}

// Knobs above 1 act as 1, below 0 and NaN as 0.
TEST(ZenDrive, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({1.5f, 2.0f, 7.0f, 1e30f}, in), runOf({1.0f, 1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, -1.0f, nan, -3.0f}, in), runOf({0.0f, 0.0f, 0.0f, 0.0f}, in));
}

// Each knob on its own, the others in the middle: a NaN acts as 0 and 1.5 as 1 (the all-knobs rows
// above give the gain and the voice only negatives).
TEST(ZenDrive, EachKnobTakesNaNAsZeroAndOnePointFiveAsOne) {
    const std::vector<float> in = noise(kBlock * 40, 4, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto with = [](int control, float v) {
        Knobs k{0.5f, 0.5f, 0.5f, 0.5f};
        float* knobs[] = {&k.volume, &k.gain, &k.tone, &k.voice};
        *knobs[control] = v;
        return k;
    };
    for (int control = 0; control < 4; ++control) {
        EXPECT_EQ(runOf(with(control, nan), in), runOf(with(control, 0.0f), in)) << "control " << control;
        EXPECT_EQ(runOf(with(control, 1.5f), in), runOf(with(control, 1.0f), in)) << "control " << control;
    }
}

// The networks' controls glide over a few blocks, the dry share over 3.2 ms counted in blocks.
TEST(ZenDrive, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.1f, 0.9f, 0.8f, 0.2f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 800);
    const std::vector<float> glided = runOf(k, in);
    const std::vector<float> direct = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    // Built at volume 0.5, the gliding pedal starts louder than volume 0.1 settles.
    EXPECT_GT(peakOf(std::vector<float>(direct.begin(), direct.begin() + kBlock)),
              2.0f * peakOf(glided, in.size() / 2));
}

TEST(ZenDrive, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<ZenDrive>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            inPlaceRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, b, a}, step % 2 == 0);
            },
            amplitude, 5.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(ZenDrive, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<ZenDrive>(
        "ZenDrive",
        [](int blockSize) {
            auto d = std::make_shared<ZenDrive>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setVoice(0.4f, true);
            d->setTone(0.4f, true);
            d->setVolume(0.4f, true);
            return d;
        },
        inPlaceRun<ZenDrive>, kBlock,
        {{"gain", [](ZenDrive& d, bool f) { d.setGain(0.9f, f); }},
         {"voice", [](ZenDrive& d, bool f) { d.setVoice(0.9f, f); }},
         {"tone", [](ZenDrive& d, bool f) { d.setTone(0.9f, f); }},
         {"volume", [](ZenDrive& d, bool f) { d.setVolume(0.9f, f); }}});
}

} // namespace
