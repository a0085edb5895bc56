#include "dist/Greenbox/Greenbox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/GreenboxTables.h"

using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;
constexpr int kFilterOrder = 6;
constexpr float kFullScaleDivisor = 4.2426f;
constexpr float kLeastDrive = 0.063095734f; // 10^-1.2
constexpr float kLeastWet = 0.01f;
constexpr float kLevelTrim = 1.9953f;
// 2 pi in double: the level's glide coefficient is the float nearest 1 - exp(-2 pi / (0.02 fs)); the
// float nearest 2 pi, 1.7e-7 above it, moves the coefficient a float up at 44.1 kHz and 32 kHz.
constexpr double kTwoPi = 6.283185307179586;

// A knob outside 0..1 is logged and replaced by the fallback.
float knobOrFallback(float knob, float fallback) {
    if (knob < 0.0f || knob > 1.0f) {
        VLX_LOG_ERROR("doh");
        return fallback;
    }
    return knob;
}

} // namespace

Greenbox::Greenbox(int blockSize, float sampleRate, float inputScale)
    // A negative block size would give negative buffer and oversampled lengths: it is taken as 0.
    : blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kOversampling), sampleRate(sampleRate),
      inputGain(inputScale / kFullScaleDivisor), inverseInputGain(1.0f / inputGain),
      hpf(720.484f, kOversampling * sampleRate, 0.0f), lpf(723.431f, sampleRate),
      driveGain(6.0f, 0.2f, kOversampling * sampleRate), postGain(12.0f, 0.2f, sampleRate),
      mix(0.3f, 0.7f, 0.02f, sampleRate), tone(tables::kGreenboxToneRows, blockSize, sampleRate),
      upDown(blockSize, kOversampling, kFilterOrder), sum(0.9f, 0.9f, 0.02f, kOversampling * sampleRate),
      gainTaper("t10"), input(lengthOf(blockSize)), oversampled(lengthOf(oversampledLength)),
      output(lengthOf(blockSize)), cleanOversampled(lengthOf(oversampledLength)),
      levelCoefficient(onepole::oneMinusExp(kTwoPi / (0.02 * static_cast<double>(sampleRate)))) {
    postGain.setTarget(1.0f);
    sum.setImmediate(0.9f, 0.9f);
}

// Gain, mix and tone: a NaN is neither above 1 nor below 0, so the replacement of an out-of-range
// knob lets it through, and it would stay in the smoother or the tone interpolator's gains for good;
// the last setting stays.
void Greenbox::setGain(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float drive = std::min(gainTaper.calc(knobOrFallback(knob, 0.0f)) + kLeastDrive, 1.0f);
    if (immediate) {
        driveGain.setImmediate(drive);
    } else {
        driveGain.setTarget(drive);
    }
}

void Greenbox::setMix(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float wet = std::min(knobOrFallback(knob, 0.5f) + kLeastWet, 1.0f);
    if (immediate) {
        mix.setImmediate(1.0f - wet, wet);
    } else {
        mix.setTargets(1.0f - wet, wet);
    }
}

void Greenbox::setTone(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    tone.calc(knobOrFallback(knob, 0.5f), sampleRate);
    if (immediate) {
        tone.snapGains();
    }
}

void Greenbox::setOutputLevel(float db, bool immediate) {
    // A level whose trimmed gain is not a finite number is refused and the level kept: a NaN,
    // +infinity or a gain past the largest float would glide into levelCurrent and leave every later
    // output non-finite. -infinity dB is a gain of 0, taken: the pedal falls silent.
    const float target = std::pow(10.0f, db / 20.0f) * kLevelTrim;
    if (!std::isfinite(target)) {
        return;
    }
    levelTarget = target;
    if (immediate) {
        levelCurrent = levelTarget;
    }
}

void Greenbox::process(const float* in, float* out) {
    const int n = blockSize;
    const int size = n * factor;
    // The scaled drive input in the output block until the decimated block replaces it (below).
    float* x = output.data();
    for (int i = 0; i < n; ++i) {
        x[i] = in[i] * inputGain;
    }
    float* os = oversampled.data();
    float* clean = cleanOversampled.data();
    upDown.getUpsampler().upsample(x, os, n, factor);
    // The clean copy, the drive, the shaper and the sum treat their samples one after another:
    // they run chunk by chunk inside the up and down filters' shared pass.
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 9 % more instructions a block (203,200 against 185,700 at 512 samples, callgrind), so the
    // shared pass stays.
    upDown.filterAround(os, size, [&](float* chunk, int count) {
        float* c = clean + (chunk - os);
        std::copy(chunk, chunk + count, c);
        hpf.processHighPass(c, c + count, chunk);
        for (int i = 0; i < count; ++i) {
            chunk[i] = preClip(driveGain.process(chunk[i]));
        }
        shaper.process(chunk, chunk, count);
        for (int i = 0; i < count; ++i) {
            sum.advance();
            chunk[i] = sum.getA() * (chunk[i] * tables::kGreenboxPostClipGain) + sum.getB() * c[i];
        }
    });
    float* wet = output.data();
    upDown.getDownsampler().downsample(os, wet, n, factor);

    lpf.processBlock(wet, wet + n, wet);
    for (int i = 0; i < n; ++i) {
        wet[i] = postGain.process(tone.process(wet[i]));
    }
    for (int i = 0; i < n; ++i) {
        mix.advance();
        levelCurrent += (levelTarget - levelCurrent) * levelCoefficient;
        out[i] = levelCurrent * inverseInputGain * (mix.getA() * in[i] + mix.getB() * wet[i]);
    }
}

void Greenbox::reset() {
    hpf.reset();
    lpf.reset();
    // The tone's band splitter is cleared and its band gains, which glide toward the knob's row
    // like the other smoothers, are put at their targets too.
    tone.reset();
    tone.snapGains();
    upDown.getUpFilter()->reset();
    upDown.getDownFilter()->reset();
    driveGain.snap();
    postGain.snap();
    mix.snap();
    sum.snap();
    levelCurrent = levelTarget;
}
