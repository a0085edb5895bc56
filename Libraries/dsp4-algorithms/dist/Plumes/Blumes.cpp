/*
 * Builds the stages of a drive effect and routes its knobs to them. The gain and tone filters are
 * built for the block length and sample rate times the oversampling factor, while the level and
 * the DC blocker run at the plain ones. Each knob is cleaned, mapped by its own taper and handed
 * to its stage.
 */
#include "dist/Plumes/Blumes.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

#include "tables/EndpointList.h"
#include "tables/PlumesTables.h"

namespace {

// Wraps init in a function so that blendMap can be set up in the constructor's initialiser list.
TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(points);
    return t;
}

} // namespace

// A negative block size is taken as 0 (no samples), not used as a count or a buffer length.
Blumes::Blumes(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      monoBuffer(static_cast<std::size_t>(this->blockSize), 0.0f), oversampledLength(this->blockSize * factor),
      oversampler(this->blockSize, factor, filterChoice), upBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
      dryBuffer(static_cast<std::size_t>(oversampledLength), 0.0f), gainMap("t30"), toneMap("t15rs"),
      levelMap("t50"), blendMap(taper(tables::endpoints(tables::kBlumesBlendTaper))),
      blendSmoother(0.5f, TimeConstantSec{kControlTimeConstantSec}, sampleRate),
      dcBlocker(5.0f, sampleRate, this->blockSize), gainFilter(oversampledLength, sampleRate * static_cast<float>(factor)),
      clipper(this->blockSize, sampleRate, factor), toneFilter(oversampledLength, sampleRate * static_cast<float>(factor)),
      level(this->blockSize, sampleRate) {}

// The blend follows the mapped gain value, not the raw knob, so a change to gainMap also moves the
// blend. Both targets take the same immediate flag and so jump or glide together.
void Blumes::setGain(float knob, bool immediate) {
    const float value = gainMap.calc(drive_controls::cleanKnob(knob));
    gainFilter.setControl(value, immediate);
    blendSmoother.setTarget(blendMap.calc(value), immediate);
}

void Blumes::setTone(float knob, bool immediate) {
    toneFilter.setControl(toneMap.calc(drive_controls::cleanKnob(knob)), immediate);
}

void Blumes::setLevel(float knob, bool immediate) {
    level.setLevel(levelMap.calc(drive_controls::cleanKnob(knob)), immediate);
}

// The mode has no immediate flag; the clipper alone decides how a change takes hold.
void Blumes::setMode(unsigned mode) {
    clipper.setMode(mode);
}
