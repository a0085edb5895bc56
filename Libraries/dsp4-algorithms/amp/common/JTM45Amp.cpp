/*
 * Each block passes through the preamp's stages in series, then the power amp, shelf and output
 * scale, and run() leaves the result in stage_. Both public entry points take that path and then
 * the same high-pass, so they share filter memory and their calls form one continuous stream of
 * blocks. Only the last step writes to the caller's buffers.
 */
#include "amp/common/JTM45Amp.h"

#include "amp/common/StageHelpers.h"

template <bool Tremolo>
JTM45Preamp<Tremolo>::JTM45Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), input_(blockSize, sampleRate), tremolo_(blockSize, sampleRate),
      volume_(blockSize, sampleRate), driver_(blockSize, sampleRate), tonestack_(blockSize, sampleRate),
      work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f) {}

template <bool Tremolo> void JTM45Preamp<Tremolo>::process(const float* in, float* out) {
    input_.process(in, out);
    volume_.process(out, out);
    // The head's placeholder type has no process(), so this call has to be discarded at compile
    // time; an ordinary if would not build for JTM45Preamp<false>.
    if constexpr (Tremolo) {
        tremolo_.process(out, out);
    }
    driver_.process(out, out);
    tonestack_.process(out, out);
    ampstage::scale(out, blockSize_, outputGain_);
}

template class JTM45Preamp<false>;
template class JTM45Preamp<true>;

template <bool Tremolo>
JTM45Amp<Tremolo>::JTM45Amp(int blockSize, float sampleRate, float outputScale)
    : sampleRate_(sampleRate), blockSize_(ampstage::validBlock(blockSize)), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), outputHighPass_(5.0f, sampleRate, blockSize_),
      outputFilter_(blockSize_, sampleRate), stage_(static_cast<std::size_t>(blockSize_), 0.0f),
      fold_(static_cast<std::size_t>(blockSize_), 0.0f), output_(static_cast<std::size_t>(blockSize_), 0.0f),
      outputScale_(outputScale) {}

template <bool Tremolo> void JTM45Amp<Tremolo>::run(const float* in) {
    float* s = stage_.data();
    preamp_.process(in, s);
    powerAmp_.process(s, s);
    outputFilter_.process(s);
    ampstage::scale(s, blockSize_, outputScale_);
}

template <bool Tremolo> void JTM45Amp<Tremolo>::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* f = fold_.data();
    // The whole mean is formed in fold_ before any output is written, so an output may share its
    // buffer with an input. Samples 0.8 and 0.4 give 0.6.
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
