/*
 * Limits peaks by deriving a gain from the incoming samples and applying it to older ones held in
 * a ring. processBlock makes two passes: the first fills gain_ with rectified levels floored at
 * the threshold and smooths them in place, the second turns each level into a gain while moving
 * the audio through the ring. Envelope state and write index carry over from block to block until
 * reset.
 */
#include "dsp4-math/PeakLimiterFeedForward.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

// Keeps the ring length (and its power-of-two rounding) inside an int.
constexpr double kMaxDelaySamples = 1 << 24;

int lookaheadSamples(float sampleRate, float lookaheadSec) {
    const double samples = std::round(static_cast<double>(sampleRate) * lookaheadSec);
    // The negated test also catches a NaN, which must not reach the cast to int.
    if (!(samples > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(samples, kMaxDelaySamples));
}

// 2^ceil(log2(delay)); 1 for a delay of 0 or 1.
std::size_t ringLengthFor(int delay) {
    std::size_t length = 1;
    while (length < static_cast<std::size_t>(delay)) {
        length <<= 1;
    }
    return length;
}

} // namespace

// The initialisers depend on member declaration order: delay_ sizes ring_, ring_ gives mask_ (64
// slots give 63), and the clamped blockSize_ sizes gain_.
PeakLimiterFeedForward::PeakLimiterFeedForward(int blockSize, float sampleRate, float attackSec, float releaseSec,
                                               float thresholdDb, float lookaheadSec)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), envelope_(attackSec, releaseSec, sampleRate),
      threshold_(std::pow(10.0f, thresholdDb / 20.0f)), delay_(lookaheadSamples(sampleRate, lookaheadSec)),
      ring_(ringLengthFor(delay_), 0.0f), mask_(static_cast<unsigned>(ring_.size() - 1)),
      gain_(static_cast<std::size_t>(blockSize_), 0.0f) {
    vlx::VelmarLogger::log("PeakLimiterFeedForward", "atk=%f, rel=%f, thresh=%f, fs=%f, delay=%d", attackSec,
                           releaseSec, threshold_, sampleRate_, delay_);
    envelope_.setState(threshold_);
}

void PeakLimiterFeedForward::processBlock(const float* in, float* out) {
    float* g = gain_.data();
    for (int i = 0; i < blockSize_; ++i) {
        const float level = std::fabs(in[i]);
        g[i] = level > threshold_ ? level : threshold_;
    }
    envelope_.processBlock(g, g + blockSize_, g);
    for (int i = 0; i < blockSize_; ++i) {
        // The follower never drops below the threshold by more than rounding; the comparison
        // also keeps a zero threshold (a very low dB value) from dividing 0 by 0.
        const float gain = g[i] > threshold_ ? threshold_ / g[i] : 1.0f;
        // Saved before out[i] is written, which may overwrite in[i].
        const float x = in[i];
        // The slot is read before x replaces it, so even a one-slot ring delays by one sample.
        out[i] = ring_[writeIndex_] * gain;
        ring_[writeIndex_] = x;
        writeIndex_ = (writeIndex_ + 1) & mask_;
    }
}

void PeakLimiterFeedForward::reset() {
    envelope_.setState(threshold_);
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    std::fill(gain_.begin(), gain_.end(), 0.0f);
    writeIndex_ = 0;
}

void PeakLimiterFeedForward::setThresholdDb(float dB) {
    threshold_ = std::pow(10.0f, dB / 20.0f);
}
