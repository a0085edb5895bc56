#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/common/StageHelpers.h"
#include "common/DrovinV2PowerAmp.h"
#include "filter/KestrilPEQ/KestrilPEQ.h"

// What sets one KV bass amp's chain apart: its tone stack's three bands and its output gain.
struct KVBassVoicing {
    KestrilPEQ::Band low;
    KestrilPEQ::Band mid;
    KestrilPEQ::Band high;
    float outputGain;
};

// The KV bass amps' chain in mono around their own preamp: (inL + inR) / 2, input level / 6.7741,
// the preamp, a three-band parametric tone stack, the bass amps' push-pull power amp at full master,
// the output gain, the same block on both outputs, not inverted. Preamp takes (blockSize, sampleRate)
// and processes one block in place; PowerAmp is the bass amps' power amp or a form of it.
//
// Setters of the parts on the unit's control path, serialised with process() on its audio thread;
// everything is allocated at construction.
template <class Preamp, class PowerAmp = DrovinV2PowerAmp> class KVBassChain {
public:
    KVBassChain(int blockSize, float sampleRate, float level, const KVBassVoicing& voicing)
        : blockSize_(ampstage::validBlock(blockSize)), inputGain_(level / kLevelForUnitScale),
          outputGain_(voicing.outputGain), preamp_(blockSize_, sampleRate),
          tonestack_(blockSize_, sampleRate, voicing.low, voicing.mid, voicing.high), powerAmp_(blockSize_, sampleRate),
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
    KestrilPEQ& tonestack() { return tonestack_; }
    PowerAmp& powerAmp() { return powerAmp_; }

    static constexpr float kLevelForUnitScale = 6.7741f;

private:
    int blockSize_;
    float inputGain_;
    float outputGain_;
    Preamp preamp_;
    KestrilPEQ tonestack_;
    PowerAmp powerAmp_;
    std::vector<float> work_;
};
