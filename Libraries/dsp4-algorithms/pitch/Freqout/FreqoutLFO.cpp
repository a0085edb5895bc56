#include "pitch/Freqout/FreqoutLFO.h"

#include <cmath>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The lines the position records name: the device's own source reports them there.
constexpr int kOnsetBelowLine = 37;
constexpr int kOnsetAboveLine = 40;
constexpr int kLevelBelowLine = 64;
constexpr int kLevelAboveLine = 67;

// The records belong to the "Freqout" tag, but the front end's level records carry a level, a
// file and a line and no tag, so the tag has no field to go in; the file names the generator.
void logPositionRecord(int line, const char* message) {
    vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, line, "%s", message);
    vlx::VelmarLogger::flushAfterError();
}

float checkedPosition(float value, int belowLine, int aboveLine) {
    if (value < 0.0f) {
        logPositionRecord(belowLine, "Knob value received for depth is below 0");
        return 0.0f;
    }
    if (value > 1.0f) {
        logPositionRecord(aboveLine, "Knob value received for depth is above 1");
        return 1.0f;
    }
    return value;
}

} // namespace

// A negative block size gives an empty tone block (a block of nothing) rather than a vector length
// that cannot be made.
FreqoutLFO::FreqoutLFO(int blockSize, int hopSize, float sampleRate)
    : blockSize(blockSize), hopSize(hopSize), sampleRate(sampleRate),
      toneBuffer(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f),
      riseTime(this->sampleRate / static_cast<float>(blockSize)),
      fallTime(this->sampleRate / static_cast<float>(blockSize)),
      level(this->sampleRate / static_cast<float>(blockSize)), levelTaper("t25"),
      tone(100.0f, 0.0f, this->sampleRate, 1.0f, 0.0f), envelope(1.0f, 1.0f, this->sampleRate, -1.0f, 1.0f, -1.0f) {
    envelope.setValue(-1.0f);
}

void FreqoutLFO::setOnset(float onset, bool immediate) {
    // A NaN is neither below 0 nor above 1; taken in, it would stay in the smoothers (and the
    // tone) for good, so it is ignored and the last position kept.
    if (std::isnan(onset)) {
        return;
    }
    const float position = checkedPosition(onset, kOnsetBelowLine, kOnsetAboveLine);
    riseTime.setTarget(0.09f + 4.21f * position, immediate);
    fallTime.setTarget(0.09f + 0.41f * position, immediate);
}

void FreqoutLFO::setLevel(float value, bool immediate) {
    // As for the onset: a NaN is ignored.
    if (std::isnan(value)) {
        return;
    }
    level.setTarget(levelTaper.calc(checkedPosition(value, kLevelBelowLine, kLevelAboveLine)) * 0.5f, immediate);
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
