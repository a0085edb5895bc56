#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/SlowAttack/SlowAttackSetters.h"

// Stand-in of the SlowAttack algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class SlowAttack : public amp::PerSampleStandIn<SlowAttackSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
