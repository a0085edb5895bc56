#pragma once

// The small pieces the reverbs' constant records are made of.
namespace tables {

// A comb (delay ms, damping cutoff Hz, feedback) or an allpass stage (delay ms, input gain,
// feedback gain).
struct ReverbDelayTriple {
    float delayMs;
    float first;
    float second;
};

// A first-order shelf: gain at 0 Hz and at Nyquist (dB), transition frequency (Hz).
struct ReverbShelfSpec {
    float gainDcDb;
    float gainNyquistDb;
    float freqHz;
};

// A peaking section: gain (dB), centre (Hz), Q.
struct ReverbPeakSpec {
    float gainDb;
    float freqHz;
    float q;
};

// A second-order section run in direct form II (w = x - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2),
// its coefficients in the order the records store them.
struct ReverbSection {
    float a1;
    float a2;
    float b2;
    float b1;
    float b0;
};

} // namespace tables
