#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

// The fourth-order passive tone network of the Kdz100S Blue and Red tone stacks (the bass/middle/treble
// network with its volume pot fully open): its coefficients follow per-sample 3.2 ms smoothers of the
// three positions (held to 0.0001..0.999, NaN as the lower end, all starting at 0.5), recomputed only
// when a smoothed position moves; direct form I in double. Audio thread of the owner.
class Kdz100SToneNetwork {
public:
    Kdz100SToneNetwork(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);
    void setBass(float position, bool immediate) { setPosition(bass_, position, immediate); }
    void setMid(float position, bool immediate) { setPosition(mid_, position, immediate); }
    void setTreble(float position, bool immediate) { setPosition(treble_, position, immediate); }

    float bassTarget() const { return bass_.getTarget(); }

private:
    static void setPosition(SmoothedValue& smoother, float position, bool immediate);

    int blockSize_;
    double k_;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    std::array<double, 5> b_{};
    std::array<double, 5> a_{};
    std::array<double, 4> x_{};
    std::array<double, 4> y_{};
    std::array<float, 3> applied_{};
    bool designed_ = false;
};
