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
// Built at gain and level 0.3 with the 10 Hz input filter. A setter holds the knob to 0..1 and takes
// a NaN as 0 (the hold lets it through, and it would stay in the smoother for good); each builds the
// taper it reads for the call. Logs under "RUVO_VariFuzz" from the constructor and the setters.
//
// The block follows the fuzz units' own description of it, which differs from the algorithm's in two
// products: the input is scaled by the input trim times the source-impedance gain, and the output by
// the one constant 10^-0.3 x 0.054209918, each formed first (the algorithm's list multiplies left to
// right). The curves are PiecewiseCubicShaper<double> stages, as the units' description names them.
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
    std::vector<float> inputBuffer;
};
