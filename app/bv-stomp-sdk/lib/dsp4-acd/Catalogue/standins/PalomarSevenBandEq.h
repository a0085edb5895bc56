#pragma once

#include "standins/BlockStandIns.h"
#include "filter/PalomarSevenBandEq/PalomarSevenBandEqSetters.h"

// Stand-in of the PalomarSevenBandEq algorithm until its DSP body is written: the generated setters and
// the stereo process that takes the left input as a range (standins/BlockStandIns.h).
class PalomarSevenBandEq : public amp::LeftRangeStereoStandIn<PalomarSevenBandEqSetters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
