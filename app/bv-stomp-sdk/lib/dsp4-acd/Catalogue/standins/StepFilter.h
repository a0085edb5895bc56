#pragma once

#include "standins/BlockStandIns.h"
#include "filter/StepFilter/StepFilterSetters.h"

// Stand-in of the StepFilter algorithm until its DSP body is written: the generated setters and
// the per-frame stereo process its units' block hook calls (standins/BlockStandIns.h).
class StepFilter : public amp::StereoFrameStandIn<StepFilterSetters> {
public:
    using StereoFrameStandIn::StereoFrameStandIn;
};
