#pragma once

#include "reverb/NebulaReverb/NebulaTamedSetters.h"
#include "standins/NebulaReverb.h"

// Stand-in of the NebulaTamed algorithm wrapper until its DSP body is written: the generated setters and
// the shared Nebula core its unit's block hook runs.
class NebulaTamed : public amp::NebulaWrapperStandIn<NebulaTamedSetters> {
public:
    using NebulaWrapperStandIn::NebulaWrapperStandIn;
};
