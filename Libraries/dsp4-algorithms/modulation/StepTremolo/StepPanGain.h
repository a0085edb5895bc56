#pragma once

#include "dsp4-math/SmoothedValue.h"
#include "modulation/StepTremolo/StepTremoloVoice.h"

// The step tremolo's pan and gain stage: the tremolo voice's pan and level stage (its smoothers,
// its cos and sin laws and its in-place scaling) under the names the tremolo calls it by. process
// scales the frame in its output slots, which hold the input on entry, and reads neither input
// argument; setGainTarget and setPanTarget set the gain and pan glides' targets and setGlideTime
// their shared time constant in seconds. The stage also carries an input gain (1, 3.2 ms) that
// nothing steps or reads. One owner thread; process allocates, locks and logs nothing.
class StepPanGain : public StepTremoloVoice {
public:
    explicit StepPanGain(float sampleRate)
        : StepTremoloVoice(sampleRate), inputGain(1.0f, TimeConstantSec{0.0032f}, sampleRate) {}

    void process(float inL, float inR, float& outL, float& outR) { processSample(inL, inR, &outL, &outR); }
    void setGainTarget(float target) { setLevel(target); }
    void setPanTarget(float target) { setPan(target); }
    void setGlideTime(float seconds) { setSmoothing(seconds); }

private:
    [[maybe_unused]] SmoothedValue inputGain;
};
