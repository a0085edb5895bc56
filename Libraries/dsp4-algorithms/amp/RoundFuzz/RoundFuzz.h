#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/RoundFuzz/RoundFuzzSetters.h"

// Stand-in of the RoundFuzz algorithm until its DSP body is written: the generated setters and
// the input and output blocks its units' block hook fills and reads (amp/EffectBlockStandIns.h).
class RoundFuzz : public amp::BufferedMonoStandIn<RoundFuzzSetters> {
public:
    using BufferedMonoStandIn::BufferedMonoStandIn;
};
