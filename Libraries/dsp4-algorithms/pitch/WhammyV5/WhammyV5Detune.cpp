#include "pitch/WhammyV5/WhammyV5Detune.h"

#include <algorithm>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kOutputGain = 1.413f;

} // namespace

// A negative block size gives an empty scratch block (a block of nothing) rather than a vector
// length that cannot be made.
WhammyV5Detune::WhammyV5Detune(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), scratch(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      shifter(blockSize, sampleRate, 0.5f, scratch.data()), gain(1.0f, sampleRate / static_cast<float>(blockSize)),
      mixSmoother(sampleRate / static_cast<float>(blockSize)), rangeCents{{"Shallow", -10.0f}, {"Deep", -24.0f}} {
    // Chromatic mode: the core's type switch, which it names setMode.
    shifter.setMode(1);
}

WhammyV5Detune::WhammyV5Detune(int blockSize, float sampleRate, float* detectionBuffer)
    : blockSize(blockSize), sampleRate(sampleRate), shifter(blockSize, sampleRate, 0.5f, detectionBuffer),
      gain(1.0f, sampleRate / static_cast<float>(blockSize)), mixSmoother(sampleRate / static_cast<float>(blockSize)),
      rangeCents{{"Shallow", -10.0f}, {"Deep", -24.0f}} {
    shifter.setMode(1); // chromatic mode, as above
}

void WhammyV5Detune::setPitch(const std::string& name) {
    const auto found = rangeCents.find(name);
    if (found == rangeCents.end()) {
        VLX_LOG_WARN("Ignoring Pitch Interval = %s, out of range", name.c_str());
        setPitch("Shallow");
        return;
    }
    shifter.setChromaticPitchInterval(found->second / 100.0f);
    pitchInterval = name;
    vlx::VelmarLogger::log("Detune", "Pitch Interval = %s", pitchInterval.c_str());
}

void WhammyV5Detune::setPedal(float value, bool immediate) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        setPedal(0.0f, immediate);
        return;
    }
    pedal = value;
    const float m = value < 0.5f ? value : 0.5f;
    gainTarget = 2.0f * m + 1.0f;
    gain.setTarget(gainTarget);
    setMix(m, false);
    vlx::VelmarLogger::log("Detune", "Pedal = %f", static_cast<double>(pedal));
    if (immediate) {
        gain.setImmediate(gainTarget);
        setMix(m, true);
    }
}

void WhammyV5Detune::setMix(float value, bool immediate) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        VLX_LOG_WARN("Detune: Ignoring Mix = %f, out of range", static_cast<double>(value));
        setMix(0.0f, immediate);
        return;
    }
    mix = value;
    mixSmoother.setTarget(value, immediate);
    vlx::VelmarLogger::log("Detune", "Mix = %f", static_cast<double>(mix));
}

void WhammyV5Detune::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float g = gain.process();
    const float w = mixSmoother.process();
    for (int i = 0; i < blockSize; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        // The half and the pedal gain are one factor, formed before the sum is
        // scaled: the voice hears the mono sum at 0.5 g. That is the detune
        // algorithm's own step, and the unit only hands over its buffers, so the
        // algorithm's grouping holds. Scaling by 0.5 first and then by g gives the
        // same bits except for sums below 2^-125, where the halving alone would
        // lose a low bit.
        const float x = (l + r) * (0.5f * g);
        const float d = shifter.process(x, x) * w;
        outL[i] = ((1.0f - w) * l + d) * kOutputGain;
        outR[i] = ((1.0f - w) * r + d) * kOutputGain;
    }
}

void WhammyV5Detune::reset() {
    shifter.reset();
    gain.setImmediate(gain.getTarget());
    mixSmoother.setImmediate(mixSmoother.getTarget());
}
