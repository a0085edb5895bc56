#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/CryBaby/CryBabyQ535Setters.h"

// Stand-in of the CryBabyQ535 algorithm until its DSP body is written: the generated setters and
// the input and output blocks its units' block hook fills and reads (amp/EffectBlockStandIns.h).
class CryBabyQ535 : public amp::BufferedMonoStandIn<CryBabyQ535Setters> {
public:
    using BufferedMonoStandIn::BufferedMonoStandIn;
};
