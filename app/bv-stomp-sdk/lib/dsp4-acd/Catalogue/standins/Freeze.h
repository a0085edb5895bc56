#pragma once

#include "standins/BlockStandIns.h"
#include "pitch/Freeze/FreezeSetters.h"

// Stand-in of the Freeze algorithm until its DSP body is written: the generated setters and
// the dry and wet smoothers and the per-sample voice its units' block hook mixes (standins/BlockStandIns.h).
class Freeze : public amp::DryWetStandIn<FreezeSetters> {
public:
    using DryWetStandIn::DryWetStandIn;
};
