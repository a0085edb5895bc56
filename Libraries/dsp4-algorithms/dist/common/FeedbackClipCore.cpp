#include "dist/common/FeedbackClipCore.h"

#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-math/kernels/ThreePieceFeedback.h"

namespace feedbackclip {

namespace {

constexpr float kEnvelopeShift = 0.4f;

} // namespace

template <int MiddleSize> void run(const Parts<MiddleSize>& parts, const float* dry, float* filtered, int count) {
    const int size = count * kOversampling;
    float* d = parts.oversampledDry;
    float* v = parts.oversampledFiltered;
    float* e = parts.envelopeBuffer;
    parts.dryOversampler.getUpsampler().upsample(dry, d, count, kOversampling);
    parts.filteredOversampler.getUpsampler().upsample(filtered, v, count, kOversampling);
    // The two up filters and the two extra cascades after them share the lanes of one vector pass.
    UpDownSampler::upFilterPairThen<5>(parts.dryOversampler, d, parts.dryExtra, parts.filteredOversampler, v,
                                       parts.filteredExtra, size);
    const wide_spline::CurveConstants lower = lanesOf(parts.lowerPiece);
    const wide_spline::CurveConstants middle = lanesOf(parts.middlePiece);
    const wide_spline::CurveConstants upper = lanesOf(parts.upperPiece);
    threepiecefeedback::run({lower, middle, upper, parts.lowerThreshold, parts.upperThreshold}, d, v, size);
    // The envelope's recursion on a local copy of the follower (its state stays in a register).
    AttackReleaseGain follower = parts.envelope;
    for (int i = 0; i < size; ++i) {
        e[i] = follower.process(v[i]);
    }
    parts.envelope = follower;
    for (int i = 0; i < size; ++i) {
        v[i] = v[i] - kEnvelopeShift * e[i];
    }
    // The output curve as a vector pass over the shifted samples (the curve reads each as the float
    // it is): four lanes, then two, then the curve itself for what they leave, each the curve's bits.
    const wide_spline::CurveConstants output = lanesOf(parts.outputCurve);
    int shaped = wide_spline::spanFour(output, v, size);
    shaped += wide_spline::spanTwo(output, v + shaped, size - shaped);
    for (int i = shaped; i < size; ++i) {
        v[i] = static_cast<float>(parts.outputCurve.calc(v[i]));
    }
    // The extra output cascade of each chunk beside the down filter of the chunk before.
    parts.filteredOversampler.template downFilterAfter<5>(parts.outputExtra, v, size);
    parts.filteredOversampler.getDownsampler().downsample(v, filtered, count, kOversampling);
}

template void run<256>(const Parts<256>&, const float*, float*, int);
template void run<512>(const Parts<512>&, const float*, float*, int);

} // namespace feedbackclip
