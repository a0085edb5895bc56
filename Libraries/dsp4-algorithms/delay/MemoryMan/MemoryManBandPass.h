#pragma once

// The band-limiting filter on each side of the Memory Man line: a fourth-order analogue band-pass
// (flat within about 0.5 dB from 20 Hz to 3 kHz, -3 dB at 1.794 Hz and 3834 Hz) made discrete by
// the bilinear transform without pre-warping, run in double-precision direct form. Allocates
// nothing; one owner thread.
class MemoryManBandPass {
public:
    // The block size is not used: the filter runs a sample at a time.
    MemoryManBandPass(int blockSize, float sampleRate);

    float process(float x);
    void reset();

private:
    double b[5] = {};
    double a[5] = {}; // a[0] = 1
    double x1[4] = {};
    double y1[4] = {};
};

// The filter under the name the bucket-brigade units give their band-limiting stages.
using BbdBandFilter = MemoryManBandPass;
