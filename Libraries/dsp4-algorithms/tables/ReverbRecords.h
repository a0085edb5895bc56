#pragma once

#include <array>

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

// The eight damped combs of the spring reverbs (the hall's left comb lengths, 3590 Hz, 0.945) and
// the four allpass stages they and the hall's left bank share.
inline constexpr std::array<ReverbDelayTriple, 8> kSpringCombs{{{25.306f, 3590.0f, 0.945f},
                                                                {26.939f, 3590.0f, 0.945f},
                                                                {28.957f, 3590.0f, 0.945f},
                                                                {30.748f, 3590.0f, 0.945f},
                                                                {32.245f, 3590.0f, 0.945f},
                                                                {33.81f, 3590.0f, 0.945f},
                                                                {35.306f, 3590.0f, 0.945f},
                                                                {36.667f, 3590.0f, 0.945f}}};
inline constexpr std::array<ReverbDelayTriple, 4> kReverbLeftAllpasses{
    {{12.608f, -0.99999f, 0.5f}, {10.0f, -0.99999f, 0.5f}, {7.7324f, -0.99999f, 0.5f}, {5.102f, -0.99999f, 0.5f}}};

} // namespace tables
