#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperCurves.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

// Pedal harmoniser: an added voice pitched between the two intervals of one of nine pairs, the
// pedal sweeping it from the first (heel) to the second (toe) through the exponential taper of
// base 5; a mix (smoothed once a block) blends the plain sum of the inputs with the voice, mono
// on both outputs. A fresh object adds a voice +2 semitones up at mix 0.5.
//
// A mix outside 0..1 (logged) is 0.5, an index outside 0..8 (logged) is 0, a pedal outside 0..1
// is 0, a non-number counting as outside. Built on a control thread; one owner thread
// afterwards, and process allocates, locks and logs nothing.
class WhammyV5Harmony {
public:
    WhammyV5Harmony(int blockSize, float sampleRate);

    void setMix(float value, bool immediate);
    void setPitch(int index, bool immediate);
    void setPedal(float value, bool immediate);
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float getMix() const { return mix; }
    float getPedal() const { return pedal; }
    int getPitchIndex() const { return pitchIndex; }
    // The pair at index in cents, or the first pair for an index outside the list.
    std::pair<float, float> getInterval(int index) const;
    const DiatonicPitchShifter& getShifter() const { return shifter; }

private:
    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    // Declared ahead of the shifter, which is handed its storage: declared after it, the shifter
    // would be given the data of a vector not yet built.
    std::vector<float> scratch;
    DiatonicPitchShifter shifter;
    TaperExponential pedalTaper{5.0f};
    SmoothedValue mixSmoother;
    float mix = 0.0f;
    std::int32_t pitchIndex = 0;
    float pedal = 0.0f;
    float lowCents = 0.0f;
    float highCents = 0.0f;
    // (low, high) cents of the "pitch" control's nine pairs.
    std::vector<std::pair<float, float>> intervals;
};
