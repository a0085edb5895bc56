#pragma once

#include "delay/Reverse/BoilerPlateReverse.h"

// The reverse digital delay: a 0.8 s line; it glides from construction towards wet 0.3, dry 0.7,
// 0.15 s segments, feedback 0.3, input gain 0 and chase 0, so until "Attenuate" is set the line
// is fed only at the start. "Level" x sets the wet gain to x and the dry gain to 1 − x, each held
// at 0.001 or more (NaN gives 0.001 wet). Feedback is held to -1..1 (NaN
// gives 0); attenuation is taken as it comes (a NaN or an infinity is ignored), and chase too. One owner thread; process allocates, locks and logs nothing.
class AcdBoilerPlateReverse : public BoilerPlateReverse {
public:
    static constexpr float kMaxDelaySec = 0.8f;

    AcdBoilerPlateReverse(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR) {
        core.process(inL, inL + blockSize, inR, outL, outR);
    }
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outL, float* outR) {
        core.process(inLeftFirst, inLeftLast, inRight, outL, outR);
    }

    void setLevel(float x, bool immediate);
    void setDelayTime(float seconds, bool immediate) { core.setDelayTime(seconds, immediate); }
    void setFeedback(float feedback, bool immediate); // always glides
    void setAttenuate(float inputGain, bool immediate);
    void setChase(float chase);

private:
    int blockSize;
};
