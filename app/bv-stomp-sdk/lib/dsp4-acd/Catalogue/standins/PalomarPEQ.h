#pragma once

#include "standins/BlockStandIns.h"
#include "filter/PalomarPEQ/PalomarPEQSetters.h"

// Stand-in of the PalomarPEQ algorithm until its DSP body is written: the generated setters and
// the stereo process that takes the left input as a range (standins/BlockStandIns.h).
class PalomarPEQ : public amp::LeftRangeStereoStandIn<PalomarPEQSetters> {
public:
    using LeftRangeStereoStandIn::LeftRangeStereoStandIn;
};
