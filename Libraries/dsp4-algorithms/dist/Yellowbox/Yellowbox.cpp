#include "dist/Yellowbox/Yellowbox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr int kFactor = 3;
constexpr int kFilterChoice = 6;
constexpr float kDriveDivisor = 4.2426f;

} // namespace

// A negative block size is taken as 0 (it would size the buffers and the block loops negatively).
Yellowbox::Yellowbox(int blockSize, float sampleRate, float drive)
    : blockSize(std::max(blockSize, 0)), processLength(this->blockSize), oversampledLength(this->blockSize * kFactor),
      driveScale(drive / kDriveDivisor), gainSmoother(drive_controls::blockRate(this->blockSize, sampleRate)),
      levelSmoother(drive_controls::blockRate(this->blockSize, sampleRate)),
      oversampler(this->blockSize, kFactor, kFilterChoice), inputHighPass(20.0f, sampleRate, 0.0f),
      dcBlocker(20.0f, sampleRate, 0.0f), inputLowPass(15990.0f, sampleRate), outputLowPass(15990.0f, sampleRate),
      clipper(oversampledLength, 0.0f, 0.0f), oversampledBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
      monoBuffer(static_cast<std::size_t>(this->blockSize), 0.0f), gainTaper("t10") {}

// A NaN knob passes both tests and the taper as NaN; std::min with 1 first returns 1 (NaN < 1 is
// false), so the smoother and the high-pass get full gain's figures, never a NaN. The order of
// std::min's arguments carries this.
void Yellowbox::setGain(float knob, bool init) {
    float k = knob;
    if (k > 1.0f) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, 163, "knob value > 1.0");
        vlx::VelmarLogger::flushAfterError();
        k = 1.0f;
    } else if (k < 0.0f) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, 167, "knob value < 0.0");
        vlx::VelmarLogger::flushAfterError();
        k = 0.0f;
    }
    const float g = std::min(1.0f, gainTaper.calc(k) + std::pow(10.0f, -1.5f));
    gainSmoother.setTarget(g, init);
    inputHighPass.setFreq(580.0f * g + 20.0f);
}

void Yellowbox::setOutputLevel(float db, bool init) {
    // Taken as it comes, unless its gain is not a finite number: that level is refused and the
    // last kept, as it would stay in the level's smoother for good. -infinity dB is a gain of 0.
    if (!drive_controls::isFiniteLevelDb(db)) {
        return;
    }
    outputLevel = std::pow(10.0f, db / 20.0f);
    levelSmoother.setTarget(outputLevel, init);
}

void Yellowbox::reset() {
    gainSmoother.setImmediate(gainSmoother.getTarget());
    levelSmoother.setImmediate(levelSmoother.getTarget());
    oversampler.getUpFilter()->reset();
    oversampler.getDownFilter()->reset();
    inputHighPass.reset();
    dcBlocker.reset();
    inputLowPass.reset();
    outputLowPass.reset();
}

void Yellowbox::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* mono = monoBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = inLeft[i] * 0.5f + inRight[i] * 0.5f;
    }
    processBlock(mono, mono);
    std::copy(mono, mono + blockSize, outLeft);
    std::copy(mono, mono + blockSize, outRight);
}

void Yellowbox::processBlock(const float* in, float* out) {
    const int n = processLength;
    const float g = gainSmoother.process();
    const float v = levelSmoother.process();
    inputHighPass.processHighPass(in, in + n, out);
    dcBlocker.processHighPass(out, out + n, out);
    inputLowPass.processBlock(out, out + n, out);

    float* up = oversampledBuffer.data();
    const int length = oversampledLength;
    oversampler.getUpsampler().upsample(out, up, n, kFactor);
    const float drive = g * preGain * driveScale;
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 21 % more instructions a block (103,900 against 86,000 at 512 samples, callgrind), so the
    // shared pass stays.
    oversampler.filterAround(up, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            chunk[i] *= drive;
        }
        clipper.process(chunk, chunk, samples);
    });
    oversampler.getDownsampler().downsample(up, out, n, kFactor);

    outputLowPass.processBlock(out, out + n, out);
    for (int i = 0; i < n; ++i) {
        out[i] *= v;
    }
}
