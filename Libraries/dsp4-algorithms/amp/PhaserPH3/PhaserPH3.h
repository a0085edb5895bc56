#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/PhaserPH3/PhaserPH3Setters.h"

// Stand-in of the PhaserPH3 algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class PhaserPH3 : public amp::InPlaceMonoStandIn<PhaserPH3Setters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
