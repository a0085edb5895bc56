#include "dist/LargeOverdrive/LargeOverdrive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;
// The tone's band gains, computed from their dB values when the program starts: -30 dB (the
// nearest float of 10^-1.5 is 0.031622775), -0.000001 dB and -120 dB.
const float kToneFloor = std::pow(10.0f, -30.0f / 20.0f);
const float kToneCeiling = std::pow(10.0f, -0.000001f / 20.0f);
const float kToneStart = std::pow(10.0f, -120.0f / 20.0f);

// The tone's bands split at 300 and 1080 Hz; each gain runs -30 .. -0.000001 dB with the knob and
// starts toward -120 dB.
const ThreeBandTone::Parameters kTone{300.0f,   1080.0f,    kToneFloor, kToneCeiling, kToneStart, kToneFloor,
                                      kToneCeiling, kToneStart, kToneFloor, kToneCeiling, kToneStart};
// The waveshaper's records name the shaper's own source and line, not this file's.
constexpr const char* kShaperSource = "build/windows/bv-stomp-sdk/lib/dsp4-math/RationalExtended";
constexpr int kBeyondOrderLine = 88;

// The drive's control law for all five knobs: held within 0..1, and a NaN knob read as 1 (the top of
// the travel; let through, it would stay in a smoother for good).
float knobOf(float knob) {
    return std::isnan(knob) ? 1.0f : std::clamp(knob, 0.0f, 1.0f);
}

} // namespace

RationalExtended::RationalExtended()
    : numerator{kBase[0], kBase[1], kBase[2]}, denominator{kBase[3], kBase[4], kBase[5]},
      low{kRows[0], kRows[1], kRows[2], kRows[3], kRows[4], kRows[5]},
      high{kRows[6], kRows[7], kRows[8], kRows[9], kRows[10], kRows[11]} {}

void RationalExtended::reportBeyondOrder() {
    vlx::VelmarLogger::logAt("Error", kShaperSource, kBeyondOrderLine,
                             "Attempted to modify denominator coefficient beyond order of polynomial.");
    vlx::VelmarLogger::flushAfterError();
}

float RationalExtended::process(float x) const {
    const float b = std::min(std::fabs(x), kLargestInput);
    const float r = ((numerator[0] * b + numerator[1]) * b + numerator[2]) /
                    ((denominator[0] * b + denominator[1]) * b + denominator[2]);
    return x < 0.0f ? -r : r;
}

void RationalExtended::process(const float* first, const float* last, float* out) const {
    for (; first != last; ++first, ++out) {
        *out = process(*first);
    }
}

const ThreeBandTone::Parameters& LargeOverdrive::toneSettings() {
    return kTone;
}

// A negative block size is held at 0 (a block of nothing): the tone counts its block-rate step in it,
// and process cuts each range to it.
LargeOverdrive::LargeOverdrive(int blockSize, float sampleRate, float inputLevel)
    : inputScale(inputLevel / kFullScaleDivisor), blockSize(std::max(blockSize, 0)), gain(sampleRate),
      level(sampleRate),
      inputHighPass(kInputHighPass[0], kInputHighPass[1], kInputHighPass[2], kInputHighPass[3], kInputHighPass[4]),
      outputLowPass(kOutputLowPass[0], kOutputLowPass[1], kOutputLowPass[2], kOutputLowPass[3], kOutputLowPass[4]),
      tone(kTone, this->blockSize, sampleRate),
      block(lengthOf(blockSize)), oversampled(lengthOf(blockSize * kOversampling)), input(lengthOf(blockSize)) {
    gain.setImmediate(0.5f);
    level.setImmediate(0.5f);
}

void LargeOverdrive::setGain(float knob, bool immediate) {
    gain.setTarget(knobOf(knob), immediate);
}

void LargeOverdrive::setLevel(float knob, bool immediate) {
    level.setTarget(knobOf(knob), immediate);
}

void LargeOverdrive::setLowTone(float knob, bool immediate) {
    tone.setControl1(knobOf(knob), immediate);
}

void LargeOverdrive::setMidTone(float knob, bool immediate) {
    tone.setControl2(knobOf(knob), immediate);
}

void LargeOverdrive::setHighTone(float knob, bool immediate) {
    tone.setControl3(knobOf(knob), immediate);
}

// The block code, with the waveshaper's code and the destructor. They could sit in the unit's own
// file, but the unit class is generated from the model catalogue and holds no hand-written
// code, so they stay here with the algorithm they belong to, the same code whichever file holds it.
void LargeOverdrive::process(const float* first, const float* last, float* out) {
    // A range longer than the block the drive was built for is cut to that block: the work and
    // oversampled buffers are sized at construction, and writing more would run past them. Callers
    // pass one block.
    const int n = std::min(static_cast<int>(last - first), blockSize);
    const int size = n * kOversampling;
    float* x = block.data();
    for (int i = 0; i < n; ++i) {
        x[i] = first[i] * inputScale;
    }
    inputHighPass.processRange(x, x + n, x);
    // One gain step per input sample, each setting the shaper's knee; the shaper runs the block
    // with the knee the last step set.
    for (int i = 0; i < n; ++i) {
        shaper.setDenominatorCoefficient(2, gain.process());
    }

    float* os = oversampled.data();
    upsample3x(x, x + n, os);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 13 % more instructions a block (160,000 against 141,900 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter, downFilter, os, size,
                                [this](float* chunk, int count) { shaper.process(chunk, chunk + count, chunk); });
    downsample3x(os, os + size, x);
    outputLowPass.processRange(x, x + n, x);
    tone.processBlock(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        out[i] = level.process() * x[i];
    }
}

void LargeOverdrive::reset() {
    gain.setImmediate(gain.getTarget());
    level.setImmediate(level.getTarget());
    inputHighPass.reset();
    outputLowPass.reset();
    upFilter.reset();
    downFilter.reset();
    tone.reset();
}
