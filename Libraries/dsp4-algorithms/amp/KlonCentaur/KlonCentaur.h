#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/KlonCentaur/KlonCentaurSetters.h"

// Stand-in of the KlonCentaur algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class KlonCentaur : public amp::InPlaceMonoStandIn<KlonCentaurSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
