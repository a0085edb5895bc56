#pragma once

#include <vector>

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/FittedCurve.h"

// The clipping core of the diode-feedback drives, at 5x: the dry copy minus a three-piece feedback
// curve of the filtered copy (the lower piece at and below the lower threshold, the upper one at and
// above the upper threshold, the middle one between), shifted down by 0.4 x its envelope (attack
// 0.05 s, release 0.22 s) and shaped by the output curve; the pieces are evaluated in double.
// MiddleSize is the row count of the middle piece. One owner thread; nothing allocates after
// construction.
template <int MiddleSize> class FeedbackClipCore {
public:
    struct Pieces {
        const tables::FittedSpline<512>& lower;
        const tables::FittedSpline<MiddleSize>& middle;
        const tables::FittedSpline<512>& upper;
        float lowerThreshold;
        float upperThreshold;
        const tables::FittedSpline<100>& output;
    };

    FeedbackClipCore(int blockSize, float sampleRate, const Pieces& pieces);
    FeedbackClipCore(const FeedbackClipCore&) = delete;
    FeedbackClipCore& operator=(const FeedbackClipCore&) = delete;

    // filtered[i] becomes the clipped result of dry[i] and filtered[i], count samples.
    void process(const float* dry, float* filtered, int count);

private:
    UpDownSampler dryOversampler;
    UpDownSampler filteredOversampler;
    UpDownSampler::UpSampleFilter510 dryExtra;
    UpDownSampler::UpSampleFilter510 filteredExtra;
    UpDownSampler::UpSampleFilter510 outputExtra;
    std::vector<float> oversampledDry;
    std::vector<float> oversampledFiltered;
    // (No envelope buffer: the envelope is followed sample by sample in the pass that shifts the
    // block by it.)
    WideSpline<512> lowerPiece;
    WideSpline<MiddleSize> middlePiece;
    WideSpline<512> upperPiece;
    float lowerThreshold;
    float upperThreshold;
    AttackReleaseGain envelope;
    WideSpline<100> outputCurve;
};
