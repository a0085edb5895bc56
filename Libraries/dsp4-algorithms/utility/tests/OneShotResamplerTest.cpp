#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "utility/UserIRPreProcessor/OneShotResampler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTargetRate = 44100.0;
constexpr std::size_t kOutputLength = 4096;

struct Tone {
    double frequencyHz;
    double amplitude;
};

double toneSum(const std::vector<Tone>& tones, double seconds) {
    double sum = 0.0;
    for (const Tone& tone : tones) {
        sum += tone.amplitude * std::sin(2.0 * kPi * tone.frequencyHz * seconds);
    }
    return sum;
}

std::vector<double> resampledTones(const std::vector<Tone>& tones, double sourceRate, std::size_t outputLength) {
    const auto inputLength = static_cast<std::size_t>(std::ceil(1.2 * outputLength * sourceRate / kTargetRate));
    std::vector<double> source(inputLength);
    for (std::size_t n = 0; n < inputLength; ++n) {
        source[n] = toneSum(tones, static_cast<double>(n) / sourceRate);
    }
    std::vector<double> output(outputLength, 1.0);
    EXPECT_TRUE(OneShotResampler(sourceRate, kTargetRate, 2.0)
                    .process(source.data(), source.size(), output.data(), output.size()));
    return output;
}

// The largest difference from the ideal signal sampled at the new rate, over a window far enough
// from the onset that the filter (up to 0.1 s long when upsampling from 8 kHz) no longer sees it.
double worstError(const std::vector<double>& output, const std::vector<Tone>& ideal) {
    double worst = 0.0;
    for (std::size_t m = 8192; m < 12288; ++m) {
        worst = std::max(worst, std::abs(output[m] - toneSum(ideal, static_cast<double>(m) / kTargetRate)));
    }
    return worst;
}

const double kSourceRates[] = {8000, 22050, 32000, 48000, 88200, 96000, 192000, 384000};

// Tones in the pass band come out at their frequency, phase and level; a tone above the output's
// Nyquist frequency vanishes instead of folding back into the band.
TEST(OneShotResamplerTest, KeepsTonesInPassBandAndRemovesTonesAboveNyquist) {
    for (double sourceRate : kSourceRates) {
        SCOPED_TRACE(sourceRate);
        const double bandEdgeHz = std::min(sourceRate, kTargetRate) / 2.0;
        const std::vector<Tone> passed = {{997.0, 0.5}, {0.5 * bandEdgeHz, 0.25}};
        std::vector<Tone> input = passed;
        if (sourceRate > kTargetRate) {
            input.push_back({(kTargetRate / 2.0 + std::min(sourceRate, 2.0 * kTargetRate) / 2.0) / 2.0, 0.25});
        }
        // About -160 dB below the tones.
        EXPECT_LT(worstError(resampledTones(input, sourceRate, 16384), passed), 1e-8);
    }
}

// The pass band ends 2 % below the narrower Nyquist frequency with a gentle roll-off: at 90 % of
// it a tone loses less than 0.005 dB.
TEST(OneShotResamplerTest, PassBandReachesNinetyPercentOfNyquistWithinFiveThousandthsOfADecibel) {
    for (double sourceRate : kSourceRates) {
        SCOPED_TRACE(sourceRate);
        const std::vector<Tone> tone = {{0.9 * std::min(sourceRate, kTargetRate) / 2.0, 0.5}};
        EXPECT_LT(worstError(resampledTones(tone, sourceRate, 16384), tone), 0.5 * (1.0 - std::pow(10.0, -0.005 / 20)));
    }
}

TEST(OneShotResamplerTest, WritesExactlyTheRequestedLengthCuttingOrPaddingWithZeros) {
    struct Case {
        const char* name;
        double sourceRate;
        std::size_t inputLength;
        std::size_t convertedLength; // samples that carry signal; the rest must be 0
    };
    const Case cases[] = {
        {"equal rates, longer input is cut", 44100, 5000, kOutputLength},
        {"equal rates, shorter input padded", 44100, 1000, 1000},
        {"downsampling, longer input is cut", 96000, 20000, kOutputLength},
        {"downsampling, shorter input padded", 48000, 480, 441},
        {"upsampling, shorter input padded", 22050, 1000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> source(c.inputLength);
        for (std::size_t n = 0; n < source.size(); ++n) {
            source[n] = 0.5 * std::sin(2.0 * kPi * 440.0 * static_cast<double>(n) / c.sourceRate);
        }
        std::vector<double> output(kOutputLength + 8, 7.0);
        ASSERT_TRUE(OneShotResampler(c.sourceRate, kTargetRate, 2.0)
                        .process(source.data(), source.size(), output.data(), kOutputLength));

        EXPECT_NE(output[c.convertedLength - 2], 0.0);
        EXPECT_TRUE(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(c.convertedLength),
                                output.begin() + kOutputLength, [](double s) { return s == 0.0; }));
        EXPECT_TRUE(std::all_of(output.begin() + kOutputLength, output.end(), [](double s) { return s == 7.0; }));
        if (c.sourceRate == kTargetRate) {
            EXPECT_TRUE(std::equal(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(c.convertedLength),
                                   source.begin()));
        }
    }
}

TEST(OneShotResamplerTest, UnusableRateGivesFalseAndSilence) {
    const std::vector<double> source(100, 0.5);
    std::vector<double> output(64, 1.0);
    EXPECT_FALSE(OneShotResampler(0.0, kTargetRate, 2.0).process(source.data(), source.size(), output.data(), 64));
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](double s) { return s == 0.0; }));
}

} // namespace
