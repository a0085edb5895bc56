#include "dist/ZenDrive/ZenDrive.h"

#include <algorithm>

#include "common/WidenedSpline.h"
#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/ZenDriveTables.h"
#include "tables/fitted/ZenDriveCurves.h"

namespace {

constexpr int kFactor = 4;
constexpr int kFilterChoice = 12;

// A piece of the clipping curve over the table's rows in double, its work buffer one oversampled block.
template <const tables::FittedSpline<128>& Table> CurveStage<CubicSpline<128, double>> curvePiece(int blockSize) {
    return CurveStage<CubicSpline<128, double>>(CurveStageSettings{}, widened_spline::splineOf<128, Table>(), kFactor,
                                                blockSize);
}

} // namespace

// A negative block size is taken as 0 (no samples), so that the oversampled length and the
// buffers built from it have a size; the buffers hold at least one sample.
ZenDrive::ZenDrive(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), monoBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      oversamplingFactor(kFactor), filterChoice(kFilterChoice), oversampledLength(this->blockSize * oversamplingFactor),
      oversampler(this->blockSize, oversamplingFactor, filterChoice),
      upBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      dryBuffer(drive_controls::lengthOf(oversampledLength), 0.0f),
      blendSmoother(0.5f, TimeConstantSec{0.0032f}, sampleRate), gainStage(oversampledLength, kFactor * sampleRate),
      lowerCurve(curvePiece<tables::kZenDriveLowerCurve>(this->blockSize)),
      middleCurve(curvePiece<tables::kZenDriveMiddleCurve>(this->blockSize)),
      upperCurve(curvePiece<tables::kZenDriveUpperCurve>(this->blockSize)),
      toneStage(oversampledLength, kFactor * sampleRate) {
    gainLaw.init(tables::endpoints(tables::kZenDriveGainLaw));
    toneLaw.init(tables::endpoints(tables::kZenDriveToneLaw));
    volumeLaw.init(tables::endpoints(tables::kZenDriveVolumeLaw));
    blendLaw.init(tables::endpoints(tables::kZenDriveBlendLaw));
}

void ZenDrive::setGain(float knob, bool immediate) {
    const float c = gainLaw.calc(drive_controls::cleanKnob(knob));
    gainStage.setGainResistance(c, immediate);
    blendSmoother.setTarget(blendLaw.calc(c), immediate);
}

void ZenDrive::setVoice(float knob, bool immediate) {
    gainStage.setVoice(drive_controls::cleanKnob(knob), immediate);
}

void ZenDrive::setTone(float knob, bool immediate) {
    toneStage.setTone(toneLaw.calc(drive_controls::cleanKnob(knob)), immediate);
}

void ZenDrive::setVolume(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    toneStage.setVolume(clean, volumeLaw.calc(clean), immediate);
}

void ZenDrive::process(float* buffer) {
    const float blend = blendSmoother.process();
    float* up = upBuffer.data();
    float* dry = dryBuffer.data();
    const int length = oversampledLength;
    oversampler.getUpsampler().upsample(buffer, up, blockSize, oversamplingFactor);
    // Each step over the whole oversampled block in turn.
    oversampler.getUpFilter()->process(up, up + length, up);
    std::copy(up, up + length, dry);
    gainStage.process(up, length);
    for (int i = 0; i < length; ++i) {
        const float x = static_cast<float>(static_cast<double>(up[i]) * kCurveDrive);
        up[i] = x;
        // Each piece read as the borrowing stage's evaluate reads a curve held elsewhere: a NaN sample
        // at 0 (through the curve it would hold the tone and down filters at NaN), the value in the
        // spline's own double, unrounded.
        const double c = x >= kUpperJoin   ? upperCurve.value(x)
                         : x >= kLowerJoin ? middleCurve.value(x)
                                           : lowerCurve.value(x);
        const float y = static_cast<float>(c + static_cast<double>(blend * dry[i])) * kCurveScale;
        up[i] = std::clamp(y, kLowerRail, kUpperRail);
    }
    toneStage.process(up, length);
    oversampler.getDownFilter()->process(up, up + length, up);
    oversampler.getDownsampler().downsample(up, buffer, blockSize, oversamplingFactor);
}
