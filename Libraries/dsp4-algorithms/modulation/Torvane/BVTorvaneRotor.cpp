/*
 * Turns a mono block into two modulated outputs in two stages. Controls, and the filter cutoffs
 * with them, advance once per block and then hold, while the loop moves the taps, runs the delay
 * line and applies the tremolo per sample. The last pair of wet samples is kept in members, so the
 * feedback path runs on across block boundaries.
 */
#include "modulation/Torvane/BVTorvaneRotor.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kDelayOffsetMs = 3.2f;
// The smoothers are built at the sample rate but stepped once per block, so the cutoff is
// multiplied by the block size: at 512 samples, 2560 Hz against fs equals 5 Hz against fs / 512.
constexpr float kBlockSmootherHzPerSample = 5.0f; // a 5 Hz smoother at the block rate

} // namespace

// The cutoff oscillators step once a block, at fs / blockSize. A block size below 1 is taken as 1
// there (and as 0 samples a block), so that a rotor built with none gets a finite oscillator rate
// rather than a division by zero; the host's blocks are 512 samples, where this changes nothing.
BVTorvaneRotor::BVTorvaneRotor(float sampleRate, int blockSize)
    : LfoSine(0.25f, 0.0f, sampleRate, 2.5f, kDelayOffsetMs),
      quadrature_(0.25f, 90.0f, sampleRate, 2.5f, kDelayOffsetMs),
      cutoffA_(0.25f, 0.0f, sampleRate / static_cast<float>(std::max(blockSize, 1)), 3500.0f, 4200.0f),
      cutoffB_(0.25f, 90.0f, sampleRate / static_cast<float>(std::max(blockSize, 1)), 3500.0f, 4200.0f),
      tremoloA_(0.25f, 0.0f, sampleRate, 0.14f, 0.85397f), tremoloB_(0.25f, 90.0f, sampleRate, 0.14f, 0.85397f),
      line_(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, sampleRate),
      sampleRate_(sampleRate), lowPassA_(4200.0f, sampleRate), lowPassB_(4200.0f, sampleRate),
      depth_(3.75f, kBlockSmootherHzPerSample * static_cast<float>(blockSize), sampleRate),
      feedback_(0.49f, kBlockSmootherHzPerSample * static_cast<float>(blockSize), sampleRate),
      phase_(0.0f, kBlockSmootherHzPerSample * static_cast<float>(blockSize), sampleRate),
      mix_(1.0f, kBlockSmootherHzPerSample * static_cast<float>(blockSize), sampleRate),
      blockSize_(std::max(blockSize, 0)), mixTaper_("t30") {
    mix_.setImmediate(mixTaper_.calc(1.0f));
}

void BVTorvaneRotor::setDepth(float depth, bool immediate) {
    depth_.setTarget(1.5f * depth, immediate);
}
void BVTorvaneRotor::setFdbkLvl(float feedback, bool immediate) {
    // The minus sign makes positive settings feed back inverted: 0.68 gives -0.476.
    feedback_.setTarget(-0.7f * feedback, immediate);
}
void BVTorvaneRotor::setLRPhase(float phase, bool immediate) {
    phase_.setTarget(90.0f * phase, immediate);
}
void BVTorvaneRotor::setWetLvl(float wet, bool immediate) {
    mix_.setTarget(mixTaper_.calc(wet), immediate);
}
void BVTorvaneRotor::tune(float hz) {
    // The cast gives the list one element type, since this is a BVTorvaneRotor pointer.
    for (LfoSine* lfo : {static_cast<LfoSine*>(this), &quadrature_, &cutoffA_, &cutoffB_, &tremoloA_, &tremoloB_}) {
        lfo->setFreq(hz);
    }
    tunedHz_ = hz;
}

void BVTorvaneRotor::process(const float* m, float* outA, float* outB, const float* speedHz) {
    const float depth = depth_.process();
    setAmplitude(depth);
    quadrature_.setAmplitude(depth);
    const float phase = phase_.process();
    quadrature_.setPhase(phase);
    cutoffB_.setPhase(phase);
    // The cutoff oscillators step before the loop retunes them, so a speed change reaches the
    // filters from the next block on.
    lowPassA_.setFreqFast(cutoffA_.process());
    lowPassB_.setFreqFast(cutoffB_.process());
    const float fb = feedback_.process();
    const float w = mix_.process();
    for (int i = 0; i < blockSize_; ++i) {
        // NaN compares unequal to everything, so the first sample always tunes.
        if (speedHz[i] != tunedHz_) {
            tune(speedHz[i]);
        }
        tapDelayA_ = LfoSine::process();
        tapDelayB_ = quadrature_.process();
        line_.setTapDelay(tapDelayA_, 0, sampleRate_);
        line_.setTapDelay(tapDelayB_, 1, sampleRate_);
        // Read before either output is written, because outA or outB may be the same buffer as m.
        const float in = m[i];
        // Feeds back the mean of the previous sample's outputs: 0.2 and 0.4 at -0.476 add -0.1428.
        line_.processSample(in * inputGain_ + 0.5f * (previousA_ + previousB_) * fb);
        previousA_ = tremoloA_.process() * lowPassA_.process(line_.getTapOutput(0));
        previousB_ = tremoloB_.process() * lowPassB_.process(line_.getTapOutput(1));
        outA[i] = in * (1.0f - w) + previousA_ * w;
        outB[i] = in * (1.0f - w) + previousB_ * w;
    }
}
