#pragma once

#include "standins/BlockStandIns.h"
#include "modulation/TriStereoChorusLite/TriStereoChorusLiteSetters.h"

// Stand-in of the TriStereoChorusLite algorithm until its DSP body is written: the generated setters and
// the per-sample process that turns one mono sample into a stereo pair (standins/BlockStandIns.h).
class TriStereoChorusLite : public amp::MonoToStereoSampleStandIn<TriStereoChorusLiteSetters> {
public:
    using MonoToStereoSampleStandIn::MonoToStereoSampleStandIn;
};
