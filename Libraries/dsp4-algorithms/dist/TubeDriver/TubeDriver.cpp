#include "dist/TubeDriver/TubeDriver.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "tables/fitted/TubeDriverCurves.h"

namespace {

constexpr int kFactor = 3;
constexpr float kPreDriveGain = 0.494310687f;  // 10^-0.306
constexpr float kPostDriveGain = 0.489215255f; // 10^-0.3105
constexpr TimeConstantSec kLevelGlide{0.1f};

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<10>& curve) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

int oversampledLength(int blockSize) {
    return std::max(blockSize, 0) * kFactor;
}

} // namespace

// A negative block size is taken as 0 and every buffer holds at least one sample, so that no size
// can make a buffer's length wrap round to a huge allocation.
TubeDriver::TubeDriver(int blockSize, float sampleRate, float inputScale)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), inputScale(inputScale),
      inverseInputScale(1.0f / inputScale), work(drive_controls::lengthOf(blockSize), 0.0f),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f),
      inputBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      outLevel(kLevelGlide, drive_controls::blockRate(blockSize, sampleRate)),
      bias(kLevelGlide, drive_controls::blockRate(blockSize, sampleRate)), outLevelTaper("t35"), hiLevelTaper("t20"),
      loLevelTaper("t25"), driveTaper("t25"), biasTaper("t15"), driveStage(blockSize, sampleRate),
      lowPass(14000.0f, this->sampleRate), ax7FirstCurve(curveOf(tables::kTubeDriver12AX7FirstCurve)),
      ax7SecondCurve(curveOf(tables::kTubeDriver12AX7SecondCurve)),
      at7FirstCurve(curveOf(tables::kTubeDriver12AT7FirstCurve)),
      at7SecondCurve(curveOf(tables::kTubeDriver12AT7SecondCurve)),
      ax7First(ax7FirstCurve, oversampledLength(blockSize)), ax7Second(ax7SecondCurve, oversampledLength(blockSize)),
      at7First(at7FirstCurve, oversampledLength(blockSize)), at7Second(at7SecondCurve, oversampledLength(blockSize)),
      outputHighPass(64.0f, sampleRate, 0.0f), toneStage(blockSize, sampleRate), preDriveGain(kPreDriveGain),
      postDriveGain(kPostDriveGain), firstStage(&ax7First), secondStage(&ax7Second) {}

// A NaN knob is taken as 0 by every setter: the hold to 0..1 lets it through, its taper ("t35",
// "t15", "t25" or "t20") gives NaN, the stages' position limits pass that on, and it would stay in a
// smoother for good.
void TubeDriver::setOutLevel(float knob, bool immediate) {
    outLevel.setTarget(outLevelTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TubeDriver::setBias(float knob, bool immediate) {
    bias.setTarget(biasTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TubeDriver::setTubeDrive(float knob, bool immediate) {
    driveStage.setDrive(driveTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TubeDriver::setLoLevel(float knob, bool immediate) {
    toneStage.setLow(loLevelTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TubeDriver::setHiLevel(float knob, bool immediate) {
    toneStage.setHigh(hiLevelTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TubeDriver::setTubeType(bool type) {
    firstStage = type ? &at7First : &ax7First;
    secondStage = type ? &at7Second : &ax7Second;
}

void TubeDriver::reset() {
    outLevel.setImmediate(outLevel.getTarget());
    bias.setImmediate(bias.getTarget());
    driveStage.reset();
    lowPass.reset();
    antiImaging.reset();
    antiAliasing.reset();
    outputHighPass.reset();
    toneStage.reset();
}

// The block code lives here with the drive it runs, not in the unit's generated source: the drive
// library builds, tests and benchmarks each drive on its own, without the unit library.
// The level and bias smoothers step once at the block's start.
void TubeDriver::process(const float* in, float* out) {
    const int count = blockSize;
    const float level = outLevel.process();
    const float c = biasOffset(bias.process());
    const float d = static_cast<float>(firstStage->evaluate(c));
    const float e = static_cast<float>(secondStage->evaluate(c));

    float* w = work.data();
    for (int i = 0; i < count; ++i) {
        w[i] = in[i] * preDriveGain * inputScale;
    }
    driveStage.process(w, count);
    for (int i = 0; i < count; ++i) {
        w[i] *= postDriveGain;
    }
    lowPass.processBlock(w, w + count, w);
    for (int i = 0; i < count; ++i) {
        w[i] += c;
    }
    const int length = count * kFactor;
    float* up = oversampled.data();
    upsample3x(w, w + count, up);
    // The anti-imaging and anti-aliasing cascades (processSosCascade5's recursion each, the same
    // bits) with the triodes between them, each over the whole block in turn: the first stage, then the bias point
    // back less the first curve's own value there (c - d, formed once), the second stage, less its
    // value there.
    const float restore = c - d;
    TriodeStage& first = *firstStage;
    TriodeStage& second = *secondStage;
    antiImaging.process(up, up + length, up);
    first.process(up, up + length, up);
    for (int i = 0; i < length; ++i) {
        up[i] += restore;
    }
    second.process(up, up + length, up);
    for (int i = 0; i < length; ++i) {
        up[i] -= e;
    }
    antiAliasing.process(up, up + length, up);
    downsample3x(up, up + length, w);
    outputHighPass.processHighPass(w, w + count, w);
    toneStage.process(w, count);
    for (int i = 0; i < count; ++i) {
        out[i] = w[i] * inverseInputScale * -level;
    }
}
