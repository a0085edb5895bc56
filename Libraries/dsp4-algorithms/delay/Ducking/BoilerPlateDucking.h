#pragma once

#include <vector>

#include "delay/Ducking/Ducking.h"

// The ducking digital delay: a Ducking core with one tap at 0.5 s to start with and both tap
// gains 1, keyed by the mono sum of its own inputs; the dry signal at full level from the start.
// Feedback is a knob held to 0..1 (NaN gives 0); a NaN level, sensitivity or release is ignored, and a negative release is taken as 0 (the envelope cleared every sample
// before the attack). One owner thread; process allocates, locks and logs nothing.
class BoilerPlateDucking {
public:
    BoilerPlateDucking(int blockSize, float sampleRate, float maxDelaySec);

    void process(float* inL, float* inR, float* outL, float* outR);
    void reset() { core.reset(); }

    void setLevel(float dB, bool immediate);
    void setDelayTime(float seconds, bool immediate) { core.setDelayTime(0, seconds, immediate); }
    void setFeedback(float feedback, bool immediate);
    void setRelease(float seconds);
    void setSensitivity(float dB);

    const Ducking& getCore() const { return core; }

private:
    [[maybe_unused]] float maxDelaySec;
    Ducking core;
    int blockSize;
    std::vector<float> sideChain;
};
