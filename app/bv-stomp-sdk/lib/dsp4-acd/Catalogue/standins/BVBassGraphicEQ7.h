#pragma once

#include "standins/BlockStandIns.h"
#include "filter/BVBassGraphicEQ7/BVBassGraphicEQ7Setters.h"

// Stand-in of the BVBassGraphicEQ7 algorithm until its DSP body is written: the generated setters and
// the left and right channels its units' block hook runs one after the other (standins/BlockStandIns.h).
class BVBassGraphicEQ7 : public amp::ChannelPairStandIn<BVBassGraphicEQ7Setters> {
public:
    using ChannelPairStandIn::ChannelPairStandIn;
};
