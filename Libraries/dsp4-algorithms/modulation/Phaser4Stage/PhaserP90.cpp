#include "modulation/Phaser4Stage/PhaserP90.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The P90 model: its settings and its four stages (gain, selectors, rest frequency, depth share).
constexpr Phaser4StageSettings kSettings{50.0f, 1.2f,  0.35f, 1.0f,  0.0f, 0.28f, 0.876f, 0.671f,
                                         0,     0.25f, 0.1f,  10.0f, 0.1f, 0.28f, 0.33f};
// Every stage is connected to the feedback gain, but only stage 2 takes the feedback in (its source
// selector 1) and only stage 4 gives it out (its sink selector 1): a stage with the gain and no
// source adds no feedback.
constexpr PhaseShiftStageSettings kStage1{0.707f, 1, 1, 0, 0, 375.0f, 0.98f};
constexpr PhaseShiftStageSettings kStage2{1.0f, 1, 1, 1, 0, 350.0f, 0.95f};
constexpr PhaseShiftStageSettings kStage3{1.0f, 1, 1, 0, 0, 342.0f, 0.89f};
constexpr PhaseShiftStageSettings kStage4{1.0f, 1, 1, 0, 1, 335.0f, 0.99f};
constexpr Phaser4StageConfig kConfig{&kSettings, {&kStage1, &kStage2, &kStage3, &kStage4}};

// The line the records of a knob outside 0..1 name: the device's own source reports them there.
constexpr int kInvalidKnobLine = 190;

// What follows a knob's record: a setter's flushes standard output, the block's does not.
enum class AfterRecord { keep, flush };

// A value outside 0..1 (or NaN) is logged and taken as 0.
float checkedKnob(float value, AfterRecord after) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, kInvalidKnobLine, "invalid knob value, %f",
                                 static_cast<double>(value));
        if (after == AfterRecord::flush) {
            vlx::VelmarLogger::flushAfterError();
        }
        return 0.0f;
    }
    return value;
}

} // namespace

PhaserP90::PhaserP90(int blockSize, float sampleRate)
    : Phaser4StageCore(sampleRate, kConfig), blockSize(blockSize),
      input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      rateRange(kSettings.maxRateHz - kSettings.minRateHz), minRate(kSettings.minRateHz),
      depthRange(kSettings.maxDepth - kSettings.minDepth), minDepth(kSettings.minDepth), rateSmoother(0.1f, 5.0f, sampleRate / static_cast<float>(blockSize)), taper("t30") {}

void PhaserP90::updateModulation() {
    const float r = rateSmoother.process();
    Phaser4StageCore::setRate(r);
    const float t = checkedKnob(taper.calc(1.0f - (r - minRate) / rateRange), AfterRecord::keep);
    setDepth(depthRange * t + minDepth);
}

void PhaserP90::process(const float* input, float* out) {
    updateModulation();
    Phaser4StageCore::process(input, out, std::max(blockSize, 0));
}

// Stored and smoothed as it comes (a non-finite rate keeps the last, as it would stay in the
// smoother for good): a rate outside the range
// gives a depth position outside 0..1, which the block logs and takes as 0 (the fastest depth).
void PhaserP90::setRate(float hz, bool immediate) {
    if (!std::isfinite(hz)) {
        return;
    }
    rate = hz;
    rateSmoother.setTarget(rate, immediate);
}

void PhaserP90::setRateFromPeriod(float periodMs) {
    setRate(1000.0f / periodMs, false);
}

// The setter's record is followed by a flush of standard output, as the modulation algorithms'
// levelled records are. The block's own check of the rate-derived value (updateModulation) runs in
// process on the audio thread and keeps its plain record: a flush there would put a stream flush
// in the block.
void PhaserP90::setDepthKnob(float value) {
    setDepth(depthRange * checkedKnob(value, AfterRecord::flush) + minDepth);
}

void PhaserP90::reset() {
    Phaser4StageCore::reset();
    rateSmoother.setCurrent(rateSmoother.getTarget());
}
