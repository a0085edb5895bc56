#pragma once

#include <string>

#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"

// The AC30 amp's Brilliant channel ("UK30 Brilliant"), the amp of the simulated device's preset:
// "volume", "treble", "bass" and "cut" (0 to 1, default 0.5), then the amp family's output level
// and noise gate and the bypass controls.
class ACD_AC30Brilliant : public AcdDescriptorUnit<DspUnitACDAmp> {
public:
    ACD_AC30Brilliant(std::string name, int blockSize, float sampleRate);

    static const acd::ModelDefinition& definition();
    static const DspUnitRegistration& registration();
};
