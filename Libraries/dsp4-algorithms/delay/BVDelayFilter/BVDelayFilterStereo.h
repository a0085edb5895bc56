#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/SmoothedValue.h"

#include "delay/BVDelayFilter/FilterDelayControls.h"
#include "delay/BVDelayFilter/SweptBandPass.h"
#include "delay/common/SeamlessTimeChange.h"

// The swept-filter delay with an offset left echo: the right echo comes every delay time D, the
// left one first at offset·D and then every D (a third line carries the left repeats), and the
// spread narrows the output toward mono (0: both outputs carry the sum of the inputs and of the
// echo paths). The filters, the filter mix and the feedback of the plain echo are those of
// BVDelayFilter.
//
// Starts at 20 ms, mix 0 (dry only), feedback 0, depth 0.5, Q 0.5, offset 0.5, spread 1, and both
// echo levels 0 until the first filter-mix setting. The setters hold their values to their ranges
// and log an error at either end. A seamless time change empties the three lines 256 cells a
// sample between its fades.
//
// The lines (2 s each) are allocated by the constructor, on the owning unit's worker thread;
// process runs on one owner thread and allocates and locks nothing. It logs only where a seamless
// change's pending time lies outside 1 ms..2 s: the fade-out's end applies it through setDelayTime,
// which holds it there and logs the end it takes.
class BVDelayFilterStereo : public FilterDelayControls<BVDelayFilterStereo> {
public:
    static constexpr std::size_t kClearChunk = 256;

    BVDelayFilterStereo(int blockSize, float sampleRate);

    void setOffset(float value, bool immediate);
    void setStereoSpread(float value, bool immediate);
    float getOffsetTarget() const { return offset.getTarget(); }
    float getSpreadTarget() const { return spread.getTarget(); }
    const SmoothedValue& getOffsetSmoother() const { return offset; }
    const SmoothedValue& getSpreadSmoother() const { return spread; }

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    friend class FilterDelayControls<BVDelayFilterStereo>;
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
    SmoothedValue offset;
    SmoothedValue spread;
    LfoTriangle sweepLeft;
    LfoTriangle sweepRight;
    ChamberlinSvf filterLeft;
    ChamberlinSvf filterRight;
    FractionalDelay left;
    FractionalDelay right;
    FractionalDelay leftRepeats;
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
