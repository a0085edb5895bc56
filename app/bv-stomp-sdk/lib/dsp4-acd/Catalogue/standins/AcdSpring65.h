#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/AcdSpring65/AcdSpring65Setters.h"

// Stand-in of the AcdSpring65 algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class AcdSpring65 : public amp::CountedStereoStandIn<AcdSpring65Setters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
