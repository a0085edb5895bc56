#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "amp/common/StageHelpers.h"

// One channel of the combo amps (BVAlcorn, MorvelReverb65): the inputs' mean through the channel's
// preamp and its output chain (coupling high-pass, power amp, sag and the output scale with the
// channel's polarity) to both outputs. The algorithms derive from it and add the setters of their
// controls.
//
// process() on the owning unit's thread; every block holds the constructed block size and nothing is
// allocated after construction.
template <typename Preamp, typename OutputChain> class ComboChannel {
public:
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* w = work_.data();
        for (int i = 0; i < blockSize_; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f;
        }
        preamp_.process(w);
        output_.process(w, outL, outR);
    }

protected:
    // The preamp is built from (blockSize, sampleRate, preampArguments...).
    template <typename... PreampArguments>
    ComboChannel(int blockSize, float sampleRate, float couplingHz, bool inverted, PreampArguments&&... arguments)
        : blockSize_(ampstage::validBlock(blockSize)),
          preamp_(blockSize_, sampleRate, std::forward<PreampArguments>(arguments)...),
          output_(blockSize_, sampleRate, couplingHz, inverted), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

    Preamp& preamp() { return preamp_; }
    OutputChain& output() { return output_; }

private:
    int blockSize_;
    Preamp preamp_;
    OutputChain output_;
    std::vector<float> work_;
};
