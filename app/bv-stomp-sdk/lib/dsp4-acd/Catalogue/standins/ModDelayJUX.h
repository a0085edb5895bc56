#pragma once

#include "standins/BlockStandIns.h"
#include "delay/ModDelay/ModDelayJUXSetters.h"

// Stand-in of the ModDelayJUX algorithm until its DSP body is written: the generated setters and
// the stereo process that takes the left input as a range (standins/BlockStandIns.h).
class ModDelayJUX : public amp::LeftRangeStereoStandIn<ModDelayJUXSetters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
