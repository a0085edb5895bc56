#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "dsp4-math/BiasStage.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/FFTConv2.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SVBell.h"

// Each block here reset while it runs (after a loud, varied passage under gliding settings) plays
// the following input as a fresh twin built with the final settings does, bit for bit: a reset
// that left one state behind (an envelope, a section's history, a comb's line or damping state, a
// convolver's input spectra) shows in the first samples after it.
namespace {

constexpr float kRate = 48000.0f;

// A loud signal of a gliding tone, a partial and a wide pseudo-random part, DC included.
std::vector<float> loud(std::size_t count) {
    std::vector<float> x(count);
    std::uint32_t seed = 0x2545f491u;
    double phase = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const double random = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        phase += 2.0 * 3.141592653589793 * (80.0 + 4000.0 * static_cast<double>(n) / static_cast<double>(count)) /
                 static_cast<double>(kRate);
        x[n] = static_cast<float>(2.5 * std::sin(phase) + 0.8 * std::sin(7.3 * phase) + 1.2 * random + 0.4);
    }
    return x;
}

std::vector<float> probe(std::size_t count) {
    std::vector<float> x(count);
    for (std::size_t n = 0; n < count; ++n) {
        x[n] = static_cast<float>(0.5 * std::sin(0.031 * static_cast<double>(n)) +
                                  0.2 * std::sin(0.57 * static_cast<double>(n)));
    }
    return x;
}

// One case runs its block on the probe and returns the output: as a fresh twin given the final
// settings (used false), or after a loud run under gliding settings, the final ones and a reset.
struct Case {
    const char* name;
    std::function<std::vector<float>(bool used)> run;
};

std::vector<float> biasStage(bool used) {
    BiasStage stage(kRate, 0.002f, 0.0021f, 0.1f, 0.16f);
    if (used) {
        const auto x = loud(4800);
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < x.size(); b += 480) {
            const float k = static_cast<float>(b) / 4800.0f;
            stage.setTimes(0.001f + 0.02f * k, 0.03f - 0.02f * k);
            stage.setDepth(0.5f - 0.3f * k);
            stage.process(x.data() + b, x.data() + b + 480, y.data() + b);
        }
        stage.reset();
    }
    stage.setTimes(0.017f, 0.024f);
    stage.setOffset(0.05f);
    stage.setDepth(0.2f);
    const auto x = probe(2000);
    std::vector<float> y(x.size());
    stage.process(x.data(), x.data() + x.size(), y.data());
    return y;
}

std::vector<float> reverbShelf(bool used) {
    ReverbShelf shelf(-0.1f, -12.5f, 1000.0f, kRate);
    if (used) {
        const auto x = loud(4800);
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < x.size(); b += 480) {
            shelf.setGainNyquistDb(-12.5f + static_cast<float>(b) / 800.0f);
            shelf.setFreqHz(1000.0f + static_cast<float>(b));
            shelf.updateCoefficients();
            shelf.process(x.data() + b, x.data() + b + 480, y.data() + b, 1.0f);
        }
        shelf.reset();
    }
    shelf.setGainDcDb(0.0f);
    shelf.setGainNyquistDb(-6.0f);
    shelf.setFreqHz(2500.0f);
    shelf.updateCoefficients();
    const auto x = probe(2000);
    std::vector<float> y(x.size());
    shelf.process(x.data(), x.data() + x.size(), y.data(), 0.8f);
    return y;
}

std::vector<float> combFilterBank(bool used) {
    // Six combs: a full group of four and a padded one; lengths that come out uneven at 48 kHz.
    const CombFilterBank::Comb combs[] = {{29.7f, 4000.0f, 0.8f}, {37.1f, 2500.0f, -0.7f}, {41.1f, 9000.0f, 0.9f},
                                          {43.7f, 0.0f, 0.95f},   {3.3f, 600.0f, 0.5f},    {11.9f, 12000.0f, 0.99f}};
    CombFilterBank bank(combs, 6, kRate);
    if (used) {
        const auto x = loud(9600);
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < x.size(); b += 480) {
            for (int j = 0; j < bank.size(); ++j) {
                bank.setFeedback(j, 0.9f - 0.05f * static_cast<float>(j) * static_cast<float>(b) / 9600.0f);
                bank.setDampingHz(j, 1000.0f + static_cast<float>(b));
            }
            bank.process(x.data() + b, y.data() + b, 480);
        }
        bank.reset();
    }
    for (int j = 0; j < bank.size(); ++j) {
        bank.setFeedback(j, combs[j].feedback);
        bank.setDampingHz(j, combs[j].dampingHz);
    }
    const auto x = probe(6000);
    std::vector<float> y(x.size());
    bank.process(x.data(), y.data(), static_cast<int>(x.size()));
    return y;
}

std::vector<float> fftConv2(bool used) {
    constexpr int kPartition = 32;
    std::vector<float> taps(200);
    for (std::size_t j = 0; j < taps.size(); ++j) {
        taps[j] = static_cast<float>(std::exp(-0.02 * static_cast<double>(j)) * std::cos(0.7 * static_cast<double>(j)));
    }
    FFTConv2 conv(kPartition, 256);
    conv.setResponse(taps.data(), static_cast<int>(taps.size()));
    if (used) {
        const auto x = loud(kPartition * 40);
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < x.size(); b += kPartition) {
            conv.calc(x.data() + b, y.data() + b);
        }
        conv.reset();
    }
    const auto x = probe(kPartition * 30);
    std::vector<float> y(x.size());
    for (std::size_t b = 0; b < x.size(); b += kPartition) {
        conv.calc(x.data() + b, y.data() + b);
    }
    return y;
}

// The state-variable core under a bell's coefficients: its reset zeroes the two integrators and
// keeps the coefficients, so it plays as one built and given the same coefficients.
std::vector<float> stateVariableFilter(bool used) {
    SVBell bell(6.0f, 400.0f, 0.8f, kRate);
    if (used) {
        const auto x = loud(4800);
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < x.size(); b += 480) {
            const float k = static_cast<float>(b) / 4800.0f;
            bell.setAllParameters(12.0f - 20.0f * k, 120.0f + 3000.0f * k, 4.0f - 3.0f * k);
            bell.process(x.data() + b, x.data() + b + 480, y.data() + b);
        }
    }
    bell.setAllParameters(-9.0f, 1700.0f, 2.5f);
    if (used) {
        bell.reset();
    }
    const auto x = probe(2000);
    std::vector<float> y(x.size());
    bell.process(x.data(), x.data() + x.size(), y.data());
    return y;
}

TEST(ResetTwins, AResetRunningBlockPlaysAsAFreshTwinBitForBit) {
    const Case cases[] = {{"BiasStage", biasStage},
                          {"ReverbShelf", reverbShelf},
                          {"CombFilterBank", combFilterBank},
                          {"FFTConv2", fftConv2},
                          {"StateVariableFilter", stateVariableFilter}};
    for (const Case& c : cases) {
        const std::vector<float> fresh = c.run(false);
        const std::vector<float> reset = c.run(true);
        ASSERT_EQ(fresh.size(), reset.size()) << c.name;
        for (std::size_t n = 0; n < fresh.size(); ++n) {
            std::uint32_t a = 0;
            std::uint32_t b = 0;
            std::memcpy(&a, &fresh[n], sizeof a);
            std::memcpy(&b, &reset[n], sizeof b);
            ASSERT_EQ(a, b) << c.name << " sample " << n << ": fresh " << fresh[n] << ", reset " << reset[n];
        }
    }
}

} // namespace
