#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"

#include <cstddef>

MorvelReverb65NoFx::MorvelReverb65NoFx(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0),
      preamp_(blockSize_, sampleRate, MorvelReverb65Preamp::Kind::vibratoNoFx, nullptr,
              "MorvelReverb65VibratoPreampNoFx", "MorvelReverb65VibratoTonestackNoFx"),
      output_(blockSize_, sampleRate, 55.0f, true), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void MorvelReverb65NoFx::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(w);
    output_.process(w, outL, outR);
}
