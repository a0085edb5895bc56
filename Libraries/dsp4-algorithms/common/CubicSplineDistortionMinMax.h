#pragma once

#include <array>

#include "dsp4-math/kernels/BreakpointCubic.h"

// The tube-stage transfer curve of the newer amp models: each sample is divided by an input
// scale, clipped to [-1, 1], passed through eight cubic segments over seven ascending
// breakpoints (a sample on a breakpoint takes the lower segment; the cubic evaluated in double
// precision), and the result y in [-1, 1] mapped onto [minimum, maximum]:
//
//   out = (0.5 y + 0.5) (maximum - minimum) + minimum
//
// processCentred() also removes what silence maps to, so a silent block gives exact zeros. A
// maximum below the minimum inverts the curve. Every call processes the sample count given to
// the constructor, in place. No allocation, no state beyond the constant tables.
class CubicSplineDistortionMinMax {
public:
    using Row = std::array<float, 4>;

    CubicSplineDistortionMinMax(int sampleCount, float inputScale, float minimum, float maximum,
                                const std::array<Row, 8>& coefficients, const std::array<float, 7>& breakpoints,
                                float outputFactor);

    void process(float* buffer) const { process(buffer, sampleCount_); }
    void processCentred(float* buffer) const { processCentred(buffer, sampleCount_); }
    // The same over the first samples samples (a span of the block).
    void process(float* buffer, int samples) const;
    void processCentred(float* buffer, int samples) const;

    // process() and processCentred() four samples per vector where the machine has SSE2 (the cubic
    // two per vector in double): each lane does map()'s division, clip, segment choice and
    // arithmetic in the same order, so the outputs are the same bit for bit.
    void processLanes(float* buffer, int samples) const;
    void processCentredLanes(float* buffer, int samples) const;

    float map(float sample) const;
    float zeroOffset() const { return zeroOffset_; }

private:
    breakpointcubic::Curve curve() const {
        return {coefficients_, breakpoints_, inputScale_, minimum_, maximum_, outputFactor_};
    }

    int sampleCount_;
    float inputScale_;
    float minimum_;
    float maximum_;
    std::array<Row, 8> coefficients_;
    std::array<float, 7> breakpoints_;
    float outputFactor_;
    float zeroOffset_;
};
