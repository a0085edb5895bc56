#pragma once

#include "standins/BlockStandIns.h"
#include "modulation/TriStereoChorus/TriStereoChorusSetters.h"

// Stand-in of the TriStereoChorus algorithm until its DSP body is written: the generated setters and
// the per-sample process that turns one mono sample into a stereo pair (standins/BlockStandIns.h).
class TriStereoChorus : public amp::MonoToStereoSampleStandIn<TriStereoChorusSetters> {
public:
    using MonoToStereoSampleStandIn::MonoToStereoSampleStandIn;
};
