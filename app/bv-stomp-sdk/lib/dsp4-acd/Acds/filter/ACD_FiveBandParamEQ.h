#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dsp4-acd/Catalogue/effects/fivebandparameq.h"

// The five-band parametric equaliser: the generated unit, whose getters read the algorithm (the
// band's type, order and bypass, the targets of its frequency, Q and gain, the level in dB), plus
// the links between each band's type, gain and Q parameters. A change of the type may reset the
// band's gain and Q in the algorithm, and a gain or Q change of a cut band is dropped there, so a
// set or init of any of the three makes the other two notify their observers with the
// algorithm's values. Used by the one thread that owns the unit host.
//
// The frequencies, Qs, gains and the level reach the algorithm held to their controls' ranges (a
// NaN as it comes, which the algorithm takes as 0): the algorithm itself limits nothing, as the
// lo-fi unit's profile equaliser goes beyond these ranges, but a band given an extreme gain and an
// extreme frequency together is designed as not a number.
class ACD_FiveBandParamEQ : public ACD_FiveBandParamEQModel {
public:
    ACD_FiveBandParamEQ(std::string name, int blockSize, float sampleRate);

protected:
    void forward(std::size_t control, const vlx::WireValueVariant& value, bool init) override;

private:
    // Each own control's range, in table order; (0, 0) for one that is not continuous.
    std::vector<std::pair<float, float>> ranges;
};
