#include "dist/Plumes/Blumes.h"

#include "tables/EndpointList.h"
#include "tables/PlumesTables.h"

namespace {

TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(points);
    return t;
}

} // namespace

Blumes::Blumes(int blockSize, float sampleRate)
    : core(blockSize, sampleRate), gainMap("t30"), toneMap("t15rs"), levelMap("t50"),
      blendMap(taper(tables::endpoints(tables::kBlumesBlendTaper))) {}

void Blumes::setGain(float knob, bool immediate) {
    const float value = gainMap.calc(drive_controls::cleanKnob(knob));
    core.setGain(value, blendMap.calc(value), immediate);
}

void Blumes::setTone(float knob, bool immediate) {
    core.setTone(toneMap.calc(drive_controls::cleanKnob(knob)), immediate);
}

void Blumes::setLevel(float knob, bool immediate) {
    core.setLevel(levelMap.calc(drive_controls::cleanKnob(knob)), immediate);
}

void Blumes::setMode(int mode) {
    core.setMode(static_cast<unsigned>(mode));
}
