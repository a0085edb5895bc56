#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/AcdSpring65New/AcdSpring65NewSetters.h"

// Stand-in of the AcdSpring65New algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class AcdSpring65New : public amp::CountedStereoStandIn<AcdSpring65NewSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
