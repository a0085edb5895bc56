#pragma once

#include <string>

#include "dsp4-acd/Catalogue/effects/vibratovb2.h"

// The VB2 vibrato: the generated unit, plus its bypass, which the algorithm must see before the
// base stores it (the algorithm runs its own dry/wet fade and rise envelope from that flag).
// Used by the one thread that owns the unit host.
class ACD_VibratoVB2 : public ACD_VibratoVB2Model {
public:
    using ACD_VibratoVB2Model::ACD_VibratoVB2Model;

    void setBypass(const bool& bypassed) override;
    void initBypass(const bool& bypassed) override;
};
