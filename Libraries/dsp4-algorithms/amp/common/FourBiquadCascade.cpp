/*
 * Filters a block through four biquads in series, bouncing it between the caller's range and one
 * work buffer so that no section runs in place.
 */
#include "amp/common/FourBiquadCascade.h"

#include <cstddef>

FourBiquadCascade::FourBiquadCascade(int blockSize, float sampleRate, const Section& peak1, const Section& highPass,
                                     const Section& shelf, const Section& peak2)
    : peak1_(peak1.gainDb, peak1.freqHz, peak1.q, sampleRate),
      highPass_(highPass.gainDb, highPass.freqHz, highPass.q, sampleRate),
      shelf_(shelf.gainDb, shelf.freqHz, shelf.q, sampleRate), peak2_(peak2.gainDb, peak2.freqHz, peak2.q, sampleRate),
      work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f) {}

void FourBiquadCascade::process(float* begin, float* end, float* out) {
    const std::ptrdiff_t n = end - begin;
    float* w = work_.data();
    peak1_.process(begin, end, w);
    highPass_.process(w, w + n, begin);
    shelf_.process(begin, end, w);
    // The shelf was the last to read the input range, so out may overlay it here.
    peak2_.process(w, w + n, out);
}

// The work buffer keeps its old samples, since process writes each one before reading it.
void FourBiquadCascade::reset() {
    peak1_.reset();
    highPass_.reset();
    shelf_.reset();
    peak2_.reset();
}
