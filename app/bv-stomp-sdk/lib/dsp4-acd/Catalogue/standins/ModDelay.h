#pragma once

#include "standins/BlockStandIns.h"
#include "delay/ModDelay/ModDelaySetters.h"

// Stand-in of the ModDelay algorithm until its DSP body is written: the generated setters (the
// seamless delay-time setter among them) and the stereo process that takes the left input as a
// range (standins/BlockStandIns.h).
class ModDelay : public amp::LeftRangeStereoStandIn<ModDelaySetters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
