#include "amp/common/JTM45Amp.h"

#include "amp/common/StageHelpers.h"

template <bool Tremolo>
JTM45Amp<Tremolo>::JTM45Amp(int blockSize, float sampleRate, float outputScale)
    : blockSize_(ampstage::validBlock(blockSize)), outputScale_(outputScale), input_(blockSize_, sampleRate),
      volume_(blockSize_, sampleRate), tremolo_(blockSize_, sampleRate), driver_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate),
      outputShelf_(-2.0f, 9500.0f, 0.6f, sampleRate), outputHighPass_(5.0f, sampleRate, blockSize_),
      stage_(static_cast<std::size_t>(blockSize_), 0.0f), fold_(static_cast<std::size_t>(blockSize_), 0.0f),
      output_(static_cast<std::size_t>(blockSize_), 0.0f) {}

template <bool Tremolo> void JTM45Amp<Tremolo>::run(const float* in) {
    float* s = stage_.data();
    input_.process(in, s);
    volume_.process(s, s);
    if (Tremolo) {
        tremolo_.process(s, s);
    }
    driver_.process(s, s);
    tonestack_.process(s, s);
    ampstage::scale(s, blockSize_, 1.2f);
    powerAmp_.process(s, s);
    outputShelf_.process(s, s + blockSize_, s);
    ampstage::scale(s, blockSize_, outputScale_);
}

template <bool Tremolo> void JTM45Amp<Tremolo>::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* f = fold_.data();
    for (int i = 0; i < blockSize_; ++i) {
        f[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    run(f);
    float* o = output_.data();
    outputHighPass_.processBlock(stage_.data(), o);
    for (int i = 0; i < blockSize_; ++i) {
        outL[i] = -o[i];
        outR[i] = -o[i];
    }
}

template <bool Tremolo> void JTM45Amp<Tremolo>::processMono(const float* in, float* out) {
    run(in);
    outputHighPass_.processBlock(stage_.data(), out);
}

template class JTM45Amp<false>;
template class JTM45Amp<true>;
