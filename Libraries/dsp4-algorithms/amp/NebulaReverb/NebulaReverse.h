#pragma once

#include "amp/NebulaReverb/NebulaReverseSetters.h"
#include "amp/NebulaReverb/NebulaReverb.h"

// Stand-in of the NebulaReverse algorithm wrapper until its DSP body is written: the generated setters and
// the shared Nebula core its unit's block hook runs.
class NebulaReverse : public amp::NebulaWrapperStandIn<NebulaReverseSetters> {
public:
    using NebulaWrapperStandIn::NebulaWrapperStandIn;
};
