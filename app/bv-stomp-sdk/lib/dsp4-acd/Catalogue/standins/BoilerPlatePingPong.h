#pragma once

#include "standins/BlockStandIns.h"
#include "delay/PingPong/BoilerPlatePingPongSetters.h"

// Stand-in of the BoilerPlatePingPong algorithm until its DSP body is written: the generated
// setters (the delay time takes the tap index after the seconds and the flag) and the stereo
// process that takes the left input as a range (standins/BlockStandIns.h).
class BoilerPlatePingPong : public amp::LeftRangeStereoStandIn<BoilerPlatePingPongSetters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
