#pragma once

#include "dsp4-math/PolyShaper.h"

// The rational clipper of the distortions and fuzzes that run a hard clip into an odd rational
// curve (the Yellowbox, the ram's-head fuzz): an input gain, a clip to [-1, 1], then
// y = sign(x) P(c) / Q(c), c = |x|, with P(c) = -0.7319134 c^2 + 2.586685 c and
// Q(c) = -0.8542217 c^2 + 2.69229 c + 0.012284464 (about 0.17 at 0.001, 0.66 at 0.01, 0.92 at 0.1,
// 1.0024 at 1), and an output gain. Its last denominator term lies 5 floats above the one of the
// fuzzes' clip stage (PolyShaperStage), which keeps its own curve. Stateless; nothing allocates.
class RationalClipper {
public:
    // The curve's six coefficients: the numerator from c^2 down, then the denominator.
    static constexpr float kCurve[6] = {-0.7319133877754211f, 2.5866849422454834f, 0.0f,
                                        -0.8542217016220093f, 2.6922900676727295f, 0.012284464202821255f};

    // length samples a call; the gains in dB become 10^(dB/20).
    RationalClipper(int length, float inputGainDb, float outputGainDb);

    // length samples, or the given number of samples; out may be in.
    void process(const float* in, float* out) const { process(in, out, length); }
    void process(const float* in, float* out, int samples) const;

    // The linear gains before the clip and after the curve.
    float getInputGain() const { return inputGain; }
    float getOutputGain() const { return outputGain; }

private:
    // Reads the fixed table above, which outlives every clipper, so a copy is a plain copy.
    PolyShaper curve;
    int length;
    float inputGain;
    float outputGain;
};
