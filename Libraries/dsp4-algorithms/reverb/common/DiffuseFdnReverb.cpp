#include "reverb/common/DiffuseFdnReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp4-math/kernels/GlidingTaps.h"

namespace diffusefdn {

namespace {

constexpr float kGlide = 0.001f;

// Delays in samples at every sample rate, and the polarity flips, of the four stages.
constexpr std::array<Frame, 4> kStageDelays{{
    {0.0f, 483.89f, 693.09f, 839.84f, 1289.73f, 1483.82f, 1882.78f, 1944.11f},
    {92.49f, 190.65f, 333.15f, 494.61f, 667.86f, 701.73f, 884.2f, 1090.14f},
    {18.08f, 119.63f, 181.41f, 275.01f, 292.65f, 394.33f, 458.33f, 525.87f},
    {9.4f, 60.86f, 77.09f, 115.74f, 154.57f, 203.59f, 237.89f, 258.96f},
}};
constexpr std::array<std::array<bool, kChannels>, 4> kStageFlips{{
    {true, false, true, false, true, true, false, false},
    {false, true, false, true, true, false, true, false},
    {true, true, false, false, true, false, false, true},
    {false, true, true, false, false, true, true, false},
}};

std::uint32_t powerOfTwoAtLeast(std::uint32_t n) {
    std::uint32_t p = 4;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

} // namespace

PowerOfTwoDelay::PowerOfTwoDelay(std::uint32_t minimumLength)
    : mask(powerOfTwoAtLeast(minimumLength) - 1), maxDelay(static_cast<float>(mask - 1)),
      buffer(powerOfTwoAtLeast(minimumLength), 0.0f) {}

DiffusionStage::DiffusionStage(int row)
    : baseDelay(kStageDelays[static_cast<std::size_t>(row)]), currentDelay(baseDelay), targetDelay(baseDelay) {
    const float longest = *std::max_element(baseDelay.begin(), baseDelay.end());
    const std::uint32_t length = powerOfTwoAtLeast(static_cast<std::uint32_t>(static_cast<int>(2.0f * longest) + 4));
    mask = length - 1;
    maxDelay = static_cast<float>(mask - 1);
    ring.assign(static_cast<std::size_t>(length) * kChannels, 0.0f);
    for (std::size_t i = 0; i < kChannels; ++i) {
        signBits[i] = kStageFlips[static_cast<std::size_t>(row)][i] ? 0x80000000u : 0u;
    }
}

// The glide, the clamp and the split of all eight lines in one step (glidingtaps), the reads line
// by line, the mix scalar. A flip is the sign bit. Once a glide step leaves every delay as it is,
// every later one does too (each is the same function of delay and target), so the settled delays'
// whole parts and fractions are kept, not computed again, until a new size moves the targets.
Frame DiffusionStage::process(const Frame& in) {
    ++writeIndex;
    float* frame = ring.data() + static_cast<std::size_t>(writeIndex & mask) * kChannels;
    std::memcpy(frame, in.data(), sizeof(Frame));
    if (!settled) {
        settled = !glidingtaps::step(currentDelay, targetDelay, kGlide, maxDelay, whole, fraction);
    }
    Frame y{};
    const float* samples = ring.data();
    for (std::size_t i = 0; i < kChannels; ++i) {
        const auto n = static_cast<std::uint32_t>(whole[i]);
        const float a = samples[static_cast<std::size_t>((writeIndex - n) & mask) * kChannels + i];
        const float b = samples[static_cast<std::size_t>((writeIndex - n - 1) & mask) * kChannels + i];
        y[i] = a + (b - a) * fraction[i];
    }
    Frame out = hadamard8(y);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &out[i], sizeof bits);
        bits ^= signBits[i];
        std::memcpy(&out[i], &bits, sizeof bits);
    }
    return out;
}

void DiffusionStage::setSizeFactor(float factor) {
    sizeFactor = factor;
    settled = false;
    for (std::size_t i = 0; i < targetDelay.size(); ++i) {
        targetDelay[i] = baseDelay[i] * factor;
    }
}

DiffuseFdnReverb::DiffuseFdnReverb(float sampleRate, float baseDelayMs, float feedback)
    : baseDelayMs(baseDelayMs),
      feedback(feedback), stages{DiffusionStage(0), DiffusionStage(1), DiffusionStage(2), DiffusionStage(3)} {
    prepare(sampleRate);
}

void DiffuseFdnReverb::prepare(float rate) {
    sampleRate = rate;
    const float baseSamples = baseDelayMs * 0.001f * sampleRate;
    const auto length =
        static_cast<std::uint32_t>(static_cast<int>(std::pow(2.0f, 7.0f / 8.0f) * baseSamples * 2.0f) + 4);
    shelves.clear();
    lfos.clear();
    lines.clear();
    shelves.reserve(kChannels);
    lfos.reserve(kChannels);
    lines.reserve(kChannels);
    for (int i = 0; i < kChannels; ++i) {
        shelves.emplace_back(1, sampleRate, 0.0f, -3.0f, 13000.0f);
        lfos.emplace_back(1.0f, 0.0f, sampleRate, 1.0f, 0.0f);
        const auto ii = static_cast<std::size_t>(i);
        baseDelay[ii] = std::pow(2.0f, static_cast<float>(i) / 8.0f) * baseSamples;
        currentDelay[ii] = baseDelay[ii];
        targetDelay[ii] = baseDelay[ii];
        lines.emplace_back(length);
    }
}

Frame DiffuseFdnReverb::processFeedback(const Frame& x) {
    Frame y{};
    // The depth glides eight steps a sample, one serial chain; once a step leaves it as it is,
    // every later step does too (each is the same function of depth and target), so a settled
    // depth skips them.
    const bool depthSettled = depth + (depthTarget - depth) * kGlide == depth;
    for (std::size_t i = 0; i < y.size(); ++i) {
        currentDelay[i] += (targetDelay[i] - currentDelay[i]) * kGlide;
        if (!depthSettled) {
            depth += (depthTarget - depth) * kGlide;
        }
        // The calls name the sine's own members: the vector holds LfoSine objects, and the direct
        // calls inline where virtual ones would not.
        lfos[i].Lfo::setAmplitude(depth);
        const float position = currentDelay[i] + lfos[i].LfoSine::process();
        y[i] = shelves[i].process(lines[i].read(position));
    }
    double sum = 0.0;
    for (float v : y) {
        sum += v;
    }
    const auto h = static_cast<float>(-0.25 * sum);
    for (std::size_t i = 0; i < y.size(); ++i) {
        lines[i].write((y[i] + h) * feedback + x[i]);
    }
    return y;
}

void DiffuseFdnReverb::setSizeFactor(float factor) {
    sizeFactor = factor;
    for (std::size_t i = 0; i < targetDelay.size(); ++i) {
        targetDelay[i] = baseDelay[i] * factor;
    }
    for (DiffusionStage& stage : stages) {
        stage.setSizeFactor(factor);
    }
}

void DiffuseFdnReverb::setLfoRate(float hz) {
    for (LfoSine& lfo : lfos) {
        lfo.setFreq(hz);
    }
}

void DiffuseFdnReverb::setShelf(float centreHz, float nyquistGainDb) {
    for (FirstOrderShelf& shelf : shelves) {
        shelf.setCenterFreqHz(centreHz);
        shelf.setGainPiDB(nyquistGainDb);
    }
}

ReverbGate::ReverbGate(float sampleRate, float glideSeconds)
    : sampleRate(sampleRate), gain(0.0f, TimeConstantSec{glideSeconds}, sampleRate),
      detector(OnePoleLpf::initFromTimeConstant(0.001f, sampleRate)), hysteresis(-60.0f, -40.0f),
      closeLevel(std::pow(10.0f, -60.0f / 20.0f)) {}

float ReverbGate::process(float key, float x) {
    const float e = detector.processRectified(key);
    gain.setTarget(hysteresis.process(e) != 0 ? 1.0f : 0.0f);
    return x * gain.process();
}

void ReverbGate::processBlock(const float* key, const float* x, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(key[i], x[i]);
    }
}

void ReverbGate::applyLevels() {
    hysteresis.setOpenDb(thresholdDb + hysteresisDb);
    hysteresis.setCloseDb(thresholdDb - hysteresisDb);
    closeLevel = std::pow(10.0f, (thresholdDb - hysteresisDb) / 20.0f);
}

void ReverbGate::setHysteresisDb(float db) {
    hysteresisDb = db;
    applyLevels();
}

void ReverbGate::setThresholdDb(float db) {
    thresholdDb = db;
    applyLevels();
}

} // namespace diffusefdn
