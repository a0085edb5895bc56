#pragma once

#include <cstdint>
#include <string>

// A time control that is either free (seconds, note division "off") or locked to the tempo as
// a note division ("quarter", "dottedEighth", ...), kept within a lower and an upper bound.
// Locking takes effect at the next getTimeSec, so the time follows later tempo changes.
//
// Division names are matched exactly; an unknown name selects "off".
class NoteDivisionAndBPM {
public:
    // 120 BPM, free time 0 s within 0..5 s.
    NoteDivisionAndBPM() = default;
    // Stores the numbers as given (no clamping) and the division of the name.
    NoteDivisionAndBPM(float bpm, float timeSec, float lowerBoundSec, float upperBoundSec,
                       const std::string& noteDivision);
    virtual ~NoteDivisionAndBPM() = default;

    // The free time, or the locked division's time at the current tempo, clamped and stored.
    float getTimeSec();
    // Frees the time: the division becomes "off" and the clamped value is stored.
    void setTimeSec(float timeSec);
    // Clamps the time to the bounds (and to 0 from below), stores and returns it; a NaN keeps the
    // stored time.
    float setTimeBoundsCheck(float timeSec);

    // A negative or NaN tempo is ignored; 0 is stored (a locked time then runs to the upper
    // bound).
    void setBpm(float bpm);
    float getBpm() const { return bpm; }

    void setNoteDivision(const std::string& noteDivision);
    std::string getNoteDivision() const;

    float getLowerBoundSec() const { return lowerBoundSec; }
    void setLowerBoundSec(float seconds) { lowerBoundSec = seconds; }
    float getUpperBoundSec() const { return upperBoundSec; }
    void setUpperBoundSec(float seconds) { upperBoundSec = seconds; }

private:
    float bpm = 120.0f;
    float timeSec = 0.0f;
    float lowerBoundSec = 0.0f;
    float upperBoundSec = 5.0f;
    std::int32_t noteDivision = 0; // index into the division table, 0 = "off"
};
