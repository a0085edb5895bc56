#pragma once

#include <array>

// A tube stage's transfer curve over a span: each sample divided by an input scale, clipped to
// [-1, 1] (NaN taking -1), passed through the cubic of its segment among eight over seven ascending
// breakpoints (a sample on a breakpoint takes the lower segment; the cubic in double, times the
// output factor), and y in [-1, 1] mapped onto [minimum, maximum]:
//
//   out = (0.5 y + 0.5) (maximum - minimum) + minimum   (less an offset where centred)
//
// map and runPlain are that sample by sample, the reference; run takes four samples a vector where
// the processor has SSE2 (the cubic two a vector in double), with the same division, clip, segment
// choice and arithmetic in the same order, so both give the same bits. None allocates, locks or logs.
namespace breakpointcubic {

using Row = std::array<float, 4>; // cubic, quadratic, linear, constant

struct Curve {
    const std::array<Row, 8>& rows;
    const std::array<float, 7>& breakpoints;
    float inputScale;
    float minimum;
    float maximum;
    float outputFactor;
};

float map(const Curve& curve, float sample);

// buffer[i] = map(buffer[i]), less offset where centred, in place.
void runPlain(const Curve& curve, bool centred, float offset, float* buffer, int samples);
void run(const Curve& curve, bool centred, float offset, float* buffer, int samples);

} // namespace breakpointcubic
