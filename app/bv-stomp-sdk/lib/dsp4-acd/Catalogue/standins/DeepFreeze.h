#pragma once

#include "standins/BlockStandIns.h"
#include "pitch/DeepFreeze/DeepFreezeSetters.h"

// Stand-in of the DeepFreeze algorithm until its DSP body is written: the generated setters and
// the dry and wet smoothers and the per-sample voice its units' block hook mixes (standins/BlockStandIns.h).
class DeepFreeze : public amp::DryWetStandIn<DeepFreezeSetters> {
public:
    using DryWetStandIn::DryWetStandIn;
};
