#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

// "Pedal Detune": adds a copy of the input detuned 10 cents ("Shallow") or 24 cents ("Deep")
// below it. Only the first half of the pedal acts: from heel to mid-travel the copy's mix rises
// from 0 to 0.5 and the level fed to the shifter from 1 to 2 times. The dry channels stay apart,
// the detuned copy is mono on both, and the sum leaves at 1.413 times. Gain (1 Hz) and mix
// smoothers advance once a block; a fresh object, before any setter, passes 1.413 x its input.
//
// Unknown range names (logged) are "Shallow"; a pedal outside 0..1 is 0, a mix outside 0..1
// (logged) is 0, a non-number counting as outside. Built on a control thread; one owner thread
// afterwards, and process allocates, locks and logs nothing.
class WhammyV5Detune {
public:
    WhammyV5Detune(int blockSize, float sampleRate);
    WhammyV5Detune(int blockSize, float sampleRate, float* detectionBuffer);

    void setPitch(const std::string& name);
    void setPedal(float value, bool immediate);
    void setMix(float value, bool immediate);
    void initPitch(const std::string& name) { setPitch(name); }
    void initPedal(float value) { setPedal(value, true); }
    void initMix(float value) { setMix(value, true); }
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float getMix() const { return mix; }
    float getPedal() const { return pedal; }
    float getGainTarget() const { return gainTarget; }
    // The level fed into the shifter, as the gain smoother stands.
    float getGain() const { return gain.getCurrent(); }
    std::string getPitchInterval() const { return pitchInterval; }
    const DiatonicPitchShifter& getShifter() const { return shifter; }

private:
    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> scratch;
    DiatonicPitchShifter shifter;
    float mix = 0.0f;
    std::string pitchInterval;
    float pedal = 0.0f;
    float gainTarget = 1.0f;
    SmoothedValue gain;
    SmoothedValue mixSmoother;
    // Detune of each range, in cents.
    std::map<std::string, float> rangeCents;
};
