#pragma once

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/kernels/WideSplineLanes.h"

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
    CubicSpline<512, double>& lowerPiece;
    CubicSpline<MiddleSize, double>& middlePiece;
    CubicSpline<512, double>& upperPiece;
    float lowerThreshold;
    float upperThreshold;
    AttackReleaseGain& envelope;
    CubicSpline<100, double>& outputCurve;
};

// filtered[i] becomes the clipped result of dry[i] and filtered[i], count samples (at most the
// block the buffers were sized for).
template <int MiddleSize> void run(const Parts<MiddleSize>& parts, const float* dry, float* filtered, int count);

// What the vector lanes read of a curve: its rows, range and scale, the position factor as the
// curve forms it, (N - 1) / (hi - lo) in double, and its row indices.
template <int N> wide_spline::CurveConstants lanesOf(const CubicSpline<N, double>& curve) {
    using Spline = CubicSpline<N, double>;
    return {curve.rows(),
            curve.upper(),
            curve.lower(),
            static_cast<double>(Spline::kInteriorSegments) / (curve.upper() - curve.lower()),
            curve.scale(),
            Spline::kInteriorSegments - 1,
            Spline::kAboveRow,
            Spline::kBelowRow};
}

} // namespace feedbackclip
