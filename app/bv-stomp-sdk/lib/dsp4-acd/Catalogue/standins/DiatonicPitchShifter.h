#pragma once

#include "standins/BlockStandIns.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifterSetters.h"

// Stand-in of the DiatonicPitchShifter algorithm until its DSP body is written: the generated setters and
// the per-sample voice and the wet/dry smoother its units' block hook mixes with (standins/BlockStandIns.h).
class DiatonicPitchShifter : public amp::MixSmoothedStandIn<DiatonicPitchShifterSetters> {
public:
    using MixSmoothedStandIn::MixSmoothedStandIn;
};
