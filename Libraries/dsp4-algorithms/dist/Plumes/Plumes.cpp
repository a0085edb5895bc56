/*
 * Builds the pedal's stages and turns knob moves into their targets; the audio block itself runs
 * in PlumesCore over the members constructed here. Each knob setter cleans its argument, maps it
 * through its taper and passes the result to a smoothed control, as a jump or a glide. The mode
 * goes straight to the clipper, with no taper or glide. Setters write state that process reads and
 * take no lock, so both must stay on one thread.
 */
#include "dist/Plumes/Plumes.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/PlumesTables.h"

namespace {

constexpr const char* kTag = "Plumes";

// Returns a taper already loaded with its points, so the constructor can build each map in its
// initialiser list.
TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(points);
    return t;
}

// The knob's position on the pedal's 1 to 10 scale, 1 + 9 knob, of the knob the record shows: the
// argument as received for gain and tone, the cleaned knob for level.
double panel(float knob) {
    // A knob of 0.5 gives 5.5. The value serves the log alone and reaches no stage.
    return 1.0 + 9.0 * static_cast<double>(knob);
}

} // namespace

// A negative block size is taken as 0 (no samples), not used as a count or a buffer length.
Plumes::Plumes(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      monoBuffer(static_cast<std::size_t>(this->blockSize), 0.0f), oversampledLength(this->blockSize * factor),
      oversampler(this->blockSize, factor, filterChoice), upBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
      dryBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
      gainMap(taper(tables::endpoints(tables::kPlumesGainTaper))),
      toneMap(taper(tables::endpoints(tables::kPlumesToneTaper))),
      levelMap(taper(tables::endpoints(tables::kPlumesLevelTaper))),
      blendMap(taper(tables::endpoints(tables::kPlumesBlendTaper))),
      blendSmoother(0.5f, TimeConstantSec{kControlTimeConstantSec}, sampleRate),
      dcBlocker(5.0f, sampleRate, this->blockSize),
      gainFilter(oversampledLength, sampleRate * static_cast<float>(factor)),
      clipper(this->blockSize, sampleRate, factor),
      toneFilter(oversampledLength, sampleRate * static_cast<float>(factor)), level(this->blockSize, sampleRate) {}

void Plumes::setGain(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = gainMap.calc(clean);
    gainFilter.setControl(value, immediate);
    // The blend map reads the mapped gain, not the knob, so a change to the gain taper also shifts
    // where the dry share moves.
    blendSmoother.setTarget(blendMap.calc(value), immediate);
    vlx::VelmarLogger::log(kTag, "setGain: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(value), panel(knob));
}

void Plumes::setTone(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = toneMap.calc(clean);
    toneFilter.setControl(value, immediate);
    vlx::VelmarLogger::log(kTag, "setTone: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(knob),
                           static_cast<double>(value), panel(knob));
}

void Plumes::setLevel(float knob, bool immediate) {
    const float clean = drive_controls::cleanKnob(knob);
    const float value = levelMap.calc(clean);
    // The level glides per sample, whereas the gain and tone controls step once per block.
    level.setLevel(value, immediate);
    vlx::VelmarLogger::log(kTag, "setLevel: knob=%0.3f, value=%0.3f, panel=%0.2f", static_cast<double>(clean),
                           static_cast<double>(value), panel(clean));
}

void Plumes::setMode(unsigned mode) {
    clipper.setMode(mode);
    // Reads the mode back from the clipper after its clamp, so a call with 7 logs 2.
    vlx::VelmarLogger::log(kTag, "setMode: mode=%u", clipper.getMode());
}
