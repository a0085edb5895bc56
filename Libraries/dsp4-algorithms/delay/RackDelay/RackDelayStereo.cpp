/*
 * Runs two mono delay channels as one stereo effect, crossing their repeats as the mode asks and
 * mixing the wet pair with the dry input. Each block, process builds both channels' feedback from
 * the wet signals kept from the block before, runs the left channel, then the right, and mixes.
 * Most setters pass one value to both channels so the sides stay matched; the feedback gain also
 * scales the routing here, and the mix is applied here alone.
 */
#include "delay/RackDelay/RackDelayStereo.h"

#include <algorithm>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

namespace {

// A negative size counts as 0, since the unsigned cast would otherwise wrap to a huge allocation.
std::size_t bufferSize(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

// The buffers start zeroed and the routing gain at 0, so the first block has no repeats to feed
// back.
RackDelayStereo::RackDelayStereo(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), routedL_(bufferSize(blockSize)), routedR_(bufferSize(blockSize)),
      inputL_(bufferSize(blockSize)), inputR_(bufferSize(blockSize)), wetL_(bufferSize(blockSize)),
      wetR_(bufferSize(blockSize)), previousL_(bufferSize(blockSize)), previousR_(bufferSize(blockSize)),
      left_(blockSize, sampleRate), right_(blockSize, sampleRate),
      dry_(delaylevel::blockSmoother(blockSize, sampleRate)), wet_(delaylevel::blockSmoother(blockSize, sampleRate)),
      mixTaper_("t35", 0.5f) {
    feedbackTaper_.init(tables::endpoints(tables::kRackDelayFeedbackTaper));
    left_.setMix(0.0f, false);
    right_.setMix(0.0f, false);
}

void RackDelayStereo::setTimeScale(float factor, bool immediate) {
    left_.setTimeScale(factor, immediate);
    right_.setTimeScale(factor, immediate);
}

void RackDelayStereo::setDepth(float x, bool immediate) {
    left_.setDepth(x, immediate);
    right_.setDepth(x, immediate);
}

void RackDelayStereo::setRate(float x, bool immediate) {
    left_.setRate(x, immediate);
    right_.setRate(x, immediate);
}

void RackDelayStereo::setDiffusion(float x, bool immediate) {
    left_.setDiffusion(x, immediate);
    right_.setDiffusion(x, immediate);
}

void RackDelayStereo::setModType(int type) {
    left_.setModType(type);
    right_.setModType(type);
}

void RackDelayStereo::setMultiply(int mode) {
    left_.setMultiply(mode);
    right_.setMultiply(mode);
}

void RackDelayStereo::setHiCut(int on) {
    left_.setHiCut(on);
    right_.setHiCut(on);
}

void RackDelayStereo::setFBInv(int on) {
    left_.setFBInv(on);
    right_.setFBInv(on);
}

void RackDelayStereo::setDlyInv(int on) {
    left_.setDlyInv(on);
    right_.setDlyInv(on);
}

void RackDelayStereo::setHold(int hold) {
    left_.setHold(hold);
    right_.setHold(hold);
}

// The immediate flag reaches only the channels' own gains; the routing gain takes its new value
// from the next block.
void RackDelayStereo::setFeedback(float x, bool immediate) {
    feedbackGain_ = feedbackTaper_.calc(delaytime::clampUnit(x));
    left_.setChannelFeedback(feedbackGain_, immediate);
    right_.setChannelFeedback(feedbackGain_, immediate);
}

void RackDelayStereo::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper_, dry_, wet_, delaytime::clampUnit(x), immediate);
}

void RackDelayStereo::process(float* inL, float* inR, float* outL, float* outR) {
    const float dry = dry_.process();
    const float wet = wet_.process();
    const float g = feedbackGain_;
    const int mode = stereoMode_;
    for (int i = 0; i < blockSize_; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float pL = previousL_[k];
        const float pR = previousR_[k];
        switch (mode) {
        case 1:
            // Both sides get the same sum: with g 0.5, pL 0.4 and pR 0.2, each is fed 0.15.
            routedL_[k] = routedR_[k] = 0.5f * g * (pL + pR);
            break;
        case 2:
        case 4:
            routedL_[k] = g * pR;
            routedR_[k] = g * pL;
            break;
        default:
            routedL_[k] = g * pL;
            routedR_[k] = g * pR;
            break;
        }
        // Halving the sum keeps the level of a centred signal: 0.8 on both sides enters as 0.8.
        inputL_[k] = mode >= 3 ? 0.5f * (inL[i] + inR[i]) : inL[i];
    }
    // The left must run first, because mode 3 feeds its wet output from this same block to the
    // right.
    left_.processChannel(inputL_.data(), routedL_.data(), wetL_.data());

    if (mode == 3) {
        std::copy(wetL_.begin(), wetL_.end(), inputR_.begin());
    } else if (mode == 4) {
        // With a silent input, the right sounds only through the left's crossed repeats.
        std::fill(inputR_.begin(), inputR_.end(), 0.0f);
    } else {
        std::copy(inR, inR + blockSize_, inputR_.begin());
    }
    right_.processChannel(inputR_.data(), routedR_.data(), wetR_.data());

    for (int i = 0; i < blockSize_; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Both inputs are read before either output is written, so the buffers may be shared.
        const float l = inL[i];
        const float r = inR[i];
        outL[i] = dry * l + wet * wetL_[k];
        outR[i] = dry * r + wet * wetR_[k];
    }
    // Swapping keeps this block's wet signal for the next block's routing without copying samples.
    previousL_.swap(wetL_);
    previousR_.swap(wetR_);
}
