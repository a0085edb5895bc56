#pragma once

#include <cstdint>

#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The stereo parametric cut: one state-variable bell a channel, whose cut (dB), centre frequency and
// Q follow smoothed controls (10 ms time constants, one step a block; the bells are redesigned once
// a block and keep their states). A NaN control acts as 0; a Q at or below 0 runs as 1, a centre
// at or above half the sample rate as the largest float under it and a centre below 0 as 0, where
// the bell is still stable; a block whose settings the bells cannot design as numbers keeps their
// last design. One owner thread; process allocates and locks nothing, and logs only through the
// bells (a Q at or below 0, once a block).
class NotchFilter {
public:
    NotchFilter(std::int32_t blockSize, float sampleRate);

    // The smoother's new target; immediate jumps to it. A NaN counts as 0, an infinite centre or Q is
    // refused, and so is a cut the bell cannot design at any Q (a boost above about 770.6 dB, a cut
    // below about -1806 dB, the infinities with them; the last one kept); otherwise cut, centre and
    // Q are taken as they come.
    void setCutDB(float db, bool immediate);
    void setFc(float hz, bool immediate);
    void setQ(float q, bool immediate);

    // blockSize samples a channel; an output may equal its input.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    // The smoothers' values after a block: those the bells were designed with, unless the block kept
    // their last design.
    float getCurrentCutDb() const { return cutSmoother.getCurrent(); }
    float getCurrentFc() const;
    float getCurrentQ() const;

private:
    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue cutSmoother;
    SmoothedValue fcSmoother;
    SmoothedValue qSmoother;
    SVBell leftBell;
    SVBell rightBell;
};
