#pragma once

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/WideSpline.h"

// The clipping core of the diode-feedback drives, at 5x: the dry copy minus a three-piece feedback
// curve of the filtered copy (the lower piece at and below the lower threshold, the upper one at and
// above the upper threshold, the middle one between), shifted down by 0.4 x its envelope (attack
// 0.05 s, release 0.22 s) and shaped by the output curve; the pieces are evaluated in double. The
// stages that clip so hold the core's oversamplers, filters, buffers, curves and follower as their
// own members; run takes them by reference. MiddleSize is the row count of the middle piece. One
// owner thread; nothing allocates.
namespace feedbackclip {

constexpr int kOversampling = 5;
constexpr int kFilterOrder = 10;

template <int MiddleSize> struct Parts {
    UpDownSampler& dryOversampler;
    UpDownSampler& filteredOversampler;
    UpDownSampler::UpSampleFilter510& dryExtra;
    UpDownSampler::UpSampleFilter510& filteredExtra;
    UpDownSampler::UpSampleFilter510& outputExtra;
    float* oversampledDry;      // 5 x the block
    float* oversampledFiltered; // 5 x the block
    float* envelopeBuffer;      // 5 x the block
    WideSpline<512>& lowerPiece;
    WideSpline<MiddleSize>& middlePiece;
    WideSpline<512>& upperPiece;
    float lowerThreshold;
    float upperThreshold;
    AttackReleaseGain& envelope;
    WideSpline<100>& outputCurve;
};

// filtered[i] becomes the clipped result of dry[i] and filtered[i], count samples (at most the
// block the buffers were sized for).
template <int MiddleSize> void run(const Parts<MiddleSize>& parts, const float* dry, float* filtered, int count);

} // namespace feedbackclip
