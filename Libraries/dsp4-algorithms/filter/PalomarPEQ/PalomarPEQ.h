#pragma once

#include "dsp4-math/PalomarPEQChannel.h"
#include "dsp4-math/SmoothedValue.h"

// The modelling line's three-band equaliser with a sweepable, variable-Q middle band
// (PalomarPEQChannel a side, bass 100 Hz, middle 200..2000 Hz, treble 2500 Hz), then an output gain
// smoothed over 8 ms sample by sample. Every control glides (the flags are not used). Decibels are
// held within ±12 dB and a NaN acts as 0. One owner thread;
// process allocates, locks and logs nothing.
class PalomarPEQ {
public:
    PalomarPEQ(int blockSize, float sampleRate);

    void setBass(float db, bool immediate);
    void setMid(float db, bool immediate);
    void setTreb(float db, bool immediate);
    // Held within 200..2000 Hz.
    void setMidFreq(float hz, bool immediate);
    // Q = 5.8·x + 0.2, x held within 0..1 by the channel's control law.
    void setMidQ(float x, bool immediate);
    void setGain(float db, bool immediate);

    // The left input as a range of the block; an output may be its input.
    void process(const float* firstLeft, const float* lastLeft, const float* inRight, float* outLeft, float* outRight);
    void reset();

    int getBlockSize() const { return blockSize; }

private:
    int blockSize;
    PalomarPEQChannel left;
    PalomarPEQChannel right;
    SmoothedValue outputGain;
};
