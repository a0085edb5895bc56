#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/ZenDrive/ZenDriveSetters.h"

// Stand-in of the ZenDrive algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class ZenDrive : public amp::InPlaceMonoStandIn<ZenDriveSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
