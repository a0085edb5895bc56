#pragma once

#include <string>

#include "dsp4-acd/Catalogue/effects/bbdchoruses.h"

// The CE3 chorus: the generated unit, plus its stereo mode, which has no algorithm setter. Its
// handlers log and store as any control's, then write the value straight into the algorithm's
// public stereo flag, which switches the output routing from the next block on. Used by the one
// thread that owns the unit host.
class ACD_ChorusCE3 : public ACD_ChorusCE3Model {
public:
    using ACD_ChorusCE3Model::ACD_ChorusCE3Model;

    void setStereoMode(const bool& value) override;
    void initStereoMode(const bool& value) override;
};
