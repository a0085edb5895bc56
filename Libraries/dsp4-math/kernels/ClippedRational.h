#pragma once

// A hard clip to [-1, 1] (a NaN taken as 0) after an input gain, then an order-2 rational curve
// y = sign(c) P(|c|) / Q(|c|) (PolyShaper's, its table of six: the numerator from the highest power
// down, then the denominator), then an output gain, over a span. runPlain is the readable
// reference; run gives its bits, four samples a vector where the machine has them. out may be in.
namespace clippedrational {

struct Shape {
    const float* table;
    float inputGain;
    float outputGain;
};

void run(const Shape& shape, const float* in, float* out, int samples);
void runPlain(const Shape& shape, const float* in, float* out, int samples);

} // namespace clippedrational
