#pragma once

#include "dsp4-math/PiecewiseCubicShaper.h"

// VariFuzz's transistor curve stage: a curve of eight cubic segments (eight rows of four double
// coefficients, seven float breakpoints, a scale) with its own work buffer of one oversampled
// block. Its block step copies the block into the work buffer, holds each sample to the stage's
// range (a NaN as the lower end), picks the segment by the number of breakpoints the sample exceeds
// (against breakpoint 3, then 1 or 5, then 0, 2, 4 or 6) and takes (((c0 a + c1) a + c2) a + c3)
// times the scale in double.
//
// That is the double-row shaper's copying step (processCopy), which the silicon fuzzes' block runs
// for each of its two stages; this class is the shaper under the stage's own name, adding nothing,
// so the fuzz block calls the one step whichever fuzz holds the stage. One owner thread; nothing
// allocates after construction.
class SegmentCurveStage : public PiecewiseCubicShaper<double> {
public:
    using PiecewiseCubicShaper<double>::PiecewiseCubicShaper;
};
