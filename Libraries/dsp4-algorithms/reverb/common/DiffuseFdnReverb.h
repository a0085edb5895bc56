#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedSwitch.h"

namespace diffusefdn {

constexpr int kChannels = 8;
using Frame = std::array<float, kChannels>;

// A delay line whose length is a power of two, read by masking the index.
class PowerOfTwoDelay {
public:
    // The length is the smallest power of two of at least `minimumLength` samples (a default line
    // holds 4).
    explicit PowerOfTwoDelay(std::uint32_t minimumLength = 3);
    void write(float x) {
        ++writeIndex;
        buffer[writeIndex & mask] = x;
    }
    // Linear interpolation between the samples n and n + 1 behind the last one written, at the
    // fraction f: a + (b - a) x f. The indices are masked, so any n stays inside the buffer.
    float readAt(std::int32_t n, float f) const {
        const auto back = writeIndex - static_cast<std::uint32_t>(n);
        const float a = buffer[back & mask];
        const float b = buffer[(back - 1) & mask];
        return a + (b - a) * f;
    }
    std::size_t size() const { return buffer.size(); }

private:
    std::uint32_t writeIndex = 0;
    std::uint32_t mask;
    std::vector<float> buffer;
};

// Eight short delays, an orthonormal eight-point Hadamard mix and polarity flips. Its owner writes
// sizeFactor and every targetDelay directly (each target its baseDelay x the size factor); the
// delays glide toward their targets by 0.1 % per sample.
class DiffusionStage {
public:
    explicit DiffusionStage(int row);
    Frame process(const Frame& in);

    float sizeFactor = 1.0f;
    Frame baseDelay{};
    Frame currentDelay{};
    Frame targetDelay{};
    std::array<PowerOfTwoDelay, kChannels> lines;
    std::array<bool, kChannels> flip{};
    int row;
};

// The four-point Hadamard butterfly of x[0..3], in place (unscaled).
inline void hadamard4(float* x) {
    const float s01 = x[0] + x[1];
    const float d01 = x[0] - x[1];
    const float s23 = x[2] + x[3];
    const float d23 = x[2] - x[3];
    x[0] = s01 + s23;
    x[1] = d01 + d23;
    x[2] = s01 - s23;
    x[3] = d01 - d23;
}

// Orthonormal Hadamard transform of eight values (two four-point transforms and a butterfly,
// times 1/sqrt(8)).
inline Frame hadamard8(const Frame& in) {
    float y[kChannels];
    for (int i = 0; i < kChannels; ++i) {
        y[i] = in[static_cast<std::size_t>(i)];
    }
    hadamard4(y);
    hadamard4(y + 4);
    constexpr float kInvSqrt8 = 0.35355338f;
    Frame out{};
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] = (y[i] + y[i + 4]) * kInvSqrt8;
        out[static_cast<std::size_t>(i + 4)] = (y[i] - y[i + 4]) * kInvSqrt8;
    }
    return out;
}

// The eight-channel reverb core of the Cirrostratus reverbs: four diffusion stages feed an
// eight-line network with Householder feedback, sine-swept read positions and a first-order
// shelf in every line; the owner hands on the four stage outputs plus the network output. The
// Householder step is orthogonal, so with feedback below 1 and shelves at or below 0 dB the
// network dies away; the owner holds the feedback below 1. Built on a control thread; one owner
// thread afterwards; the sample step allocates, locks and logs nothing.
//
// The owner writes feedback, sizeFactor, every targetDelay (its own lines' and its stages'),
// depthTarget, the shelves (setCenterFreqHz, setGainPiDB) and the LFOs' rate (setFreq) directly;
// the other fields are the network's running state.
class DiffuseFdnReverb {
public:
    DiffuseFdnReverb(float sampleRate, float baseDelayMs, float feedback);
    // Builds the shelves, the LFOs and the network lines for a sample rate: every line at its
    // base delay (2^(i/8) x the base delay), all of one power-of-two length, zeroed. Allocates.
    void prepare(float sampleRate);

    // The network on the last stage's output. The owner runs the chain per sample: the four
    // stages in order, keeping each one's output, then this on the last.
    Frame processFeedback(const Frame& in);

    float baseDelayMs;
    float feedback;
    float sizeFactor = 1.0f;
    float sampleRate = 0.0f;
    Frame baseDelay{};
    Frame currentDelay{};
    Frame targetDelay{};
    std::vector<PowerOfTwoDelay> lines;
    std::vector<FirstOrderShelf> shelves;
    std::vector<LfoSine> lfos;
    float depth = 0.0f;
    float depthTarget = 0.0f;
    std::array<DiffusionStage, 4> stages;
};

// Gates a reverb return by the dry input: a 1 ms envelope of |key| opens a hysteresis detector
// at threshold + hysteresis and closes it at threshold - hysteresis; the return's gain glides to
// 1 or 0. A threshold of minus infinity keeps it open. Starts closed (gain 0).
class ReverbGate {
public:
    ReverbGate(float sampleRate, float glideSeconds);
    float process(float key, float x);
    void processBlock(const float* key, const float* x, float* out, int count);
    void setHysteresisDb(float db);
    void setThresholdDb(float db);
    float getOpenLevel() const { return hysteresis.getOpenLevel(); }
    float getCloseLevel() const { return hysteresis.getCloseLevel(); }

private:
    void applyLevels();

    [[maybe_unused]] float sampleRate;
    SmoothedSwitch gain;
    OnePoleLpf detector;
    HysteresisGate hysteresis;
    float thresholdDb = 0.0f;
    float hysteresisDb = 0.0f;
};

} // namespace diffusefdn
