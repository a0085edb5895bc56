#pragma once

#include "delay/Mono/Mono.h"
#include "dsp4-math/MNTaper.h"

// What the two mono digital delays share: a Mono core with its echo at 1 s to start with, read
// gain 1, 3000 Hz wet low-passes and 1/(20π) s smoothing, the dry signal at full level from the
// start. Mix follows the "t35" taper with a flat middle (dry and wet both full at 0.5) and
// always glides. Delay times are held to [minimum, maximum] (NaN gives the minimum) and feedback to
// -1..1; attenuation, mix and the low-pass corner are taken as they come (a NaN attenuation or
// mix and a negative corner are ignored). One owner thread; process allocates, locks and
// logs nothing.
class BoilerPlateMonoBase {
public:
    void process(float* inL, float* inR, float* outL, float* outR) { core.process(inL, inR, outL, outR); }
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outL, float* outR) {
        core.process(inLeftFirst, inLeftLast, inRight, outL, outR);
    }
    void reset() { core.reset(); }

    void setMix(float mix, bool immediate);
    void setDelayTime(float seconds, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setBright(float hz, bool immediate); // both wet low-passes; the flag is not used
    void setAttenuate(float inputGain, bool immediate);
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    float setWetLevel(float dB, bool immediate) { return core.setWetLevel(dB, immediate); }

    const Mono& getCore() const { return core; }

protected:
    BoilerPlateMonoBase(int blockSize, float sampleRate, float maxDelaySec, float minDelaySec);

    float maxDelaySec;
    int blockSize;
    Mono core;
    MNTaper mixTaper;
    float minDelaySec; // the shortest delay time this delay takes (its own, after what both share)
};
