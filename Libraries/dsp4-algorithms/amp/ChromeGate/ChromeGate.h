#pragma once

#include "amp/ChromeGate/ChromeGateSetters.h"
#include "amp/EffectBlockStandIns.h"

// Stand-in of the ChromeGate algorithm until its DSP body is written: the generated setters, one
// mono work buffer of blockSize samples, and the keyed process (amp/EffectBlockStandIns.h).
class ChromeGate : public amp::KeyedGateStandIn<ChromeGateSetters> {
public:
    using KeyedGateStandIn::KeyedGateStandIn;

    float* getWorkBuffer() { return getInputBuffer(); }
};
