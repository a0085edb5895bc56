/*
 * Folds the stereo input to one mono block, runs it through the preamp and the power amp, and
 * finishes with two fixed EQ sections and a trim. The preamp fills work_ from mono_; the later
 * stages rewrite work_ in place, so the order of the calls is the signal order.
 */
#include "amp/MarshallPlexi/MarshallPlexi.h"

#include <cstddef>

#include "amp/common/StageHelpers.h"

MarshallPlexi::MarshallPlexi(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      outputShelf_(-3.9f, 7000.0f, 0.35f, sampleRate), outputPeak_(1.0f, 500.0f, 0.3f, sampleRate),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void MarshallPlexi::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        m[i] = 0.5f * (inL[i] + inR[i]);
    }
    preamp_.process(m, w, n);
    powerAmp_.process(w, w, n);
    outputShelf_.process(w, w + n, w);
    outputPeak_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        outL[i] = w[i] * kOutputGain;
        outR[i] = outL[i];
    }
}
