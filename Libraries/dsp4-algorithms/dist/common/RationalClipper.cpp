#include "dist/common/RationalClipper.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/kernels/ClippedRational.h"

namespace {

float fromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A negative length is held at 0, as process would run that many samples past the caller's buffer.
RationalClipper::RationalClipper(int length, float inputGainDb, float outputGainDb)
    : curve(2, kCurve), length(std::max(length, 0)), inputGain(fromDb(inputGainDb)), outputGain(fromDb(outputGainDb)) {}

// The clip, the curve and the output gain in one pass over the block (clippedrational): the same
// bits as the clip over the block, then the curve, then the gain.
void RationalClipper::process(const float* in, float* out, int samples) const {
    clippedrational::run({curve.table(), inputGain, outputGain}, in, out, samples);
}
