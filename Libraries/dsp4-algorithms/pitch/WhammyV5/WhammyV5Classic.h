#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dsp4-math/TaperCurves.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

// "Pedal Shifter": a fully wet pitch shifter whose shift a pedal sweeps from none (heel, 0) to
// the chosen interval (toe, 1) through an exponential taper of base 5 (30.9 % of the interval
// at mid-travel). Ten intervals: "Dive Bomb" (-36 semitones), "-Oct2", "-Oct", "-5th", "-4th",
// "-2nd", "+4th", "+5th", "+Oct" and "+Oct2". The core runs in chromatic mode, so every change
// glides at 5 Hz. The output is the shifted mono mix on both channels.
//
// A pedal outside 0..1 (or not a number) is logged and taken as 0; an interval index outside
// 0..9 is "+Oct". Built on a control thread; one owner thread afterwards, and process allocates,
// locks and logs nothing.
class WhammyV5Classic {
public:
    WhammyV5Classic(int blockSize, float sampleRate);
    // detectionBuffer: blockSize floats of the caller's, handed to the core.
    WhammyV5Classic(int blockSize, float sampleRate, float* detectionBuffer);

    void setPedal(float value);
    void setPitch(int index);
    // The unit's first settings: the same as the setters (there is no separate immediate form).
    void initPedal(float value) { setPedal(value); }
    void initPitch(int index) { setPitch(index); }
    // One block of blockSize samples; outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset() { shifter.reset(); }

    float getPedal() const { return pedal; }
    std::string getPitchInterval() const { return pitchInterval; }
    const DiatonicPitchShifter& getShifter() const { return shifter; }

private:
    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> scratch;
    DiatonicPitchShifter shifter;
    TaperExponential pedalTaper{5.0f};
    std::string pitchInterval;
    float pedal = 0.0f;
    float lowCents = 0.0f;
    float highCents = 0.0f;
    std::map<std::string, float> intervalCents;
};
