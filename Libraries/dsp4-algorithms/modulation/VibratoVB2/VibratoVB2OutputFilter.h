#pragma once

#include "dsp4-math/UpDownSampler.h"

// The de-emphasis output filter at the 88,200 Hz internal rate (five direct-form-II sections of the
// stated table in series) and after it the six sections of the twelfth-order 2x down filter, as one
// cascade: the same sections in the same order as the two filters one after the other, in one
// wavefront instead of two.
class VibratoVB2OutputChain final : public UpDownSampler::SectionCascade<11> {
public:
    VibratoVB2OutputChain();
};
