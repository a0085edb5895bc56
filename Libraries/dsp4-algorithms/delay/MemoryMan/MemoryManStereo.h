#pragma once

#include "delay/MemoryMan/MemoryManChannel.h"
#include "delay/common/SeamlessTimeChange.h"

// The Memory Man in stereo: two lines, left input to left output and right to right, with one
// set of controls and a delay time (clock) a side. Both sweeps run at the same rate and depth,
// each around its own side's clock. A seamless time change fades both sides out over 10 ms,
// empties both lines at once, moves both times and fades them in.
//
// Built by the owning unit on its worker thread; setters and process run on the audio thread
// and allocate, lock and log nothing.
class MemoryManStereo {
public:
    MemoryManStereo(int blockSize, float sampleRate);

    void setBlend(float x, bool immediate) { controls.setBlend(x, immediate); }
    void setChrVib(bool on, bool immediate) { controls.setChrVib(on, immediate); }
    void setDelayTimeLeft(float seconds, bool immediate) { left.setDelayTime(seconds, immediate); }
    void setDelayTimeRight(float seconds, bool immediate) { right.setDelayTime(seconds, immediate); }
    void setDelayTimesSeamless(float leftSeconds, float rightSeconds);
    void setDepth(float x, bool immediate) { controls.setDepth(x, immediate); }
    void setFeedback(float x, bool immediate) { controls.setFeedback(x, immediate); }
    void setLevel(float x, bool immediate) { controls.setLevel(x, immediate); }
    void setNoiseLvl(float x, bool immediate) { controls.setNoiseLvl(x, immediate); }

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    float getLeftClockTarget() const { return left.getClockTarget(); }
    float getRightClockTarget() const { return right.getClockTarget(); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamless.getPhase(); }

private:
    int blockSize;
    MemoryManControls controls;
    MemoryManChannel left;
    MemoryManChannel right;
    SeamlessTimeChange seamless;
    float pendingLeftSec = 0.0f;
    float pendingRightSec = 0.0f;
};
