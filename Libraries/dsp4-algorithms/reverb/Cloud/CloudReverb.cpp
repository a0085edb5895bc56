#include "reverb/Cloud/CloudReverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "common/ControlSmoothing.h"
#include "reverb/common/ReverbParts.h"
#include "tables/CloudReverbTables.h"
#include "tables/DelayReverbTables.h"

namespace {

constexpr float kGlideSec = 0.0032f;
constexpr float kStartGain = 0.9999f;
constexpr float kCombLowPassHz = 12000.0f;
constexpr float kCombLowCutHz = 70.0f;
constexpr float kCombStartFeedback = 0.945f;
constexpr float kMixKnee = 0.52f;
constexpr float kMixScale = 1.923077f; // 1 / kMixKnee

template <std::size_t N> FastHPFLPF makeBank(const std::array<float, N>& delaysMs, float sampleRate) {
    std::array<FastHPFLPF::Tap, N> taps{};
    for (std::size_t i = 0; i < N; ++i) {
        taps[i] = {delaysMs[i], kCombLowPassHz, kCombLowCutHz, kCombStartFeedback};
    }
    return FastHPFLPF(taps.data(), static_cast<int>(N), sampleRate);
}

template <std::size_t N>
AllpassDiffuserChain makeDiffuser(const std::array<std::array<float, 3>, N>& table, float sampleRate) {
    std::array<AllpassDiffuserChain::Element, N> elements{};
    for (std::size_t i = 0; i < N; ++i) {
        elements[i] = {table[i][0], table[i][1], table[i][2]};
    }
    return AllpassDiffuserChain(elements.data(), static_cast<int>(N), sampleRate);
}

} // namespace

CloudReverb::CloudReverb(int blockSize, float sampleRate)
    // A negative block size is taken as 0 (no buffer, process does nothing): as it comes it would
    // size the work buffers from a negative count.
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      early(tables::kCloudReverbEarlyTapMs.data(), tables::kCloudReverbEarlyTapGains.data(),
            tables::kCloudReverbEarlyTaps, tables::kCloudReverbEarlyMaxMs, tables::kCloudReverbEarlyFeedback,
            sampleRate),
      bankLeft(makeBank(tables::kCloudReverbCombMsLeft, sampleRate)),
      bankRight(makeBank(tables::kCloudReverbCombMsRight, sampleRate)), earlyShelf(-0.1f, -12.5f, 0.0f, sampleRate),
      leftShelf(-0.01f, -15.0f, 0.0f, sampleRate), rightShelf(-0.01f, -15.0f, 0.0f, sampleRate),
      diffuserLeft(makeDiffuser(tables::kCloudReverbDiffuserLeft, sampleRate)),
      diffuserRight(makeDiffuser(tables::kCloudReverbDiffuserRight, sampleRate)),
      earlyToLeft(kStartGain, kStartGain, kGlideSec, sampleRate),
      earlyToRight(kStartGain, kStartGain, kGlideSec, sampleRate),
      mixLeft(kStartGain, kStartGain, kGlideSec, sampleRate), mixRight(kStartGain, kStartGain, kGlideSec, sampleRate),
      wetLeft(static_cast<std::size_t>(this->blockSize)), wetRight(wetLeft.size()), dryLeft(wetLeft.size()),
      dryRight(wetLeft.size()), earlyShelved(wetLeft.size()), bankLeftIn(wetLeft.size()), bankRightIn(wetLeft.size()),
      tankFeedLeft(tables::kCloudReverbTankInputGainLeft * 0.3f),
      tankFeedRight(tables::kCloudReverbTankInputGainRight * 0.3f), wetLevel(tables::kCloudReverbWetGain),
      toneLeft(toneHz, sampleRate), toneRight(toneHz, sampleRate), chorus(this->blockSize, sampleRate) {
    for (SmoothedPair* pair : {static_cast<SmoothedPair*>(&earlyToLeft), static_cast<SmoothedPair*>(&earlyToRight),
                               &mixLeft, &mixRight}) {
        pair->snap();
    }
    chorus.setDelay(0.25f, true);
    chorus.setDepth(0.35f, true);
    chorus.setRate(0.8f, true);
}

CloudReverb::~CloudReverb() {
    for (std::vector<float>* buffer :
         {&wetLeft, &wetRight, &dryLeft, &dryRight, &earlyShelved, &bankLeftIn, &bankRightIn}) {
        std::vector<float>().swap(*buffer);
    }
}

void CloudReverb::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize;
    if (n <= 0) {
        return;
    }
    float* mono = wetLeft.data();
    float* earlyOut = wetRight.data();
    for (int i = 0; i < n; ++i) {
        dryLeft[static_cast<std::size_t>(i)] = inL[i];
        dryRight[static_cast<std::size_t>(i)] = inR[i];
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    early.process(mono, mono + n, earlyOut);
    earlyShelf.process(earlyOut, earlyOut + n, earlyShelved.data(), 1.0f);
    for (int i = 0; i < n; ++i) {
        bankLeftIn[static_cast<std::size_t>(i)] = mono[i] * tankFeedLeft;
        bankRightIn[static_cast<std::size_t>(i)] = mono[i] * tankFeedRight;
    }
    bankLeft.process(bankLeftIn.data(), bankLeftIn.data() + n, wetLeft.data());
    bankRight.process(bankRightIn.data(), bankRightIn.data() + n, wetRight.data());
    reverb_parts::runChainRuns(diffuserLeft, wetLeft.data(), n);
    reverb_parts::runChainRuns(diffuserRight, wetRight.data(), n);
    leftShelf.process(wetLeft.data(), wetLeft.data() + n, wetLeft.data(), 1.0f);
    rightShelf.process(wetRight.data(), wetRight.data() + n, wetRight.data(), 1.0f);
    earlyToLeft.process(earlyShelved.data(), earlyShelved.data() + n, wetLeft.data(), wetLeft.data());
    earlyToRight.process(earlyShelved.data(), earlyShelved.data() + n, wetRight.data(), wetRight.data());
    for (int i = 0; i < n; ++i) {
        wetLeft[static_cast<std::size_t>(i)] *= wetLevel;
        wetRight[static_cast<std::size_t>(i)] *= wetLevel;
    }
    toneLeft.processBlock(wetLeft.data(), wetLeft.data() + n, wetLeft.data());
    toneRight.processBlock(wetRight.data(), wetRight.data() + n, wetRight.data());
    chorus.process(wetLeft.data(), wetRight.data(), wetLeft.data(), wetRight.data());
    mixLeft.mix(dryLeft.data(), dryLeft.data() + n, wetLeft.data(), outL);
    mixRight.mix(dryRight.data(), dryRight.data() + n, wetRight.data(), outR);
}

void CloudReverb::computeMixGains(const float& value) {
    const float v = value;
    wetGain = v >= kMixKnee ? 1.0f : mixTaper.calc(v * kMixScale);
    dryGain = 1.0f - v >= kMixKnee ? 1.0f : mixTaper.calc((1.0f - v) * kMixScale);
}

void CloudReverb::resetSmoothing(float timeSec, float rate) {
    for (SmoothedPair* pair : {static_cast<SmoothedPair*>(&earlyToLeft), static_cast<SmoothedPair*>(&earlyToRight),
                               &mixLeft, &mixRight}) {
        pair->setImmediate(kStartGain, kStartGain);
        pair->setTime(timeSec, rate);
    }
}

void CloudReverb::setMix(const float& value, bool immediate) {
    computeMixGains(modulation::guardedControl(value, 0.0f, 1.0f));
    for (SmoothedPair* pair : {&mixLeft, &mixRight}) {
        if (immediate) {
            pair->setImmediate(dryGain, wetGain);
        } else {
            pair->setTargets(dryGain, wetGain);
        }
    }
}

void CloudReverb::setTone(const float& value) {
    const float v = modulation::guardedControl(value, 0.0f, 1.0f);
    toneHz = 500.0f + (12000.0f - 500.0f) * toneTaper.calc(v);
    toneLeft.setFreqFast(toneHz);
    toneRight.setFreqFast(toneHz);
}

void CloudReverb::setDecay(const float& value) {
    const float v = modulation::guardedControl(value, 0.0f, 1.0f);
    decayGain = 0.33f + (0.997f - 0.33f) * decayTaper.calc(v);
    for (int i = 0; i < tables::kCloudReverbCombLines; ++i) {
        bankLeft.setGain(i, decayGain);
        bankRight.setGain(i, decayGain);
    }
}

void CloudReverb::setDiffuse(const float& value) {
    const float v = modulation::guardedControl(value, 0.0f, 1.0f);
    const float gain = -(0.925f + (0.995f - 0.925f) * v);
    for (int e = 0; e < diffuserLeft.size(); ++e) {
        diffuserLeft.setInputGain(e, gain);
    }
    for (int e = 0; e < diffuserRight.size(); ++e) {
        diffuserRight.setInputGain(e, gain);
    }
}

void CloudReverb::setHiDampFreq(const float& value) {
    const float hz = modulation::guardedControl(value, 1500.0f, 15000.0f);
    for (int i = 0; i < tables::kCloudReverbCombLines; ++i) {
        bankLeft.setLPFFreq(i, hz);
        bankRight.setLPFFreq(i, hz);
    }
}

void CloudReverb::setLoDampFreq(const float& value) {
    const float hz = modulation::guardedControl(value, 20.0f, 800.0f);
    for (int i = 0; i < tables::kCloudReverbCombLines; ++i) {
        bankLeft.setHPFFreq(i, hz);
        bankRight.setHPFFreq(i, hz);
    }
}

void CloudReverb::setRateHz(const float& value, bool immediate) {
    chorus.setRate(value, immediate);
}

void CloudReverb::setDepth(const float& value, bool immediate) {
    chorus.setDepth(value, immediate);
}
