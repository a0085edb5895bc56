#pragma once

#include <string>

#include "dsp4-acd/Catalogue/effects/fivebandparameq.h"

// The five-band parametric equaliser: the generated unit, whose getters read the algorithm (the
// band's type, order and bypass, the targets of its frequency, Q and gain, the level in dB), plus
// the links between each band's type, gain and Q parameters. A change of the type may reset the
// band's gain and Q in the algorithm, and a gain or Q change of a cut band is dropped there, so a
// set or init of any of the three makes the other two notify their observers with the
// algorithm's values. Used by the one thread that owns the unit host.
//
// Every value reaches the algorithm as it comes. The algorithm takes any frequency and Q (its
// sections are designed within 0.49 of the sample rate, a Q at or below 0 runs as 1) and a NaN
// gain as 0 dB; it refuses, keeping the last, a band gain past +-600 dB (its sections' designs
// fail past about 750 dB) and a level whose gain is no finite float.
class ACD_FiveBandParamEQ : public ACD_FiveBandParamEQModel {
public:
    ACD_FiveBandParamEQ(std::string name, int blockSize, float sampleRate);
};
