#include "reverb/common/DiffuseFdnReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>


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
    std::uint32_t p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

} // namespace

PowerOfTwoDelay::PowerOfTwoDelay(std::uint32_t minimumLength)
    : mask(powerOfTwoAtLeast(minimumLength) - 1), buffer(powerOfTwoAtLeast(minimumLength), 0.0f) {}

DiffusionStage::DiffusionStage(int row)
    : baseDelay(kStageDelays[static_cast<std::size_t>(row)]), currentDelay(baseDelay), targetDelay(baseDelay),
      flip(kStageFlips[static_cast<std::size_t>(row)]), row(row) {
    const float longest = *std::max_element(baseDelay.begin(), baseDelay.end());
    const auto length = static_cast<std::uint32_t>(static_cast<int>(2.0f * longest) + 4);
    for (PowerOfTwoDelay& line : lines) {
        line = PowerOfTwoDelay(length);
    }
}

// Each channel glides its delay, writes its input and reads its line at the integer part and
// fraction of its delay; then the mix and the flips. The channels do not depend on each other, so
// each step runs over all eight before the next: the glide and the split of the read positions run
// as vector steps, the lines' writes and reads after them. The owner's targets are the table's
// delays times a size of 0.6 to 1, at most 1944.11 samples in lines of 1024 to 4096 samples built
// for twice the row's longest delay, so every read position lies inside its line and is read as it
// is; the indices are masked, so no position reads outside the buffer.
Frame DiffusionStage::process(const Frame& in) {
    for (std::size_t i = 0; i < kChannels; ++i) {
        currentDelay[i] += (targetDelay[i] - currentDelay[i]) * kGlide;
    }
    std::array<std::int32_t, kChannels> whole{};
    Frame fraction{};
    for (std::size_t i = 0; i < kChannels; ++i) {
        whole[i] = static_cast<std::int32_t>(currentDelay[i]);
        fraction[i] = currentDelay[i] - static_cast<float>(whole[i]);
    }
    Frame y{};
    for (std::size_t i = 0; i < kChannels; ++i) {
        lines[i].write(in[i]);
        y[i] = lines[i].readAt(whole[i], fraction[i]);
    }
    Frame out = hadamard8(y);
    // A flip negates: it turns the sign bit over (the bool as 0 or 1, moved to the sign's place),
    // which runs as one vector step over the eight where a choice per channel would not.
    for (std::size_t i = 0; i < kChannels; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &out[i], sizeof bits);
        bits ^= static_cast<std::uint32_t>(flip[i]) << 31;
        std::memcpy(&out[i], &bits, sizeof bits);
    }
    return out;
}

DiffuseFdnReverb::DiffuseFdnReverb(float sampleRate, float baseDelayMs, float feedback)
    : baseDelayMs(baseDelayMs),
      feedback(feedback), stages{DiffusionStage(0), DiffusionStage(1), DiffusionStage(2), DiffusionStage(3)} {
    prepare(sampleRate);
}

void DiffuseFdnReverb::prepare(float rate) {
    sampleRate = rate;
    // Each product is taken left to right as written, 2^(i/8) x D x 0.001 x fs (the order decides the
    // last bit of the line delays).
    const auto length = static_cast<std::uint32_t>(
        static_cast<int>(std::pow(2.0f, 7.0f / 8.0f) * baseDelayMs * 0.001f * sampleRate * 2.0f) + 4);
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
        baseDelay[ii] = std::pow(2.0f, static_cast<float>(i) / 8.0f) * baseDelayMs * 0.001f * sampleRate;
        currentDelay[ii] = baseDelay[ii];
        targetDelay[ii] = baseDelay[ii];
        lines.emplace_back(length);
    }
}

// The network's lines sit at 0.6 to 1 times 2^(i/8) x 100 ms (the owner's sizes), swept by at most
// 50 samples (the depth curve's top), in lines built for twice the longest: at any rate from
// 1 kHz up every read position lies inside its line, and it is read as it is (every index is
// masked, so none reads outside the buffer). The glides of the eight lines do not depend on each
// other and run first, as vector steps; the depth's chain, the sweeps, reads and shelves follow
// line by line.
Frame DiffuseFdnReverb::processFeedback(const Frame& x) {
    for (std::size_t i = 0; i < kChannels; ++i) {
        currentDelay[i] += (targetDelay[i] - currentDelay[i]) * kGlide;
    }
    Frame y{};
    // The depth glides eight steps a sample, one serial chain; once a step leaves it as it is,
    // every later step does too (each is the same function of depth and target), so a settled
    // depth skips them.
    const bool depthSettled = depth + (depthTarget - depth) * kGlide == depth;
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (!depthSettled) {
            depth += (depthTarget - depth) * kGlide;
        }
        // The calls name the sine's own members: the vector holds LfoSine objects, and the direct
        // calls inline where virtual ones would not.
        lfos[i].Lfo::setAmplitude(depth);
        const float position = currentDelay[i] + lfos[i].LfoSine::process();
        const auto n = static_cast<std::int32_t>(position);
        y[i] = shelves[i].process(lines[i].readAt(n, position - static_cast<float>(n)));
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

ReverbGate::ReverbGate(float sampleRate, float glideSeconds)
    : sampleRate(sampleRate), gain(glideSeconds, sampleRate),
      detector(OnePoleLpf::initFromTimeConstant(0.001f, sampleRate)), hysteresis(-60.0f, -40.0f) {}

float ReverbGate::process(float key, float x) {
    const float e = detector.processRectified(key);
    gain.setOpen(hysteresis.process(e) != 0);
    return gain.apply(x);
}

void ReverbGate::processBlock(const float* key, const float* x, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(key[i], x[i]);
    }
}

void ReverbGate::applyLevels() {
    hysteresis.setOpenDb(thresholdDb + hysteresisDb);
    hysteresis.setCloseDb(thresholdDb - hysteresisDb);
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
