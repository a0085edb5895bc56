#include "dist/ObsessiveDrive/ObsessiveDrive.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SamplePipeline.h"
#include "tables/EndpointList.h"
#include "tables/ObsessiveDriveTables.h"

namespace {

constexpr int kFactor = 4;
constexpr float kDriveScale = 1.84f;
// Samples per part of the pipelined stage pass.
constexpr int kPipelinePart = 32;

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
ObsessiveDrive::ObsessiveDrive(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), oversampledLength(this->blockSize * oversamplingFactor),
      oversampler(this->blockSize, oversamplingFactor, filterChoice), up(drive_controls::lengthOf(oversampledLength), 0.0f),
      stageOut(drive_controls::lengthOf(oversampledLength), 0.0f), input(drive_controls::lengthOf(blockSize), 0.0f),
      wet(drive_controls::lengthOf(blockSize), 0.0f), gainStage(oversampledLength, kFactor * sampleRate),
      clipper(oversampledLength, kFactor * sampleRate), midBoost(oversampledLength, kFactor * sampleRate),
      toneStage(oversampledLength, kFactor * sampleRate),
      blendSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      dryLevelSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      dry(drive_controls::lengthOf(blockSize), 0.0f), inputHighPass(0.0f, 25.0f, 0.7f, sampleRate),
      presenceCut(-0.7f, 4217.5f, 0.6f, sampleRate), bassPeak(2.0f, 115.0f, 0.6f, sampleRate),
      airPeak(1.0f, 8000.0f, 0.2f, sampleRate), outputHighPass(0.0f, 25.0f, 0.7f, sampleRate),
      trebleShelf(-1.5f, 8000.0f, 0.7f, sampleRate), lowShelf(2.0f, 80.0f, 0.95f, sampleRate),
      driveShelf(0.0f, 100.0f, kDriveShelfQ, sampleRate) {
    driveTaper.init(tables::endpoints(tables::kObsessiveDriveGainTaper));
    shelfGainTaper.init(tables::endpoints(tables::kObsessiveDriveShelfGainTaper));
    shelfFreqTaper.init(tables::endpoints(tables::kObsessiveDriveShelfFreqTaper));
}

void ObsessiveDrive::setDrive(float knob, bool immediate) {
    drive = drive_controls::cleanKnob(knob);
    // The pot setting is scaled to the drive resistance (1.84 megohms at full turn) here, and the gain
    // stage's smoother takes the product; the same product reaches the smoother whichever side of the
    // setter multiplies.
    gainStage.setDrive(kDriveScale * driveTaper.calc(drive), immediate);
    // The shelf's gain first, then its corner (its Q stays the 0.8 it was built with).
    driveShelf.setGainDB(shelfGainTaper.calc(drive));
    driveShelf.setFreq(shelfFreqTaper.calc(drive));
    bassPeak.setGain(2.0f);
}

void ObsessiveDrive::setTone(float knob, bool immediate) {
    tone = drive_controls::cleanKnob(knob);
    toneStage.setTone(tone, immediate);
}

void ObsessiveDrive::setVolume(float knob, bool immediate) {
    volume = drive_controls::cleanKnob(knob);
    toneStage.setVolume(volume, immediate);
    dryLevelSmoother.setTarget(volume, immediate);
}

void ObsessiveDrive::setFilter(int flag) {
    toneStage.setFilter(flag);
}

void ObsessiveDrive::setBlend(float value, bool immediate) {
    blendSmoother.setTarget(drive_controls::finiteKnob(value), immediate);
}

void ObsessiveDrive::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const int n = blockSize;
    const int length = oversampledLength;
    float* x = input.data();
    for (int i = 0; i < n; ++i) {
        x[i] = (inLeft[i] + inRight[i]) * 0.5f;
    }
    const float dryLevel = dryLevelSmoother.process();
    inputHighPass.process(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        dry[static_cast<std::size_t>(i)] = x[i] * dryLevel;
    }
    float* u = up.data();
    float* s = stageOut.data();
    oversampler.getUpsampler().upsample(x, u, n, kFactor);
    gainStage.step();
    // The up filter, the stages and the down filter, each over the whole oversampled block in turn.
    oversampler.getUpFilter()->process(u, u + length, u);
    const auto runStages = [&](float* chunk, int count) {
        if (!toneStage.isSettled()) {
            float* stage = s + (chunk - u);
            gainStage.filter(chunk, stage, count);
            clipper.process(stage, count);
            midBoost.process(stage, count);
            toneStage.process(stage, chunk, count);
            return;
        }
        // With the tone network at rest the four stages' recursions (the shelf with the network) run
        // in one pipelined pass, so they overlap instead of waiting on each other pass by pass (the
        // same steps in the same order per stage: the same bits).
        SVStep shelf = toneStage.shelfStep();
        eachSamplePipelined<kPipelinePart>(
            chunk, count,
            pipelineStage([&](float x) { return gainStage.filterStep(x); },
                          [&](float* span, int n) { gainStage.saturate(span, n); }),
            pipelineStage([&](float x) { return clipper.step(x); }),
            pipelineStage([&](float x) { return midBoost.step(x); }),
            pipelineStage([&](float x) { return shelf(toneStage.networkStep(x)); }));
        toneStage.keepShelf(shelf);
    };
    runStages(u, length);
    oversampler.getDownFilter()->process(u, u + length, u);
    float* y = wet.data();
    oversampler.getDownsampler().downsample(u, y, n, kFactor);

    const float blend = blendSmoother.process();
    presenceCut.process(y, y + n, y);
    trebleShelf.processInPlace(y, n);
    // Three sections in series, side by side in skewed lanes (the same as in turn).
    processBiQuadSeries<3>({&bassPeak, &outputHighPass, &airPeak}, y, n);
    processSVChain<2>({&lowShelf, &driveShelf}, y, n);
    for (int i = 0; i < n; ++i) {
        outLeft[i] = (1.0f - blend) * dry[static_cast<std::size_t>(i)] + blend * y[i];
    }
    std::copy(outLeft, outLeft + n, outRight);
}
