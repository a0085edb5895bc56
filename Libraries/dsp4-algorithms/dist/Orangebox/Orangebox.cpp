#include "dist/Orangebox/Orangebox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/SourcePath.h"
#include "tables/OrangeboxTables.h"

namespace {

constexpr int kFactor = 3;
constexpr int kFilterChoice = 6;
constexpr float kInputScaleDivisor = 4.2426f;
constexpr float kSmoothingHz = 49.73592f;

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
Orangebox::Orangebox(int blockSize, float sampleRate, float inputLevel)
    : blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kFactor), inputScale(inputLevel / kInputScaleDivisor),
      gainSmoother(0.0f, kSmoothingHz, drive_controls::blockRate(this->blockSize, sampleRate)),
      levelSmoother(0.0f, kSmoothingHz, drive_controls::blockRate(this->blockSize, sampleRate)),
      oversampler(this->blockSize, kFactor, kFilterChoice), inputHighPass(650.0f, sampleRate, 0.0f),
      outputLowPass(15000.0f, sampleRate), clipCurve(2, tables::kOrangeboxClipCurve),
      upBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
      monoBuffer(static_cast<std::size_t>(this->blockSize), 0.0f),
      toneTable(tables::kOrangeboxToneRows), tone(toneTable, this->blockSize, sampleRate), sampleRate(sampleRate),
      gainTaper("t10"), highPassTaper("t20") {}

// A NaN knob is passed on: the taper gives NaN, and std::min with 1 first returns 1 (NaN < 1 is
// false), so the smoother and the high-pass get full gain's figures, never a NaN. The order of
// std::min's arguments carries this.
void Orangebox::setGain(float knob, bool immediate) {
    const float checked = drive_controls::rangeCheckedKnob(knob, VLX_SOURCE_PATH, __LINE__);
    const float g = std::min(1.0f, gainTaper.calc(checked) + std::pow(10.0f, -1.5f));
    gainSmoother.setTarget(g, immediate);
    inputHighPass.setFreq(300.0f + 350.0f * highPassTaper.calc(g));
}

void Orangebox::setOutputLevel(float db, bool immediate) {
    // A NaN (as 0 dB) or a level whose gain is not finite would stay in the level smoother for good;
    // -infinity dB is a gain of 0, taken.
    const float clean = db == db ? db : 0.0f;
    if (drive_controls::isFiniteLevelDb(clean)) {
        levelSmoother.setTarget(std::pow(10.0f, clean / 20.0f), immediate);
    }
}

// A NaN knob is passed on to the tone network, which logs it and takes position 0.
void Orangebox::setTone(float knob, bool immediate) {
    tone.calc(drive_controls::rangeCheckedKnob(knob, VLX_SOURCE_PATH, __LINE__), sampleRate);
    if (immediate) {
        tone.snapGains();
    }
}

void Orangebox::reset() {
    gainSmoother.setImmediate(gainSmoother.getTarget());
    levelSmoother.setImmediate(levelSmoother.getTarget());
    oversampler.getUpFilter()->reset();
    oversampler.getDownFilter()->reset();
    inputHighPass.reset();
    outputLowPass.reset();
    tone.snapGains();
}

void Orangebox::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const int n = blockSize;
    float* mono = monoBuffer.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = 0.5f * inLeft[i] + 0.5f * inRight[i];
    }
    const float gain = gainSmoother.process();
    const float level = levelSmoother.process();
    inputHighPass.processHighPass(mono, mono + n, mono);

    float* up = upBuffer.data();
    const int length = oversampledLength;
    oversampler.getUpsampler().upsample(mono, up, n, kFactor);
    const float drive = gain * driveScale * inputScale;
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 10 % more instructions a block (199,100 against 181,000 at 512 samples, callgrind), so the
    // shared pass stays.
    oversampler.filterAround(up, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            chunk[i] = clipCurve.process(std::clamp(chunk[i] * drive * kClipPreGain, -1.0f, 1.0f)) * kClipPostGain;
        }
    });
    oversampler.getDownsampler().downsample(up, mono, n, kFactor);

    for (int i = 0; i < n; ++i) {
        mono[i] = tone.process(outputLowPass.process(mono[i])) * level;
    }
    std::copy(mono, mono + n, outLeft);
    std::copy(mono, mono + n, outRight);
}
