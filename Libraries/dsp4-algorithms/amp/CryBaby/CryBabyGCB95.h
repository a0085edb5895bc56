#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/CryBaby/CryBabyGCB95Setters.h"

// Stand-in of the CryBabyGCB95 algorithm until its DSP body is written: the generated setters and
// the input and output blocks its units' block hook fills and reads (amp/EffectBlockStandIns.h).
class CryBabyGCB95 : public amp::BufferedMonoStandIn<CryBabyGCB95Setters> {
public:
    using BufferedMonoStandIn::BufferedMonoStandIn;
};
