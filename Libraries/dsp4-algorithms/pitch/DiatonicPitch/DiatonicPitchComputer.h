#pragma once

#include <cstdint>

// Scale logic of the diatonic pitch shifter: the shift, in semitones, that moves a detected
// note by a number of scale steps within a key and scale, so that a harmony stays in the scale
// (a third above C in C major is +4, above D +3). A note outside the scale counts as the scale
// note below it. Keys 0 to 11 are C to B; scales 0 to 8 (tables::kDiatonicScaleSteps); the
// interval runs from -7 (an octave down) to 14 (two octaves up).
//
// Out-of-range setter values log an error and set 0. A pitch class that is not finite gives no
// shift, and one outside -0.5..11.5 is first brought into the octave, so no value becomes an
// index outside the tables. One owner thread; getPitchShift allocates, locks and logs nothing.
class DiatonicPitchComputer {
public:
    static constexpr int NUM_CHROMATIC_PITCHES = 12;
    static constexpr int NUM_SCALES = 9;

    void setKey(int key);
    void setScale(int scale);
    void setInterval(int interval);

    // For a pitch class from -0.5 up to 11.5, as the pitch detector reports it.
    float getPitchShift(float pitchClass) const;

    int getKey() const { return key; }
    int getScale() const { return scale; }
    int getInterval() const { return interval; }

private:
    std::int32_t scale = 0;
    std::int32_t key = 0;
    std::int32_t interval = 0;
};
