#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"

// The combo amps' "vibrato", a lamp tremolo: a sine oscillator lights a lamp whenever it rises
// above a threshold; the lamp brightens and dims along linear ramps (23.8 ms up, 52..73 ms
// down with the speed); a light-dependent resistance law, amount = 1.04 / v^(5/12) - 0.019 with
// v = 30 e^(k (c - 0.5)) + 1 (mirrored while lit), turns the lamp state c into an attenuation
// in 0..1, and the signal is multiplied by 1 - depth * amount. Speed moves the rate (3.22 to
// 9.9 Hz), the threshold, the steepness k, a fixed reduction of the amount and the dimming time.
//
// Every smoother starts at 0: until the controls are set the block passes unchanged. The
// exponentials of the law are the fast bit-pattern forms, no library call per sample. Setters
// and process() on the owning unit's thread; process() allocates nothing.
//
// One class for the built-in tremolo of every combo amp that has one: the SablinReverb65 and
// SablinReverb68Custom vibrato channels, and the BVAlcorn and MorvelReverb65 vibrato channels, where
// the same stage goes by AmpTremolo or AmpTremoloSection (its tremolo() member there). Its own name is
// AmpVibrato, the name of the class that defines it, and the other two are not kept as aliases: no
// code names the class by them.
class AmpVibrato {
public:
    // The fixed reduction of the amount at speed 0 and 1: 10^-0.85 and 10^-0.72 as their nearest floats.
    static constexpr float kReductionAtSlowest = 0.14125375f;
    static constexpr float kReductionAtFastest = 0.19054607f;

    AmpVibrato(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* buffer);

    // Values are clamped to 0..1.
    void setSpeed(float value, bool immediate);
    void setIntensity(float value, bool immediate);
    void setMute(bool mute, bool immediate);

private:
    // process() while every smoother holds still.
    void processSettled(float* buffer);

    int blockSize_;
    SmoothedValue rate_;
    SmoothedValue depth_;
    SmoothedValue threshold_;
    SmoothedValue steepness_;
    SmoothedValue reduction_;
    SmoothedValue dimmingTime_;
    SmoothedValue enable_;
    LfoSine oscillator_;
    LinearRamp lamp_;
};
