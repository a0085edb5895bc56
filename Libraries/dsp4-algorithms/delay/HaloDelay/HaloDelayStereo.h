#pragma once

#include "delay/HaloDelay/HaloDelay.h"

// The halo delay in stereo: one core a channel, the oscillator phases mirrored (left 90° and 0°
// over a 0°..90° offset range, right 0° and 90° over 90°..0°), so that the two sides sweep apart
// at a slow rate and together at a fast one. Every setter reaches both cores; each clears 32
// samples of its lines per sample during a seamless time change.
//
// Built on the owning unit's worker thread; the setters and process run on one owner thread and
// allocate, lock and log nothing.
class HaloDelayStereo {
public:
    static constexpr int kClearChunk = 32;

    HaloDelayStereo(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float value, bool immediate);
    void setDepth(float value, bool immediate);
    void setRate(float value, bool immediate);
    void setSaturation(float value, bool immediate);
    void setTone(float value, bool immediate);
    void setHighpass(float value, bool immediate);
    void setMix(float mix, bool immediate);
    void setMode(int mode);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    const HaloDelay& getLeft() const { return left; }
    const HaloDelay& getRight() const { return right; }

private:
    // Each core keeps its own block size and rate for its block; these are the stereo form's record
    // of what it was built with.
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    HaloDelay left;
    HaloDelay right;
};
