#pragma once

#include <array>

#include "dist/common/CubicCurveStage.h"

// A transistor curve stage of eight cubic segments: its curve (eight rows of four double
// coefficients, seven float breakpoints, a scale) and its own work buffer, sized by the owner (one
// oversampled block). process copies the block into the work buffer, then maps every sample: the
// input limited to [lo, hi], the segment the number of breakpoints it exceeds (against breakpoint 3,
// then 1 or 5, then 0, 2, 4 or 6), and y = (((c0 a + c1) a + c2) a + c3) times the scale, in double.
// The output may be the input. A block longer than the work buffer is cut to its length.
//
// The copy, limit, segment search and cubic are CubicCurveStage's, whose implementation this class
// shares. The limit takes a NaN input as the lower end (a NaN held to the range by min and max would
// stay NaN, and would stay in every filter after the stage for good). One owner thread; nothing
// allocates after construction.
class SegmentCurveStage {
public:
    using Row = CubicCurveStage::Row;

    SegmentCurveStage(float lo, float hi, const std::array<float, 7>& breakpoints, const std::array<Row, 8>& rows,
                      float scale, int workLength)
        : stage(lo, hi, breakpoints, rows, scale, workLength) {}

    void process(const float* begin, const float* end, float* out) { stage.process(begin, end, out); }

    // The curve's value at x.
    float calc(float x) const { return stage.calc(x); }

private:
    CubicCurveStage stage;
};
