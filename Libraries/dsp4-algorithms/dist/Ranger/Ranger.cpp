#include "dist/Ranger/Ranger.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/SourcePath.h"
#include "tables/RangerTables.h"

namespace {

constexpr int kFactor = 3;
constexpr int kFilterChoice = 6;
constexpr float kInputScaleDivisor = 4.2426f;
constexpr float kCurveScale = 0.9999999f;
// The gain's floor, the nearest float to 10^-1.2 (powf of the rounded exponent lands an ulp below).
constexpr float kGainFloor = 0.0630957335f;

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
Ranger::Ranger(int blockSize, float sampleRate, float inputScale)
    : blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kFactor),
      sampleRate(static_cast<int>(sampleRate)), inputScale(inputScale / kInputScaleDivisor),
      gain(drive_controls::blockRate(this->blockSize, static_cast<float>(this->sampleRate))),
      level(drive_controls::blockRate(this->blockSize, static_cast<float>(this->sampleRate))),
      oversampler(this->blockSize, kFactor, kFilterChoice),
      oversampled(static_cast<std::size_t>(oversampledLength), 0.0f),
      mono(static_cast<std::size_t>(this->blockSize), 0.0f),
      inputLowPass(8000.0f, static_cast<float>(this->sampleRate)),
      lowTrim1(10.0f, static_cast<float>(this->sampleRate), 0.0f),
      lowTrim2(10.0f, static_cast<float>(this->sampleRate), 0.0f),
      highTrim1(15000.0f, static_cast<float>(this->sampleRate)),
      highTrim2(15000.0f, static_cast<float>(this->sampleRate)),
      inputCoupling(2136.0f, static_cast<float>(this->sampleRate * kFactor), 0.0f),
      outputCoupling(30.0f, static_cast<float>(this->sampleRate), 0.0f), curveOffset(tables::kRangerCurveOffset),
      oversampledCount(oversampledLength), curve(curveRows, curveBreakpoints, kCurveScale, -1.0f, 1.0f),
      gainTaper("t30"), highTrimTaper("t10"), lowTrimTaper("t20") {
    std::copy(std::begin(tables::kRangerCurveBreakpoints), std::end(tables::kRangerCurveBreakpoints), curveBreakpoints);
    for (int r = 0; r < PiecewiseCubic::kSegments; ++r) {
        std::copy(std::begin(tables::kRangerCurveRows[r]), std::end(tables::kRangerCurveRows[r]), curveRows[r]);
    }
}

// A NaN knob is passed on: the taper gives NaN, and std::min with 1 first returns 1 (NaN < 1 is
// false), so the smoother gets full gain, never a NaN. The order of std::min's arguments carries this.
void Ranger::setGain(float knob, bool immediate) {
    gain.setTarget(
        std::min(1.0f, gainTaper.calc(drive_controls::rangeCheckedKnob(knob, VLX_SOURCE_PATH, __LINE__)) + kGainFloor),
        immediate);
}

// A NaN knob is passed on: its cutoff is NaN, and the fast pole of a NaN is 2^-126 (fastPow2 keeps a
// NaN from its conversion to int), which leaves both low-passes letting everything through.
void Ranger::setHighTrim(float knob) {
    // The top corner fs / 2.1 rounded once from double: divided in float by 2.1f it lands a float
    // step high at 48000 and 96000 Hz (22857.1445 Hz, not 22857.1426).
    const float top = static_cast<float>(static_cast<double>(sampleRate) / 2.1);
    const float checked = drive_controls::rangeCheckedKnob(knob, VLX_SOURCE_PATH, __LINE__);
    const float cutoff = highTrimTaper.calc(checked) * (top - 500.0f) + 500.0f;
    highTrim1.setFreqFast(cutoff);
    highTrim2.setFreqFast(cutoff);
}

// A NaN knob is taken as 0: a NaN cutoff's exact pole exp(NaN) is NaN, and the high-passes' states
// would stay NaN for good.
void Ranger::setLowTrim(float knob) {
    const float cutoff =
        lowTrimTaper.calc(drive_controls::checkedKnob(knob, VLX_SOURCE_PATH, __LINE__)) * 180.0f + 20.0f;
    lowTrim1.setFreq(cutoff);
    lowTrim2.setFreq(cutoff);
}

void Ranger::setOutputLevel(float db, bool immediate) {
    // Taken as it comes, unless its gain is not a finite number: that level is refused and the
    // last kept, as it would stay in the level's smoother for good. -infinity dB is a gain of 0.
    if (!drive_controls::isFiniteLevelDb(db)) {
        return;
    }
    level.setTarget(std::pow(10.0f, db / 20.0f), immediate);
}

void Ranger::reset() {
    gain.setImmediate(gain.getTarget());
    level.setImmediate(level.getTarget());
    oversampler.getUpFilter()->reset();
    oversampler.getDownFilter()->reset();
    inputLowPass.reset();
    lowTrim1.reset();
    lowTrim2.reset();
    highTrim1.reset();
    highTrim2.reset();
    inputCoupling.reset();
    outputCoupling.reset();
}

void Ranger::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* m = mono.data();
    for (int i = 0; i < blockSize; ++i) {
        m[i] = 0.5f * inLeft[i] + 0.5f * inRight[i];
    }
    process(m, m);
    std::copy(m, m + blockSize, outLeft);
    std::copy(m, m + blockSize, outRight);
}

void Ranger::process(const float* in, float* out) {
    const int n = blockSize;
    const float g = gain.process();
    const float l = level.process();
    for (int i = 0; i < n; ++i) {
        out[i] = inputLowPass.process(in[i]);
    }
    lowTrim1.processHighPass(out, out + n, out);
    lowTrim2.processHighPass(out, out + n, out);

    float* up = oversampled.data();
    const int length = oversampledCount;
    oversampler.getUpsampler().upsample(out, up, n, kFactor);
    const float drive = g * driveMultiplier * inputScale;
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 14 % more instructions a block (143,300 against 125,200 at 512 samples, callgrind), so the
    // shared pass stays.
    oversampler.filterAround(up, length, [&](float* chunk, int samples) {
        inputCoupling.processHighPass(chunk, chunk + samples, chunk);
        for (int i = 0; i < samples; ++i) {
            chunk[i] = curve.calc(chunk[i] * drive) - curveOffset;
        }
    });
    oversampler.getDownsampler().downsample(up, out, n, kFactor);

    outputCoupling.processHighPass(out, out + n, out);
    for (int i = 0; i < n; ++i) {
        out[i] = highTrim2.process(highTrim1.process(out[i])) * l;
    }
}
