#pragma once

#include <vector>

#include "dsp4-math/SmoothedValue.h"

// A front-panel switch over an always-running filter. Every block is copied and the copy
// filtered, whether the switch is on or off, so switching on needs no warm-up; the block is
// then cross-faded between the dry and the filtered signal by a smoothed switch value:
//
//   s = smoother.process();  b[j] = s * filtered[j] + (1 - s) * b[j]
//
// The smoother runs at sampleRate / blockSize with a 0.02 s time constant but steps once per
// sample, so a fade takes 0.02 s divided by the block size. At s = 0 the block passes bit for
// bit. A subclass holds its filter (an IFilter that processes exactly blockSize samples in
// place) as a member and hands its address to this constructor.
//
// Audio thread of the owning amp; process() allocates nothing.
class PushbuttonFilter {
public:
    class IFilter {
    public:
        virtual ~IFilter() = default;
        // Filters one block of the filter's own block size in place.
        virtual void process(float* block) = 0;
    };

    PushbuttonFilter(IFilter* filter, int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);

    // The blend moves to the new state over the following samples.
    void setEnabled(const bool& on);
    // The next block is fully switched from its first sample.
    void setEnabledImmediate(const bool& on);
    bool isEnabled() const { return enabled_; }

    // Ends a running cross-fade at its target.
    virtual void reset();

    static constexpr float kFadeTimeSec = 0.02f;

protected:
    ~PushbuttonFilter() = default;

private:
    int blockSize_;
    bool enabled_ = false;
    SmoothedValue blend_;
    IFilter* filter_;
    std::vector<float> work_;
};
