#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/EchoMachine/EchoMachineSetters.h"

// Stand-in of the EchoMachine algorithm until its DSP body is written: the generated setters and
// the input buffer its units' block hook folds a block into before running it sample by sample (amp/EffectBlockStandIns.h).
class EchoMachine : public amp::BufferedPerSampleStandIn<EchoMachineSetters> {
public:
    using BufferedPerSampleStandIn::BufferedPerSampleStandIn;
};
