#include "reverb/SlimmerShimmer/SlimmerShimmer.h"

#include <algorithm>
#include <cmath>

#include "reverb/common/ReverbParts.h"

using reverb_parts::runChain;
using reverb_parts::runChainRuns;
using reverb_parts::unitKnob;

namespace {

constexpr float kMaxPeriodMs = 200.0f;

template <std::size_t N> AllpassDiffuserChain diffusers(const std::array<float, N>& ms, float sampleRate) {
    std::vector<AllpassDiffuserChain::Element> elements;
    for (float d : ms) {
        elements.push_back({d, -0.5f, 0.5f});
    }
    return AllpassDiffuserChain(elements.data(), static_cast<int>(elements.size()), sampleRate);
}

void setGains(AllpassDiffuserChain& chain, float g) {
    for (int e = 0; e < chain.size(); ++e) {
        chain.setInputGain(e, -g);
        chain.setFeedbackGain(e, g);
    }
}

float throughChain(AllpassDiffuserChain& chain, float x) {
    runChain(chain, &x, 1);
    return x;
}

} // namespace

// At least one cell: below about 13 Hz of sample rate the lengths truncate to 0, and a line of no
// cells has no sample to read or write.
SlimmerShimmer::Line::Line(int length)
    : buffer(static_cast<std::size_t>(std::max(length, 1)), 0.0f), length(std::max(length, 1)),
      writeIndex(std::max(length, 1) - 1) {}

SlimmerShimmer::SlimmerShimmer(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      shifter(sampleRate, static_cast<int>(std::ceil(sampleRate * kMaxPeriodMs / 1000.0f)), 1000.0f),
      shifted(static_cast<std::size_t>(blockSize), 0.0f), delayA(static_cast<int>(sampleRate * kDelayAMs / 1000.0f)),
      delayB(static_cast<int>(sampleRate * kDelayBMs / 1000.0f)), tankIn(shifted), aOut(shifted), bOut(shifted),
      inputLowpass(2700.0f, sampleRate),
      inputDiffusers(diffusers(kInputDiffuserMs, sampleRate)),
      tankDiffusersA(diffusers(kTankDiffuserAMs, sampleRate)),
      tankDiffusersB(diffusers(kTankDiffuserBMs, sampleRate)),
      rampA(sampleRate, static_cast<int>(std::lround(1.02f * sampleRate)), 0.29f, 0.25f, -1.0f, 1.0f),
      rampB(sampleRate, static_cast<int>(std::lround(0.81f * sampleRate)), 0.34f, 0.29f, -1.0f, 1.0f),
      shimmerShelf(-10.0f, 1850.0f, 2.83f, sampleRate), peakA1(-5.0f, 720.0f, 0.5f, sampleRate),
      peakA2(-6.0f, 2200.0f, 0.8f, sampleRate), dampA(5000.0f, sampleRate), dampB(5000.0f, sampleRate),
      dcA(120.0f, sampleRate, 0.0f), dcB(120.0f, sampleRate, 0.0f), highPassL(0.0f, 60.0f, 0.707f, sampleRate),
      highPassR(0.0f, 60.0f, 0.707f, sampleRate), mix(0.5f, TimeConstantSec{0.008f}, sampleRate), mixTaper("t30"),
      inputDiffusion(0.5f), tankDiffusion(0.5f) {
    mix.setImmediate(0.5f);
    shifter.setPitch(12.0f);
    // The shifter's grain length, floor(200 ms) in samples, through the shifter's own name for it
    // (setWindowLength); a grain "period" setter is that same setter, so no second name is kept.
    shifter.setWindowLength(std::floor(sampleRate * kMaxPeriodMs / 1000.0f));
}

void SlimmerShimmer::mixGains(float m, float& dry, float& wet) const {
    if (m < 0.5f) {
        wet = 0.35f * mixTaper.calc(2.0f * m);
        dry = 0.9f;
    } else {
        wet = 0.35f;
        dry = 0.9f * mixTaper.calc(2.0f * (1.0f - m));
    }
}

void SlimmerShimmer::rewrite(Line& line, float ramp, float span, int target, float& state) {
    const float t = (ramp + 1.0f) * span + 1.0f;
    const float c = std::ceil(t);
    const float f = c - t;
    float& older = line.behindWrite(static_cast<int>(c));
    float& newer = line.behindWrite(static_cast<int>(c) - 1);
    const float r = f * newer + older - f * state;
    state = r;
    line.behindWrite(target) = r;
}

void SlimmerShimmer::processBlock(const float* inLeftFirst, const float* inLeftLast, const float* inRight,
                                  float* outLeft, float* outRight) {
    // The work buffers hold one block: a longer range is run for its first blockSize samples only.
    const int n = std::min(static_cast<int>(inLeftLast - inLeftFirst), blockSize);
    float dry = 0.0f;
    float wet = 0.0f;
    mixGains(mix.process(), dry, wet);
    for (int k = 0; k < n; ++k) {
        tankIn[static_cast<std::size_t>(k)] =
            (inLeftFirst[k] + inRight[k]) * 0.5f + shimmerFeedback * shifted[static_cast<std::size_t>(k)];
    }
    setGains(inputDiffusers, inputDiffusion.process());
    const float gt = tankDiffusion.process();
    setGains(tankDiffusersA, gt);
    setGains(tankDiffusersB, gt);
    runChainRuns(inputDiffusers, tankIn.data(), n);
    inputLowpass.processBlock(tankIn.data(), tankIn.data() + n, tankIn.data());
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        bOut[i] = delayB.read();
        float xa = decayCoef * bOut[i] + tankIn[i];
        xa = dampA.process(throughChain(tankDiffusersA, xa));
        xa -= dcA.process(xa);
        aOut[i] = delayA.read();
        delayA.write(xa);
        aOut[i] = peakA2.processSample(peakA1.processSample(aOut[i]));
        float xb = decayCoef * aOut[i] + tankIn[i];
        xb = dampB.process(throughChain(tankDiffusersB, xb));
        xb -= dcB.process(xb);
        delayB.write(xb);
        shifted[i] = shifter.process((xa + xb) * 0.707f);
        rewrite(delayA, rampA.process(), 38.0f, 79, rewriteStateA);
        rewrite(delayB, rampB.process(), 45.0f, 93, rewriteStateB);
        const float left = inLeftFirst[k];
        const float right = inRight[k];
        outLeft[k] = dry * left + wet * highPassL.processSample(aOut[i]);
        outRight[k] = dry * right + wet * highPassR.processSample(bOut[i]);
    }
    shimmerShelf.process(shifted.data(), shifted.data() + n, shifted.data());
}

void SlimmerShimmer::updateShimmerFeedback() {
    shimmerFeedback = (0.62f - 0.12f * decayCoef) * (feedbackKnob * 0.195f + 0.01f) * 0.707f;
}

// The mix reaches its smoother as it comes; past 0..1 the "t30" law goes on below 0 on the far
// side, a finite gain, and the tank is not touched. A value that is no finite number is refused:
// it would stay in the smoother for good.
void SlimmerShimmer::setMix(const float& value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    mix.setTarget(value, immediate);
}

// Decay and Diffusion are held to the knob's travel 0..1 before their laws (loop gain 0.34..0.62,
// diffusion 0.45..0.5); a NaN, which the clamp would pass on, is 0: it would stay in the tank's loop
// gain or the diffusers' smoothers and leave no number in the output.
void SlimmerShimmer::setDecay(const float& value) {
    decayKnob = unitKnob(value);
    decayCoef = 0.34f + 0.28f * decayKnob;
    updateShimmerFeedback();
}

// The knob goes on along its law past 0..1 either way (a NaN is 0): the shifted signal returns
// into the tank times a gain that grows with the knob, and far enough past the units' range that
// octave loop's gain passes 1 and the shimmer builds without end. With the worst of the other
// controls (decay and diffusion 1, damping 15 kHz, the high-pass at 1000..1200 Hz), a burst's
// tail, run for 200 s, still dies away at a knob of 6.34 and -6.5 and grows for good from 6.35.
// The knob is held a tenth inside those, to -6.4..6.3, a mend of that runaway.
void SlimmerShimmer::setFeedback(const float& value) {
    constexpr float kLowestKnob = -6.4f;
    constexpr float kHighestKnob = 6.3f;
    feedbackKnob = std::isnan(value) ? 0.0f : std::clamp(value, kLowestKnob, kHighestKnob);
    updateShimmerFeedback();
}

void SlimmerShimmer::setDiffusion(const float& value) {
    const float g = 0.45f + 0.05f * unitKnob(value);
    inputDiffusion.setTarget(g);
    tankDiffusion.setTarget(g);
}

// The corners are held to the filters' working ranges, 3..15 kHz for the damping low-passes and
// 20..1200 Hz for the high-passes; a NaN, which the clamp would pass on, takes the lower end: it
// would leave no number in the filters' coefficients and so in their state for good.
void SlimmerShimmer::setDampingFc(const float& hz) {
    const float dampingHz = std::isnan(hz) ? 3000.0f : std::clamp(hz, 3000.0f, 15000.0f);
    dampA.setFreqFast(dampingHz);
    dampB.setFreqFast(dampingHz);
}

void SlimmerShimmer::setHpfFc(const float& hz) {
    const float hpfHz = std::isnan(hz) ? 20.0f : std::clamp(hz, 20.0f, 1200.0f);
    highPassL.setFreq(hpfHz);
    highPassR.setFreq(hpfHz);
}
