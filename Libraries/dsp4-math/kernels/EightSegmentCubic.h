#pragma once

#include <array>
#include <cstddef>

// A tube stage's transfer curve over a span in place: each sample divided by an input scale,
// clipped to [-1, 1] (a NaN takes -1), through the cubic of its segment of eight over seven
// ascending breakpoints (a sample on a breakpoint takes the lower segment; the cubic in double),
// and the result y mapped onto [minimum, maximum] as (0.5 y + 0.5) (maximum - minimum) + minimum;
// the centred forms then take away an offset (what silence maps to). map is the curve; runPlain
// and runCentredPlain map sample by sample (the readable reference); run and runCentred give their
// bits, four samples a vector (the cubic two a vector in double) where the machine has them.
namespace eightsegmentcubic {

using Row = std::array<float, 4>; // the cubic's coefficients from the highest power down

struct Curve {
    float inputScale;
    float minimum;
    float maximum;
    const std::array<Row, 8>& coefficients;
    const std::array<float, 7>& breakpoints;
    float outputFactor;
};

inline float map(const Curve& curve, float sample) {
    float x = sample / curve.inputScale;
    x = x > -1.0f ? (x < 1.0f ? x : 1.0f) : -1.0f;
    const auto& b = curve.breakpoints;
    int k;
    if (x > b[3]) {
        k = x > b[5] ? (x > b[6] ? 7 : 6) : (x > b[4] ? 5 : 4);
    } else {
        k = x > b[1] ? (x > b[2] ? 3 : 2) : (x > b[0] ? 1 : 0);
    }
    const Row& c = curve.coefficients[static_cast<std::size_t>(k)];
    const double v = x;
    const auto y =
        static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * static_cast<double>(curve.outputFactor));
    return (0.5f * y + 0.5f) * (curve.maximum - curve.minimum) + curve.minimum;
}

void run(const Curve& curve, float* buffer, int samples);
void runCentred(const Curve& curve, float offset, float* buffer, int samples);
void runPlain(const Curve& curve, float* buffer, int samples);
void runCentredPlain(const Curve& curve, float offset, float* buffer, int samples);

} // namespace eightsegmentcubic
