#include "amp/MarkIIC/MarkIICAmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"

template <typename PowerAmp>
MarkIICAmp<PowerAmp>::MarkIICAmp(int blockSize, float sampleRate, float level, float outputGain, const char* tag)
    : preamp_(blockSize, sampleRate), powerSupply_(sampleRate), graphicEq_(blockSize, sampleRate),
      powerAmp_(blockSize, sampleRate), work_(static_cast<std::size_t>(ampstage::validBlock(blockSize)), 0.0f),
      input_(static_cast<std::size_t>(ampstage::validBlock(blockSize)), 0.0f), sampleRate_(sampleRate),
      inputLevel_(level), blockSize_(ampstage::validBlock(blockSize)), outputGain_(outputGain), tag_(tag) {}

template <typename PowerAmp> void MarkIICAmp<PowerAmp>::setEnableGEQ(bool on) {
    graphicEq_.setEnabled(on);
    vlx::VelmarLogger::log(tag_, "geq set (internal), %d", on ? 1 : 0);
}

template <typename PowerAmp> void MarkIICAmp<PowerAmp>::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputLevel_ * first[i];
    }
    preamp_.process(w, w + n, w);
    graphicEq_.process(w);
    // A master volume far above 1 (beyond about 1e37) carries the preamp's output past the largest
    // float, and the equaliser, which runs whether or not it is heard, then holds an infinity or a
    // NaN that every later sample shows (the power amp's curves turn it into a constant, so the amp
    // fell silent for good). It starts again from rest and the block is silence, so that the power
    // amp takes no NaN and the amp plays once the volume is back; a finite block is left as it is.
    if (n > 0 && !std::isfinite(w[n - 1])) {
        graphicEq_.clearEqualiser();
        std::fill(w, w + n, 0.0f);
    }
    ampstage::scale(w, n, 0.15848932f); // -16 dB
    powerAmp_.process(w, w + n, w);
    powerSupply_.processBlock(w, w + n, w);
    // The fixed output gain through the library's block scaler: class A scales the work buffer into
    // out, class AB scales it in place and then copies it out.
    const unsigned count = static_cast<unsigned>(n);
    if constexpr (std::is_same_v<PowerAmp, MarkIICClassABPowerAmp>) {
        vectorScale(w, w, outputGain_, count);
        std::copy(w, w + n, out);
    } else {
        vectorScale(out, w, outputGain_, count);
    }
}

template class MarkIICAmp<MarkIICClassAPowerAmp>;
template class MarkIICAmp<MarkIICClassABPowerAmp>;
