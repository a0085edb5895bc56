#pragma once

#include "dsp4-math/PalomarPEQChannel.h"
#include "dsp4-math/SmoothedValue.h"

// The modelling line's three-band equaliser with a sweepable, variable-Q middle band
// (PalomarPEQChannel a side, bass 100 Hz, middle 200..2000 Hz, treble 2500 Hz), then an output gain
// smoothed over 8 ms sample by sample. Every control glides. Decibels are held within ±12 dB; a NaN
// acts as 0 (it would stay in the smoothers for good). One owner thread;
// process allocates, locks and logs nothing.
class PalomarPEQ {
public:
    PalomarPEQ(int blockSize, float sampleRate);
    // Destroys the output gain, the right channel, then the left one (the members' reverse order).
    ~PalomarPEQ();

    // The setters take the value alone, the equaliser's own form: an init flag handed on by each
    // of the units' handlers would change nothing here (every change glides), so the units'
    // handlers pass the value alone.
    void setBass(float db);
    void setMid(float db);
    void setTreb(float db);
    // Held within 200..2000 Hz.
    void setMidFreq(float hz);
    // Q = 5.8·x + 0.2; an x whose Q would not be above 0 is taken as 0, one whose Q would not be
    // finite is refused (see the channel).
    void setMidQ(float x);
    void setGain(float db);

    // The left input as a range, the right side the same number of samples from inRight; an output
    // may be its input. Both channels run, then the shared output gain steps once a sample over both.
    // The block takes the range form rather than four buffers because it is the one form the units'
    // block hooks hand all three equalisers (inL, inL + blockSize, inR, outL, outR); a whole block is
    // the same samples either way.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);
    void reset();

    int getBlockSize() const { return blockSize; }

private:
    int blockSize;
    PalomarPEQChannel left;
    PalomarPEQChannel right;
    SmoothedValue outputGain;
};
