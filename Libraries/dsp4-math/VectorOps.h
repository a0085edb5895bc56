#pragma once

// Gain helpers over sample buffers: out[i] = g·in[i] and out[i] += g·in[i]. Sixteen samples per
// loop turn when the buffers do not overlap (in place, in == out, also allowed).
void vectorScale(const float* in, float* out, float g, int count);
void vectorScaleAdd(const float* in, float* out, float g, int count);
