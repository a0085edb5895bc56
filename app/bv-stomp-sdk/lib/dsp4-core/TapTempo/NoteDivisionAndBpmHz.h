#pragma once

#include <string>

#include "dsp4-core/TapTempo/NoteDivisionAndBPM.h"

// A rate control in Hz that is free or locked to the tempo as a note division, held as the
// period in a NoteDivisionAndBPM: the lowest rate bounds the longest period and the highest
// rate the shortest.
class NoteDivisionAndBpmHz {
public:
    NoteDivisionAndBpmHz(float bpm, float rateHz, float lowestRateHz, float highestRateHz,
                         const std::string& noteDivision);
    virtual ~NoteDivisionAndBpmHz() = default;

    float getHz() { return 1.0f / period.getTimeSec(); }
    // Frees the rate (the division becomes "off").
    void setHz(float rateHz) { period.setTimeSec(1.0f / rateHz); }

    void setBpm(float bpm) { period.setBpm(bpm); }
    float getBpm() const { return period.getBpm(); }
    void setNoteDivision(const std::string& noteDivision) { period.setNoteDivision(noteDivision); }
    std::string getNoteDivision() const { return period.getNoteDivision(); }

    void setLowerBoundHz(float lowestRateHz) { period.setUpperBoundSec(1.0f / lowestRateHz); }
    void setUpperBoundHz(float highestRateHz) { period.setLowerBoundSec(1.0f / highestRateHz); }

private:
    NoteDivisionAndBPM period;
};
