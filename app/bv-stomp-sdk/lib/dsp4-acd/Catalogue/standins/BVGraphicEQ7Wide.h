#pragma once

#include "standins/BlockStandIns.h"
#include "filter/BVGraphicEQ7Wide/BVGraphicEQ7WideSetters.h"

// Stand-in of the BVGraphicEQ7Wide algorithm until its DSP body is written: the generated setters and
// the left and right channels its units' block hook runs one after the other (standins/BlockStandIns.h).
class BVGraphicEQ7Wide : public amp::ChannelPairStandIn<BVGraphicEQ7WideSetters> {
public:
    using ChannelPairStandIn::ChannelPairStandIn;
};
