/*
 * Converts each rate to a period by reciprocal, so bounds of 0.5 and 10 Hz become 2 and 0.1 s.
 */
#include "dsp4-core/TapTempo/NoteDivisionAndBpmHz.h"

NoteDivisionAndBpmHz::NoteDivisionAndBpmHz(float bpm, float rateHz, float lowestRateHz, float highestRateHz,
                                           const std::string& noteDivision)
    : period(bpm, 1.0f / rateHz, 1.0f / highestRateHz, 1.0f / lowestRateHz, noteDivision) {}
