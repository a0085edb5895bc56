#pragma once

#include "delay/Mono/BoilerPlateMonoControls.h"
#include "delay/common/DelayTime.h"

// The mono digital delay: a 2 s line (or the given maximum), delay times held to [1 ms, maximum]
// (NaN gives 1 ms); the rest as boilerplatemono describes. Its seamless tempo hook fades the echoes
// out, clears the line and fades back in, at the time it is given (only the core's own clamp to
// the line applies). One owner thread; process allocates, locks and logs nothing.
class BoilerPlateMono {
public:
    static constexpr float kMaxDelaySec = 2.0f;
    static constexpr float kMinDelaySec = 0.001f;

    BoilerPlateMono(int blockSize, float sampleRate) : BoilerPlateMono(blockSize, sampleRate, kMaxDelaySec) {}
    BoilerPlateMono(int blockSize, float sampleRate, float maxDelaySec)
        : maxDelaySec(maxDelaySec), blockSize(blockSize),
          core(boilerplatemono::kInitialDelaySec, boilerplatemono::kReadGain, this->maxDelaySec,
               boilerplatemono::kCutoffHz, boilerplatemono::kSmoothingTimeSec, this->blockSize, sampleRate),
          mixTaper("t35", 0.5f) {
        core.setDryLevel(0.0f, true);
    }

    void process(float* inL, float* inR, float* outL, float* outR) { core.process(inL, inR, outL, outR); }
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outL, float* outR) {
        core.process(inLeftFirst, inLeftLast, inRight, outL, outR);
    }
    void reset() { core.reset(); }

    void setMix(float mix, bool) { boilerplatemono::setMix(core, mixTaper, mix); } // always glides
    void setDelayTime(float seconds, bool immediate) {
        core.setDelayTime(delaytime::clampTo(seconds, kMinDelaySec, maxDelaySec), immediate);
    }
    void setFeedback(float feedback, bool immediate) { boilerplatemono::setFeedback(core, feedback, immediate); }
    // Both wet low-passes, at once. The value alone: the cut is always set at once, so a flag would
    // select nothing; the unit's handler passes the value alone.
    void setBright(float hz) { boilerplatemono::setBright(core, hz); }
    void setAttenuate(float inputGain, bool immediate) { boilerplatemono::setAttenuate(core, inputGain, immediate); }
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    float setWetLevel(float dB, bool immediate) { return core.setWetLevel(dB, immediate); }
    void setDelayTimeSeamless(float seconds) { core.setDelayTimeSeamless(seconds); }

    const Mono& getCore() const { return core; }

private:
    float maxDelaySec;
    int blockSize;
    Mono core;
    MNTaper mixTaper;
};
