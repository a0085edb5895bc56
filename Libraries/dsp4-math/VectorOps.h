#pragma once

// Gain helpers over sample buffers, destination first: dst[i] = gain·src[i] and
// dst[i] += gain·src[i] for i < count (a count of 0 does nothing). 16 samples a turn when there
// are 16 or more and the buffers do not overlap, then 4 a turn, then one by one; overlapping
// buffers go 4 a turn from the start. For buffers apart, and in place, the result equals the
// plain loop's. The reverbs' form of these helpers takes overlapping buffers one by one in
// forward order; the helpers here keep 4 a turn there, and their form is followed: the two agree
// bit for bit in place, the only overlap any caller uses, and differ only for a destination
// partly ahead of its source.
void vectorScale(float* dst, const float* src, float gain, unsigned count);
void vectorScaleAdd(float* dst, const float* src, float gain, unsigned count);
// dst[i] = gain·src[i] for a signed count; a count of 0 or below does nothing.
inline void scaleBlock(float* out, const float* in, float gain, int count) {
    if (count > 0) {
        vectorScale(out, in, gain, static_cast<unsigned>(count));
    }
}

// The variable through which the amp algorithms scale their blocks by fixed gains (in place or
// into the destination), initialised to scaleBlock.
using ScaleBlockFunction = void (*)(float* out, const float* in, float gain, int count);
inline constexpr ScaleBlockFunction scaleBlockFunction = scaleBlock;

// out[i] += gain·in[i].
inline void scaleAddBlock(float* out, const float* in, float gain, int count) {
    if (count > 0) {
        vectorScaleAdd(out, in, gain, static_cast<unsigned>(count));
    }
}
// out[i] = (a[i] + b[i])·0.5, the mono sum of two channels, with which every amp unit with a
// mono algorithm builds its input. Groups of 16 samples when out overlaps neither input, then
// groups of 4, then sample by sample; out may be a or b.
void averageToMono(float* out, const float* a, const float* b, int count);
// The reverbs' block helper for the same mono sum. The sum is one function: each sample is the
// same (a + b)·0.5 in any grouping, so the reverbs' helper forwards to the amp units' kernel and
// the two names give the same bits.
inline void monoSumBlock(float* out, const float* a, const float* b, int count) {
    averageToMono(out, a, b, count);
}

// out[i] = a[i]·ga + b[i]·gb, each product rounded, then the sum: the same bits as that
// expression in a per-sample loop. out may be a or b (each element is read before it is
// written), but must not overlap them otherwise.
void vectorMix(const float* a, float ga, const float* b, float gb, float* out, int count);

// True when a sample lies beyond ±1 (|x| > 1; exactly 1 and NaN are not).
bool vectorExceedsUnity(const float* in, int count);
// True when a sample lies beyond ±1 or is no number (not |x| <= 1): in one pass, whether a block
// needs a closer look for clipped or non-finite samples.
bool vectorOutsideUnity(const float* in, int count);
