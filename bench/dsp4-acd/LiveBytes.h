#pragma once

// The bytes this process holds: what operator new gave and delete took back while counting is on
// (this file's companion replaces the global operators of the benchmark it is linked into), and the
// zero-page sample rings of the DSP library, which come from neither operator new nor malloc. Only
// a difference of two readings means anything, and only when what it measures was allocated with
// counting on. Counting costs a lookup per allocation and is off unless a Counting is alive: timed
// loops run without it.
namespace live_bytes {
long long held();

class Counting {
public:
    Counting();
    ~Counting();
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};
} // namespace live_bytes
