#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"

#include <cstddef>

MorvelReverb65Normal::MorvelReverb65Normal(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0),
      preamp_(blockSize_, sampleRate, MorvelReverb65Preamp::Kind::normal, nullptr, "MorvelReverb65NormalPreamp",
              "MorvelReverb65NormalTonestack"),
      output_(blockSize_, sampleRate, 30.0f, false), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void MorvelReverb65Normal::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(w);
    output_.process(w, outL, outR);
}
