/*
 * Gives the mono amp chain a volume that runs through a taper and leaves the insert empty.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"

#include "dsp4-math/StandardTaper.h"
#include "dsp4-utility/SourcePath.h"

namespace {

float taperedGain(float position) {
    // Built on the first call, which the base constructor makes through initVolume, and shared by
    // the RW units from then on.
    static const StandardTaper taper("t30");
    return taper.calc(position);
}

const DspUnitACDMonoAmp::Form kForm{"DspUnitACDAmpRW", VLX_SOURCE_PATH, DspUnitACDAmpRW::kDefaultVolume, taperedGain, ""};

} // namespace

DspUnitACDAmpRW::DspUnitACDAmpRW(std::string unitName, int blockSize, float sampleRate)
    : DspUnitACDMonoAmp(std::move(unitName), blockSize, sampleRate, kForm) {}
