#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeDli.h"

// The Sablin combos' chain up to their output gain: the inputs' mean times the input gain, the
// preamp, a 10 Hz DC blocker, the three-knob tone interpolator (gliding), the power amp, the
// power-supply sag on the power amp's own output and a fixed four-biquad output equaliser. Preamp
// processes a block in place, PowerAmp from an input into an output block, Supply is an amp's
// PowerSupply. The model's setters reach the stages through the accessors.
//
// Audio thread of the owning amp; every buffer is sized at construction and process() allocates
// nothing.
template <class Preamp, class Supply, class PowerAmp> class SablinHead {
public:
    SablinHead(int blockSize, float sampleRate, float inputGain, const float* toneTable,
               FourBiquadCascade outputEq)
        : blockSize_(std::max(blockSize, 0)), inputGain_(inputGain), preamp_(blockSize_, sampleRate),
          dcBlocker_(10.0f, sampleRate, 0.0f), tone_(toneTable, blockSize_, sampleRate), supply_(sampleRate),
          powerAmp_(blockSize_, sampleRate), outputEq_(std::move(outputEq)),
          powerOut_(static_cast<std::size_t>(blockSize_), 0.0f), sagGains_(static_cast<std::size_t>(blockSize_), 1.0f),
          work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

    // One block of the inputs through the chain; the equalised mono block it returns holds blockSize
    // samples until the next call.
    float* process(const float* inL, const float* inR) {
        const int n = blockSize_;
        float* w = work_.data();
        for (int i = 0; i < n; ++i) {
            w[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
        }
        preamp_.process(w);
        dcBlocker_.processHighPass(w, w + n, w);
        for (int i = 0; i < n; ++i) {
            w[i] = tone_.processSmoothed(w[i]);
        }
        powerAmp_.process(w, powerOut_.data());
        supply_.processBlock(powerOut_.data(), powerOut_.data() + n, sagGains_.data());
        supply_.applyBlock(sagGains_.data(), powerOut_.data(), powerOut_.data() + n, w);
        outputEq_.process(w, w + n, w);
        return w;
    }

    void reset() {
        preamp_.reset();
        dcBlocker_.reset();
        tone_.reset();
        tone_.snapGains();
        supply_.reset();
        powerAmp_.reset();
        outputEq_.reset();
    }

    int blockSize() const { return blockSize_; }
    Preamp& preamp() { return preamp_; }
    ThreeDli& tone() { return tone_; }
    Supply& supply() { return supply_; }
    PowerAmp& powerAmp() { return powerAmp_; }
    const PowerAmp& powerAmp() const { return powerAmp_; }
    float lastSagGain() const { return sagGains_.empty() ? 1.0f : sagGains_.back(); }

private:
    int blockSize_;
    float inputGain_;
    Preamp preamp_;
    OnePoleLag dcBlocker_;
    ThreeDli tone_;
    Supply supply_;
    PowerAmp powerAmp_;
    FourBiquadCascade outputEq_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
};
