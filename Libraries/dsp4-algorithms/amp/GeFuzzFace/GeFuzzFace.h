#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/GeFuzzFace/GeFuzzFaceSetters.h"

// Stand-in of the GeFuzzFace algorithm until its DSP body is written: the generated setters and
// the input and output blocks its units' block hook fills and reads (amp/EffectBlockStandIns.h).
class GeFuzzFace : public amp::BufferedMonoStandIn<GeFuzzFaceSetters> {
public:
    using BufferedMonoStandIn::BufferedMonoStandIn;
};
