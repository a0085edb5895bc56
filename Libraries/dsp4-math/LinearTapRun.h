#pragma once

#include <cstdint>

#include "dsp4-math/FractionalDelay.h"

// Successive reads of one linear FractionalDelay at a fixed delay, taken as a run over a stretch of
// writes: out[k] is the line's read(delay) as it would be taken with the line's next write at ring index
// firstWriteIndex + k (wrapped), on the samples the ring holds now. Where the writes of the stretch touch
// none of the samples those reads take, this gives a block of reads at once, bit for bit the per-sample
// reads between the writes. Each read takes read()'s arithmetic in the same order (the clamp of the
// delay, the position, the floor, the fraction, the wrapped neighbours, the blend), eight reads side by
// side in vector lanes.
namespace linear_tap_run {

// Whether runs apply to the line: linear reads, and a ring below 2^24 samples, so every whole read
// position passes through 32-bit integers and floats exactly.
bool fits(const FractionalDelay& line);

// out[0, count) as above; firstWriteIndex in [0, ring size), count at most the ring size. The line
// must fit (fits()).
void read(const FractionalDelay& line, float delay, std::int64_t firstWriteIndex, float* out, int count);

// The same with one delay a read: out[k] reads at delays[k].
void readEach(const FractionalDelay& line, const float* delays, std::int64_t firstWriteIndex, float* out, int count);

// Whether reads at delays[0, count), read k taken with the next write at (the line's write index + k),
// may all be read before the count writes: none of those writes reaches a sample they take.
bool readsAhead(const FractionalDelay& line, const float* delays, int count);

// count process(in[k], delay) calls of the line in turn, bit for bit, into out (which may be in): on
// a line that fits, stretches whose reads lie behind their writes read first as one run and then
// write; the rest sample by sample.
void process(FractionalDelay& line, float delay, const float* in, float* out, int count);

// count process(in[k], delays[k]) calls of the line in turn, bit for bit, into out (which may be in):
// where the line fits, count is at most the ring size and every delay (clamped as read() clamps it)
// is at least 2 and at most ring size - count - 4, every read takes only samples written before it
// and none that a later write of the stretch replaces, so the stretch is written first and then read
// as one run (readEach); otherwise sample by sample.
void processEach(FractionalDelay& line, const float* in, const float* delays, float* out, int count);

} // namespace linear_tap_run
