#pragma once

#include <string>

#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDMonoAmp.h"

// Base of the RW amp model units: the mono amp chain (DspUnitACDMonoAmp) with nothing after the
// cabinets, that is DspUnitACDAmpKV without the effects loop, and a tapered volume.
//
//   "volume" (float, 0): a position through the "t30" taper (0.3 at mid-travel); always read
//       from and written to the archive under its name.
//   "gatePreset", "cabsimType": as DspUnitACDMonoAmp says.
//
// Called on the thread that owns the preset.
class DspUnitACDAmpRW : public DspUnitACDMonoAmp {
public:
    static constexpr float kDefaultVolume = 0.0f; // taper position

    DspUnitACDAmpRW(std::string name, int blockSize, float sampleRate);
};
