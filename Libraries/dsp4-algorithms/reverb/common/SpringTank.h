#pragma once

#include <array>
#include <vector>

#include "dsp4-math/DampedDelay.h"
#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/FixedSampleDelay.h"
#include "tables/TwoTankSpringConfigs.h"

// Ninety second-order all-passes in cascade: the dispersion of one spring tank, built from one of
// the two-tank spring's tank tables.
using SpringAllpassCascade = AllpassSectionCascade<90>;

// A bank of damped feedback combs over DampedDelay storage: per input x and comb, d = line[pos],
// state = b·state + a·d, line[pos] = x + gain·state; the output is the plain sum of the d. With
// every gain below 1 (the damping one-pole has unit DC gain) each comb dies away.
class DampedCombBank {
public:
    DampedCombBank(int count, float sampleRate);
    DampedDelayArray& delays() { return array; }
    const DampedDelayArray& delays() const { return array; }
    // in and out may be the same buffer.
    void process(const float* in, float* out, int count);

private:
    DampedDelayArray array;
    std::vector<float> states;
};
