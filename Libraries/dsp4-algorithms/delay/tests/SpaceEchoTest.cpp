#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/SpaceEcho/SpaceEcho.h"
#include "delay/common/SeamlessTimeChange.h"
#include "delay/SpaceEcho/SpaceEchoStereo.h"
#include "delay/SpaceEcho/SpaceEchoTapeDelay.h"
#include "delay/SpaceEcho/SpaceEchoToneStack.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpDownSamplerEngines.h"

#include <type_traits>

// The setter forms: every knob takes the init flag; bypass, the mode and the seamless time the value alone.
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setBass), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setTreble), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setDelayTime), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setMix), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setNoiseLevel), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setRecordLevel), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setSustain), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setWowFlutter), void (SpaceEcho::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setBypassed), void (SpaceEcho::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setMode), void (SpaceEcho::*)(int)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::setDelayTimeSeamless), void (SpaceEcho::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setBass), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setTreble), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setDelayTime), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setMix), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setNoiseLevel), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(
    std::is_convertible_v<decltype(&SpaceEchoStereo::setRecordLevel), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setSustain), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setWowFlutter), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setBypassed), void (SpaceEchoStereo::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setMode), void (SpaceEchoStereo::*)(int)>);
static_assert(
    std::is_convertible_v<decltype(&SpaceEchoStereo::setDelayTimeSeamless), void (SpaceEchoStereo::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setPanHead1), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setPanHead2), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::setPanHead3), void (SpaceEchoStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpaceEcho::process), void (SpaceEcho::*)(const float*, float*)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoStereo::process),
                                    void (SpaceEchoStereo::*)(const float*, float*, float*)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoToneStack::setBass), void (SpaceEchoToneStack::*)(float, bool)>);
static_assert(
    std::is_convertible_v<decltype(&SpaceEchoToneStack::setTreble), void (SpaceEchoToneStack::*)(float, bool)>);
static_assert(
    std::is_convertible_v<decltype(&SpaceEchoToneStack::process), void (SpaceEchoToneStack::*)(const float*, float*)>);
static_assert(std::is_convertible_v<decltype(&SpaceEchoToneStack::reset), void (SpaceEchoToneStack::*)()>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&SpaceEchoTapeDelay::setDelayTime), void (SpaceEchoTapeDelay::*)(float)>);
static_assert(std::is_same_v<decltype(&SpaceEchoTapeDelay::setHeadFeedback), void (SpaceEchoTapeDelay::*)(int, float)>);
static_assert(std::is_same_v<decltype(&SpaceEchoTapeDelay::setMode), void (SpaceEchoTapeDelay::*)(int)>);
static_assert(std::is_same_v<decltype(&SpaceEchoTapeDelay::setNoiseEnable), void (SpaceEchoTapeDelay::*)(float)>);
static_assert(std::is_same_v<decltype(&SpaceEchoTapeDelay::setNoiseLevel), void (SpaceEchoTapeDelay::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = delaytest::kFuzzBlock;
constexpr float kPi = 3.14159265f;

// The tone stack's gain (dB) and sign at one frequency, from a settled sine.
float toneGainDb(float bass, float treble, float hz, float* sign = nullptr) {
    SpaceEchoToneStack stack(kBlock, kRate);
    stack.setBass(bass, true);
    stack.setTreble(treble, true);
    const std::size_t length = 44032;
    std::vector<float> in(length), out(length);
    for (std::size_t i = 0; i < length; ++i) {
        in[i] = hz == 0.0f ? 0.5f : 0.5f * std::sin(2.0f * kPi * hz * static_cast<float>(i) / kRate);
    }
    for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
        stack.process(&in[i], &out[i]);
    }
    float peak = 0.0f;
    float correlation = 0.0f;
    // The settled tone's amplitude from its projection on the input's sine and cosine (a sampled
    // peak reads a few hundredths of a decibel off near the upper band).
    double along = 0.0;
    double across = 0.0;
    double norm = 0.0;
    for (std::size_t i = length / 2; i < length; ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        correlation += in[i] * out[i];
        const double phase = 2.0 * 3.14159265358979323846 * hz * static_cast<double>(i) / kRate;
        along += out[i] * std::sin(phase);
        across += out[i] * std::cos(phase);
        norm += std::sin(phase) * std::sin(phase);
    }
    if (sign != nullptr) {
        *sign = correlation < 0.0f ? -1.0f : 1.0f;
    }
    if (hz == 0.0f) {
        return 20.0f * std::log10(peak / 0.5f);
    }
    const double amplitude = std::sqrt(along * along + across * across) / norm;
    return static_cast<float>(20.0 * std::log10(amplitude / 0.5));
}

// The network's figures, each to half a unit of its tenth of a decibel (0.05 dB), the settled tone
// read by its projection on the input. The transform (without pre-warping) keeps every height of the analog
// network and only moves where it lies: the analog figure at f is the digital response at
// fs/pi atan(pi f/fs), which is where each is read (10 kHz at about 8.69 kHz; below 1 kHz the move
// is under a hertz).
TEST(SpaceEchoToneStack, ShelvesBassAndTrebleByFifteenDecibels) {
    struct Case {
        float bass, treble, hz, dB, within;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 100.0f, 0.0f, 0.05f},       {0.5f, 0.5f, 5000.0f, 0.0f, 0.05f},
        {0.999f, 0.5f, 30.0f, 14.9f, 0.05f},     {0.999f, 0.5f, 100.0f, 11.1f, 0.05f},
        {0.999f, 0.5f, 300.0f, 4.4f, 0.05f},     {0.999f, 0.5f, 1000.0f, 0.0f, 0.05f},
        {0.999f, 0.5f, 3000.0f, 0.0f, 0.2f},     {0.001f, 0.5f, 30.0f, -14.9f, 0.05f},
        {0.001f, 0.5f, 100.0f, -11.1f, 0.05f},   {0.001f, 0.5f, 300.0f, -4.4f, 0.05f},
        {0.001f, 0.5f, 1000.0f, 0.0f, 0.05f},    {0.001f, 0.5f, 3000.0f, 0.0f, 0.2f},
        {0.5f, 0.999f, 1000.0f, 2.9f, 0.05f},    {0.5f, 0.999f, 3000.0f, 8.4f, 0.05f},
        {0.5f, 0.999f, 10000.0f, 14.9f, 0.05f},  {0.5f, 0.001f, 1000.0f, -2.9f, 0.05f},
        {0.5f, 0.001f, 3000.0f, -8.4f, 0.05f},   {0.5f, 0.001f, 10000.0f, -14.9f, 0.05f},
        {5.0f, 0.5f, 30.0f, 14.9f, 0.05f},       {-1.0f, 0.5f, 30.0f, -14.9f, 0.05f},
    };
    for (const Case& c : cases) {
        const double rate = kRate;
        const auto digitalHz = static_cast<float>(rate / 3.14159265358979323846 *
                                                  std::atan(3.14159265358979323846 * c.hz / rate));
        EXPECT_NEAR(toneGainDb(c.bass, c.treble, digitalHz), c.dB, c.within)
            << c.bass << " " << c.treble << " " << c.hz;
    }
    float sign = 0.0f;
    toneGainDb(0.5f, 0.5f, 200.0f, &sign);
    EXPECT_EQ(sign, -1.0f) << "the network inverts";
    // At DC, flat and inverted: a gain of -1.
    EXPECT_NEAR(toneGainDb(0.5f, 0.5f, 0.0f, &sign), 0.0f, 0.05f);
    EXPECT_EQ(sign, -1.0f) << "DC";
}

// The network's analog transfer function at positions A (bass) and B (treble), its eight
// coefficients as polynomials in the two positions.
std::complex<double> toneNetwork(double A, double B, std::complex<double> s) {
    const double d0 = 3e9 - 2.5e9 * A;
    const double d1 = 487500 * A * A * B - 5362500 * A * A + 487500 * A * B * B - 975000 * A * B + 5316675 * A -
                      585000 * B * B + 331500 * B + 1283490;
    const double d2 = 950.625 * A * A * B * B - 190.125 * A * A * B - 2751.10875 * A * A - 950.625 * A * B * B +
                      190.125 * A * B + 2751.10875 * A - 190.125 * B * B + 76.05 * B + 131.94675;
    const double d3 = 0.37074375 * A * A * B * B - 0.1482975 * A * A * B - 0.2572961625 * A * A -
                      0.37074375 * A * B * B + 0.1482975 * A * B + 0.2572961625 * A;
    const double n0 = -2.5e9 * A - 5e8;
    const double n1 = 4875000 * A * A + 487500 * A * A * B + 487500 * A * B * B - 975000 * A * B - 4920825 * A +
                      97500 * B * B - 351000 * B - 984165;
    const double n2 = -950.625 * A * A * B * B + 1711.125 * A * A * B + 1990.60875 * A * A + 950.625 * A * B * B -
                      1711.125 * A * B - 1990.60875 * A + 190.125 * B * B - 304.2 * B - 17.87175;
    const double n3 = -0.37074375 * A * A * B * B + 0.59319 * A * A * B + 0.0348499125 * A * A +
                      0.37074375 * A * B * B - 0.59319 * A * B - 0.0348499125 * A;
    return (((n3 * s + n2) * s + n1) * s + n0) / (((d3 * s + d2) * s + d1) * s + d0);
}

// Reset clears the network's three states and keeps its positions: a used stack reset plays as a
// fresh one at the same settings.
TEST(SpaceEchoToneStack, ResetClearsTheStatesAndKeepsThePositions) {
    SpaceEchoToneStack used(kBlock, kRate), fresh(kBlock, kRate);
    for (SpaceEchoToneStack* t : {&used, &fresh}) {
        t->setBass(0.9f, true);
        t->setTreble(0.2f, true);
    }
    std::vector<float> block(kBlock);
    for (int b = 0; b < 10; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            block[i] = std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        used.process(block.data(), block.data());
    }
    used.reset();
    EXPECT_FLOAT_EQ(used.getBass(), 0.9f);
    EXPECT_FLOAT_EQ(used.getTreble(), 0.2f);
    std::vector<float> a(kBlock), c(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        a[i] = c[i] = i == 0 ? 1.0f : 0.0f;
    }
    used.process(a.data(), a.data());
    fresh.process(c.data(), c.data());
    EXPECT_EQ(a, c);
}

// Both positions start at 0.5 (flat) and glide once a block with a 0.1 s time constant.
TEST(SpaceEchoToneStack, BothPositionsStartFlatAndGlideATenthOfASecond) {
    SpaceEchoToneStack tone(kBlock, kRate);
    EXPECT_FLOAT_EQ(tone.getBass(), 0.5f);
    EXPECT_FLOAT_EQ(tone.getTreble(), 0.5f);
    tone.setBass(0.999f, false);
    tone.setTreble(0.001f, false);
    std::vector<float> block(kBlock, 0.0f);
    for (int k = 1; k <= 40; ++k) {
        tone.process(block.data(), block.data());
        const auto at = [&](double tau, double to) { return to + (0.5 - to) * std::exp(-k * kBlock / (tau * kRate)); };
        for (const auto& [value, to] : {std::pair{tone.getBass(), 0.999}, std::pair{tone.getTreble(), 0.001}}) {
            EXPECT_GE(value, std::min(at(0.095, to), at(0.105, to)) - 1e-6) << "block " << k;
            EXPECT_LE(value, std::max(at(0.095, to), at(0.105, to)) + 1e-6) << "block " << k;
        }
    }
    // Each block takes its step of the positions first and is then designed from them: the first
    // block after a gliding move plays as a stack set at once to the positions one step along.
    {
        SpaceEchoToneStack gliding(kBlock, kRate), atOnce(kBlock, kRate);
        SmoothedValue bass(0.5f, TimeConstantSec{0.1f}, kRate / kBlock), treble = bass;
        bass.setTarget(0.999f);
        treble.setTarget(0.2f);
        gliding.setBass(0.999f, false);
        gliding.setTreble(0.2f, false);
        atOnce.setBass(bass.process(), true);
        atOnce.setTreble(treble.process(), true);
        std::vector<float> a(kBlock, 0.0f), c(kBlock, 0.0f);
        a[0] = c[0] = 1.0f;
        gliding.process(a.data(), a.data());
        atOnce.process(c.data(), c.data());
        EXPECT_EQ(a, c);
        EXPECT_EQ(gliding.getBass(), atOnce.getBass());
        EXPECT_EQ(gliding.getTreble(), atOnce.getTreble());
    }
    // The positions are held within 0.001 .. 0.999: at the knob's ends and past them; a NaN, which
    // would stay in the glide for good, as the lower end.
    for (const auto& [x, held] : {std::pair{0.0f, 0.001f}, std::pair{-2.0f, 0.001f}, std::pair{1.0f, 0.999f},
                                  std::pair{3.0f, 0.999f}, std::pair{0.0005f, 0.001f},
                                  std::pair{std::numeric_limits<float>::quiet_NaN(), 0.001f}}) {
        SpaceEchoToneStack ends(kBlock, kRate);
        ends.setBass(x, true);
        ends.setTreble(x, true);
        EXPECT_EQ(ends.getBass(), held) << x;
        EXPECT_EQ(ends.getTreble(), held) << x;
    }
}

// The stack's digital response (its impulse response's transform at w) is the network's at
// s = j 2 fs tan(w / 2), the bilinear transform's frequency, at every setting.
TEST(SpaceEchoToneStack, ItsResponseIsTheNetworksTransferFunction) {
    const float settings[][2] = {{0.5f, 0.5f}, {0.001f, 0.999f}, {0.999f, 0.2f}, {0.3f, 0.7f}, {0.8f, 0.001f}};
    for (const auto& setting : settings) {
        SpaceEchoToneStack stack(kBlock, kRate);
        stack.setBass(setting[0], true);
        stack.setTreble(setting[1], true);
        const std::size_t length = static_cast<std::size_t>(kBlock) * 1024;
        std::vector<float> impulse(length, 0.0f), response(length);
        impulse[0] = 1.0f;
        for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
            stack.process(&impulse[i], &response[i]);
        }
        for (double hz : {30.0, 120.0, 700.0, 3000.0, 9000.0, 16000.0}) {
            const double w = 2.0 * 3.141592653589793 * hz / kRate;
            std::complex<double> digital = 0.0;
            for (std::size_t n = 0; n < length; ++n) {
                digital += static_cast<double>(response[n]) * std::polar(1.0, -w * static_cast<double>(n));
            }
            const std::complex<double> analog =
                toneNetwork(setting[0], setting[1], {0.0, 2.0 * kRate * std::tan(w / 2.0)});
            EXPECT_NEAR(std::abs(digital - analog), 0.0, 2e-6 * std::abs(analog))
                << "bass " << setting[0] << ", treble " << setting[1] << ", " << hz << " Hz";
        }
    }
}

TEST(SpaceEcho, ModesShareTheSustainAmongTheSoundingHeads) {
    struct Case {
        int mode;
        float gains[3];
        float feedback[3];
    };
    const Case cases[] = {
        {6, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}},   {0, {1.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}},
        {3, {0.0f, 1.0f, 1.0f}, {0.0f, 0.45f, 0.45f}}, {9, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}},
        {-1, {1.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}},  {1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.9f, 0.0f}},
        {2, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.9f}},   {4, {1.0f, 0.0f, 1.0f}, {0.45f, 0.0f, 0.45f}},
        {5, {1.0f, 1.0f, 0.0f}, {0.45f, 0.45f, 0.0f}},   {7, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        SpaceEcho echo(kBlock, kRate);
        echo.setMode(c.mode);
        echo.setSustain(0.9f, true);
        // The sustain reaches the heads from the next block on.
        std::vector<float> silence(kBlock, 0.0f);
        echo.process(silence.data(), silence.data());
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(echo.getHeadGain(j), c.gains[j]) << c.mode << " head " << j;
            EXPECT_NEAR(echo.getHeadFeedback(j), c.feedback[j], 1e-6f) << c.mode << " head " << j;
        }
    }
    // The tape itself takes only modes 0 to 6: a mode past either end leaves the heads as they were.
    SpaceEchoTapeDelay tape(kRate);
    for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
        EXPECT_EQ(tape.getHeadGain(j), 0.0f) << "as built, head " << j;
    }
    tape.setMode(4);
    for (const int mode : {7, -1, 100}) {
        tape.setMode(mode);
        EXPECT_EQ(tape.getHeadGain(0), 1.0f) << mode;
        EXPECT_EQ(tape.getHeadGain(1), 0.0f) << mode;
        EXPECT_EQ(tape.getHeadGain(2), 1.0f) << mode;
    }
}

// The heads darken as the tape slows: 5000 - (t - 0.164) x 3000 / 1.336 Hz, read back from each
// head low-pass's pole (the fast update's power is good to well under 0.5 Hz here). The time is held
// to 30 ms..1.5 s first, a NaN taken as the shortest.
TEST(SpaceEchoTapeDelay, HeadLowPassesFollowTheDelayTime) {
    struct Case {
        float seconds;
        float hz;
    };
    const Case cases[] = {
        {0.164f, 5000.0f}, {1.5f, 2000.0f}, {0.03f, 5301.0f}, {0.6f, 4021.0f},
        {3.0f, 2000.0f},   {0.001f, 5300.9f}, {std::numeric_limits<float>::quiet_NaN(), 5300.9f},
    };
    for (const Case& c : cases) {
        SpaceEchoTapeDelay tape(kRate);
        tape.setDelayTime(c.seconds);
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            const float pole = tape.getHeadLowPass(j).getFeedbackWeight();
            const float hz = -std::log(pole) * kRate / (2.0f * kPi);
            EXPECT_NEAR(hz, c.hz, 0.5f) << c.seconds << " s, head " << j;
        }
        // Retuned with the fast coefficient update, not the exact one: the pole is the fast form's
        // for the law's cutoff, bit for bit.
        const float held = c.seconds > 0.03f ? std::min(c.seconds, 1.5f) : 0.03f;
        OnePoleLpf fast(2000.0f, kRate);
        fast.setFreqFast(5000.0f - (held - 0.164f) * 3000.0f / 1.336f);
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            EXPECT_EQ(tape.getHeadLowPass(j).getFeedbackWeight(), fast.getFeedbackWeight()) << c.seconds << ", head " << j;
        }
    }
}

// The tape's gains and hiss: a head plays back through its low-pass (2000 Hz as built) after
// 10^0.15; with no input the record path gives only the hiss, a [-1, 1) draw through the 8000 Hz
// low-pass and the 100 Hz high-pass at -70 dB, times the record output gain 10^-0.2425.
TEST(SpaceEchoTapeDelay, PlaybackAndRecordGainsAndTheHiss) {
    SpaceEchoTapeDelay tape(kRate);
    OnePoleLpf head(2000.0f, kRate);
    EXPECT_EQ(tape.playback(0, 1.0f, 0u), head.process(std::pow(10.0f, 0.15f)));

    RandomUniform draws(-1.0f, 1.0f);
    OnePoleLpf lowPass(8000.0f, kRate);
    OnePoleLag highPass(100.0f, kRate, 0.0f);
    for (int n = 0; n < 2000; ++n) {
        const float s = lowPass.process(draws.next());
        float b = 0.0f;
        highPass.processHighPass(&s, &s + 1, &b);
        const float expected = std::pow(10.0f, -70.0f / 20.0f) * b * std::pow(10.0f, -0.2425f);
        ASSERT_EQ(tape.record(0.0f), expected) << "sample " << n;
    }

    // The hiss's two gains, the noise level g1 and the gate g2 (both 1 as built), are each held to
    // 0..1: past 1 the hiss stands as built, below 0 it is gone, and between it scales.
    struct Gains {
        float level, enable, scale;
    };
    for (const Gains g : {Gains{2.0f, 1.0f, 1.0f}, Gains{1.0f, 3.0f, 1.0f}, Gains{0.5f, 1.0f, 0.5f},
                          Gains{1.0f, 0.25f, 0.25f}, Gains{-1.0f, 1.0f, 0.0f}, Gains{1.0f, -1.0f, 0.0f}}) {
        SpaceEchoTapeDelay built(kRate);
        SpaceEchoTapeDelay set(kRate);
        set.setNoiseLevel(g.level);
        set.setNoiseEnable(g.enable);
        for (int n = 0; n < 200; ++n) {
            const float expected = g.scale * built.record(0.0f);
            ASSERT_EQ(set.record(0.0f), expected) << g.level << " " << g.enable << " sample " << n;
        }
    }
}

// The record path step by step against plain stages (hiss off): the input gain 10^0.2425, the 15 Hz
// blocker (input minus its lag), the +2.8 dB, 12500 Hz, Q 0.4 bell, the 12500 Hz low-pass, three
// passes through the anti-imaging filter, the curve 2 / (1 + e^(-2.2 |u|)) - 1 (signed, e^z as the
// fast power of two of 1.442695 z) and the anti-aliasing filter, the last pass kept, the 250 Hz
// high-pass and the output gain 10^-0.2425.
TEST(SpaceEchoTapeDelay, TheRecordPathRunsItsStagesInOrder) {
    SpaceEchoTapeDelay tape(kRate);
    tape.setNoiseLevel(0.0f);
    OnePoleLag blocker(15.0f, kRate, 0.0f), highPass(250.0f, kRate, 0.0f);
    SVBell lift(2.8f, 12500.0f, 0.4f, kRate);
    OnePoleLpf treble(12500.0f, kRate);
    UpDownSampler::UpSampleFilter310 before, after;
    for (int n = 0; n < 3000; ++n) {
        const float x = 0.5f * std::sin(0.021f * static_cast<float>(n)) + 0.2f * std::sin(0.9f * static_cast<float>(n));
        const float lifted = x * std::pow(10.0f, 0.2425f);
        float h = 0.0f;
        blocker.processHighPass(&lifted, &lifted + 1, &h);
        lift.process(&h, &h + 1, &h);
        const float w = treble.process(h);
        float v = 0.0f;
        for (int pass = 0; pass < 3; ++pass) {
            float u = 0.0f;
            before.runSerial(&w, &w + 1, &u);
            float y = 2.0f / (1.0f + fastPow2(1.442695f * (-2.2f * std::fabs(u)))) - 1.0f;
            y = u > 0.0f ? y : -y;
            after.runSerial(&y, &y + 1, &v);
        }
        float r = 0.0f;
        highPass.processHighPass(&v, &v + 1, &r);
        const float expected = r * std::pow(10.0f, -0.2425f);
        ASSERT_EQ(tape.record(x), expected) << "sample " << n;
    }
}

// reset zeroes the tape and clears the record filters: a tape that recorded a loud, varied signal
// records after its reset as a fresh one does, bit for bit (hiss off, whose draws run on).
TEST(SpaceEchoTapeDelay, ResetClearsTheRecordFiltersAsAFreshTape) {
    SpaceEchoTapeDelay used(kRate), fresh(kRate);
    used.setNoiseLevel(0.0f);
    fresh.setNoiseLevel(0.0f);
    used.setMode(6);
    float contributions[SpaceEchoTapeDelay::kHeads];
    for (int n = 0; n < 5000; ++n) {
        const float t = static_cast<float>(n);
        used.tickHeads(0.9f * std::sin(0.013f * t * (1.0f + 1e-4f * t)) + 0.4f * std::sin(1.7f * t) + 0.3f,
                       contributions);
    }
    used.reset();
    for (int n = 0; n < 3000; ++n) {
        const float x = 0.7f * std::sin(0.05f * static_cast<float>(n)) - 0.2f;
        ASSERT_EQ(used.record(x), fresh.record(x)) << "sample " << n;
    }
}

// The end of a seamless change's fade-out clears the record filters only: the heads' low-passes and
// the hiss filters run on from where they stood. Three tapes with one history: after resetFilters
// one records as one through reset (which also zeroes the tape) does, the hiss on, and plays back
// as one left alone does, bit for bit.
TEST(SpaceEchoTapeDelay, ResetFiltersClearsTheRecordFiltersOnly) {
    SpaceEchoTapeDelay filtersCleared(kRate), tapeCleared(kRate), untouched(kRate);
    float contributions[SpaceEchoTapeDelay::kHeads];
    for (SpaceEchoTapeDelay* tape : {&filtersCleared, &tapeCleared, &untouched}) {
        tape->setNoiseLevel(1.0f);
        tape->setMode(6);
        tape->setDelayTime(0.05f);
        for (int n = 0; n < 5000; ++n) {
            const float t = static_cast<float>(n);
            tape->tickHeads(0.9f * std::sin(0.013f * t) + 0.4f * std::sin(1.7f * t) + 0.3f, contributions);
        }
    }
    filtersCleared.resetFilters();
    tapeCleared.reset();
    for (int n = 0; n < 2000; ++n) {
        const float x = 0.7f * std::sin(0.05f * static_cast<float>(n)) - 0.2f;
        ASSERT_EQ(filtersCleared.record(x), tapeCleared.record(x)) << "sample " << n;
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            ASSERT_EQ(filtersCleared.playback(j, x, 0u), untouched.playback(j, x, 0u))
                << "sample " << n << ", head " << j;
        }
    }
}

// The three playback heads sit 0.33, 0.6667 and 1 of a loop (2^30 tape positions) behind the record
// head (to 1e-7 of a loop, well inside half a unit of each figure's last digit).
TEST(SpaceEchoTapeDelay, TheHeadsSitAtTheirSharesOfTheLoop) {
    const SpaceEchoTapeDelay tape(kRate);
    const double loop = 1073741824.0;
    const double shares[SpaceEchoTapeDelay::kHeads] = {0.33, 0.6667, 1.0};
    for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
        EXPECT_NEAR(static_cast<double>(tape.getHeadPosition(j)) / loop, shares[j], 1e-7) << "head " << j;
    }
}

// The flutter's rate follows the tape speed: 4.335989 / t + 2.131043 Hz, 5.02 Hz at 1.5 s, 6.47 Hz
// at 1 s and 31.0 Hz at 0.15 s, plus a random wander (the 1 Hz low-pass of the drop-out source,
// a few hundredths of a hertz), which both forms' oscillators run at.
// A new delay time glides per sample with a 0.8 s time constant.
// In both forms: the delay time glides sample by sample with a 0.8 s time constant.
TEST(SpaceEcho, TheDelayTimeGlidesWithAnEightTenthsSecondTimeConstant) {
    const auto expectGlide = [](auto& echo, const auto& run) {
        echo.setMode(2);
        echo.setDelayTime(0.03f, true);
        echo.setDelayTime(1.0f, false);
        for (int k = 1; k <= 1400; ++k) { // about 2 s
            run();
            if (k % 200 == 0) {
                const auto at = [&](double tau) { return 1.0 - 0.97 * std::exp(-k * kBlock / (tau * kRate)); };
                EXPECT_GE(echo.getDelayTimeNow(), at(0.85) - 1e-4) << "block " << k;
                EXPECT_LE(echo.getDelayTimeNow(), at(0.75) + 1e-4) << "block " << k;
            }
        }
    };
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    SpaceEcho mono(kBlock, kRate);
    expectGlide(mono, [&] { mono.process(in.data(), outL.data()); });
    SpaceEchoStereo stereo(kBlock, kRate);
    expectGlide(stereo, [&] { stereo.process(in.data(), outL.data(), outR.data()); });
}

TEST(SpaceEcho, TheFlutterRateFollowsTheTapeSpeed) {
    struct Case {
        float seconds;
        float hz;
        float printed; // half the last printed digit
    };
    const Case cases[] = {{1.5f, 5.02f, 0.005f}, {1.0f, 6.47f, 0.005f}, {0.15f, 31.0f, 0.05f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SpaceEcho::flutterRateHz(c.seconds), c.hz, c.printed) << c.seconds;
        SpaceEcho mono(kBlock, kRate);
        SpaceEchoStereo stereo(kBlock, kRate);
        // Built at 10 Hz; the first sample retunes it.
        EXPECT_EQ(mono.getFlutterFreqHz(), 10.0f);
        EXPECT_EQ(stereo.getFlutterFreqHz(), 10.0f);
        mono.setDelayTime(c.seconds, true);
        stereo.setDelayTime(c.seconds, true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock), outR(kBlock);
        for (int b = 0; b < 20; ++b) {
            mono.process(in.data(), out.data());
            stereo.process(in.data(), out.data(), outR.data());
        }
        EXPECT_NEAR(mono.getFlutterFreqHz(), SpaceEcho::flutterRateHz(c.seconds), 0.1f) << c.seconds;
        EXPECT_NEAR(stereo.getFlutterFreqHz(), SpaceEchoStereo::flutterRateHz(c.seconds), 0.1f) << c.seconds;
    }
}

// Delay 0.6 s in mode 3: the middle head echoes at 0.4 s and the long one at 0.6 s.
TEST(SpaceEcho, HeadsEchoAtTheirShareOfTheDelay) {
    SpaceEcho echo(kBlock, kRate);
    echo.setMode(3);
    echo.setSustain(0.0f, true);
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(0.6f, true);
    echo.setRecordLevel(1.0f, true);
    echo.setMix(1.0f, true);
    echo.setNoiseLevel(0.0f, true);
    echo.setBass(0.5f, true);
    echo.setTreble(0.5f, true);
    std::vector<float> in(30016, 0.0f), out(in.size());
    for (std::size_t i = 0; i < 64; ++i) {
        in[i] = 0.3f;
    }
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        echo.process(&in[i], &out[i]);
    }
    auto energy = [&](float seconds) {
        const auto at = static_cast<std::size_t>(seconds * kRate);
        float e = 0.0f;
        for (std::size_t i = at - 200; i < at + 400; ++i) {
            e += out[i] * out[i];
        }
        return e;
    };
    const float middle = energy(0.4f);
    const float longHead = energy(0.6f);
    EXPECT_GT(middle, 1e-3f);
    EXPECT_GT(longHead, 1e-3f);
    EXPECT_LT(energy(0.2f), 1e-3f * middle) << "the short head is off";
    EXPECT_NEAR(longHead / middle, 1.0f, 0.3f);
}

// Delay 1.2 s in mode 0: the short head alone sounds and feeds back, so the loop is 0.33 of the
// delay: echoes at 0.396 s and, with sustain, again at 0.792 s; the 0.8 s and 1.2 s heads stay
// silent, and without sustain the first echo is the only one.
TEST(SpaceEcho, InModeZeroTheLoopIsAThirdOfTheDelay) {
    const auto run = [](float sustain) {
        SpaceEcho echo(kBlock, kRate);
        echo.setMode(0);
        echo.setSustain(sustain, true);
        echo.setWowFlutter(0.0f, true);
        echo.setDelayTime(1.2f, true);
        echo.setRecordLevel(1.0f, true);
        echo.setMix(1.0f, true);
        echo.setNoiseLevel(0.0f, true);
        echo.setBass(0.5f, true);
        echo.setTreble(0.5f, true);
        std::vector<float> in(static_cast<std::size_t>(kBlock) * (60000 / kBlock), 0.0f), out(in.size());
        std::fill(in.begin(), in.begin() + 64, 0.3f);
        for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
            echo.process(&in[i], &out[i]);
        }
        return out;
    };
    const auto energy = [](const std::vector<float>& out, float seconds) {
        const auto at = static_cast<std::size_t>(seconds * kRate);
        float e = 0.0f;
        for (std::size_t i = at - 200; i < at + 400; ++i) {
            e += out[i] * out[i];
        }
        return e;
    };
    const std::vector<float> held = run(0.8f);
    const float first = energy(held, 0.396f);
    EXPECT_GT(first, 1e-3f);
    EXPECT_GT(energy(held, 0.792f), 1e-2f * first) << "the short head's echo goes round again";
    EXPECT_LT(energy(held, 0.6f), 1e-4f * first) << "nothing between the repeats";
    const std::vector<float> once = run(0.0f);
    EXPECT_NEAR(energy(once, 0.396f), first, 1e-3f * first);
    EXPECT_LT(energy(once, 0.792f), 1e-4f * first) << "no sustain, no repeat";
    EXPECT_LT(energy(once, 1.2f), 1e-4f * first) << "the long head is off";
}

// Bypassed, the hiss fades out over its 0.01 s gate while the echoes go on: an echo with its tape
// noise at full level, bypassed from the start, plays a burst's echo as its twin without noise
// does once the hiss recorded while the gate closed has come off the tape (0.2 s on, from 0.32 s),
// where the twin left open still hisses. Both forms, each side of the stereo one.
TEST(SpaceEcho, BypassedTheHissFadesWhileTheEchoesGoOn) {
    // The long head alone, centred on the stereo form; the burst comes 300 blocks (0.44 s) in.
    const auto play = [](auto& echo, float noise, bool bypassed) {
        echo.setMode(2);
        echo.setSustain(0.0f, true);
        echo.setWowFlutter(0.0f, true);
        echo.setDelayTime(0.2f, true);
        echo.setRecordLevel(1.0f, true);
        echo.setMix(1.0f, true);
        echo.setNoiseLevel(noise, true);
        echo.setBypassed(bypassed);
        std::vector<float> in(kBlock * 500, 0.0f);
        const std::vector<float> burst = delaytest::noise(kBlock * 4, 5u);
        std::copy(burst.begin(), burst.end(), in.begin() + kBlock * 300);
        std::vector<float> out(2 * in.size(), 0.0f);
        for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
            if constexpr (std::is_same_v<std::decay_t<decltype(echo)>, SpaceEcho>) {
                echo.process(&in[i], &out[i]);
            } else {
                echo.setPanHead3(0.5f, true);
                echo.process(&in[i], &out[i], &out[in.size() + i]);
            }
        }
        return out;
    };
    const auto check = [&](const char* form, auto make, std::size_t sides) {
        const auto quietEcho = make(), bypassedEcho = make(), openEcho = make();
        const std::vector<float> quiet = play(*quietEcho, 0.0f, false);
        const std::vector<float> bypassed = play(*bypassedEcho, 1.0f, true);
        const std::vector<float> open = play(*openEcho, 1.0f, false);
        const std::size_t half = quiet.size() / 2;
        for (std::size_t side = 0; side < sides; ++side) {
            float echo = 0.0f, left = 0.0f, hiss = 0.0f;
            for (std::size_t i = side * half + kBlock * 220; i < (side + 1) * half; ++i) {
                echo = std::max(echo, std::abs(quiet[i]));
                left = std::max(left, std::abs(bypassed[i] - quiet[i]));
                hiss = std::max(hiss, std::abs(open[i] - quiet[i]));
            }
            EXPECT_GT(echo, 0.05f) << form << " side " << side << ": the burst's echo";
            EXPECT_LT(left, 1e-7f) << form << " side " << side << ": what is left of the hiss";
            EXPECT_GT(hiss, 1e-5f) << form << " side " << side << ": the open twin's hiss";
        }
    };
    check("mono", [] { return std::make_unique<SpaceEcho>(kBlock, kRate); }, 1);
    check("stereo", [] { return std::make_unique<SpaceEchoStereo>(kBlock, kRate); }, 2);
}

// A block of quiet noise from a linear congruential draw, the step tests' input.
void fillNoise(std::vector<float>& in, std::uint32_t& seed) {
    for (float& x : in) {
        seed = seed * 1664525u + 1013904223u;
        x = 0.5f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    }
}

// The echo the step tests run (mode 6, sustain 0.6, record 0.9, mix 0.7, no hiss, wow and flutter
// 0.8, 0.3 s, bass 0.3, treble 0.6), mono or stereo, beside its parts written out: the tape, the tone
// stack, the mix taper's gains, the flutter sine, its draw and wander, the drop-out ramp, envelope
// and bell.
template <class Echo> struct SpaceEchoStepsOf {
    static constexpr float kWowFlutter = 0.8f;
    static constexpr float kTime = 0.3f;

    explicit SpaceEchoStepsOf(float rate = kRate)
        : echo{kBlock, rate}, tape{rate}, tone{kBlock, rate}, flutter{10.0f, 0.0f, rate, 0.001f, 0.0f},
          wander{1.0f, rate}, ramp{0.35f, 0.35f, rate, 0.0f, 1.0f, 0.0f}, envelope{0.0f, 18.0f, rate},
          bell{-5.0f, 400.0f, 0.9f, rate} {
        echo.setMode(6);
        echo.setSustain(0.6f, true);
        echo.setRecordLevel(0.9f, true);
        echo.setMix(0.7f, true);
        echo.setNoiseLevel(0.0f, true);
        echo.setWowFlutter(kWowFlutter, true);
        echo.setDelayTime(kTime, true);
        echo.setBass(0.3f, true);
        echo.setTreble(0.6f, true);
        tape.setMode(6);
        tape.setNoiseLevel(0.0f);
        tape.setNoiseEnable(1.0f);
        tone.setBass(0.3f, true);
        tone.setTreble(0.6f, true);
        MNTaper mix("t35", 0.5f);
        mix.calc(0.7f, dry, wet);
    }

    // One sample's tape time: the draw (above 3.9999 it flips the drop-out ramp and sends the
    // envelope towards 1; true then), the ramp's pulse, the wandering flutter at time t.
    bool stepTapeTime(float t) {
        const float r = random.next();
        const bool flipped = r > 3.9999f;
        if (flipped) {
            up = !up;
            envelope.setTarget(1.0f);
        }
        const float a = ramp.step(up);
        const float pulse = (16.0f * (a * a)) * ((1.0f - a) * (1.0f - a));
        flutter.setFreq(4.335989f / t + 2.131043f + wander.process(r));
        const float q = flutter.process();
        tape.setDelayTime((0.01f * pulse + q) * kWowFlutter + t);
        return flipped;
    }

    // The heads' sum y through the drop-out colour: b e wf + (1 - e wf) y, with b the bell's y
    // and e the envelope, the products formed left to right.
    float colour(float y) {
        const float e = envelope.process();
        if (e > 0.98f) {
            envelope.setTarget(0.0f);
        }
        float b = y;
        bell.process(&b, &b + 1, &b);
        return b * e * kWowFlutter + (1.0f - e * kWowFlutter) * y;
    }

    Echo echo;
    SpaceEchoTapeDelay tape;
    SpaceEchoToneStack tone;
    float dry = 0.0f;
    float wet = 0.0f;
    LfoSine flutter;
    RandomUniform random{-4.0f, 4.0f};
    OnePoleLpf wander;
    LinearRamp ramp;
    bool up = false;
    SmoothedValue envelope;
    SVBell bell;
};
using SpaceEchoSteps = SpaceEchoStepsOf<SpaceEcho>;

// The block against its steps written out with the echo's own parts: per sample the delay time, a
// draw from -4..4 (above 3.9999 it flips the drop-out ramp, 0.35 s each way, and sends the 18 Hz
// drop-out envelope towards 1), the ramp's pulse 16 a^2 (1 - a)^2, the 1 Hz wander of the draw, the
// 10 Hz, 1 ms flutter sine at 4.335989 / t + 2.131043 Hz plus the wander, the tape time
// t + wf (q + 0.01 pulse), the tape step recording record level x input, the heads' sum as the
// tape step forms it, and the drop-out colour (b e) wf + (1 - e wf) y through the -5 dB, 400 Hz,
// Q 0.9 bell (the envelope falls back once past 0.98); then the tone stack and the dry and wet
// gains, over the input gain of 1. Bit for bit over enough blocks for several drop-outs.
TEST(SpaceEcho, RunsItsStepsInTheirOrderOverTheBlock) {
    SpaceEchoSteps steps;
    SpaceEcho& echo = steps.echo;
    SpaceEchoTapeDelay& tape = steps.tape;
    SpaceEchoToneStack& tone = steps.tone;
    const float dry = steps.dry;
    const float wet = steps.wet;

    std::uint32_t seed = 12345u;
    std::vector<float> in(kBlock), out(kBlock), wetBlock(kBlock);
    int dropOuts = 0;
    for (int b = 0; b < 8000; ++b) {
        fillNoise(in, seed);
        echo.process(in.data(), out.data());
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            tape.setHeadFeedback(j, 0.6f);
        }
        for (int i = 0; i < kBlock; ++i) {
            if (steps.stepTapeTime(SpaceEchoSteps::kTime)) {
                ++dropOuts;
            }
            float heads[SpaceEchoTapeDelay::kHeads] = {};
            const float y = tape.tickHeads(0.9f * (in[static_cast<std::size_t>(i)] * 1.0f), heads) * 1.0f;
            wetBlock[static_cast<std::size_t>(i)] = steps.colour(y);
        }
        tone.process(wetBlock.data(), wetBlock.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], (wet * wetBlock[k] + dry * in[k]) / 1.0f) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GE(dropOuts, 2);
}

// The stereo block against its steps written out, on the same echo with the heads panned 0.2, 0.5
// and 0.9: per sample the tape time and the tape step recording record level x input, as the mono
// block; each head's contribution h_j to the left by 1 - pan_j and to the right by pan_j, summed
// head by head; the drop-out share o = e x wf taken once for both sides, each side o x its own bell
// + (1 - o) x itself; then each side's tone stack, and the dry and wet gains on the mono input. Bit
// for bit over enough blocks for several drop-outs (at a record level below 1 and wow and flutter
// below 1, where the mono block's groupings round apart).
TEST(SpaceEchoStereo, RunsItsStepsInTheirOrderOverTheBlock) {
    SpaceEchoStepsOf<SpaceEchoStereo> steps;
    SpaceEchoStereo& echo = steps.echo;
    constexpr float kPans[SpaceEchoTapeDelay::kHeads] = {0.2f, 0.5f, 0.9f};
    echo.setPanHead1(kPans[0], true);
    echo.setPanHead2(kPans[1], true);
    echo.setPanHead3(kPans[2], true);
    // The pans as the echo's glides give them, one step a block (at rest a step of the target can
    // land a float step beside it).
    SmoothedValue panGlides[SpaceEchoTapeDelay::kHeads] = {echo.getPanGlide(0), echo.getPanGlide(1),
                                                           echo.getPanGlide(2)};
    SpaceEchoToneStack& toneLeft = steps.tone;
    SpaceEchoToneStack toneRight(kBlock, kRate);
    toneRight.setBass(0.3f, true);
    toneRight.setTreble(0.6f, true);
    SVBell& bellLeft = steps.bell;
    SVBell bellRight(-5.0f, 400.0f, 0.9f, kRate);
    const float wf = SpaceEchoStepsOf<SpaceEchoStereo>::kWowFlutter;

    std::uint32_t seed = 6789u;
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), left(kBlock), right(kBlock);
    int dropOuts = 0;
    for (int b = 0; b < 8000; ++b) {
        fillNoise(in, seed);
        std::copy(in.begin(), in.end(), echo.getInputBuffer());
        echo.process(echo.getInputBuffer(), outL.data(), outR.data());
        float pan[SpaceEchoTapeDelay::kHeads];
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            steps.tape.setHeadFeedback(j, 0.6f);
            pan[j] = panGlides[j].process();
            ASSERT_NEAR(pan[j], kPans[j], 1e-7f) << "head " << j;
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (steps.stepTapeTime(SpaceEchoStepsOf<SpaceEchoStereo>::kTime)) {
                ++dropOuts;
            }
            float heads[SpaceEchoTapeDelay::kHeads] = {};
            steps.tape.tickHeads(0.9f * in[k] * 1.0f, heads);
            float l = 0.0f;
            float r = 0.0f;
            for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
                l += (1.0f - pan[j]) * heads[j];
                r += pan[j] * heads[j];
            }
            l *= 1.0f;
            r *= 1.0f;
            const float e = steps.envelope.process();
            if (e > 0.98f) {
                steps.envelope.setTarget(0.0f);
            }
            const float o = e * wf;
            float bl = l;
            float br = r;
            bellLeft.process(&bl, &bl + 1, &bl);
            bellRight.process(&br, &br + 1, &br);
            left[k] = o * bl + (1.0f - o) * l;
            right[k] = o * br + (1.0f - o) * r;
        }
        toneLeft.process(left.data(), left.data());
        toneRight.process(right.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(outL[k], steps.wet * left[k] + steps.dry * in[k]) << "left, block " << b << " sample " << i;
            ASSERT_EQ(outR[k], steps.wet * right[k] + steps.dry * in[k]) << "right, block " << b << " sample " << i;
        }
    }
    EXPECT_GE(dropOuts, 2);
}

// Wow and flutter at 0: the tape runs at the smoothed delay time exactly, the flutter and the
// drop-out bump weighed away, and no drop-out reaches the echoes (the share e x wf is 0), though the
// draw still flips the drop-out several times over the run. Bit for bit against the tape stepped at
// the time itself, with the heads' sum going to the tone stack uncoloured.
TEST(SpaceEcho, WithoutWowAndFlutterTheTapeRunsAtTheDelayTimeAndNoDropOutSounds) {
    constexpr float kTime = 0.3f;
    SpaceEcho echo(kBlock, kRate);
    echo.setMode(6);
    echo.setSustain(0.6f, true);
    echo.setRecordLevel(0.9f, true);
    echo.setMix(0.7f, true);
    echo.setNoiseLevel(0.0f, true);
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(kTime, true);
    echo.setBass(0.3f, true);
    echo.setTreble(0.6f, true);
    SpaceEchoTapeDelay tape(kRate);
    tape.setMode(6);
    tape.setNoiseLevel(0.0f);
    tape.setNoiseEnable(1.0f);
    SpaceEchoToneStack tone(kBlock, kRate);
    tone.setBass(0.3f, true);
    tone.setTreble(0.6f, true);
    MNTaper mix("t35", 0.5f);
    float dry = 0.0f;
    float wet = 0.0f;
    mix.calc(0.7f, dry, wet);
    RandomUniform draws(-4.0f, 4.0f);

    std::uint32_t seed = 777u;
    std::vector<float> in(kBlock), out(kBlock), wetBlock(kBlock);
    int dropOuts = 0;
    for (int b = 0; b < 8000; ++b) {
        fillNoise(in, seed);
        echo.process(in.data(), out.data());
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            tape.setHeadFeedback(j, 0.6f);
        }
        for (int i = 0; i < kBlock; ++i) {
            dropOuts += draws.next() > 3.9999f ? 1 : 0;
            ASSERT_EQ(echo.getCurrentDelaySec(), kTime);
            tape.setDelayTime(kTime);
            float heads[SpaceEchoTapeDelay::kHeads] = {};
            tape.tickHeads(0.9f * in[static_cast<std::size_t>(i)], heads);
            wetBlock[static_cast<std::size_t>(i)] = heads[0] + heads[1] + heads[2];
        }
        tone.process(wetBlock.data(), wetBlock.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], wet * wetBlock[k] + dry * in[k]) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GE(dropOuts, 2);
}

// A record level of 0 with sustain above 0: what is on the tape goes on circulating, and nothing
// new is recorded, so from the switch on the echo plays exactly as a twin whose input fell silent
// there (all wet, so the dry input does not sound either).
TEST(SpaceEcho, ARecordLevelOfZeroKeepsTheEchoCirculatingAndRecordsNothingNew) {
    const auto make = [] {
        auto echo = std::make_unique<SpaceEcho>(kBlock, kRate);
        echo->setMode(2);
        echo->setSustain(0.7f, true);
        echo->setRecordLevel(1.0f, true);
        echo->setMix(1.0f, true);
        echo->setNoiseLevel(0.0f, true);
        echo->setWowFlutter(0.5f, true);
        echo->setDelayTime(0.1f, true);
        echo->setBass(0.5f, true);
        echo->setTreble(0.5f, true);
        return echo;
    };
    const std::unique_ptr<SpaceEcho> muted = make();
    const std::unique_ptr<SpaceEcho> silenced = make();
    const std::vector<float> loud = delaytest::noise(kBlock * 1000, 41u);
    const std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> a(kBlock), b(kBlock);
    constexpr int kSwitch = 20;
    float late = 0.0f;
    for (int block = 0; block < 1000; ++block) {
        if (block == kSwitch) {
            muted->setRecordLevel(0.0f, true);
        }
        const float* in = loud.data() + static_cast<std::ptrdiff_t>(block) * kBlock;
        muted->process(in, a.data());
        silenced->process(block < kSwitch ? in : silence.data(), b.data());
        ASSERT_EQ(muted->getDryGlide().getCurrent(), 0.0f);
        if (block >= kSwitch) {
            ASSERT_EQ(a, b) << "block " << block;
        }
        // Nine tenths of a second after the switch the echoes still sound.
        if (block >= kSwitch + 620 && block < kSwitch + 690) {
            for (const float y : a) {
                late = std::max(late, std::fabs(y));
            }
        }
    }
    EXPECT_GT(late, 1e-3f);
}

// A seamless change against its steps written out: over 441 samples the tape records the record
// level times (the input times 1 - f) and the echoes sound times 1 - f, f stepping by 1/441 until
// it is within half a step of 1; at the end of the fade-out the tape's record filters (its heads' low-passes and
// the hiss filters run on), the flutter sine, its wander, the drop-out envelope (at its target), the
// tone stack and the drop-out bell start afresh and the new time applies at once; the tape is then emptied 1024 samples a sample with the echoes
// silent and nothing recorded; then the fade-in takes g = f^4 on both, the tape recording the
// record level times (the input times g). Bit for bit.
// At 22.05 kHz, where 0.01 fs is 220.5, the fades step by 1/floor(220.5) = 1/220 and take 220
// samples each (the float sum of 220 steps falls just short of 1, within half a step of it) and
// the 65536-sample tape clears in 64; at 96 kHz 960 samples each and 256 to clear.
TEST(SpaceEcho, TheSeamlessChangeFadesTheTapeAndTheEchoesAlongItsSteps) {
    struct Case {
        float rate;
        float step;
        unsigned length;
        int fadeSamples, clearSamples;
    };
    for (const Case& c : {Case{kRate, 1.0f / 441.0f, 131072u, 441, 128}, Case{22050.0f, 1.0f / 220.0f, 65536u, 220, 64},
                          Case{96000.0f, 1.0f / 960.0f, 262144u, 960, 256}}) {
        SCOPED_TRACE(c.rate);
        float t = SpaceEchoSteps::kTime;
        SpaceEchoSteps steps(c.rate);
        SpaceEcho& echo = steps.echo;
        SpaceEchoTapeDelay& tape = steps.tape;
        SpaceEchoToneStack& tone = steps.tone;
        const float dry = steps.dry;
        const float wet = steps.wet;
        const auto length = static_cast<unsigned>(tape.getBufferSize());
        ASSERT_EQ(length, c.length);

        int state = 0;
        float fade = 0.0f;
        const float step = c.step;
        unsigned cleared = 0;
        int counts[4] = {0, 0, 0, 0};
        std::uint32_t seed = 4321u;
        std::vector<float> in(kBlock), out(kBlock), wetBlock(kBlock);
        for (int b = 0; b < 100; ++b) {
            if (b == 30) {
                echo.setDelayTimeSeamless(0.2f);
                state = 1;
                fade = 0.0f;
                cleared = 0;
            }
            fillNoise(in, seed);
            echo.process(in.data(), out.data());
            for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
                tape.setHeadFeedback(j, 0.6f);
            }
            for (int i = 0; i < kBlock; ++i) {
                ++counts[state];
                steps.stepTapeTime(t);
                float heads[SpaceEchoTapeDelay::kHeads] = {};
                float sum = 0.0f;
                float g = 1.0f;
                if (state == 2) {
                    const unsigned end = std::min(length, cleared + 1024u);
                    tape.fillRange(cleared, end, 0.0f);
                    cleared = end;
                    if (cleared >= length) {
                        cleared = 0;
                        state = 3;
                    }
                    g = 0.0f;
                } else {
                    if (state == 1) {
                        g = 1.0f - fade;
                    } else if (state == 3) {
                        g = (fade * fade) * (fade * fade);
                        fade += step;
                        if (fade >= 1.0f - 0.5f * step) {
                            fade = 0.0f;
                            state = 0;
                        }
                    }
                    sum = tape.tickHeads(0.9f * (in[static_cast<std::size_t>(i)] * g), heads);
                    if (state == 1) {
                        fade += step;
                        if (fade >= 1.0f - 0.5f * step) {
                            fade = 0.0f;
                            state = 2;
                            tape.resetFilters();
                            steps.flutter.reset();
                            steps.wander.reset();
                            steps.envelope.setImmediate(steps.envelope.getTarget());
                            t = 0.2f;
                            tone.reset();
                            steps.bell.reset();
                        }
                    }
                }
                wetBlock[static_cast<std::size_t>(i)] = steps.colour(sum * g);
            }
            tone.process(wetBlock.data(), wetBlock.data());
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ASSERT_EQ(out[k], (wet * wetBlock[k] + dry * in[k]) / 1.0f) << "block " << b << " sample " << i;
            }
            ASSERT_EQ(static_cast<int>(echo.getSeamlessPhase()), state) << "block " << b;
        }
        EXPECT_EQ(counts[1], c.fadeSamples);
        EXPECT_EQ(counts[2], c.clearSamples);
        EXPECT_EQ(counts[3], c.fadeSamples);
    }
}

// The heads lie 0.33, 0.6667 and 1 of a loop (2^30 tape positions) behind the record head; a new
// delay time glides there with a 0.8 s time constant (63.2 % of a step after 0.8 s); the hiss
// comes in at -70 dB.
TEST(SpaceEcho, HeadPlacesTimeGlideAndHissLevel) {
    SpaceEcho echo(kBlock, kRate);
    const double loop = static_cast<double>(std::int64_t{1} << 30);
    const double places[] = {0.33, 0.6667, 1.0};
    for (int head = 0; head < SpaceEcho::kHeads; ++head) {
        EXPECT_NEAR(static_cast<double>(echo.getHeadPosition(head)) / loop, places[head], 5e-5) << head;
    }
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(0.5f, true);
    echo.setDelayTime(1.0f, false);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    const int blocks = static_cast<int>(0.8f * kRate) / kBlock;
    for (int b = 0; b < blocks; ++b) {
        echo.process(in.data(), out.data());
    }
    const double elapsed = static_cast<double>(blocks * kBlock) / kRate;
    // The glide's closed form in double, against the float smoother that steps it.
    EXPECT_NEAR(echo.getCurrentDelaySec(), 1.0 - 0.5 * std::exp(-elapsed / 0.8), 2e-4);
    EXPECT_NEAR(20.0 * std::log10(SpaceEchoTapeDelay::hissLevel()), -70.0, 5e-4);
}

// Once a block the record level, dry and wet gains, noise level and wow and flutter glide with a
// 0.1 s time constant and the noise gate with 0.01 s, while the sustain takes a new value at once;
// wow and flutter start at 0.8 and the gate at 1.
TEST(SpaceEcho, TheBlockValuesGlideWithTheirTimeConstantsFromTheirStarts) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    // Both forms hold the same block-rate glides, from the same starts.
    const auto expectGlides = [blockRate](const auto& echo) {
        delaytest::expectTimeConstant(echo.getRecordLevelGlide(), 0.1f, 0.05f, blockRate);
        delaytest::expectTimeConstant(echo.getDryGlide(), 0.1f, 0.05f, blockRate);
        delaytest::expectTimeConstant(echo.getWetGlide(), 0.1f, 0.05f, blockRate);
        delaytest::expectTimeConstant(echo.getNoiseLevelGlide(), 0.1f, 0.05f, blockRate);
        delaytest::expectTimeConstant(echo.getWowFlutterGlide(), 0.1f, 0.05f, blockRate);
        delaytest::expectTimeConstant(echo.getHissGateGlide(), 0.01f, 0.005f, blockRate);
        EXPECT_EQ(echo.getSustainGlide().getInputWeight(), 1.0f);
        EXPECT_EQ(echo.getSustainGlide().getCurrent(), 0.0f);
        EXPECT_EQ(echo.getWowFlutterGlide().getCurrent(), 0.8f);
        EXPECT_EQ(echo.getHissGateGlide().getCurrent(), 1.0f);
        EXPECT_EQ(echo.getDelayTimeNow(), 0.0f);
        // No head sounds until the first mode arrives.
        for (int head = 0; head < SpaceEcho::kHeads; ++head) {
            EXPECT_EQ(echo.getHeadGain(head), 0.0f) << head;
        }
        for (const SmoothedValue* s :
             {&echo.getRecordLevelGlide(), &echo.getDryGlide(), &echo.getWetGlide(), &echo.getNoiseLevelGlide()}) {
            EXPECT_EQ(s->getCurrent(), 0.0f);
        }
    };
    const SpaceEcho echo(kBlock, kRate);
    expectGlides(echo);
    expectGlides(SpaceEchoStereo(kBlock, kRate));
    // Bypassed closes the hiss gate and opening it reopens it, gliding either way: one step of its
    // glide a block. Both forms.
    const auto expectBypassGlides = [](auto& bypassed, auto&& run) {
        bypassed.setBypassed(true);
        EXPECT_EQ(bypassed.getHissGateGlide().getTarget(), 0.0f);
        EXPECT_EQ(bypassed.getHissGateGlide().getCurrent(), 1.0f);
        run();
        EXPECT_FLOAT_EQ(bypassed.getHissGateGlide().getCurrent(), 1.0f - bypassed.getHissGateGlide().getInputWeight());
        bypassed.setBypassed(false);
        EXPECT_EQ(bypassed.getHissGateGlide().getTarget(), 1.0f);
    };
    std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> outLeft(kBlock);
    std::vector<float> outRight(kBlock);
    SpaceEcho bypassed(kBlock, kRate);
    expectBypassGlides(bypassed, [&] { bypassed.process(silence.data(), outLeft.data()); });
    SpaceEchoStereo bypassedStereo(kBlock, kRate);
    expectBypassGlides(bypassedStereo,
                       [&] { bypassedStereo.process(silence.data(), outLeft.data(), outRight.data()); });
    // The stereo form's one gate holds the hiss of both its sides: with the heads centred, each
    // side hisses while open, falls silent once bypassed and hisses again when reopened.
    SpaceEchoStereo hiss(kBlock, kRate);
    hiss.setMode(6);
    hiss.setSustain(0.0f, true);
    hiss.setWowFlutter(0.0f, true);
    hiss.setDelayTime(0.03f, true);
    hiss.setRecordLevel(1.0f, true);
    hiss.setMix(1.0f, true);
    hiss.setNoiseLevel(1.0f, true);
    hiss.setPanHead1(0.5f, true);
    hiss.setPanHead2(0.5f, true);
    hiss.setPanHead3(0.5f, true);
    const auto sidePeaks = [&](int blocks) {
        float peaks[2] = {0.0f, 0.0f};
        for (int block = 0; block < blocks; ++block) {
            hiss.process(silence.data(), outLeft.data(), outRight.data());
            for (int i = 0; i < kBlock; ++i) {
                peaks[0] = std::max(peaks[0], std::abs(outLeft[static_cast<std::size_t>(i)]));
                peaks[1] = std::max(peaks[1], std::abs(outRight[static_cast<std::size_t>(i)]));
            }
        }
        return std::vector<float>{peaks[0], peaks[1]};
    };
    sidePeaks(400);
    const std::vector<float> open = sidePeaks(20);
    hiss.setBypassed(true);
    sidePeaks(400);
    const std::vector<float> gated = sidePeaks(20);
    hiss.setBypassed(false);
    sidePeaks(400);
    const std::vector<float> reopened = sidePeaks(20);
    for (std::size_t side = 0; side < 2; ++side) {
        EXPECT_GT(open[side], 1e-5f) << side;
        EXPECT_LT(gated[side], 1e-3f * open[side]) << side;
        EXPECT_GT(reopened[side], 0.5f * open[side]) << side;
    }
    // The stereo form's head pans start at 0 and glide once a block with the default 3.2 ms, taking
    // their values unclamped.
    SpaceEchoStereo stereo(kBlock, kRate);
    for (int head = 0; head < SpaceEchoStereo::kHeads; ++head) {
        EXPECT_EQ(stereo.getPanGlide(head).getCurrent(), 0.0f) << head;
        delaytest::expectTimeConstant(stereo.getPanGlide(head), 0.0032f, 0.00005f, blockRate);
    }
    stereo.setPanHead1(1.5f, false);
    stereo.setPanHead2(-0.5f, true);
    stereo.setPanHead3(0.25f, false);
    EXPECT_EQ(stereo.getPanGlide(0).getTarget(), 1.5f);
    EXPECT_EQ(stereo.getPanGlide(0).getCurrent(), 0.0f);
    EXPECT_EQ(stereo.getPanGlide(1).getCurrent(), -0.5f);
    EXPECT_EQ(stereo.getPanGlide(2).getTarget(), 0.25f);
    // The noise level reaches its glide through the "t30" taper.
    SpaceEcho noisy(kBlock, kRate);
    noisy.setNoiseLevel(0.5f, true);
    EXPECT_EQ(noisy.getNoiseLevelGlide().getTarget(), StandardTaper("t30").calc(0.5f));
    EXPECT_NE(StandardTaper("t30").calc(0.5f), StandardTaper("t20").calc(0.5f));
    EXPECT_NE(StandardTaper("t30").calc(0.5f), StandardTaper("t40").calc(0.5f));
}

// Each control is held to its range at both ends: the delay time to 0.03..1.5 s, the 0..1 knobs
// (mix through the "t35" taper, noise level through "t30", record level, wow and flutter, sustain)
// to 0..1, and the bass and treble reach the tone stack held so (then to 0.001..0.999 there).
TEST(SpaceEcho, EachControlIsHeldToItsRangeAtBothEnds) {
    const StandardTaper t35("t35");
    const StandardTaper t30("t30");
    struct Case {
        const char* what;
        void (*set)(SpaceEcho&, float);
        float value;
        float (*read)(const SpaceEcho&);
        float expected;
    };
    const auto dry = [](const SpaceEcho& e) { return e.getDryGlide().getCurrent(); };
    const auto wet = [](const SpaceEcho& e) { return e.getWetGlide().getCurrent(); };
    const Case cases[] = {
        {"delay 0.01 s", [](SpaceEcho& e, float v) { e.setDelayTime(v, true); }, 0.01f,
         [](const SpaceEcho& e) { return e.getDelayTimeNow(); }, 0.03f},
        {"delay 5 s", [](SpaceEcho& e, float v) { e.setDelayTime(v, true); }, 5.0f,
         [](const SpaceEcho& e) { return e.getDelayTimeNow(); }, 1.5f},
        {"mix -1 dry", [](SpaceEcho& e, float v) { e.setMix(v, true); }, -1.0f, dry, 1.0f},
        {"mix -1 wet", [](SpaceEcho& e, float v) { e.setMix(v, true); }, -1.0f, wet, t35.calc(0.0f)},
        {"mix 2 dry", [](SpaceEcho& e, float v) { e.setMix(v, true); }, 2.0f, dry, t35.calc(0.0f)},
        {"mix 2 wet", [](SpaceEcho& e, float v) { e.setMix(v, true); }, 2.0f, wet, 1.0f},
        {"mix 0.25 wet", [](SpaceEcho& e, float v) { e.setMix(v, true); }, 0.25f, wet, t35.calc(0.5f)},
        {"mix 0.75 dry", [](SpaceEcho& e, float v) { e.setMix(v, true); }, 0.75f, dry, t35.calc(0.5f)},
        {"noise level -1", [](SpaceEcho& e, float v) { e.setNoiseLevel(v, true); }, -1.0f,
         [](const SpaceEcho& e) { return e.getNoiseLevelGlide().getCurrent(); }, t30.calc(0.0f)},
        {"noise level 2", [](SpaceEcho& e, float v) { e.setNoiseLevel(v, true); }, 2.0f,
         [](const SpaceEcho& e) { return e.getNoiseLevelGlide().getCurrent(); }, t30.calc(1.0f)},
        {"record level -1", [](SpaceEcho& e, float v) { e.setRecordLevel(v, true); }, -1.0f,
         [](const SpaceEcho& e) { return e.getRecordLevelGlide().getCurrent(); }, 0.0f},
        {"record level 2", [](SpaceEcho& e, float v) { e.setRecordLevel(v, true); }, 2.0f,
         [](const SpaceEcho& e) { return e.getRecordLevelGlide().getCurrent(); }, 1.0f},
        {"wow and flutter -1", [](SpaceEcho& e, float v) { e.setWowFlutter(v, true); }, -1.0f,
         [](const SpaceEcho& e) { return e.getWowFlutterGlide().getCurrent(); }, 0.0f},
        {"wow and flutter 2", [](SpaceEcho& e, float v) { e.setWowFlutter(v, true); }, 2.0f,
         [](const SpaceEcho& e) { return e.getWowFlutterGlide().getCurrent(); }, 1.0f},
        {"sustain -1", [](SpaceEcho& e, float v) { e.setSustain(v, true); }, -1.0f,
         [](const SpaceEcho& e) { return e.getSustainGlide().getTarget(); }, 0.0f},
        {"sustain 2", [](SpaceEcho& e, float v) { e.setSustain(v, true); }, 2.0f,
         [](const SpaceEcho& e) { return e.getSustainGlide().getTarget(); }, 1.0f},
    };
    for (const Case& c : cases) {
        SpaceEcho echo(kBlock, kRate);
        c.set(echo, c.value);
        EXPECT_NEAR(c.read(echo), c.expected, 1e-6f) << c.what;
    }
    EXPECT_NE(t30.calc(1.0f), t30.calc(2.0f));
}

TEST(SpaceEcho, SeamlessChangeFadesClearsTheTapeAndFadesIn) {
    SpaceEcho echo(1, kRate);
    echo.setMode(6);
    echo.setDelayTime(0.5f, true);
    echo.setMix(0.5f, true);
    echo.setDelayTimeSeamless(0.2f);
    // The ring at 44.1 kHz is 131,072 samples (the power of two above 1.5 s), erased in 128.
    EXPECT_EQ(echo.getBufferSize(), 131072);
    // At other rates as well the smallest power of two not below 1.5 s of samples.
    for (const auto& [rate, size] :
         {std::pair{22050.0f, 65536}, std::pair{80000.0f, 131072}, std::pair{96000.0f, 262144}}) {
        EXPECT_EQ(SpaceEcho(1, rate).getBufferSize(), size) << rate;
    }
    float x = 0.1f;
    float y = 0.0f;
    delaytest::expectSeamlessChange([&] { return echo.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase) { echo.process(&x, &y); }, 131072, 1024);
    // At 32075 Hz the fades step by 1/floor(320.75) = 1/320 and take 320 samples (a step of 1/320.75
    // would take 321, one of 1/321 takes 322); the ring is 65,536 samples. At 22.05 kHz and 96 kHz,
    // where the float sum of floor(0.01 fs) = 220 or 960 steps stops a rounding short of 1, both
    // forms' fades end within half a step of it, after 220 and 960 samples (a test of the sum
    // reaching 1 would take 221 and 961).
    struct Case {
        float rate;
        int ring, fade, stereoFade;
    };
    for (const Case& c : {Case{32075.0f, 65536, 320, 320}, Case{22050.0f, 65536, 220, 220},
                          Case{96000.0f, 262144, 960, 960}}) {
        SCOPED_TRACE(c.rate);
        SpaceEcho slow(1, c.rate);
        slow.setDelayTimeSeamless(0.2f);
        EXPECT_EQ(slow.getBufferSize(), c.ring);
        const auto cells = static_cast<std::size_t>(c.ring);
        delaytest::expectSeamlessChange([&] { return slow.getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase) { slow.process(&x, &y); }, cells, 1024, c.fade);
        SpaceEchoStereo slowStereo(1, c.rate);
        slowStereo.setDelayTimeSeamless(0.2f);
        EXPECT_EQ(slowStereo.getBufferSize(), c.ring);
        float yR = 0.0f;
        delaytest::expectSeamlessChange([&] { return slowStereo.getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase) { slowStereo.process(&x, &y, &yR); }, cells,
                                        1024, c.stereoFade);
    }
}

// The tape step against its steps written out, over the Space Echo's loop (1.5 s, heads 0.33,
// 0.6667 and 1 of a loop behind the record head) with plain record and playback shaping: each
// sample stamps the next slot one increment floor(2^30 / (t fs)) past the last (t held to
// 0.03..1.5 s), each head searches forward from its last slot for the two stamps that bracket its
// target, reads S[i] + (S[i+1] - S[i]) f with f the bracket's fraction in steps of 2^-30, and the
// sum of the heads times their feedback weights plus the input is recorded. Unsigned 32-bit
// positions, bit for bit, while the time wanders and jumps past both ends.
TEST(SpaceEchoTapeDelay, TheTapeStepIsItsWrittenSteps) {
    constexpr std::uint32_t kLoop = 1u << 30;
    const float places[3] = {0.33f, 0.6667f, 1.0f};
    const float feedbacks[3] = {0.3f, 0.25f, 0.2f};
    const float enables[3] = {1.0f, 0.0f, 1.0f};
    TapeDelay tape(1.5f, 0.03f, {places[0], places[1], places[2]}, kRate);
    const std::uint32_t length = static_cast<std::uint32_t>(tape.getBufferSize());
    ASSERT_EQ(length, 131072u);
    const std::uint32_t mask = length - 1u;
    std::vector<float> s(length, 0.0f);
    std::vector<std::uint32_t> p(length, 0u);
    p[0] = 0xC0000000u;
    std::uint32_t w = 2;
    std::uint32_t search[3] = {0u, 0u, 0u};
    std::uint32_t distance[3];
    for (int k = 0; k < 3; ++k) {
        distance[k] = static_cast<std::uint32_t>(static_cast<double>(places[k]) * kLoop);
        tape.setHeadFeedback(k, feedbacks[k]);
        tape.setHeadGain(k, enables[k]);
    }
    std::uint32_t seed = 2024u;
    for (int n = 0; n < 3 * 44100; ++n) {
        float t = 0.2f + 0.15f * std::sin(0.0003f * static_cast<float>(n));
        t = n % 20000 == 7000 ? 0.01f : (n % 20000 == 14000 ? 2.0f : t);
        tape.setDelayTime(t);
        const float held = std::min(std::max(t, 0.03f), 1.5f);
        const auto increment =
            static_cast<std::uint32_t>(std::floor(1073741824.0 / (static_cast<double>(held) * kRate)));
        seed = seed * 1664525u + 1013904223u;
        const float x = n < 20000 ? 0.5f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) : 0.0f;

        const std::uint32_t position = p[(w - 1u) & mask] + increment;
        p[w & mask] = position;
        float feedbackSum = 0.0f;
        float wetSum = 0.0f;
        float heads[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t target = position - distance[k];
            std::uint32_t i = search[k];
            int guard = 0;
            while (!(target - p[i & mask] < kLoop && p[(i + 1u) & mask] - target < kLoop)) {
                i = (i + 1u) & mask;
                ASSERT_LE(++guard, static_cast<int>(length)) << "sample " << n << " head " << k;
            }
            search[k] = i;
            const std::uint32_t span = p[(i + 1u) & mask] - p[i & mask];
            ASSERT_NE(span, 0u) << "sample " << n << " head " << k; // the tape always moves here
            const auto fraction =
                static_cast<std::uint32_t>((std::uint64_t{target - p[i & mask]} << 30) / span);
            const float f = static_cast<float>(fraction) * 0x1.0p-30f;
            const float h = s[i & mask] + (s[(i + 1u) & mask] - s[i & mask]) * f;
            feedbackSum += h * feedbacks[k];
            heads[k] = h * enables[k];
            wetSum += heads[k];
        }
        s[w & mask] = feedbackSum + x;
        ++w;

        float contributions[3];
        const float heard = tape.tick(x, contributions);
        ASSERT_EQ(heard, wetSum) << "sample " << n;
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(contributions[k], heads[k]) << "sample " << n << " head " << k;
        }
        ASSERT_EQ(tape.getTapePosition(w - 1u), position) << "sample " << n;
        ASSERT_EQ(tape.getSpeedIncrement(), static_cast<std::int64_t>(increment)) << "sample " << n;
    }
}

// A second seamless change while one is under way starts the sequence over: asked 200 samples into
// the fade-out, or 50 samples into the erasing, the fade-out runs its whole 441 samples from fade
// 0, the erasing its whole 128 chunks from position 0, and the later time is the one applied when
// the fade-out ends, in both forms.
TEST(SpaceEcho, ASeamlessChangeUnderWayStartsOverWithTheFadeOut) {
    using Phase = SeamlessTimeChange::Phase;
    const auto restarts = [](auto& echo, auto step, auto delayNow, Phase restartIn, int after) {
        SCOPED_TRACE(static_cast<int>(restartIn));
        echo.setMode(6);
        echo.setDelayTime(0.5f, true);
        echo.setMix(0.5f, true);
        echo.setDelayTimeSeamless(0.2f);
        int steps = 0;
        while (echo.getSeamlessPhase() != restartIn) {
            step();
            ASSERT_LT(++steps, 2000);
        }
        for (int k = 0; k < after; ++k) {
            step();
            ASSERT_EQ(echo.getSeamlessPhase(), restartIn) << k;
        }
        echo.setDelayTimeSeamless(0.3f);
        int counts[4] = {0, 0, 0, 0};
        while (echo.getSeamlessPhase() != Phase::running) {
            const Phase at = echo.getSeamlessPhase();
            step();
            if (at == Phase::fadingOut && echo.getSeamlessPhase() == Phase::clearing) {
                EXPECT_EQ(delayNow(), 0.3f);
            }
            ASSERT_LT(++counts[static_cast<int>(at)], 2000);
        }
        EXPECT_EQ(counts[1], 441);
        EXPECT_EQ(counts[2], 128);
        EXPECT_EQ(counts[3], 441);
        EXPECT_EQ(delayNow(), 0.3f);
    };
    for (const auto& [restartIn, after] : {std::pair{Phase::fadingOut, 200}, std::pair{Phase::clearing, 50}}) {
        float x = 0.1f;
        float y = 0.0f;
        float yR = 0.0f;
        SpaceEcho mono(1, kRate);
        restarts(mono, [&] { mono.process(&x, &y); }, [&] { return mono.getDelayTimeNow(); }, restartIn, after);
        SpaceEchoStereo stereo(1, kRate);
        restarts(stereo, [&] { stereo.process(&x, &y, &yR); }, [&] { return stereo.getDelayTimeNow(); }, restartIn,
                 after);
    }
}

// The echo's gain through a seamless change: 1 - f over the 10 ms fade-out, then f^4 over the
// 10 ms fade-in, f stepping by 1/F, F = floor(0.01 fs): 441 at 44.1 kHz. Each fade lasts F samples,
// also at 22.05 kHz (F = 220) and 96 kHz (F = 960), where the float sum of F steps stops a rounding
// short of 1.
TEST(SpaceEcho, TheSeamlessFadesFollowTheirLaws) {
    for (const auto& [rate, fade] : {std::pair{kRate, 441}, std::pair{22050.0f, 220}, std::pair{96000.0f, 960}}) {
        SCOPED_TRACE(rate);
        SeamlessTimeChange change(rate, 1024);
        change.start();
        for (int k = 0; k < fade; ++k) {
            ASSERT_EQ(change.getPhase(), SeamlessTimeChange::Phase::fadingOut) << k;
            EXPECT_NEAR(change.echoGain(), 1.0 - k / static_cast<double>(fade), 2e-5) << k;
            EXPECT_EQ(change.stepFadeOut(), k == fade - 1) << k;
        }
        ASSERT_EQ(change.getPhase(), SeamlessTimeChange::Phase::clearing);
        std::vector<float> ring(1024, 1.0f);
        EXPECT_TRUE(change.stepClear(ring));
        for (int k = 0; k < fade; ++k) {
            ASSERT_EQ(change.getPhase(), SeamlessTimeChange::Phase::fadingIn) << k;
            // The fade's law in double, against the float position that steps it.
            EXPECT_NEAR(change.stepEchoGain(), std::pow(k / static_cast<double>(fade), 4.0), 2e-5) << k;
        }
        EXPECT_EQ(change.getPhase(), SeamlessTimeChange::Phase::running);
    }
}

TEST(SpaceEcho, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        int mode;
        float seconds, other, sustain, record, mix, noise, wowFlutter, bass, treble;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {6, 0.03f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {0, 1.5f, 0.03f, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
        {3, -1.0f, 9.0f, 5.0f, 7.0f, 3.0f, 4.0f, 9.0f, 9.0f, -9.0f},
        {9, nan, nan, nan, nan, nan, nan, nan, nan, nan},
        {-4, inf, -inf, 1e9f, inf, -inf, inf, inf, inf, -inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 29u);
    for (const Case& c : cases) {
        SpaceEcho echo(kBlock, kRate);
        echo.setMode(c.mode);
        echo.setDelayTime(c.seconds, true);
        echo.setSustain(c.sustain, true);
        echo.setRecordLevel(c.record, true);
        echo.setMix(c.mix, true);
        echo.setNoiseLevel(c.noise, true);
        echo.setWowFlutter(c.wowFlutter, true);
        echo.setBass(c.bass, true);
        echo.setTreble(c.treble, true);
        echo.setBypassed(false);
        int block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float*) {
                                          if (++block == 400) {
                                              echo.setDelayTimeSeamless(c.other);
                                          }
                                          echo.process(l, l);
                                      }),
                  20.0f);
    }
}

// Mode 6 with the short head panned left, the middle one centred and the long one right: a burst
// comes back on the left alone at 1/3 of the time, on both sides equally at 2/3, on the right
// alone at the full time.
TEST(SpaceEchoStereo, EachHeadSitsAtItsPan) {
    SpaceEchoStereo echo(kBlock, kRate);
    echo.setMode(6);
    echo.setSustain(0.0f, true);
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(0.6f, true);
    echo.setRecordLevel(1.0f, true);
    echo.setMix(1.0f, true);
    echo.setNoiseLevel(0.0f, true);
    echo.setBass(0.5f, true);
    echo.setTreble(0.5f, true);
    echo.setPanHead1(0.0f, true);
    echo.setPanHead2(0.5f, true);
    echo.setPanHead3(1.0f, true);
    std::vector<float> in(30016, 0.0f), outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i < 64; ++i) {
        in[i] = 0.3f;
    }
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, echo.getInputBuffer());
        echo.process(echo.getInputBuffer(), &outL[i], &outR[i]);
    }
    auto energy = [&](const std::vector<float>& out, float seconds) {
        const auto at = static_cast<std::size_t>(seconds * kRate);
        float e = 0.0f;
        for (std::size_t i = at - 200; i < at + 400; ++i) {
            e += out[i] * out[i];
        }
        return e;
    };
    EXPECT_GT(energy(outL, 0.198f), 1e-3f);
    EXPECT_LT(energy(outR, 0.198f), 1e-6f);
    EXPECT_NEAR(energy(outL, 0.4f) / energy(outR, 0.4f), 1.0f, 1e-3f);
    EXPECT_GT(energy(outR, 0.6f), 1e-3f);
    EXPECT_LT(energy(outL, 0.6f), 1e-6f);

    // Between the ends the pan is a straight split, 1 - pan to the left and pan to the right: at
    // 0.25 a head's left echo is three times its right one (energy 9 : 1), at 0.75 a third and at
    // 0.9 a ninth (an equal-power law would give 3 : 1, 1 : 3 and 1 : 9 in energy).
    SpaceEchoStereo between(kBlock, kRate);
    between.setMode(6);
    between.setSustain(0.0f, true);
    between.setWowFlutter(0.0f, true);
    between.setDelayTime(0.6f, true);
    between.setRecordLevel(1.0f, true);
    between.setMix(1.0f, true);
    between.setNoiseLevel(0.0f, true);
    between.setBass(0.5f, true);
    between.setTreble(0.5f, true);
    between.setPanHead1(0.25f, true);
    between.setPanHead2(0.75f, true);
    between.setPanHead3(0.9f, true);
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, between.getInputBuffer());
        between.process(between.getInputBuffer(), &outL[i], &outR[i]);
    }
    const struct {
        float seconds;
        float leftOverRight;
    } heads[] = {{0.198f, 9.0f}, {0.4f, 1.0f / 9.0f}, {0.6f, 1.0f / 81.0f}};
    for (const auto& head : heads) {
        ASSERT_GT(energy(outL, head.seconds) + energy(outR, head.seconds), 1e-3f) << head.seconds;
        EXPECT_NEAR(energy(outL, head.seconds) / energy(outR, head.seconds) / head.leftOverRight, 1.0f, 1e-3f)
            << head.seconds;
    }
}

// With every head panned to one side, that side is the mono echo: the same tape, heads, flutter and
// drop-outs, that side's drop-out bell and tone stack, and wet and dry on the unit's mono input, with
// the other side the dry input alone. Over a seamless change too, and with wow and flutter on. The
// two forms group the faded record input and the drop-out share each their own way, which meet
// bit for bit at a record level of 1 and full wow and flutter, the levels run here.
TEST(SpaceEchoStereo, EachSideWithEveryHeadPannedToItPlaysAsTheMonoEcho) {
    // At 22.05 kHz too, where the fades' 0.01 fs is 220.5 samples and both forms step them by
    // 1/220; there the mono form's fades last a sample longer (221 samples against 220), so the
    // seamless change runs at 44.1 kHz only.
    for (const auto& [rate, pan] :
         {std::pair{kRate, 0.0f}, std::pair{kRate, 1.0f}, std::pair{22050.0f, 0.0f}, std::pair{22050.0f, 1.0f}}) {
        SCOPED_TRACE(pan);
        SCOPED_TRACE(rate);
        SpaceEcho mono(kBlock, rate);
        SpaceEchoStereo stereo(kBlock, rate);
        const auto setUp = [](auto& e) {
            e.setMode(6);
            e.setSustain(0.7f, true);
            e.setWowFlutter(1.0f, true);
            e.setDelayTime(0.25f, true);
            e.setRecordLevel(1.0f, true);
            e.setMix(0.6f, true);
            e.setNoiseLevel(0.4f, true);
            e.setBass(0.8f, true);
            e.setTreble(0.3f, true);
        };
        setUp(mono);
        setUp(stereo);
        stereo.setPanHead1(pan, true);
        stereo.setPanHead2(pan, true);
        stereo.setPanHead3(pan, true);
        const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(kBlock) * 3000, 7u);
        std::vector<float> out(kBlock), outL(kBlock), outR(kBlock), dryOnly(kBlock);
        MNTaper mix("t35", 0.5f);
        float dry = 0.0f, wet = 0.0f;
        mix.calc(0.6f, dry, wet);
        for (std::size_t b = 0; b < 3000; ++b) {
            if (b == 1500 && rate == kRate) {
                mono.setDelayTimeSeamless(0.4f);
                stereo.setDelayTimeSeamless(0.4f);
            }
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(b * kBlock), kBlock, mono.getInputBuffer());
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(b * kBlock), kBlock, stereo.getInputBuffer());
            mono.process(mono.getInputBuffer(), out.data());
            stereo.process(stereo.getInputBuffer(), outL.data(), outR.data());
            const std::vector<float>& heard = pan == 0.0f ? outL : outR;
            const std::vector<float>& other = pan == 0.0f ? outR : outL;
            for (int i = 0; i < kBlock; ++i) {
                const float x = in[b * kBlock + static_cast<std::size_t>(i)];
                ASSERT_EQ(heard[i], out[i]) << "block " << b << ", sample " << i;
                ASSERT_EQ(other[i], dry * x) << "block " << b << ", sample " << i;
            }
        }
    }
}

TEST(SpaceEchoStereo, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 31u);
    for (float value : {0.0f, 1.0f, 7.0f, -3.0f, nan}) {
        SpaceEchoStereo echo(kBlock, kRate);
        echo.setMode(6);
        echo.setDelayTime(value, true);
        echo.setSustain(value == 0.0f ? 1.0f : value, true);
        echo.setRecordLevel(1.0f, true);
        echo.setMix(value, true);
        echo.setWowFlutter(1.0f, true);
        echo.setBass(value, true);
        echo.setTreble(value, true);
        echo.setPanHead1(value, true);
        echo.setPanHead2(0.5f, true);
        echo.setPanHead3(1.0f, true);
        int block = 0;
        const float peak = delaytest::fuzzPeak(in, [&](float* l, float* r) {
            if (++block == 400) {
                echo.setDelayTimeSeamless(0.2f);
            }
            std::copy_n(l, kBlock, echo.getInputBuffer());
            echo.process(echo.getInputBuffer(), l, r);
        });
        if (std::isfinite(value)) {
            EXPECT_LT(peak, 20.0f) << value;
        }
    }
}

// Each flagged setter stands at once with the init flag and glides without it: the echo's controls
// and tone, heard in its output (a level, time or tone in the block after the set; the record level
// and hiss once they come round from the tape); the tone stack's positions as they stand; the stereo
// echo's head pans on their glides and its tone handed to both stacks. The sustain's smoother does
// not smooth: set either way it stands at its value from the next block, so both flags play alike.
TEST(SpaceEcho, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(SpaceEcho&, bool);
        int lookBlocks;
    };
    const Row rows[] = {
        {"setDelayTime", [](SpaceEcho& e, bool f) { e.setDelayTime(0.2f, f); }, 4},
        {"setMix", [](SpaceEcho& e, bool f) { e.setMix(0.2f, f); }, 4},
        {"setNoiseLevel", [](SpaceEcho& e, bool f) { e.setNoiseLevel(0.9f, f); }, 100},
        {"setRecordLevel", [](SpaceEcho& e, bool f) { e.setRecordLevel(0.2f, f); }, 100},
        {"setWowFlutter", [](SpaceEcho& e, bool f) { e.setWowFlutter(0.9f, f); }, 4},
        {"setBass", [](SpaceEcho& e, bool f) { e.setBass(0.9f, f); }, 4},
        {"setTreble", [](SpaceEcho& e, bool f) { e.setTreble(0.9f, f); }, 4},
    };
    const auto make = [] {
        auto e = std::make_unique<SpaceEcho>(kBlock, kRate);
        e->setMode(3);
        e->setDelayTime(0.1f, true);
        e->setMix(0.6f, true);
        e->setNoiseLevel(0.3f, true);
        e->setRecordLevel(0.7f, true);
        e->setSustain(0.4f, true);
        e->setWowFlutter(0.3f, true);
        e->setBass(0.3f, true);
        e->setTreble(0.3f, true);
        return e;
    };
    const auto run = [](SpaceEcho& e, int b) {
        std::vector<float> in = delaytest::noise(kBlock, 50u + static_cast<unsigned>(b)), out(kBlock);
        e.process(in.data(), out.data());
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 100, 0, -1.0, row.lookBlocks);
    }
    initflag::expectFlagIgnored(
        "setSustain", make, [](SpaceEcho& e, bool f) { e.setSustain(0.9f, f); }, run, 100, 100);

    const auto makeTone = [] { return std::make_unique<SpaceEchoToneStack>(kBlock, kRate); };
    const auto runTone = [](SpaceEchoToneStack& t, int b) {
        std::vector<float> in = delaytest::noise(kBlock, 50u + static_cast<unsigned>(b)), out(kBlock);
        t.process(in.data(), out.data());
        return std::vector<float>{t.getBass(), t.getTreble()};
    };
    initflag::expectJumpsAndGlideArrives(
        "tone setBass", makeTone, [](SpaceEchoToneStack& t, bool f) { t.setBass(0.9f, f); }, runTone, 4, 2000, 1e-5);
    initflag::expectJumpsAndGlideArrives(
        "tone setTreble", makeTone, [](SpaceEchoToneStack& t, bool f) { t.setTreble(0.9f, f); }, runTone, 4, 2000,
        1e-5);

    struct StereoRow {
        const char* name;
        void (*set)(SpaceEchoStereo&, bool);
        int head;
    };
    const StereoRow pans[] = {
        {"setPanHead1", [](SpaceEchoStereo& e, bool f) { e.setPanHead1(0.9f, f); }, 0},
        {"setPanHead2", [](SpaceEchoStereo& e, bool f) { e.setPanHead2(0.9f, f); }, 1},
        {"setPanHead3", [](SpaceEchoStereo& e, bool f) { e.setPanHead3(0.1f, f); }, 2},
    };
    const auto makeStereo = [] {
        auto e = std::make_unique<SpaceEchoStereo>(kBlock, kRate);
        e->setMode(3);
        e->setDelayTime(0.1f, true);
        e->setMix(0.6f, true);
        e->setRecordLevel(0.7f, true);
        e->setSustain(0.4f, true);
        return e;
    };
    const auto runStereo = [](SpaceEchoStereo& e, int b) {
        std::vector<float> in = delaytest::noise(kBlock, 50u + static_cast<unsigned>(b)), l(kBlock), r(kBlock);
        e.process(in.data(), l.data(), r.data());
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    for (const StereoRow& row : pans) {
        initflag::expectSmootherJumpsOrGlides(
            row.name, makeStereo, row.set,
            [&row](const SpaceEchoStereo& e) -> const SmoothedValue& { return e.getPanGlide(row.head); }, runStereo);
    }
    initflag::expectJumpsAndGlideArrives(
        "stereo setBass", makeStereo, [](SpaceEchoStereo& e, bool f) { e.setBass(0.9f, f); }, runStereo, 100, 0, -1.0,
        4);
    initflag::expectJumpsAndGlideArrives(
        "stereo setTreble", makeStereo, [](SpaceEchoStereo& e, bool f) { e.setTreble(0.9f, f); }, runStereo, 100, 0,
        -1.0, 4);
}

} // namespace
