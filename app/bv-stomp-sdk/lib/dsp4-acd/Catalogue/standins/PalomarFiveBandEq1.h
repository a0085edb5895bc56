#pragma once

#include "standins/BlockStandIns.h"
#include "filter/PalomarFiveBandEq1/PalomarFiveBandEq1Setters.h"

// Stand-in of the PalomarFiveBandEq1 algorithm until its DSP body is written: the generated setters and
// the stereo process that takes the left input as a range (standins/BlockStandIns.h).
class PalomarFiveBandEq1 : public amp::LeftRangeStereoStandIn<PalomarFiveBandEq1Setters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
