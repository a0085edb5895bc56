#include "delay/RackDelay/RackDelay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

namespace {

constexpr float kLineCrossfadeSec = 0.5f;
constexpr float kLineGlideSec = 0.2f;
constexpr float kControlGlideSec = 0.1f;
constexpr float kSignGlideSec = 0.5f;
constexpr float kDiffuserRateHz = 0.02f;
constexpr float kDiffuserDepth = 0.05f;
// Diffusion from here on also scales the diffuser's stages with the time scale.
constexpr float kScaledDiffusion = 0.7f;
constexpr int kOversampling = 2;
constexpr int kResamplerOrder = 8;

// Three distinct non-zero words below 2^29 per diffuser stage, from a fixed integer hash.
std::vector<std::uint32_t> diffuserSeeds(std::size_t stages) {
    std::vector<std::uint32_t> seeds;
    seeds.reserve(3 * stages);
    std::uint32_t state = 0x2545F491u;
    for (std::size_t i = 0; i < 3 * stages; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        seeds.push_back((state & 0x1FFFFFFFu) | 1u);
    }
    return seeds;
}

std::vector<float> diffuserTimes(const std::array<float, 14>& times) {
    return std::vector<float>(times.begin(), times.end());
}

// The longest delay plus the modulation's headroom on both sides.
int maxLineSamples(int bufferSeconds, float maxDepthSec, float sampleRate) {
    return static_cast<int>(static_cast<float>(bufferSeconds) * sampleRate + 2.0f * maxDepthSec * sampleRate + 1.0f);
}

// The factor-2 order-8 samplers run four-section cascades at every block size: the input and the
// feedback stream go through theirs side by side, each in place.
using Cascade = UpDownSampler::SectionCascade<4>;

void filterPair(UpDownSampler::UpSampleFilter* a, float* aSamples, UpDownSampler::UpSampleFilter* b, float* bSamples,
                int count) {
    Cascade::processPair(*static_cast<Cascade*>(a), aSamples, aSamples, *static_cast<Cascade*>(b), bSamples, bSamples,
                         count);
}

// A buffer of factor blocks; a block size below zero gives an empty one (the size would otherwise
// wrap round to an enormous allocation).
std::size_t samples(int blockSize, int factor) {
    return static_cast<std::size_t>(std::max(blockSize, 0) * factor);
}

} // namespace

RackDelay::RackDelay(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), input_(samples(blockSize, 1)),
      conditioned_(samples(blockSize, 1)), feedback_(delaylevel::blockSmoother(blockSize, sampleRate)),
      channelFeedback_(delaylevel::blockSmoother(blockSize, sampleRate)),
      dry_(delaylevel::blockSmoother(blockSize, sampleRate)), wet_(delaylevel::blockSmoother(blockSize, sampleRate)),
      mixTaper_("t35", 0.5f), colour_(blockSize_, sampleRate),
      diffuserBaseTimes_(tables::kRackDelayDiffuserTimesSec),
      diffuserSeeds_(diffuserSeeds(diffuserBaseTimes_.size())),
      diffuser_(blockSize_, sampleRate, diffuserTimes(diffuserBaseTimes_), static_cast<float>(diffuserMaxFactor_),
                diffuserSeeds_),
      stageOutputs_(diffuserBaseTimes_.size(), 0.0f), diffuserBlock_(samples(blockSize, kOversampling)),
      crossfadeLength_(crossfadeTime_ * sampleRate),
      // At least one sample: below 200 Hz floor(0.005 fs) is 0, and an infinite step would put an
      // infinite cross-fade position into the first fade's mix (no number in the output).
      crossfadeStep_(1.0f / std::max(1.0f, std::floor(crossfadeLength_))),
      rate_(delaylevel::blockSmoother(0.0f, kControlGlideSec, blockSize, sampleRate)),
      depth_(delaylevel::blockSmoother(0.0f, kControlGlideSec, blockSize, sampleRate)),
      delayA_(blockSize_, sampleRate, maxLineSamples(bufferFactor_, maxModDepth_, sampleRate), kLineCrossfadeSec,
              kLineGlideSec, maxModDepth_, minRate_, maxRate_),
      delayB_(blockSize_, sampleRate, maxLineSamples(bufferFactor_, maxModDepth_, sampleRate), kLineCrossfadeSec,
              kLineGlideSec, maxModDepth_, minRate_, maxRate_),
      inputSampler_(blockSize_, oversampling_, kResamplerOrder),
      feedbackSampler_(blockSize_, oversampling_, kResamplerOrder),
      wetSampler_(blockSize_, oversampling_, kResamplerOrder),
      feedbackUpSampler_(blockSize_, oversampling_, kResamplerOrder), upInput_(samples(blockSize, oversampling_)),
      upWet_(samples(blockSize, oversampling_)), upScratch_(samples(blockSize, oversampling_)),
      wetOut_(samples(blockSize, 1)), feedbackBuffer_(samples(blockSize, 1)),
      upFeedback_(samples(blockSize, oversampling_)), upFeedbackScratch_(samples(blockSize, oversampling_)),
      feedbackSign_(delaylevel::blockSmoother(1.0f, kSignGlideSec, blockSize, sampleRate)),
      delaySign_(delaylevel::blockSmoother(1.0f, kSignGlideSec, blockSize, sampleRate)) {
    delayA_.setGlide(false);
    feedbackSign_.setImmediate(1.0f);
    delaySign_.setImmediate(1.0f);
    diffuser_.setAllDouble(kDiffuserRateHz);
    diffuser_.setAll(kDiffuserDepth);
    diffusionTaper_.init(tables::endpoints(tables::kRackDelayDiffusionTaper));
    feedbackTaper_.init(tables::endpoints(tables::kRackDelayFeedbackTaper));
    delayB_.setGlide(false);
}

// Time and time scale are taken as they come; only the delay length they give is held to the line
// (updateLengths). A value that is no finite number is refused: it would leave no number in the
// lengths.
// The lines' mode and shape setters carry the line class's own names: setGlide(false) is the
// cross-fade mode and setGlide(true) the glide mode (the "smooth mode" 0 and 1), and setModShape is
// the modulation shape setter.
// A time whose double is no finite number (past half the largest float) is refused alike: at a
// time scale of 0 the scaled time would be 0 times infinity, no number, in the diffuser's stages.
void RackDelay::setDelayTime(float seconds, bool immediate) {
    const float doubled = 2.0f * seconds;
    if (!std::isfinite(doubled)) {
        return;
    }
    delayA_.setGlide(false);
    delayB_.setGlide(false);
    doubledTime_ = doubled;
    updateLengths(immediate);
}

void RackDelay::setTimeScale(float factor, bool immediate) {
    if (!std::isfinite(factor)) {
        return;
    }
    timeScale_ = factor;
    delayA_.setGlide(true);
    delayB_.setGlide(true);
    updateLengths(immediate);
}

void RackDelay::setFeedback(float x, bool immediate) {
    feedback_.setTarget(feedbackTaper_.calc(delaytime::clampUnit(x)), immediate);
}

// A gain that is no finite number acts as 0: it would stay in the smoother for good.
void RackDelay::setChannelFeedback(float gain, bool immediate) {
    channelFeedback_.setTarget(std::isfinite(gain) ? gain : 0.0f, immediate);
}

void RackDelay::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper_, dry_, wet_, delaytime::clampUnit(x), immediate);
}

// The knob is held to 0..1 before its law 0.1 + 9.9 x Hz; the lines hold what they run to their
// own 0.1..10 Hz (X1's halved rate at the bottom of the knob, 0.05 Hz, runs at 0.1 Hz).
void RackDelay::setRate(float x, bool immediate) {
    rateHz_ = minRate_ + (maxRate_ - minRate_) * delaytime::clampUnit(x);
    rate_.setTarget(rateHz_ * rateMultiplier_, immediate);
}

// The knob is held to 0..1, so the sweep stays within the lines' headroom of twice the full depth.
void RackDelay::setDepth(float x, bool immediate) {
    depthKnob_ = delaytime::clampUnit(x);
    depth_.setTarget(depthKnob_ * depthMultiplier_, immediate);
}

// All four of the lines' shapes are taken, 0 sine, 1 continuous triangle, 2 synchronised square
// through its 3 Hz low-pass, 3 random segments: the lines run each of them, and the unit's two-item
// knob (0 and 1) limits only what the unit sends, not what the delay runs. Any other value leaves
// the shape as it was.
void RackDelay::setModType(int type) {
    if (type >= XFadeDelay::kModSine && type <= XFadeDelay::kModRandom) {
        delayA_.setModShape(type);
        delayB_.setModShape(type);
    }
}

void RackDelay::setMultiply(int mode) {
    if (mode != 0 && mode != 1) {
        return;
    }
    const bool x1 = mode == 1;
    linePath_ = x1 ? 0 : 1;
    colour_.setMultiplyMode(mode);
    rateMultiplier_ = x1 ? 0.5f : 1.0f;
    depthMultiplier_ = x1 ? 1.0f : 0.5f;
    rate_.setTarget(rateHz_ * rateMultiplier_);
    depth_.setTarget(depthKnob_ * depthMultiplier_);
}

void RackDelay::setHiCut(int on) {
    colour_.setHiCut(on);
}

void RackDelay::setFBInv(int on) {
    if (on == 0 || on == 1) {
        feedbackSign_.setTarget(on == 1 ? -1.0f : 1.0f);
    }
}

void RackDelay::setDlyInv(int on) {
    if (on == 0 || on == 1) {
        delaySign_.setTarget(on == 1 ? -1.0f : 1.0f);
    }
}

// The knob is held to 0..1 (a NaN is 0), so the all-pass gain g = 0.9 x stays at most 0.9 and
// k = sqrt(1 - g^2) above 0.
void RackDelay::setDiffusion(float x, bool immediate) {
    const float value = delaytime::clampUnit(x);
    if (value == diffusion_) {
        return;
    }
    diffusion_ = value;
    allpassGain_ = 0.9f * value;
    const float k = std::sqrt(1.0f - allpassGain_ * allpassGain_);
    diffuser_.updateAll(allpassGain_, k, 1.0f / k);
    diffusionActive_ = value > 0.0f;
    diffusionTarget_ = diffusionActive_ ? 0 : 1;
    if (diffusionState_ != diffusionTarget_) {
        hold_ = 0;
        delayA_.setHold(0);
        delayB_.setHold(0);
        diffusionState_ = diffusionTarget_ == 0 ? 2 : 3;
        holdState_ = diffusionTarget_ == 0 ? 1 : 4;
        crossfade_ = 0.0f;
    }
    delayA_.setGlide(false);
    delayB_.setGlide(false);
    updateLengths(immediate);
}

void RackDelay::setHold(int hold) {
    const int h = hold;
    if (h == hold_) {
        return;
    }
    hold_ = h;
    if (!diffusionActive_) {
        delayA_.setHold(h);
        holdState_ = 4;
        return;
    }
    if (h != 0) {
        holdTarget_ = 0;
        delayB_.setHold(1);
    } else {
        holdTarget_ = 1;
    }
    if (holdState_ == holdTarget_) {
        return;
    }
    crossfade_ = 0.0f;
    holdFade_ = 0.0f;
    holdState_ = holdTarget_ == 0 ? 2 : 3;
}

void RackDelay::updateLengths(bool immediate) {
    scaledTime_ = timeScale_ * doubledTime_;
    // D is held to the bufferFactor_ seconds the lines hold at the sample rate (the longest the
    // units ask for: 5 s at a time scale of 2 in X2): past them a line only reads at its end and
    // reports every such read, and a longer length is not safe to carry on: a hold's loop takes it
    // as an int count (out of range past 2^31 samples), the hold fade's step 1/floor(D) falls below
    // what a float fade position can add (it would stall short of 1 past some 3.4e7 samples), and
    // an infinite one (a time and scale whose product overflows) would stay in the lines' glides.
    delaySamples_ = std::min(scaledTime_ * sampleRate_, static_cast<float>(bufferFactor_) * sampleRate_);
    // A length of 0 or less the delays take as 1 sample; the hold fade then steps by 1 (the step
    // 1/floor(D) would be infinite or negative and the fade never end).
    holdFadeStep_ = 1.0f / std::max(1.0f, std::floor(delaySamples_));
    // The diffuser's part of the delay is formed from its ratio r = min(S / total, 1), the same
    // ratio that scales the diffuser's own stages, so the length it carries is r x total seconds
    // and then samples. Taking min(S, total) x fs directly names the same length but can differ
    // in the last bit from the span the stages were scaled to.
    diffuserRatio_ = std::min(scaledTime_ / diffuserTotal_, 1.0f);
    diffuser_.setScaled(diffusion_ >= kScaledDiffusion ? timeScale_ * diffuserRatio_ : diffuserRatio_);
    diffuserLengthSec_ = diffusion_ != 0.0f ? diffuserRatio_ * diffuserTotal_ : 0.0f;
    diffuserLengthSamples_ = diffuserLengthSec_ * sampleRate_;
    delayA_.setDelay(getDelayALength(), immediate);
    delayB_.setDelay(delaySamples_, immediate);
}

// D - H - (D - H) x share, the delay's own grouping; (D - H) x (1 - share) names the same length,
// which taken that way can differ in the last bit.
float RackDelay::getDelayALength() const {
    const float share = diffusionTaper_.calc(diffusion_);
    return delaySamples_ - diffuserLengthSamples_ - (delaySamples_ - diffuserLengthSamples_) * share;
}

float RackDelay::diffuse(float x) {
    return diffuser_.processAllpassSeries(x, stageOutputs_.data());
}

// The hold states: 0 plays the frozen line B (A keeps running on the input), 1 plays line A (B
// records the diffused return it may later freeze), 2 cross-fades from A into the frozen B, 3 plays
// B on silence while the merge fades A's diffused return back in, 4 plays line A alone (B keeps
// running on the input).
DSP4_ALWAYS_INLINE inline float RackDelay::readLines(float u, float c) {
    switch (holdState_) {
    case 0:
        delayA_.process(u);
        return delayB_.process(u);
    case 1:
        return delayA_.process(u);
    case 2: {
        const float a = delayA_.process(u);
        const float b = delayB_.process(u);
        return c * b + (1.0f - c) * a;
    }
    case 3:
        return delayB_.process(0.0f);
    default: {
        const float a = delayA_.process(u);
        delayB_.process(u);
        return a;
    }
    }
}

// The diffusion states: 0 diffuses what the hold leaves to it, 1 keeps the diffuser running
// unheard, 2 and 3 cross-fade into and out of it.
DSP4_ALWAYS_INLINE inline float RackDelay::diffusePath(float w, float u, float c) {
    switch (diffusionState_) {
    case 0: {
        float t = w;
        if (holdState_ == 2) {
            t = (1.0f - c) * w;
        } else if (holdState_ == 3) {
            t = delayA_.process(u) * holdFade_;
        } else if (holdState_ == 0) {
            t = 0.0f;
        }
        return diffuse(t);
    }
    case 1:
        diffuse(w);
        return w;
    case 2:
    case 3: {
        const float diffused = diffuse(w);
        const float d = diffusionState_ == 2 ? c * diffused + (1.0f - c) * w : (1.0f - c) * diffused + c * w;
        crossfade_ += crossfadeStep_;
        if (crossfade_ >= 1.0f) {
            diffusionState_ = diffusionTarget_;
            crossfade_ = 0.0f;
        }
        return d;
    }
    default:
        return w;
    }
}

DSP4_ALWAYS_INLINE inline float RackDelay::mergeHold(float w, float d, float c) {
    switch (holdState_) {
    case 1:
        delayB_.process(d);
        return d;
    case 2:
        w = c * w + (1.0f - c) * d;
        crossfade_ += crossfadeStep_;
        if (crossfade_ >= 1.0f) {
            holdState_ = holdTarget_;
            crossfade_ = 0.0f;
        }
        return w;
    case 3:
        w = (1.0f - holdFade_) * w + holdFade_ * d;
        holdFade_ += holdFadeStep_;
        if (holdFade_ >= 1.0f) {
            holdState_ = holdTarget_;
            holdFade_ = 0.0f;
            delayB_.setHold(0);
        }
        return w;
    case 4:
        return d;
    default:
        return w;
    }
}

float RackDelay::step(float x, float f, float fb, float sign) {
    const float u = fb * f * sign + x;
    // The line reads and the diffusion read the shared cross-fade position as the sample found it;
    // the hold's merge reads it after a diffusion fade has moved it on (the steps in their order).
    const float c = crossfade_;
    const float w = readLines(u, c);
    const float d = diffusePath(w, u, c);
    return mergeHold(w, d, crossfade_);
}

// No cross-fade under way: nothing in the loop changes state within the block, and the diffuser
// hears the lines alone, never its own output, before the block ends.
bool RackDelay::steady() const {
    return (holdState_ == 0 || holdState_ == 1 || holdState_ == 4) && (diffusionState_ == 0 || diffusionState_ == 1);
}

// count steps of step() in a steady state, in three passes: the lines in, the diffuser over the
// block, the lines out. feedback holds the fed-back input and takes the loop's output.
void RackDelay::runSteady(const float* in, float* feedback, float* wet, int count, float fb, float sign,
                          float delaySign) {
    float* t = diffuserBlock_.data();
    const bool diffused = diffusionState_ == 0;
    for (int i = 0; i < count; ++i) {
        const float u = fb * feedback[i] * sign + in[i];
        float w = 0.0f;
        switch (holdState_) {
        case 0:
            delayA_.process(u);
            w = delayB_.process(u);
            t[i] = diffused ? 0.0f : w;
            break;
        case 1:
            w = delayA_.process(u);
            t[i] = w;
            break;
        default:
            w = delayA_.process(u);
            delayB_.process(u);
            t[i] = w;
            break;
        }
        feedback[i] = w;
    }
    diffuser_.processAllpassSeriesBlock(t, count, stageOutputs_.data());
    for (int i = 0; i < count; ++i) {
        float w = feedback[i];
        if (holdState_ != 0) {
            w = diffused ? t[i] : w;
            if (holdState_ == 1) {
                delayB_.process(w);
            }
        }
        feedback[i] = w;
        wet[i] = w * delaySign;
    }
}

// A block that starts in a cross-fade runs per sample to its end.
void RackDelay::runLoop(const float* in, float* feedback, float* wet, int count, float fb, float sign,
                        float delaySign) {
    if (steady()) {
        runSteady(in, feedback, wet, count, fb, sign, delaySign);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float w = step(in[i], feedback[i], fb, sign);
        feedback[i] = w;
        wet[i] = w * delaySign;
    }
}

RackDelay::LoopSigns RackDelay::glideLines(float feedbackGain) {
    const float rate = rate_.process();
    const float depth = depth_.process();
    currentFeedbackSign_ = feedbackSign_.process();
    currentDelaySign_ = delaySign_.process();
    // Each line's own modulator setters (setModRateHz, setModDepth: the line holds its modulator,
    // there is no DelayModulator object apart), line A first.
    delayA_.setModRateHz(rate);
    delayA_.setModDepth(depth);
    delayB_.setModRateHz(rate);
    delayB_.setModDepth(depth);
    // The loop's gain is also the lines' release style: a hold released with feedback lets the
    // frozen loop finish its pass. The gain is latched for the block, so once per block is the same
    // as once per sample.
    delayA_.setFeedback(feedbackGain);
    delayB_.setFeedback(feedbackGain);
    return {currentFeedbackSign_, currentDelaySign_};
}

void RackDelay::upsampleLoopInputs() {
    const int n = blockSize_;
    const int up = n * kOversampling;
    inputSampler_.getUpsampler().upsample(conditioned_.data(), upInput_.data(), n, kOversampling);
    feedbackSampler_.getUpsampler().upsample(feedbackBuffer_.data(), upFeedback_.data(), n, kOversampling);
    filterPair(inputSampler_.getUpFilter(), upInput_.data(), feedbackSampler_.getUpFilter(), upFeedback_.data(), up);
}

void RackDelay::runOversampled(float feedbackGain, LoopSigns signs) {
    const int n = blockSize_;
    const int up = n * kOversampling;
    runLoop(upInput_.data(), upFeedback_.data(), upWet_.data(), up, feedbackGain, signs.feedback, signs.delay);
    filterPair(inputSampler_.getDownFilter(), upWet_.data(), feedbackSampler_.getDownFilter(), upFeedback_.data(), up);
    inputSampler_.getDownsampler().downsample(upWet_.data(), wetOut_.data(), n, kOversampling);
    feedbackSampler_.getDownsampler().downsample(upFeedback_.data(), feedbackBuffer_.data(), n, kOversampling);
}

void RackDelay::runBaseRate(float feedbackGain, LoopSigns signs) {
    const int n = blockSize_;
    const int up = n * kOversampling;
    runLoop(conditioned_.data(), feedbackBuffer_.data(), wetOut_.data(), n, feedbackGain, signs.feedback, signs.delay);
    // The resamplers run on the base-rate signals too, so that their filters carry on smoothly
    // when the path changes; what they give stays in the two scratch buffers and is not used (the
    // downsampling takes every second sample forward, so it can write over its own input).
    wetSampler_.getUpsampler().upsample(wetOut_.data(), upScratch_.data(), n, kOversampling);
    feedbackUpSampler_.getUpsampler().upsample(feedbackBuffer_.data(), upFeedbackScratch_.data(), n, kOversampling);
    filterPair(wetSampler_.getUpFilter(), upScratch_.data(), feedbackUpSampler_.getUpFilter(),
               upFeedbackScratch_.data(), up);
    filterPair(inputSampler_.getDownFilter(), upScratch_.data(), feedbackSampler_.getDownFilter(),
               upFeedbackScratch_.data(), up);
    inputSampler_.getDownsampler().downsample(upScratch_.data(), upScratch_.data(), n, kOversampling);
    feedbackSampler_.getDownsampler().downsample(upFeedbackScratch_.data(), upFeedbackScratch_.data(), n,
                                                 kOversampling);
}

void RackDelay::runBlock(float feedbackGain) {
    const LoopSigns signs = glideLines(feedbackGain);
    colour_.process(conditioned_.data(), conditioned_.data());
    colour_.filterFeedback(feedbackBuffer_.data());
    upsampleLoopInputs();
    if (linePath_ == 0) {
        runOversampled(feedbackGain, signs);
    } else {
        runBaseRate(feedbackGain, signs);
    }
}

void RackDelay::process(const float* in, float* out) {
    currentFeedback_ = feedback_.process();
    const float fb = currentFeedback_;
    const float dry = dry_.process();
    const float wet = wet_.process();
    std::copy(in, in + blockSize_, conditioned_.begin());
    runBlock(fb);
    // Each input sample is read before its output is written, so out may be in.
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = dry * in[i] + wet * wetOut_[static_cast<std::size_t>(i)];
    }
}

void RackDelay::processChannel(const float* in, const float* routed, float* wet) {
    currentChannelFeedback_ = channelFeedback_.process();
    const float fb = currentChannelFeedback_;
    std::copy(routed, routed + blockSize_, feedbackBuffer_.begin());
    std::copy(in, in + blockSize_, conditioned_.begin());
    runBlock(fb);
    std::copy(wetOut_.begin(), wetOut_.end(), wet);
}
