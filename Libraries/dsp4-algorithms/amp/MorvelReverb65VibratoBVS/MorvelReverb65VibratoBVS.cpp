#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"

#include <cstddef>
#include <utility>

MorvelReverb65VibratoBVS::MorvelReverb65VibratoBVS(int blockSize, float sampleRate,
                                                   std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(blockSize > 0 ? blockSize : 0),
      preamp_(blockSize_, sampleRate, MorvelReverb65Preamp::Kind::vibratoEffects, std::move(convolver),
              "MorvelReverb65VibratoPreampBVS", "MorvelReverb65VibratoTonestack"),
      output_(blockSize_, sampleRate, 55.0f, true), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void MorvelReverb65VibratoBVS::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(w);
    output_.process(w, outL, outR);
}
