#pragma once

#include "standins/BlockStandIns.h"
#include "modulation/DimensionChorus/DimensionChorusSetters.h"

// Stand-in of the DimensionChorus algorithm until its DSP body is written: the generated setters and
// the per-sample-pair process and the two-float output pair its units' block hook reads (standins/BlockStandIns.h).
class DimensionChorus : public amp::SamplePairStandIn<DimensionChorusSetters> {
public:
    using SamplePairStandIn::SamplePairStandIn;
};
