#include "dist/TCIntegratedPre/TCIntegratedPre.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TCIntegratedPreTables.h"

namespace {

constexpr TimeConstantSec kShelfGlide{0.01f};

} // namespace

TCIntegratedPre::TCIntegratedPre(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), monoBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      level(drive_controls::blockRate(blockSize, sampleRate)), toneNetwork(blockSize, sampleRate),
      trebleLowPass(0.0f, 13411.3f, 0.66f, sampleRate),
      lowPassFreq(1000.0f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      firstShelf(0.0f, 100.0f, 0.7f, sampleRate),
      firstShelfGain(0.0f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      firstShelfFreq(1000.0f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      firstShelfQ(0.7f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      secondShelf(0.0f, 100.0f, 0.7f, sampleRate),
      secondShelfGain(0.0f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      secondShelfFreq(1000.0f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)),
      secondShelfQ(0.7f, kShelfGlide, drive_controls::blockRate(blockSize, sampleRate)) {
    levelTaper.init(tables::endpoints(tables::kTCIntegratedPreLevelTaper));
    staticLevelTaper.init(tables::endpoints(tables::kTCIntegratedPreStaticLevelTaper));
    lowPassTaper.init(tables::endpoints(tables::kTCIntegratedPreTrebleCutoffTaper));
    firstShelfGainTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf1GainTaper));
    firstShelfFreqTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf1FreqTaper));
    firstShelfQTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf1QTaper));
    secondShelfGainTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf2GainTaper));
    secondShelfFreqTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf2FreqTaper));
    secondShelfQTaper.init(tables::endpoints(tables::kTCIntegratedPreShelf2QTaper));
}

// The six shelf values always glide to their targets, an immediate set included, so a new fixed-voice
// preamp runs its shelves from their start values towards the bass-0 values. The glide belongs to the
// preamp's bass setter, which owns the shelf smoothers; the knob tables only give the values the
// setter looks up, so an immediate flag passed with them does not reach the shelves.
void TCIntegratedPre::setShelvesFrom(float knob) {
    firstShelfGain.setTarget(firstShelfGainTaper.calc(knob));
    firstShelfFreq.setTarget(firstShelfFreqTaper.calc(knob));
    firstShelfQ.setTarget(firstShelfQTaper.calc(knob));
    secondShelfGain.setTarget(secondShelfGainTaper.calc(knob));
    secondShelfFreq.setTarget(secondShelfFreqTaper.calc(knob));
    secondShelfQ.setTarget(secondShelfQTaper.calc(knob));
}

// Each shelf takes its gain, corner and Q in one design: the design setGainDB, setFreq and setQ leave
// in turn, bit for bit (each set redesigns from the three held values), at one design's cost.
void TCIntegratedPre::stepShelves() {
    firstShelf.setAllParameters(firstShelfGain.process(), firstShelfFreq.process(), firstShelfQ.process());
    secondShelf.setAllParameters(secondShelfGain.process(), secondShelfFreq.process(), secondShelfQ.process());
}

void TCIntegratedPre::setLowPassFrom(float knob) {
    lowPassFreq.setTarget(lowPassTaper.calc(knob));
}

// The treble, the bass and both levels pass a NaN knob on through the hold to 0..1: every value they
// set comes out of a taper whose lookup reads a NaN at position 0, so a NaN sets what 0 sets. The
// treble pot position takes a NaN as 0, as it goes to its smoother unlooked-up and a NaN would stay
// there for good.
void TCIntegratedPre::setTreble(float knob, bool immediate) {
    const float held = drive_controls::unitKnob(knob);
    toneNetwork.setTreble(held, immediate);
    setLowPassFrom(held);
}

void TCIntegratedPre::setTreblePot(float position, bool immediate) {
    const float clean = drive_controls::cleanKnob(position);
    toneNetwork.setTreblePot(clean, immediate);
    setLowPassFrom(clean);
}

void TCIntegratedPre::setBass(float knob, bool immediate) {
    const float held = drive_controls::unitKnob(knob);
    toneNetwork.setBass(held, immediate);
    setShelvesFrom(held);
}

void TCIntegratedPre::setLevel(float knob, bool immediate) {
    level.setTarget(levelTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void TCIntegratedPre::setStaticLevel(float knob, bool immediate) {
    level.setTarget(staticLevelTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void TCIntegratedPre::process(float* inL, float* inR, float* outL, float* outR) {
    float* mono = monoBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    process(mono, outL);
    std::copy(outL, outL + blockSize, outR);
}

void TCIntegratedPre::process(const float* in, float* out) {
    const int n = blockSize;
    const float g = level.process();
    trebleLowPass.setFreq(lowPassFreq.process());
    stepShelves();
    std::copy(in, in + n, out);
    toneNetwork.process(out, n);
    trebleLowPass.processInPlace(out, n);
    firstShelf.processInPlace(out, n);
    secondShelf.processInPlace(out, n);
    drive_controls::scaleBlock(out, n, g);
}
