#pragma once

#include <vector>

#include "dist/TCIntegratedPre/TCIntegratedPre.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"

// The fixed-voice TCIntegratedPre: the treble pot fixed at 0.81 and the bass at 0, a -2.4 dB shelf
// at 479 Hz and a +0.8 dB one at 520 Hz after it, and "level" through the fixed-voice taper (0 to
// 1.08). Silent until the level is first set. One owner thread; process allocates nothing.
class TCIntegratedPreStatic {
public:
    TCIntegratedPreStatic(int blockSize, float sampleRate);

    void setLevel(float knob, bool immediate);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(float* inL, float* inR, float* outL, float* outR);
    // The same chain on one channel; out may equal in.
    void process(const float* in, float* out);

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> monoBuffer;
    TCIntegratedPre preamp;
    SVLowShelf lowShelf;
    SVHighShelf highShelf;
};
