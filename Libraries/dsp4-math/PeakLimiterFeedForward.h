#pragma once

#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"

// Look-ahead feed-forward peak limiter. The gain follows the input's peaks above the threshold
// (an attack/release follower on max(|x|, threshold)) and is applied to the input delayed by a
// ring whose length is the power of two at or above the look-ahead in samples, so the delay
// is that ring length (0.001 s at 44.1 kHz asks for 44 samples and delays by 64).
//
// Buffers are allocated by the constructor; processBlock and reset allocate nothing, lock
// nothing, log nothing. setThresholdDb is for the owner's thread, between blocks.
class PeakLimiterFeedForward {
public:
    PeakLimiterFeedForward(int blockSize, float sampleRate, float attackSec, float releaseSec, float thresholdDb,
                           float lookaheadSec);

    // blockSize samples from in to out; in and out may be the same buffer.
    void processBlock(const float* in, float* out);

    // Envelope back at the threshold, ring and gain buffer zeroed, write index 0.
    void reset();

    // The envelope state is left as it is.
    void setThresholdDb(float dB);

    int getDelay() const { return delay_; }
    int getRingLength() const { return static_cast<int>(ring_.size()); }

private:
    int blockSize_;
    float sampleRate_;
    AttackReleaseFilter envelope_;
    float threshold_;
    int delay_;
    std::vector<float> ring_;
    unsigned writeIndex_ = 0;
    unsigned mask_;
    std::vector<float> gain_;
};
