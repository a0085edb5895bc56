#pragma once

#include <array>

// The Greenbox clipping curve: y = sign(x) (p0 |x|^2 + p1 |x| + p2) / (q0 |x|^2 + q1 |x| + q2),
// an odd curve that is 0 at 0 and 1.0024 at +-1, over a signal the drive has already limited to
// [-1, 1] (clippedrational runs it, so a NaN is taken as 0). Stateless; nothing allocates.
// It is the fuzzes' clipping curve (PolyShaperStage) with this table of its own, and is evaluated
// as that stage evaluates it: the order-2 PolyShaper sums numerator and denominator in Horner form,
// (p0 |x| + p1) |x| + p2, the power form above being the curve's value, not its order of sums.
class GreenboxShaper {
public:
    // p0, p1, p2, then q0, q1, q2.
    static constexpr std::array<float, 6> kCoefficients{-0.731913388f, 2.58668494f, 0.0f,
                                                        -0.854221702f, 2.69229007f, 0.0122844642f};

    // samples values from in into out; out may be in.
    void process(const float* in, float* out, int samples) const;
};
