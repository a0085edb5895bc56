/*
 * Both stereo handlers call the generated base first, then overwrite the algorithm's flag with the
 * same value.
 */
#include "dsp4-acd/Acds/modulation/ACD_ChorusCE3.h"

void ACD_ChorusCE3::setStereoMode(const bool& value) {
    ACD_ChorusCE3Model::setStereoMode(value);
    getAlgorithm().stereoMode = value;
}

void ACD_ChorusCE3::initStereoMode(const bool& value) {
    ACD_ChorusCE3Model::initStereoMode(value);
    getAlgorithm().stereoMode = value;
}
