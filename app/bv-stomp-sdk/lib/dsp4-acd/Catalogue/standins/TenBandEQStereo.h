#pragma once

#include "standins/BlockStandIns.h"
#include "filter/TenBandEQStereo/TenBandEQStereoSetters.h"

// Stand-in of the TenBandEQStereo algorithm until its DSP body is written: the generated setters and
// the left and right channels its units' block hook runs one after the other (standins/BlockStandIns.h).
class TenBandEQStereo : public amp::ChannelPairStandIn<TenBandEQStereoSetters> {
public:
    using ChannelPairStandIn::ChannelPairStandIn;
};
