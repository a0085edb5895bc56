#pragma once

#include "standins/BlockStandIns.h"
#include "utility/ExternalCab/ExternalCabSetters.h"

// Stand-in of the ExternalCab algorithm until its DSP body is written: the generated setters and
// the in-place stereo process its unit's block hook calls (standins/BlockStandIns.h).
class ExternalCab : public amp::InPlaceStereoStandIn<ExternalCabSetters> {
public:
    using InPlaceStereoStandIn::InPlaceStereoStandIn;
};
