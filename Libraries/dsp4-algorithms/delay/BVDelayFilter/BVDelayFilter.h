#pragma once

#include "dsp4-math/FractionalDelay.h"

#include "delay/BVDelayFilter/FilterDelayControls.h"
#include "delay/BVDelayFilter/SweptBandPass.h"
#include "delay/common/SeamlessTimeChange.h"

// A stereo delay whose echoes pass a resonant band-pass swept by a triangle: a line and a filter
// a channel, the two sweeps a quarter period apart, the filtered and the plain echo blended by an
// equal-power filter mix, the input added by the dry/wet mix. The feedback takes the plain echo,
// so the filter colours what is heard without darkening the repeats.
//
// Starts at 0.47 s, mix 0.5, feedback 0.3, depth 0.5, Q 3, filter mix 1. The setters hold their
// values to their ranges (the delay to 1 ms..2 s) and log an error at either end. A seamless time
// change fades the echoes out over 10 ms, empties the lines 512 cells a sample while only the dry
// signal passes, and fades them in at the new time along the fourth power of a 10 ms ramp.
//
// The lines (2 s each) are allocated by the constructor, on the owning unit's worker thread;
// process runs on one owner thread and allocates and locks nothing. It logs only where a seamless
// change's pending time lies outside 1 ms..2 s: the fade-out's end applies it through setDelayTime,
// which holds it there and logs the end it takes.
class BVDelayFilter : public FilterDelayControls<BVDelayFilter> {
public:
    static constexpr std::size_t kClearChunk = 512;

    BVDelayFilter(int blockSize, float sampleRate);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    std::size_t getLineBufferSize() const { return left.getBufferSize(); }

private:
    friend class FilterDelayControls<BVDelayFilter>;
    static const FilterDelayMessages kMessages;

    int blockSize;
    float sampleRate;
    SmoothedValue delay;
    SmoothedValue wet;
    SmoothedValue dry;
    SmoothedValue feedback;
    SmoothedValue depth;
    SmoothedValue speed;
    SmoothedValue damping;
    SmoothedValue filtered;
    SmoothedValue plain;
    LfoTriangle sweepLeft;
    LfoTriangle sweepRight;
    ChamberlinSvf filterLeft;
    ChamberlinSvf filterRight;
    FractionalDelay left;
    FractionalDelay right;
    StandardTaper speedTaper;
    MNTaper mixTaper;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned bufferSize;
    unsigned clearChunk = kClearChunk;
};
