/*
 * Runs a modulated delay one sample at a time: process() sends the input through a fractional
 * delay line and copies it to a capture ring, which a hold then plays as a loop. The setters leave
 * targets, modes and counters behind, and the sample path works them off through a cross-fade, a
 * smoother or the hold and release gains. Setters and process() share this state without a lock,
 * so calls on one object must not overlap.
 */
#include "dsp4-math/XFadeDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kInitialLfoRateHz = 0.1f;
constexpr float kSquareSmoothingHz = 3.0f;
constexpr float kRandomCentreHz = 1.55f;
constexpr float kRandomWidthHz = 2.9f;
constexpr float kFadeSec = 0.01f;

} // namespace

XFadeDelay::XFadeDelay(int /*blockSize*/, float sampleRate, int maxDelaySamples, float crossfadeSec, float smoothingSec,
                       float maxDepthSec, float minRateHz, float maxRateHz)
    : maxDelay_(static_cast<float>(std::max(maxDelaySamples, 1))),
      line_(static_cast<std::size_t>(std::max(maxDelaySamples, 1)),
            FractionalDelay::kLinear), // A cross-fade shorter than one sample would divide by zero: it lasts at least
                                       // one sample.
      crossfadeIncrement_(1.0f / std::max(std::floor(sampleRate * crossfadeSec), 1.0f)),
      crossfadeLength_(static_cast<int>(std::max(std::floor(sampleRate * crossfadeSec), 1.0f))),
      ring_(static_cast<std::size_t>(std::max(maxDelaySamples, 1))),
      delaySmoother_(1.0f, TimeConstantSec{smoothingSec}, sampleRate),
      sine_(kInitialLfoRateHz, 0.0f, sampleRate, 1.0f, 0.0f),
      triangle_(kInitialLfoRateHz, 0.0f, sampleRate, 1.0f, 0.0f),
      square_(kInitialLfoRateHz, 0.0f, sampleRate, 1.0f, 0.0f), squareSmoother_(kSquareSmoothingHz, sampleRate),
      random_(sampleRate, kRandomCentreHz, kRandomWidthHz, 123456789u, 362436069u, 521288629u), minRate_(minRateHz),
      maxRate_(maxRateHz), maxDepthSamples_(maxDepthSec * sampleRate), rate_(kInitialLfoRateHz),
      fadeLength_(std::max(static_cast<int>(kFadeSec * sampleRate), 1)), fadeStep_(1.0f / (kFadeSec * sampleRate)) {}

void XFadeDelay::clearSamples() {
    line_.fillRange(0, line_.getBufferSize(), 0.0f);
    std::fill(ring_.begin(), ring_.end(), 0.0f);
}

void XFadeDelay::setDelay(float samples, bool immediate) {
    const float d = samples > 0.0f ? samples : 1.0f;
    if (immediate) {
        currentDelay_ = d;
        targetDelay_ = d;
        nextDelay_ = d;
        delaySmoother_.setImmediate(d);
        return;
    }
    switch (mode_) {
    case kCrossfade:
        targetDelay_ = d;
        // A running fade is left to finish; finishCrossfade() then finds targetDelay_ moved and
        // starts the next one. Restarting here would cut the fade off halfway, with a jump.
        if (!crossfading_ && d != currentDelay_) {
            startCrossfade(d);
        }
        break;
    case kGlide:
        currentDelay_ = d;
        targetDelay_ = d;
        nextDelay_ = d;
        delaySmoother_.setTarget(d);
        break;
    default: // held: the loop plays faster or slower to fit the new length
        targetDelay_ = d;
        currentDelay_ = d;
        delaySmoother_.setImmediate(d);
        // A loop of 4800 samples with a new delay of 2400 gets a step of 2: it plays in half the
        // time, an octave up.
        loopStep_ = static_cast<float>(loopLength_) / std::max(1.0f, std::floor(targetDelay_));
        break;
    }
}

// lastReadDelay_ is left alone: it holds the last read position with its modulation, and the fade
// has to leave from there to start without a jump.
void XFadeDelay::startCrossfade(float to) {
    previousDelay_ = currentDelay_;
    nextDelay_ = to;
    crossfading_ = true;
    crossfadePosition_ = 0.0f;
    crossfadeSamples_ = 0;
}

void XFadeDelay::finishCrossfade() {
    currentDelay_ = nextDelay_;
    // A chained fade takes its outgoing side from lastReadDelay_, so this must be the delay just
    // reached and not the one before it.
    lastReadDelay_ = nextDelay_;
    crossfadePosition_ = 0.0f;
    crossfadeSamples_ = 0;
    if (targetDelay_ != nextDelay_) {
        startCrossfade(targetDelay_);
    } else {
        crossfading_ = false;
    }
    sine_.reset();
    triangle_.reset();
    square_.reset();
    delaySmoother_.setImmediate(currentDelay_);
}

void XFadeDelay::setHold(int mode) {
    if (mode != 0 && mode != 1) {
        VLX_LOG_ERROR("Invalid hold set");
        return;
    }
    const int ringSize = static_cast<int>(ring_.size());
    if (mode == 1) {
        // A second hold must not start over: modeBeforeHold_ would become kHeld, and the seam fade
        // would scale the same loop again.
        if (mode_ == kHeld) {
            return;
        }
        // Held to the ring before the conversion: a delay past the int range (a time of hours at
        // the highest rates) would make no int. (At such a delay the loop's step all but stops,
        // so the held output is the same either way; only the conversion is at stake.)
        loopLength_ = static_cast<int>(std::clamp(std::floor(currentDelay_), 1.0f, static_cast<float>(ringSize)));
        // ringIndex_ is the next slot to write, so the loop starts loopLength_ slots before it. In
        // a ring of 10 with ringIndex_ 2 and a length of 4, the loop is slots 8, 9, 0 and 1.
        loopStart_ = wrapRing(static_cast<long long>(ringIndex_) - loopLength_);
        loopPosition_ = 0.0f;
        loopStep_ = static_cast<float>(loopLength_) / std::max(1.0f, std::floor(targetDelay_));
        seamCounter_ = 0;
        holdFadeGain_ = 0.0f;
        releasing_ = false;
        modeBeforeHold_ = mode_;
        mode_ = kHeld;
        return;
    }
    if (mode_ != kHeld) {
        return;
    }
    if (modeBeforeHold_ == kGlide) {
        mode_ = kGlide;
        delaySmoother_.setImmediate(currentDelay_);
    } else {
        mode_ = kCrossfade;
        crossfading_ = false;
        if (targetDelay_ != currentDelay_) {
            startCrossfade(targetDelay_);
        }
    }
    releasing_ = true;
    // Calls needed for one pass of the loop at its present step: 4800 samples at step 2 take 2400
    // calls.
    releaseLength_ = static_cast<float>(loopLength_) / loopStep_;
    releaseCounter_ = 0;
    liveGain_ = 0.0f;
    loopGain_ = 1.0f;
}

void XFadeDelay::setGlide(bool glide) {
    if (mode_ == kHeld) {
        return;
    }
    if (glide) {
        // The glide continues from where the read position is, toward the last requested delay.
        mode_ = kGlide;
        crossfading_ = false;
        delaySmoother_.setCurrent(currentDelay_);
        delaySmoother_.setTarget(targetDelay_);
        return;
    }
    mode_ = kCrossfade;
    crossfading_ = false;
    if (targetDelay_ != currentDelay_) {
        startCrossfade(targetDelay_);
    }
}

void XFadeDelay::setModShape(int shape) {
    if (shape >= kModSine && shape <= kModRandom) {
        modShape_ = shape;
    }
}

void XFadeDelay::setModRate(float knob) {
    applyModRate(minRate_ + (maxRate_ - minRate_) * knob);
}

void XFadeDelay::setModRateHz(float hz) {
    applyModRate(std::clamp(hz, minRate_, maxRate_));
}

void XFadeDelay::applyModRate(float hz) {
    rate_ = hz;
    sine_.setFreq(hz);
    triangle_.setFreq(hz);
    square_.setFreq(hz);
    random_.setCenter(hz);
}

// Advances only the selected source, so it may run just once per sample. The result stays in
// lastModulation_, where the released loop picks it up without a second step.
float XFadeDelay::nextModulation() {
    float source = 0.0f;
    switch (modShape_) {
    case kModTriangle:
        source = triangle_.process();
        break;
    case kModSquare:
        source = squareSmoother_.process(square_.process());
        break;
    case kModRandom:
        source = random_.next();
        break;
    default:
        source = sine_.process();
        break;
    }
    lastModulation_ = source * depth_;
    return lastModulation_;
}

float XFadeDelay::readDelayFor(float modulation) const {
    const float d = currentDelay_ + modulation;
    // A delay of 100 samples with a modulation of -120 would read 20 samples into the future; this
    // and NaN fall back to 1 sample.
    return d > 0.0f ? d : 1.0f;
}

int XFadeDelay::wrapRing(long long index) const {
    const auto size = static_cast<long long>(ring_.size());
    // The remainder keeps the sign of the index, so -2 in a ring of 10 stays -2 and needs the size
    // added to become 8.
    index %= size;
    return static_cast<int>(index < 0 ? index + size : index);
}

float XFadeDelay::process(float x) {
    currentDelay_ = std::clamp(currentDelay_, 0.0f, maxDelay_);
    if (mode_ == kHeld) {
        return processHeld();
    }

    float output = 0.0f;
    if (releasing_) {
        // The gain is on the input, not the output, so what the line already holds is not faded.
        // processLive() comes before playLoop() because it renews lastModulation_.
        const float live = processLive(x * liveGain_);
        const float loop = playLoop(lastModulation_);
        output = live + (releaseStyle_ > 0.0f ? loop * loopGain_ : loop * (1.0f - liveGain_));
        if (releaseCounter_ < fadeLength_) {
            liveGain_ = std::min(liveGain_ + fadeStep_, 1.0f);
        }
        // With a pass of 4800 calls and a fade of 480, loopGain_ falls from count 4320 on and
        // reaches 0 as the pass ends. In a pass shorter than the fade it falls from the first
        // call.
        if (static_cast<float>(releaseCounter_) >= releaseLength_ - static_cast<float>(fadeLength_)) {
            loopGain_ = std::max(loopGain_ - fadeStep_, 0.0f);
        }
        ++releaseCounter_;
        if (static_cast<float>(releaseCounter_) >= releaseLength_) {
            releasing_ = false;
            liveGain_ = 1.0f;
        }
    } else {
        output = processLive(x);
    }

    // The ring takes the input without liveGain_, so a hold soon after a release captures it at
    // full level. While held, process() returns before this point, so no input overwrites the
    // loop.
    ring_[static_cast<std::size_t>(ringIndex_)] = x;
    if (++ringIndex_ == static_cast<int>(ring_.size())) {
        ringIndex_ = 0;
    }
    return output;
}

float XFadeDelay::processLive(float input) {
    if (mode_ == kGlide) {
        currentDelay_ = delaySmoother_.process();
        lastReadDelay_ = readDelayFor(nextModulation());
        return line_.process(input, lastReadDelay_);
    }
    if (!crossfading_) {
        lastReadDelay_ = readDelayFor(nextModulation());
        return line_.process(input, lastReadDelay_);
    }
    // The modulation holds still during a cross-fade; the old read position keeps its last delay.
    // The position is counted in whole samples: summing the increment would drift below 1 and
    // stretch the fade by a sample.
    ++crossfadeSamples_;
    crossfadePosition_ = std::min(static_cast<float>(crossfadeSamples_) * crossfadeIncrement_, 1.0f);
    // The input enters the line once, here; the outgoing side only reads, and does so afterwards,
    // so both delays count from the same newest sample.
    const float incoming = line_.process(input, nextDelay_);
    const float outgoing = line_.read(lastReadDelay_);
    const float output = crossfadePosition_ * incoming + (1.0f - crossfadePosition_) * outgoing;
    if (crossfadeSamples_ >= crossfadeLength_) {
        finishCrossfade();
    }
    return output;
}

float XFadeDelay::processHeld() {
    const float modulation = nextModulation();
    delaySmoother_.setImmediate(currentDelay_);
    loopStep_ = static_cast<float>(loopLength_) / std::max(1.0f, std::floor(targetDelay_));
    lastReadDelay_ = readDelayFor(modulation);

    const float loop = playLoop(modulation);
    if (holdFadeGain_ < 1.0f) {
        const float g = holdFadeGain_;
        holdFadeGain_ = std::min(holdFadeGain_ + fadeStep_, 1.0f);
        return g * loop + (1.0f - g) * line_.process(0.0f, lastReadDelay_);
    }
    // The line has to keep moving: without these writes, samples from before the hold could sound
    // after the release.
    line_.write(0.0f);
    return loop;
}

float XFadeDelay::playLoop(float modulation) {
    const float length = static_cast<float>(loopLength_);
    // Seam fade, one ring sample per call during the first 10 ms of a hold: the loop's first
    // samples fade in and its last samples fade out, so its ends meet without a click.
    if (seamCounter_ < fadeLength_) {
        const float g = static_cast<float>(seamCounter_) * fadeStep_;
        // The gains are written into the ring itself, so the fade must run only once per hold;
        // seamCounter_ ensures this, also when a release comes before it is done. With a loop of
        // 4800 and a fade of 480, the first call scales loop samples 0 and 4320, by 0 and 1.
        ring_[static_cast<std::size_t>(wrapRing(static_cast<long long>(loopStart_) + seamCounter_))] *= g;
        const long long tail = static_cast<long long>(loopStart_) + loopLength_ - fadeLength_ + seamCounter_;
        ring_[static_cast<std::size_t>(wrapRing(tail))] *= 1.0f - g;
        ++seamCounter_;
    }

    loopPosition_ = lfo::wrapToPeriod(loopPosition_, length);
    // The modulation shifts this read only, not loopPosition_, so it does not add up from call to
    // call.
    float offset = lfo::wrapToPeriod(loopPosition_ + modulation, length);
    if (!(offset >= 0.0f && offset < length)) {
        offset = 0.0f; // NaN modulation
    }
    const float whole = std::floor(offset);
    const float f = offset - whole;
    const long long index = static_cast<long long>(loopStart_) + static_cast<long long>(whole);
    const float a = ring_[static_cast<std::size_t>(wrapRing(index))];
    const float b = ring_[static_cast<std::size_t>(wrapRing(index + 1))];
    loopPosition_ += loopStep_;
    return (1.0f - f) * a + f * b;
}
