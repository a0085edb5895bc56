#pragma once

#include <array>

#include "dsp4-math/PolyShaper.h"

// The clipping element of the rational-shaper fuzzes: an input gain, a hard clip to [-1, 1], then
// the order-2 rational curve y = sign(x) (q0 c^2 + q1 c + q2) / (q3 c^2 + q4 c + q5), c = |x|
// (slope 210.57 at 0, 0.921 at 0.1, 1.0024 at 1), and an output gain. Its denominator has no zero
// on [0, 1], so the clip keeps every input finite (clippedrational runs it). Stateless; nothing
// allocates.
//
// The fuzzes (BigFuzzKV, Blackbox, GreenRussianBmp) run it; their curve's last denominator term is
// 0.01228446, 5 floats below the one of the rational clipper (RationalClipper).
class PolyShaperStage {
public:
    PolyShaperStage(int count, float inputGainDb, float outputGainDb);
    // The curve reads this stage's own coefficients, so a copy points its curve at its own.
    PolyShaperStage(const PolyShaperStage& other);
    PolyShaperStage& operator=(const PolyShaperStage& other);

    // count samples, or the given number of samples; out may be in.
    void process(const float* in, float* out) const { process(in, out, count); }
    void process(const float* in, float* out, int samples) const;

private:
    std::array<float, 6> coefficients;
    int count;
    // Applied with the clip and both gains in one pass over the block (clippedrational, the same
    // bits as the clip, then the curve, then the output gain).
    PolyShaper curve;
    float inputGain;
    float outputGain;
};
