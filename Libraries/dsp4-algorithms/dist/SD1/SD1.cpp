#include "dist/SD1/SD1.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/SD1Tables.h"
#include "tables/fitted/SD1Curves.h"

namespace {

constexpr int kFactor = 3;

template <int N> CurveStage<CubicSpline<N, float>> stageOf(const tables::FittedSpline<N>& curve, int blockSize) {
    return CurveStage<CubicSpline<N, float>>(
        CurveStageSettings{}, CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi), kFactor, blockSize);
}

} // namespace

// A negative block size is taken as 0 (the buffers are sized from it, and a vector cannot be sized
// from a negative count); each buffer keeps at least one sample.
SD1::SD1(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), baseBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      upBuffer(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f), upLength(kFactor * this->blockSize),
      upRate(kFactor * sampleRate), driveStage(upLength, upRate), toneStage(upLength, upRate),
      levelStage(upLength, upRate), clipGainSmoother(upRate),
      clipLower(stageOf(tables::kSD1ClipLowerCurve, this->blockSize)),
      clipMiddle(stageOf(tables::kSD1ClipMiddleCurve, this->blockSize)),
      clipUpper(stageOf(tables::kSD1ClipUpperCurve, this->blockSize)),
      outputCurve(stageOf(tables::kSD1OutputCurve, this->blockSize)) {
    clipGainTaper.init(tables::endpoints(tables::kSD1ClipGainTaper));
    levelStage.setLevel(0.0f, false);
    toneStage.setTone(0.0f, false);
    driveStage.setDrive(0.0f, false);
    clipGainSmoother.setTarget(clipGainTaper.calc(0.0f));
}

// The drive takes a NaN knob as 0: its smoother takes the knob itself, and a NaN there would stay
// for good (no gliding setting could move it) and redesign the drive network every sample.
void SD1::setDrive(float knob, bool immediate) {
    const float drive = drive_controls::cleanKnob(knob);
    driveStage.setDrive(drive, immediate);
    clipGainSmoother.setTarget(clipGainTaper.calc(drive), immediate);
}

// The tone and the level pass a NaN knob on: their tapers' lookups hold it to position 0 before
// their smoothers see it.
void SD1::setTone(float knob, bool immediate) {
    toneStage.setTone(drive_controls::unitKnob(knob), immediate);
}

void SD1::setLevel(float knob, bool immediate) {
    levelStage.setLevel(drive_controls::unitKnob(knob), immediate);
}

void SD1::process(const float* first, const float* last, float* out) {
    drive_controls::inPieces(first, last, out, blockSize,
                             [this](const float* in, float* o, int count) { processBlock(in, o, count); });
}

void SD1::processBlock(const float* in, float* out, int count) {
    const int length = count * kFactor;
    float* up = upBuffer.data();
    upsample3x(in, in + count, up);
    // Each step over the whole oversampled block in turn.
    processSosCascade5(upFilter, up, up + length, up);
    driveStage.process(up, length);
    for (int i = 0; i < length; ++i) {
        const float g = clipGainSmoother.process();
        const float v = up[i];
        const double wide = v;
        const float c = wide < -clipLimit  ? clipLower.evaluate(v)
                        : wide > clipLimit ? clipUpper.evaluate(v)
                                           : clipMiddle.evaluate(v);
        up[i] = c * g;
    }
    drive_controls::scaleBlock(up, length, kMinusOneDb);
    toneStage.process(up, length);
    outputCurve.process(up, up + length, up);
    levelStage.process(up, length);
    drive_controls::scaleBlock(up, length, kPlusOneDb);
    processSosCascade5(downFilter, up, up + length, up);
    // Every third sample back into the base buffer (its input is used up by now), then the last
    // trim from there into out.
    float* base = baseBuffer.data();
    downsample3x(up, up + length, base);
    for (int i = 0; i < count; ++i) {
        out[i] = kMinusOneDb * base[i];
    }
}
