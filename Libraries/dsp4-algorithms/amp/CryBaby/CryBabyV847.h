#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/CryBaby/CryBabyV847Setters.h"

// Stand-in of the CryBabyV847 algorithm until its DSP body is written: the generated setters and
// the input and output blocks its units' block hook fills and reads (amp/EffectBlockStandIns.h).
class CryBabyV847 : public amp::BufferedMonoStandIn<CryBabyV847Setters> {
public:
    using BufferedMonoStandIn::BufferedMonoStandIn;
};
