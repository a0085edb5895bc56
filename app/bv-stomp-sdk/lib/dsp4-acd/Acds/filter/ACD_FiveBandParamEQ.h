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
// Every value reaches the algorithm as it comes, but for a band gain beyond +-240 dB, which is held
// there (a NaN as it comes, which the algorithm takes as 0): past it the sections' amplitude
// 10^(dB/40) leaves the range their design stays a number in (at +-1e30 dB it is infinite or 0),
// and a shelf's or the bell's states would turn NaN for good. The algorithm takes any frequency,
// Q and level (its sections are designed within 0.49 of the sample rate, a Q at or below 0 runs as
// 1, a level whose gain is no finite float is refused).
class ACD_FiveBandParamEQ : public ACD_FiveBandParamEQModel {
public:
    static constexpr float kLargestGainDb = 240.0f;

    ACD_FiveBandParamEQ(std::string name, int blockSize, float sampleRate);

    // The band gains' handlers log the gain as given and hand the algorithm the gain held to
    // +-kLargestGainDb.
    void setFilter1GainDB(const float& gainDb) override;
    void initFilter1GainDB(const float& gainDb) override;
    void setFilter2GainDB(const float& gainDb) override;
    void initFilter2GainDB(const float& gainDb) override;
    void setFilter3GainDB(const float& gainDb) override;
    void initFilter3GainDB(const float& gainDb) override;
    void setFilter4GainDB(const float& gainDb) override;
    void initFilter4GainDB(const float& gainDb) override;
    void setFilter5GainDB(const float& gainDb) override;
    void initFilter5GainDB(const float& gainDb) override;
};
