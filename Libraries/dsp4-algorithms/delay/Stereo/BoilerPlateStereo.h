#pragma once

#include "delay/Stereo/Stereo.h"
#include "dsp4-math/MNTaper.h"

// The stereo digital delay: a Stereo core with a 2 s line (or the given maximum), both echoes at
// 1 s to start with and 3000 Hz feedback low-passes, the dry signal at full level from the start.
// Mix follows the "t35" taper with a flat middle (dry and wet both full at 0.5) and always glides.
// Delay times are held to [0.001 s, maximum] (NaN gives 0.001 s) and feedback to -1..1;
// attenuation, mix and the low-pass corner are taken as they come (a NaN or infinite attenuation, a NaN mix and a
// negative corner are ignored). The seamless tempo hook fades the echoes out, clears the lines and fades back in.
// One owner thread; process allocates, locks and logs nothing.
class BoilerPlateStereo {
public:
    static constexpr float kMaxDelaySec = 2.0f;
    static constexpr float kMinDelaySec = 0.001f;

    BoilerPlateStereo(int blockSize, float sampleRate);
    BoilerPlateStereo(int blockSize, float sampleRate, float maxDelaySec);

    void process(float* inL, float* inR, float* outL, float* outR) { core.process(inL, inR, outL, outR); }
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outL, float* outR) {
        core.process(inLeftFirst, inLeftLast, inRight, outL, outR);
    }

    void setMix(float mix, bool immediate);
    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    void setFeedback(float feedback, bool immediate);
    // Both feedback low-passes, at once. The value alone: the cut is always set at once, so a flag
    // would select nothing; the unit's handler passes the value alone.
    void setBright(float hz);
    void setAttenuate(float inputGain, bool immediate);
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    float setWetLevel(float dB, bool immediate) { return core.setWetLevel(dB, immediate); }
    void setDelayTimeSeamless(float left, float right) { core.setDelayTimeSeamless(left, right); }

    const Stereo& getCore() const { return core; }

private:
    float maxDelaySec;
    int blockSize;
    Stereo core;
    MNTaper mixTaper;
};
