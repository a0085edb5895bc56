#pragma once

#include <array>

#include "dsp4-math/PiecewiseCubicShaper.h"

// A transistor curve stage: a piecewise cubic with double-precision rows (input held to [lo, hi],
// segment among the seven breakpoints, ((a x + b) x + c) x + d in double, times the scale) and the
// stage's own work buffer. process copies the block into the work buffer and maps every sample
// through the curve into the output, so the output may be the input. A block longer than the work
// buffer is cut to its length. One owner thread; nothing allocates after construction.
//
// The work buffer is the double-row shaper's scratch block, and process is the shaper's copying
// step (processCopy): the silicon fuzzes' block runs that one step for each of its two stages,
// whichever fuzz holds them, so the RoundFuzz's stages cannot drift from the VariFuzz's and the
// GeFuzzFace's.
class CubicCurveStage {
public:
    using Row = PiecewiseCubicD::Row;

    CubicCurveStage(float lo, float hi, const std::array<float, 7>& breakpoints, const std::array<Row, 8>& rows,
                    float scale, int workLength)
        : curve(lo, hi, breakpoints, rows, scale, workLength) {}

    void process(const float* begin, const float* end, float* out) { curve.processCopy(begin, end, out); }

    // The curve's value at x.
    float calc(float x) const { return curve.calc(x); }

private:
    // The curve with its scratch block of workLength samples, the stage's work buffer.
    PiecewiseCubicD curve;
};
