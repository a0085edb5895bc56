#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/ElectricMistress/ElectricMistressSetters.h"

// Stand-in of the ElectricMistress algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class ElectricMistress : public amp::PerSampleStandIn<ElectricMistressSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
