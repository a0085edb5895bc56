#include "dist/TubeScreamer/TubeScreamer.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TubeScreamerTables.h"

namespace {

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range; the output high-pass is built for blocks of at least one sample.
TubeScreamer::TubeScreamer(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), work(drive_controls::lengthOf(blockSize), 0.0f),
      dry(drive_controls::lengthOf(blockSize), 0.0f), inputDcBlocker(15.6f, sampleRate, 0.0f),
      outputHighPass(20.0f, sampleRate, std::max(blockSize, 1)), clipper(blockSize, sampleRate),
      toneStage(blockSize, sampleRate), dryLevel(sampleRate), blend(sampleRate) {
    levelTaper.init(tables::endpoints(tables::kTubeScreamerLevelTaper));
    setOverdrive(0.5f, true);
    toneStage.setVolume(0.5f, true);
    dryLevel.setImmediate(dbToGain(levelTaper.calc(0.5f)));
    setTone(0.5f, true);
    setBlend(0.0f, true);
}

// The overdrive and the level take a NaN knob as 0: the hold to 0..1 lets it through, and the drive
// position min(knob, 0.99) and the tone stage's volume position would both be NaN and stay in their
// smoothers for good (the drive's would also make the curve index an int conversion of a NaN). The
// tone passes a NaN on: the tone stage's end replacement lets it through and its taper reads it at
// position 0, below the 0.0001 a knob of 0 is replaced by. The blend, applied as it comes, takes a
// NaN or an infinity as the nearer end of 0..1, as its smoother would keep either for good.
void TubeScreamer::setOverdrive(float knob, bool immediate) {
    const float overdrive = drive_controls::cleanKnob(knob);
    lastOverdrive = overdrive;
    clipper.setDrive(overdrive, immediate);
}

void TubeScreamer::setTone(float knob, bool immediate) {
    lastTone = drive_controls::unitKnob(knob);
    toneStage.setTone(lastTone, immediate);
}

void TubeScreamer::setLevel(float knob, bool immediate) {
    const float level = drive_controls::cleanKnob(knob);
    toneStage.setVolume(level, immediate);
    dryLevel.setTarget(dbToGain(levelTaper.calc(level)), immediate);
}

void TubeScreamer::setBlend(float value, bool immediate) {
    blend.setTarget(drive_controls::finiteKnob(value), immediate);
}

void TubeScreamer::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        work[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processBlock(outL);
    std::copy(outL, outL + blockSize, outR);
}

void TubeScreamer::processMono(const float* in, float* out) {
    std::copy(in, in + blockSize, work.begin());
    processBlock(out);
}

// work holds the mono input.
void TubeScreamer::processBlock(float* out) {
    float* w = work.data();
    for (int i = 0; i < blockSize; ++i) {
        dry[static_cast<std::size_t>(i)] = dryLevel.process() * w[i];
    }
    inputDcBlocker.processHighPass(w, w + blockSize, w);
    clipper.process(w, blockSize);
    toneStage.process(w, blockSize);
    for (int i = 0; i < blockSize; ++i) {
        const float b = blend.process();
        out[i] = outputHighPass.process(b * dry[static_cast<std::size_t>(i)] + (1.0f - b) * w[i]);
    }
    // A blend far outside 0..1 (beyond about 1e37) can carry the mix past the largest float, and the
    // output high-pass then holds an infinity or a NaN, which every later sample shows. It starts
    // again from rest, so that the pedal plays once the blend is back; a finite block leaves it be.
    if (blockSize > 0 && !std::isfinite(out[blockSize - 1])) {
        outputHighPass.reset();
    }
}
