#include "dist/common/FeedbackClipCore.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/kernels/ThreePieceFeedback.h"

namespace {

constexpr int kOversampling = 5;
constexpr int kFilterOrder = 10;
constexpr float kEnvelopeShift = 0.4f;

} // namespace

template <int MiddleSize>
FeedbackClipCore<MiddleSize>::FeedbackClipCore(int blockSize, float sampleRate, const Pieces& pieces)
    : dryOversampler(blockSize, kOversampling, kFilterOrder),
      filteredOversampler(blockSize, kOversampling, kFilterOrder),
      oversampledDry(drive_controls::lengthOf(std::max(blockSize, 0) * kOversampling)),
      oversampledFiltered(drive_controls::lengthOf(std::max(blockSize, 0) * kOversampling)), lowerPiece(pieces.lower),
      middlePiece(pieces.middle), upperPiece(pieces.upper), lowerThreshold(pieces.lowerThreshold),
      upperThreshold(pieces.upperThreshold), envelope(0.05f, 0.22f, kOversampling * sampleRate),
      outputCurve(pieces.output) {}

template <int MiddleSize> void FeedbackClipCore<MiddleSize>::process(const float* dry, float* filtered, int count) {
    const int size = count * kOversampling;
    float* d = oversampledDry.data();
    float* v = oversampledFiltered.data();
    dryOversampler.getUpsampler().upsample(dry, d, count, kOversampling);
    filteredOversampler.getUpsampler().upsample(filtered, v, count, kOversampling);
    // The two up filters and the two extra cascades after them share the lanes of one vector pass.
    UpDownSampler::upFilterPairThen<5>(dryOversampler, d, dryExtra, filteredOversampler, v, filteredExtra, size);
    const wide_spline::CurveConstants lower = lowerPiece.constants();
    const wide_spline::CurveConstants middle = middlePiece.constants();
    const wide_spline::CurveConstants upper = upperPiece.constants();
    threepiecefeedback::run({lower, middle, upper, lowerThreshold, upperThreshold}, d, v, size);
    // The envelope's recursion on a local copy, then the output curve as a vector pass over the
    // shifted samples (the curve reads each as the float it is).
    AttackReleaseGain follower = envelope;
    for (int i = 0; i < size; ++i) {
        v[i] = v[i] - kEnvelopeShift * follower.process(v[i]);
    }
    envelope = follower;
    outputCurve.processSpanWide(v, size);
    // The extra output cascade of each chunk beside the down filter of the chunk before.
    filteredOversampler.downFilterAfter<5>(outputExtra, v, size);
    filteredOversampler.getDownsampler().downsample(v, filtered, count, kOversampling);
}

template class FeedbackClipCore<256>;
template class FeedbackClipCore<512>;
