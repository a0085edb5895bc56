#pragma once

#include "standins/BlockStandIns.h"
#include "modulation/StereoPanner/StereoPannerSetters.h"

// Stand-in of the StereoPanner algorithm until its DSP body is written: the generated setters and
// the per-channel process its units' block hook calls for each side (standins/BlockStandIns.h).
class StereoPanner : public amp::IndexedChannelStandIn<StereoPannerSetters> {
public:
    using IndexedChannelStandIn::IndexedChannelStandIn;
};
