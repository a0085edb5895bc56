#pragma once

#include <cstdint>

// Gain helpers over sample buffers, destination first: dst[i] = gain·src[i] and
// dst[i] += gain·src[i] for i < count (a count of 0 does nothing). 16 samples a turn when there
// are 16 or more and the buffers do not overlap, then 4 a turn, then one by one; overlapping
// buffers go 4 a turn from the start. For buffers apart, and in place, the result equals the
// plain loop's. scaleBlock and scaleAddBlock below, the amps' and reverbs' forms of these helpers,
// give the plain loop's result for every overlap: an output one to three samples ahead of its
// input goes one by one in forward order, where these two keep 4 a turn.
void vectorScale(float* dst, const float* src, float gain, unsigned count);
void vectorScaleAdd(float* dst, const float* src, float gain, unsigned count);
// True when out starts one to three samples after in: the only overlap in which a 4-wide turn,
// reading its four samples before it writes them, would read a sample that the plain loop has
// already rewritten. In place, behind its source, or four and more ahead, the turns and the plain
// loop read the same values.
inline bool startsWithinFourAhead(const float* in, const float* out) {
    const auto from = reinterpret_cast<std::uintptr_t>(in);
    const auto to = reinterpret_cast<std::uintptr_t>(out);
    return to > from && to - from < 4 * sizeof(float);
}

// out[i] = gain·in[i] for a signed count; a count of 0 or below does nothing. The amp algorithms'
// block scaler: for every overlap its result is the plain loop's, so an output one to three samples
// ahead of its input goes one by one in forward order (vectorScale keeps its 4-wide turns there).
inline void scaleBlock(float* out, const float* in, float gain, int count) {
    if (count <= 0) {
        return;
    }
    if (startsWithinFourAhead(in, out)) {
        for (int i = 0; i < count; ++i) {
            out[i] = gain * in[i];
        }
        return;
    }
    vectorScale(out, in, gain, static_cast<unsigned>(count));
}

// The variable through which the amp algorithms scale their blocks by fixed gains (in place or
// into the destination), initialised to scaleBlock.
using ScaleBlockFunction = void (*)(float* out, const float* in, float gain, int count);
inline constexpr ScaleBlockFunction scaleBlockFunction = scaleBlock;

// out[i] += gain·in[i] for a signed count; a count of 0 or below does nothing. As scaleBlock, the
// result is the plain loop's for every overlap: an output one to three samples ahead of its input
// goes one by one in forward order, where vectorScaleAdd's 4-wide turns would read samples the
// loop has already added to.
inline void scaleAddBlock(float* out, const float* in, float gain, int count) {
    if (count <= 0) {
        return;
    }
    if (startsWithinFourAhead(in, out)) {
        for (int i = 0; i < count; ++i) {
            out[i] += gain * in[i];
        }
        return;
    }
    vectorScaleAdd(out, in, gain, static_cast<unsigned>(count));
}
// out[i] = (a[i] + b[i])·0.5, the mono sum of two channels, with which every amp unit with a
// mono algorithm builds its input. Groups of 16 samples when out overlaps neither input, then
// groups of 4, then sample by sample; out may be a or b. For every overlap the result is the plain
// loop's: an output one to three samples ahead of either input goes sample by sample.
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
