#pragma once

#include "modulation/SmallStone/SmallStoneAllpassStage.h"

// The phaser's name for its phase-shift stage and the corner setter it calls: the shared
// saturating all-pass stage under the phaser's own names, adding no state and no step of its own.
class SmallStoneStage : public SmallStoneAllpassStage {
public:
    using SmallStoneAllpassStage::SmallStoneAllpassStage;

    // The corner in Hz, as SmallStoneAllpassStage::setFrequency sets it.
    void setFreq(float hz) { setFrequency(hz); }
};
