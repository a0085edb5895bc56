#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/TenBandEQMono/TenBandEQMonoSetters.h"

// Stand-in of the TenBandEQMono algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class TenBandEQMono : public amp::InPlaceMonoStandIn<TenBandEQMonoSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
