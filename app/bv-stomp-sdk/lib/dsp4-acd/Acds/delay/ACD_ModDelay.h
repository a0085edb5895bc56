#pragma once

#include <string>

#include "dsp4-acd/Catalogue/effects/moddelay.h"

// The modulated delay: the generated unit, whose archive leaves the delay time out. A load gives
// the time back through the archived tempo and division; a free time set before the load stays.
// Used by the one thread that owns the unit host.
class ACD_ModDelay : public ACD_ModDelayModel {
public:
    ACD_ModDelay(std::string name, int blockSize, float sampleRate);
};
