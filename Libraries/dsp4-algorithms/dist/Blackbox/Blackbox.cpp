#include "dist/Blackbox/Blackbox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;
constexpr int kFilterOrder = 6;
constexpr float kFullScaleDivisor = 4.2426f;
constexpr double kTwoPi = 6.283185307179586;

// Clamps a knob to [0, 1] with the fuzz's error records; false for a NaN, which is no position and
// fails both range tests: the gain law would take it as full drive (min(1, NaN) gives 1) and the
// tone would give its low-pass a corner that is not a number, so a NaN leaves the setting as it was.
bool clampKnob(float& knob) {
    if (std::isnan(knob)) {
        return false;
    }
    if (knob > 1.0f) {
        VLX_LOG_ERROR("knob > 1.0f");
        knob = 1.0f;
    } else if (knob < 0.0f) {
        VLX_LOG_ERROR("knob < 0.0f");
        knob = 0.0f;
    }
    return true;
}

// The low-passes move between two corners by their one-pole coefficient 1 - exp(-2 pi f / fs), not
// by frequency; the mixed coefficient is turned back into the corner it stands for.
double coefficientOf(double hz, double sampleRate) {
    return 1.0 - std::exp(-kTwoPi * hz / sampleRate);
}

float cornerBetween(double fromHz, double toHz, double position, double sampleRate) {
    const double from = coefficientOf(fromHz, sampleRate);
    const double coefficient = from + (coefficientOf(toHz, sampleRate) - from) * position;
    return static_cast<float>(-std::log(1.0 - coefficient) * sampleRate / kTwoPi);
}

// The corner both low-passes are built at, fs / 2.1 rounded once from double: divided in float by
// 2.1f it lands a float step high at 48000 and 96000 Hz (22857.1445 Hz, not 22857.1426).
float builtCornerHz(float sampleRate) {
    return static_cast<float>(static_cast<double>(sampleRate) / 2.1);
}

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
Blackbox::Blackbox(int blockSize, float sampleRate, float fullScale)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      inputScale(fullScale / kFullScaleDivisor), sampleRate(sampleRate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), outputLevel(sampleRate),
      sampler(blockSize, kOversampling, kFilterOrder), gainLowPass(builtCornerHz(sampleRate), sampleRate),
      toneLowPass(builtCornerHz(sampleRate), sampleRate), dcBlocker(40.0f, sampleRate, 0.0f),
      lowShelf(-19.6f, 460.0f, 2.07f, sampleRate), shaper(oversampledSize, 0.0f, 0.0f), mono(lengthOf(blockSize)),
      oversampled(lengthOf(oversampledSize)), gainTaper("t10"), toneTaper("t10r") {}

void Blackbox::setGain(float knob, bool immediate) {
    if (!clampKnob(knob)) {
        return;
    }
    const float g = std::min(1.0f, gainTaper.calc(knob) + kLeastDrive);
    gain.setTarget(g, immediate);
    gainLowPass.setFreqFast(cornerBetween(20000.0, 6800.0, g, sampleRate));
}

void Blackbox::setTone(float knob, bool /*immediate*/) {
    if (clampKnob(knob)) {
        toneLowPass.setFreqFast(cornerBetween(20000.0, 700.0, toneTaper.calc(knob), sampleRate));
    }
}

void Blackbox::setOutputLevel(float db, bool immediate) {
    if (!drive_controls::isFiniteLevelDb(db)) {
        return;
    }
    const float linear = std::pow(10.0f, db / 20.0f);
    outputLevel.setTarget(linear, immediate);
}

void Blackbox::process(const float* in, float* out) {
    // g x (64 x 0.91): the pre-gain and the trim taken together, then the smoothed gain by them.
    const float drive = gain.process() * (preGain * driveTrim);
    for (int i = 0; i < blockSize; ++i) {
        out[i] = in[i] * inputScale;
    }
    dcBlocker.processHighPass(out, out + blockSize, out);
    lowShelf.process(out, out + blockSize, out);

    float* work = oversampled.data();
    sampler.getUpsampler().upsample(out, work, blockSize, kOversampling);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 18 % more instructions a block (119,900 against 101,300 at 512 samples, callgrind), so the
    // shared pass stays.
    sampler.filterAround(work, oversampledSize, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            chunk[i] = std::clamp(chunk[i] * drive, -1.0f, 1.0f);
        }
        shaper.process(chunk, chunk, samples);
    });
    sampler.getDownsampler().downsample(work, out, blockSize, kOversampling);

    gainLowPass.processBlock(out, out + blockSize, out);
    toneLowPass.processBlock(out, out + blockSize, out);
    for (int i = 0; i < blockSize; ++i) {
        out[i] *= outputLevel.process();
    }
}

void Blackbox::reset() {
    gain.setImmediate(gain.getTarget());
    outputLevel.setImmediate(outputLevel.getTarget());
    sampler.getUpFilter()->reset();
    sampler.getDownFilter()->reset();
    gainLowPass.reset();
    toneLowPass.reset();
    dcBlocker.reset();
    lowShelf.reset();
}
