#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/DM2/DM2Setters.h"

// Stand-in of the DM2 algorithm until its DSP body is written: the generated setters and
// the input buffer its units' block hook folds a block into before running it sample by sample (amp/EffectBlockStandIns.h).
class DM2 : public amp::BufferedPerSampleStandIn<DM2Setters> {
public:
    using BufferedPerSampleStandIn::BufferedPerSampleStandIn;
};
