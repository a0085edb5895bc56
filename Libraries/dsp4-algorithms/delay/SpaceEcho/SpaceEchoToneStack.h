#pragma once

#include "dsp4-math/SmoothedValue.h"

// The bass and treble control of the Space Echo: an inverting third-order shelving network with
// ±15 dB of bass and of treble, its analog transfer function taken through the bilinear transform
// once per block (the two positions glide over 0.1 s) and run per sample in double precision.
// Both at 0.5 it is flat with inverted polarity. One owner thread; nothing here allocates.
//
// The transform is the plain one, s = 2 fs (1 - 1/z)/(1 + 1/z), with no pre-warping: it keeps every
// height of the network's response and only moves where each lies, the network's gain at f landing
// at fs/pi atan(pi f/fs). The shelves' heights are the network's (treble full up: +2.9, +8.4 and
// +14.9 dB at 1, 3 and 10 kHz), found at those places: 10 kHz at about 8.69 kHz at 44.1 kHz, so
// that read at 10 kHz itself the treble shelf stands higher (about +15.5 dB); below 1 kHz the move
// is under a hertz.
class SpaceEchoToneStack {
public:
    SpaceEchoToneStack(int blockSize, float sampleRate);

    // Held to 0.001..0.999 (a NaN is 0.001).
    void setBass(float x, bool immediate);
    void setTreble(float x, bool immediate);

    // One block of blockSize samples; out may be in.
    void process(const float* in, float* out);
    void reset();

    // The bass and treble positions as they glide.
    float getBass() const { return bass.getCurrent(); }
    float getTreble() const { return treble.getCurrent(); }

private:
    void design(double a, double b);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    double c;
    double c2;
    double c3;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0;
    SmoothedValue bass;
    SmoothedValue treble;
};
