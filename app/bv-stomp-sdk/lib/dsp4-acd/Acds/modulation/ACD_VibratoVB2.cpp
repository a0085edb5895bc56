/*
 * Both bypass handlers, set and init, give the flag to the algorithm before the generated base.
 */
#include "dsp4-acd/Acds/modulation/ACD_VibratoVB2.h"

void ACD_VibratoVB2::setBypass(const bool& bypassed) {
    getAlgorithm().setBypass(bypassed);
    ACD_VibratoVB2Model::setBypass(bypassed);
}

void ACD_VibratoVB2::initBypass(const bool& bypassed) {
    getAlgorithm().setBypass(bypassed);
    ACD_VibratoVB2Model::initBypass(bypassed);
}
