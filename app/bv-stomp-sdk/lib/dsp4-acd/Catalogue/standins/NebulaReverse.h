#pragma once

#include "reverb/NebulaReverb/NebulaReverseSetters.h"
#include "standins/NebulaReverb.h"

// Stand-in of the NebulaReverse algorithm wrapper until its DSP body is written: the generated setters and
// the shared Nebula core its unit's block hook runs.
class NebulaReverse : public amp::NebulaWrapperStandIn<NebulaReverseSetters> {
public:
    using NebulaWrapperStandIn::NebulaWrapperStandIn;
};
