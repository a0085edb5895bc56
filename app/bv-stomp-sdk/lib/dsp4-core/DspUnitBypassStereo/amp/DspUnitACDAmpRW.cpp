#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h"

#include "dsp4-math/StandardTaper.h"

namespace {

float taperedGain(float position) {
    static const StandardTaper taper("t30");
    return taper.calc(position);
}

constexpr DspUnitACDMonoAmp::Form kForm{"DspUnitACDAmpRW", __FILE__, 0.0f, taperedGain, "", false};

} // namespace

DspUnitACDAmpRW::DspUnitACDAmpRW(std::string unitName, int blockSize, float sampleRate)
    : DspUnitACDMonoAmp(std::move(unitName), blockSize, sampleRate, kForm) {}
