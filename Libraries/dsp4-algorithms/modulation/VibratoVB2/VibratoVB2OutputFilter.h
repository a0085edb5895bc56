#pragma once

#include "dsp4-math/UpDownSampler.h"

// The vibrato's de-emphasis output filter at the 88,200 Hz internal rate (five direct-form-II
// sections of the stated table in series) and after it the six sections of the twelfth-order 2x
// down filter, as one cascade: the same sections in the same order as the two filters one after the
// other, in one wavefront instead of two.
//
// Its table exists for that internal rate alone: construction at any other throws vlx::Exception.
class VibratoVB2OutputFilter final : public UpDownSampler::SectionCascade<11> {
public:
    static constexpr float kSupportedInternalRate = 88200.0f;

    explicit VibratoVB2OutputFilter(float internalRate);
};
