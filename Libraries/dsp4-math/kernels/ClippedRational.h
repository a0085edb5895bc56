#pragma once

// A gain, a hard clip to [-1, 1] (NaN taken as 0), the order-2 odd rational curve of PolyShaper and
// a gain, over a span:
//
//   c   = clamp(in[i] · inputGain, -1, 1)
//   out = sign(c) · (p0 |c|² + p1 |c| + p2) / (q0 |c|² + q1 |c| + q2) · outputGain
//
// runPlain is that sample by sample through PolyShaper, the reference; run takes four samples a
// vector where the processor has four-lane float vectors (every x86-64 one), with the same clamp,
// signs, division and order, so both give the same bits. Neither allocates, locks or logs.
namespace clippedrational {

struct Settings {
    const float* table; // p0, p1, p2, q0, q1, q2, as PolyShaper takes them for order 2
    float inputGain;
    float outputGain;
};

// in and out may be the same buffer.
void runPlain(const Settings& settings, const float* in, float* out, int samples);
void run(const Settings& settings, const float* in, float* out, int samples);

} // namespace clippedrational
