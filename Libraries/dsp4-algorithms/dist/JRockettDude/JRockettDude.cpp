#include "dist/JRockettDude/JRockettDude.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

using drive_controls::lengthOf;
using drive_controls::unitKnob;

namespace {

constexpr const char* kTag = "JRockettDude";

// Logs the knob as passed; false for a NaN, which passes the hold to 0..1 unchanged. The drive,
// treble and deep setters drop it after the record: their smoothers take the knob itself, and a NaN
// kept there would hold each later block at the bottom of the knob's tapers whatever the knob is
// then set to.
bool logged(const char* format, float knob) {
    vlx::VelmarLogger::log(kTag, format, static_cast<double>(knob));
    return !std::isnan(knob);
}

} // namespace

// A negative block size is taken as 0 (no samples), not used as a count or a length.
JRockettDude::JRockettDude(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), work(lengthOf(blockSize)),
      inputHighPass(77.0f, this->sampleRate, blockSize), inputStage(blockSize, sampleRate),
      driveStage(blockSize, sampleRate), diodeStage(blockSize, sampleRate), voicingEq(blockSize, sampleRate), levelStage(blockSize, sampleRate), deepStage(blockSize, sampleRate),
      trebleStage(blockSize, sampleRate), outputHighPass(5.0f, sampleRate, blockSize) {}

void JRockettDude::setDrive(float knob, bool immediate) {
    if (logged("setDrive: %f", knob)) {
        driveStage.setDrive(unitKnob(knob), immediate);
    }
}

void JRockettDude::setTreble(float knob, bool immediate) {
    if (logged("setTreble: %f", knob)) {
        trebleStage.setTreble(unitKnob(knob), immediate);
    }
}

void JRockettDude::setDeep(float knob, bool immediate) {
    if (logged("setDeep: %f", knob)) {
        deepStage.setDeep(unitKnob(knob), immediate);
    }
}

// The level's smoother takes the taper's value, and the taper reads a NaN as position 0: a NaN plays
// as knob 0 (the level at 0) and a later knob moves the level again, so it is passed on.
void JRockettDude::setLevel(float knob, bool immediate) {
    logged("setLevel: %f", knob);
    levelStage.setLevel(unitKnob(knob), immediate);
}

void JRockettDude::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize;
    float* w = work.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputHighPass.process((inL[i] + inR[i]) * 0.5f);
    }
    inputStage.process(w, w);
    driveStage.process(w, w);
    diodeStage.process(w, w);
    voicingEq.process(w, w);
    levelStage.process(w, w);
    deepStage.process(w, w);
    trebleStage.process(w, w);
    for (int i = 0; i < n; ++i) {
        w[i] = outputHighPass.process(w[i]);
    }
    std::copy(w, w + n, outL);
    std::copy(w, w + n, outR);
}
