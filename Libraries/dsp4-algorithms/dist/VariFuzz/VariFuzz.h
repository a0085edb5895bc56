#pragma once

#include <vector>

#include "dist/common/TransistorFuzzCore.h"
#include "dsp4-math/StandardTaper.h"

// The VariFuzz two-transistor fuzz: the silicon two-transistor block (dist/common/TransistorFuzzCore)
// with a six-position input coupling filter ("inputfiltermode" 0..5: 3948, 1874, 567, 274 and
// 154.5 Hz, anything else 10 Hz), an input trim of 1/4.2426 for a unit input level, a level follower
// that lowers the first stage's operating point by 0.16 of the level, "gain" through the "t10" taper
// and "level" through "t30".
//
// Built at gain and level 0.3 with the 10 Hz input filter. A setter takes a NaN as 0 and holds the
// knob to 0..1. Logs under "RUVO_VariFuzz" from the constructor and the setters.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing. A call longer than the construction block size runs in
// pieces of that size.
class VariFuzz {
public:
    VariFuzz(int blockSize, float sampleRate);
    VariFuzz(int blockSize, float sampleRate, float inputLevel);

    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setInputFilterMode(int mode);
    // The source setting 0.1..1 (the units keep 0.1).
    void setSourceImpedance(float setting);
    void reset();

    float* getInputBuffer() { return inputBuffer.data(); }
    // [first, last) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

private:
    int blockSize;
    TransistorFuzzCore core;
    StandardTaper gainTaper;
    StandardTaper levelTaper;
    std::vector<float> inputBuffer;
};
