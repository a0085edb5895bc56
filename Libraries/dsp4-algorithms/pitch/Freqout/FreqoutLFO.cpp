#include "pitch/Freqout/FreqoutLFO.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

float checkedPosition(float value) {
    if (value < 0.0f) {
        VLX_LOG_ERROR("Knob value received for depth is below 0");
        return 0.0f;
    }
    if (value > 1.0f) {
        VLX_LOG_ERROR("Knob value received for depth is above 1");
        return 1.0f;
    }
    return value;
}

} // namespace

FreqoutLFO::FreqoutLFO(int blockSize, int /*hopSize*/, float sampleRate)
    : blockSize(blockSize), toneBuffer(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f),
      riseTime(sampleRate / static_cast<float>(blockSize)), fallTime(sampleRate / static_cast<float>(blockSize)),
      level(sampleRate / static_cast<float>(blockSize)), levelTaper("t25"), tone(100.0f, 0.0f, sampleRate, 1.0f, 0.0f),
      envelope(1.0f, 1.0f, sampleRate, -1.0f, 1.0f, -1.0f) {
    envelope.setValue(-1.0f);
}

void FreqoutLFO::setOnset(float onset, bool immediate) {
    if (std::isnan(onset)) {
        return;
    }
    const float position = checkedPosition(onset);
    riseTime.setTarget(0.09f + 4.21f * position, immediate);
    fallTime.setTarget(0.09f + 0.41f * position, immediate);
}

void FreqoutLFO::setLevel(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    level.setTarget(levelTaper.calc(checkedPosition(value)) * 0.5f, immediate);
}

float FreqoutLFO::shape(float x) {
    if (x >= 1.0f) {
        return 1.0f;
    }
    if (x <= -1.0f) {
        return 0.0f;
    }
    const float t = std::tanh(2.0f * x / (1.0f - x * x));
    return static_cast<float>(0.5 * (1.0 + static_cast<double>(t)));
}

void FreqoutLFO::process(float frequency, float direction, float* output) {
    const bool up = direction > 0.0f;
    const float rise = riseTime.process();
    const float fall = fallTime.process();
    const float amplitude = level.process();
    tone.setFreq(frequency);
    tone.setAmplitude(amplitude);
    envelope.setRiseTime(rise);
    envelope.setFallTime(fall);
    tone.processBlock(toneBuffer.data(), blockSize);
    for (int i = 0; i < blockSize; ++i) {
        output[i] = shape(envelope.step(up)) * toneBuffer[static_cast<std::size_t>(i)];
    }
}
