#pragma once

// The band-limiting filter on each side of the Memory Man line: a fourth-order analogue band-pass
// (flat within about 0.5 dB from 20 Hz to 3 kHz; its coefficients put the -3 dB corners at 1.794 Hz
// and 3834 Hz, which the voicing describes as about 1.7 Hz and 3.85 kHz) made discrete by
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

// The Memory Man units' name for this filter; the filter's own name, MemoryManBandPass, is the
// class's.
using BbdBandFilter = MemoryManBandPass;
