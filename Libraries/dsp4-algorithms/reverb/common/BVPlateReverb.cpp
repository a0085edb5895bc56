#include "reverb/common/BVPlateReverb.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/LinearTapRun.h"
#include "dsp4-math/TargetClones.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::finiteOrZero;
using reverb_parts::unitOrZero;

namespace {

constexpr float kLowShelfSmoothingSec = 0.05f;
constexpr float kEarlyDelaySmoothingSec = 0.18f;
constexpr float kGainSmoothingSec = 0.02f;
constexpr float kMixMiddle = 0.9615385f; // the mix law at 0.5: 0.5 / 0.52

std::size_t samplesFor(float seconds, float sampleRate) {
    return static_cast<std::size_t>(std::ceil(seconds * sampleRate));
}

} // namespace

PlateFir::PlateFir(const tables::BVPlateFir& coefficients) : coefficients(coefficients) {}

DSP4_TARGET_CLONES void PlateFir::process(const float* in, float* out, int count) {
    constexpr int kTaps = tables::kBVPlateFirTaps;
    for (int n = 0; n < count; ++n) {
        history[static_cast<std::size_t>(writePosition)] = in[n];
        history[static_cast<std::size_t>(writePosition + kTaps)] = in[n];
        const float* x = history.data() + writePosition;
        // Eight partial sums the compiler can keep in one vector register.
        std::array<float, 8> partial{};
        for (int i = 0; i < kTaps; i += 8) {
            for (int j = 0; j < 8; ++j) {
                partial[static_cast<std::size_t>(j)] += coefficients[static_cast<std::size_t>(i + j)] * x[i + j];
            }
        }
        out[n] = ((partial[0] + partial[4]) + (partial[1] + partial[5])) +
                 ((partial[2] + partial[6]) + (partial[3] + partial[7]));
        writePosition = writePosition == 0 ? kTaps - 1 : writePosition - 1;
    }
}

BVPlateReverb::BVPlateReverb(int blockSize, float sampleRate, const BVPlateVoicing& voicing)
    : blockSize(blockSize), sampleRate(sampleRate), engine(sampleRate, static_cast<float>(blockSize), voicing.engine),
      voicing(voicing),
      lowShelfGain(0.0f, TimeConstantSec{kLowShelfSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      earlyLineL(samplesFor(voicing.earlyLineSecondsLeft, sampleRate), FractionalDelay::kLinear),
      earlyLineR(samplesFor(voicing.earlyLineSecondsRight, sampleRate), FractionalDelay::kLinear),
      earlyDelayL(static_cast<float>(samplesFor(voicing.earlyInitSecondsLeft, sampleRate)),
                  TimeConstantSec{kEarlyDelaySmoothingSec}, sampleRate),
      earlyDelayR(static_cast<float>(samplesFor(voicing.earlyInitSecondsRight, sampleRate)),
                  TimeConstantSec{kEarlyDelaySmoothingSec}, sampleRate),
      bufferL(static_cast<std::size_t>(blockSize), 0.0f), bufferR(static_cast<std::size_t>(blockSize), 0.0f),
      lateL(static_cast<std::size_t>(blockSize), 0.0f), lateR(static_cast<std::size_t>(blockSize), 0.0f),
      firL(tables::kBVPlateFirLeft), firR(tables::kBVPlateFirRight), allpassL(*voicing.allpassLeft),
      allpassR(*voicing.allpassRight),
      wetGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      dryGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      earlyGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      lateGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)) {
    if (voicing.narrowCuts) {
        engine.setHighCutFreq(3000.0f);
        engine.setLowCutFreq(300.0f);
    }
    const float g = mixGain(kMixMiddle);
    dryGain.setImmediate(g);
    wetGain.setImmediate(g * voicing.wetLevel);
}

void BVPlateReverb::process(float* inL, float* inR, float* outL, float* outR) {
    engine.setLowShelfGaindB(lowShelfGain.process());
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float early = earlyGain.process();
    const float late = lateGain.process();
    const float delayL = earlyDelayL.process();
    const float delayR = earlyDelayR.process();
    const int n = blockSize;
    linear_tap_run::process(earlyLineL, delayL, inL, bufferL.data(), n);
    linear_tap_run::process(earlyLineR, delayR, inR, bufferR.data(), n);
    firL.process(bufferL.data(), bufferL.data(), n);
    firR.process(bufferR.data(), bufferR.data(), n);
    allpassL.process(bufferL.data(), bufferL.data(), n);
    allpassR.process(bufferR.data(), bufferR.data(), n);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        lateL[k] = 0.5f * bufferR[k] + 0.5f * bufferL[k];
    }
    engine.processMonoBlock(lateL.data(), lateL.data(), lateR.data(), n);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float l = bufferL[k];
        const float r = bufferR[k];
        outL[i] = (early * l + late * lateL[k]) * wet + dry * inL[i];
        outR[i] = (early * r + late * lateR[k]) * wet + dry * inR[i];
    }
}

void BVPlateReverb::setWetDryMix(float mix) {
    const float m = unitOrZero(mix);
    dryGain.setTarget(mixGain(1.0f - m));
    wetGain.setTarget(mixGain(m) * voicing.wetLevel);
}

void BVPlateReverb::setDecay(float value) {
    engine.setDecay(voicing.decayOffset + voicing.decayScale * value);
}

void BVPlateReverb::setDiffusion(float value) {
    engine.setDiffusion(voicing.diffusionOffset + voicing.diffusionScale * value);
}

void BVPlateReverb::setEarlyLateBalance(float value) {
    const float a = 0.6f * finiteOrZero(value) + 0.2f;
    lateGain.setTarget(mixGain(a));
    earlyGain.setTarget(mixGain(1.0f - a) * voicing.earlyLevel);
}

void BVPlateReverb::setHighEq(float value) {
    engine.setHighShelfGaindB(18.0f * value - 9.0f);
}

void BVPlateReverb::setLowEq(float value) {
    lowShelfGain.setTarget(18.0f * finiteOrZero(value) - 9.0f);
}

void BVPlateReverb::setEarlyDelay(float ms) {
    const float t = std::min(finiteOrZero(ms) * 0.001f, voicing.earlyDelayCapSeconds);
    earlyDelayL.setTarget(std::floor(t * voicing.earlyLeftFactor * sampleRate));
    earlyDelayR.setTarget(std::floor(t * sampleRate));
}
