#pragma once

#include "delay/Mono/BoilerPlateMonoControls.h"
#include "delay/common/DelayTime.h"

// The compact mono digital delay: a 1.5 s line (or the given maximum), delay times held to
// [30 ms, maximum] (NaN gives 30 ms); the rest as boilerplatemono describes. It has no seamless
// tempo hook (a tempo change glides like any other time change). One owner thread; process
// allocates, locks and logs nothing.
class BoilerPlateMonoJUX {
public:
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr float kMinDelaySec = 0.03f;

    BoilerPlateMonoJUX(int blockSize, float sampleRate) : BoilerPlateMonoJUX(blockSize, sampleRate, kMaxDelaySec) {}
    BoilerPlateMonoJUX(int blockSize, float sampleRate, float maxDelaySec)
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

    const Mono& getCore() const { return core; }

private:
    float maxDelaySec;
    int blockSize;
    Mono core;
    MNTaper mixTaper;
};
