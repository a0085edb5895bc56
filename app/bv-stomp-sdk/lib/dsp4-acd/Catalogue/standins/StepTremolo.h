#pragma once

#include "standins/BlockStandIns.h"
#include "modulation/StepTremolo/StepTremoloSetters.h"

// Stand-in of the StepTremolo algorithm until its DSP body is written: the generated setters and
// the per-frame process that scales what each output location holds (standins/BlockStandIns.h).
class StepTremolo : public amp::ScaleInPlaceFrameStandIn<StepTremoloSetters> {
public:
    using ScaleInPlaceFrameStandIn::ScaleInPlaceFrameStandIn;
};
