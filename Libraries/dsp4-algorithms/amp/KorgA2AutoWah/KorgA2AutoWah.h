#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/KorgA2AutoWah/KorgA2AutoWahSetters.h"

// Stand-in of the KorgA2AutoWah algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class KorgA2AutoWah : public amp::PerSampleStandIn<KorgA2AutoWahSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
