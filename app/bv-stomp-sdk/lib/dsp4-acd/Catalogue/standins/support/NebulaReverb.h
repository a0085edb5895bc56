#pragma once

#include "standins/BlockStandIns.h"

// Stand-in of the core the two Nebula reverbs share until its DSP body is written: one block of
// its own block size from the four buffers, passed through and recorded. Called on the thread
// that owns the unit that owns it.
class NebulaReverb : public amp::BlockRecord {
public:
    explicit NebulaReverb(int blockSize) : blockSize(blockSize) {}

    void process(float* inL, float* inR, float* outL, float* outR) {
        received(inL, blockSize);
        amp::passThrough(inL, outL, blockSize);
        amp::passThrough(inR, outR, blockSize);
    }

private:
    int blockSize;
};

namespace amp {

// A Nebula algorithm wrapper: the generated setters and the core it holds; it has no process of
// its own.
template <typename Setters> class NebulaWrapperStandIn : public Setters {
public:
    template <typename... Extras>
    NebulaWrapperStandIn(int blockSize, float sampleRate, Extras... extras)
        : Setters(blockSize, sampleRate, extras...), core(blockSize) {}

    NebulaReverb& getCore() { return core; }

private:
    NebulaReverb core;
};

} // namespace amp
