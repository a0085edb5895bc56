#include "dist/NobelsOdr1/NobelsOdr1.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/NobelsOdr1Tables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;
using drive_controls::unitKnob;

namespace {

constexpr float kGlide = 0.005f;

} // namespace

// A negative block size is taken as 0 (no samples), not used as a count or a length.
NobelsOdr1::NobelsOdr1(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), work(lengthOf(blockSize)),
      inputDcBlocker(5.0f, this->sampleRate, blockSize), inputStage(blockSize, sampleRate),
      clipStage(blockSize, sampleRate), diodeStage(blockSize, sampleRate), spectrumStage(blockSize, sampleRate, 0.5f),
      outputFilter(blockSize, sampleRate),
      level(0.5f, TimeConstantSec{kGlide}, blockRate(blockSize, sampleRate)),
      outputDcBlocker(5.0f, sampleRate, blockSize) {
    levelTaper.init(tables::endpoints(tables::kNobelsOdr1LevelTaper));
}

// The knob setters: a NaN passes the hold to 0..1 unchanged and would stay in the stage's smoother
// for good, silencing every later block; the last setting stays.
void NobelsOdr1::setDrive(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        clipStage.setDrive(unitKnob(knob), immediate);
    }
}

void NobelsOdr1::setSpectrum(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        spectrumStage.setSpectrum(unitKnob(knob), immediate);
    }
}

void NobelsOdr1::setLevel(float knob, bool immediate) {
    level.setTarget(levelTaper.calc(unitKnob(knob)), immediate);
}

void NobelsOdr1::setBassCutEnable(bool on) {
    clipStage.setBassCut(on ? 0.0f : 1.0f, false);
}

void NobelsOdr1::setBassCut(float value, bool immediate) {
    if (!std::isnan(value)) {
        clipStage.setBassCut(unitKnob(value), immediate);
    }
}

void NobelsOdr1::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize;
    float* w = work.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputDcBlocker.process((inL[i] + inR[i]) * 0.5f);
    }
    inputStage.process(w, w);
    clipStage.process(w, w);
    diodeStage.process(w, w);
    spectrumStage.process(w, w);
    outputFilter.process(w, w);
    for (int i = 0; i < n; ++i) {
        w[i] = outputDcBlocker.process(w[i]);
    }
    const float l = level.process();
    for (int i = 0; i < n; ++i) {
        const float y = l * w[i];
        outL[i] = y;
        outR[i] = y;
    }
}
