#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "dsp4-math/PiecewiseCubicShaper.h"

// A transistor curve stage: a piecewise cubic with double-precision rows (input held to [lo, hi],
// segment among the seven breakpoints, ((a x + b) x + c) x + d in double, times the scale) and the
// stage's own work buffer. process copies the block into the work buffer and maps every sample
// through the curve into the output, so the output may be the input. A block longer than the work
// buffer is cut to its length. One owner thread; nothing allocates after construction.
class CubicCurveStage {
public:
    using Row = PiecewiseCubicD::Row;

    CubicCurveStage(float lo, float hi, const std::array<float, 7>& breakpoints, const std::array<Row, 8>& rows,
                    float scale, int workLength)
        : curve(lo, hi, breakpoints, rows, scale, 0),
          work(static_cast<std::size_t>(workLength > 0 ? workLength : 0), 0.0f) {}

    void process(const float* begin, const float* end, float* out) {
        const std::size_t n = std::min(static_cast<std::size_t>(end - begin), work.size());
        std::copy(begin, begin + n, work.data());
        curve.process(work.data(), work.data() + n, out);
    }

    // The curve's value at x.
    float calc(float x) const { return curve.calc(x); }

private:
    PiecewiseCubicD curve;
    std::vector<float> work;
};
