#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/common/StageHelpers.h"
#include "common/DrovinV2PowerAmp.h"

// The KV bass amps' chain in mono around their own preamp: (inL + inR) / 2, input level / 6.7741,
// the preamp, a three-band parametric tone stack, the bass amps' push-pull power amp at full master,
// the output gain, the same block on both outputs, not inverted. Preamp takes (blockSize, sampleRate)
// and processes one block in place; Tonestack is the amp's own voicing of the parametric tone control
// (KestrilTonestacks.h), which sets its three bands itself; PowerAmp is the bass amps' power amp or
// a form of it. What else sets one amp's chain apart is its output gain.
//
// Setters of the parts on the unit's control path, serialised with process() on its audio thread;
// everything is allocated at construction.
template <class Preamp, class Tonestack, class PowerAmp = DrovinV2PowerAmp> class KVBassChain {
public:
    KVBassChain(int blockSize, float sampleRate, float level, float outputGain)
        : blockSize_(ampstage::validBlock(blockSize)), inputGain_(level / kLevelForUnitScale), outputGain_(outputGain),
          preamp_(blockSize_, sampleRate), tonestack_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
          work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        const int n = blockSize_;
        float* w = work_.data();
        for (int i = 0; i < n; ++i) {
            w[i] = 0.5f * (inL[i] + inR[i]);
        }
        processInPlace(w);
        std::copy(w, w + n, outL);
        std::copy(w, w + n, outR);
    }

    // The chain on one block in place, scaled by the input gain first.
    void processInPlace(float* block) {
        const int n = blockSize_;
        ampstage::scale(block, n, inputGain_);
        preamp_.process(block);
        tonestack_.process(block);
        powerAmp_.process(block);
        ampstage::scale(block, n, outputGain_);
    }

    void reset() {
        preamp_.reset();
        tonestack_.reset();
        powerAmp_.reset();
    }

    Preamp& preamp() { return preamp_; }
    const Preamp& preamp() const { return preamp_; }
    Tonestack& tonestack() { return tonestack_; }
    PowerAmp& powerAmp() { return powerAmp_; }
    // The scale processInPlace puts on the mono input: the constructor's level / 6.7741.
    float inputScale() const { return inputGain_; }

    static constexpr float kLevelForUnitScale = 6.7741f;

private:
    int blockSize_;
    float inputGain_;
    float outputGain_;
    Preamp preamp_;
    Tonestack tonestack_;
    PowerAmp powerAmp_;
    std::vector<float> work_;
};
