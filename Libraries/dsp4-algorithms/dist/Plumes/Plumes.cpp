#include "dist/Plumes/Plumes.h"

#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/PlumesTables.h"

namespace {

constexpr const char* kTag = "Plumes";

TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(points);
    return t;
}

// The knob on the pedal's 1 to 10 scale.
double panel(float knob) {
    return 1.0 + 9.0 * static_cast<double>(knob);
}

} // namespace

Plumes::Plumes(int blockSize, float sampleRate)
    : core(blockSize, sampleRate), gainMap(taper(tables::endpoints(tables::kPlumesGainTaper))),
      toneMap(taper(tables::endpoints(tables::kPlumesToneTaper))),
      levelMap(taper(tables::endpoints(tables::kPlumesLevelTaper))),
      blendMap(taper(tables::endpoints(tables::kPlumesBlendTaper))) {}

void Plumes::setGain(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = gainMap.calc(clean);
    core.setGain(value, blendMap.calc(value), immediate);
    vlx::VelmarLogger::log(kTag, "setGain: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(value), panel(clean));
}

void Plumes::setTone(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = toneMap.calc(clean);
    core.setTone(value, immediate);
    vlx::VelmarLogger::log(kTag, "setTone: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(value), panel(clean));
}

void Plumes::setLevel(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = levelMap.calc(clean);
    core.setLevel(value, immediate);
    vlx::VelmarLogger::log(kTag, "setLevel: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(clean),
                           static_cast<double>(value), panel(clean));
}

void Plumes::setMode(int mode) {
    core.setMode(static_cast<unsigned>(mode));
    vlx::VelmarLogger::log(kTag, "setMode: mode=%u", core.getMode());
}
