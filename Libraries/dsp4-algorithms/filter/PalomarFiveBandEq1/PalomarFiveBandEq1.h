#pragma once

#include "common/PalomarGraphicEqChannel.h"

// The modelling line's five-band graphic equaliser (80, 240, 750, 2200 and 6600 Hz), a channel a
// side. Every control glides, and a fresh equaliser glides in from
// silence over a few blocks unless it is reset. Decibels are held within ±12 dB; a NaN
// acts as 0 dB (it would stay in the smoothers for good). One owner thread;
// process allocates, locks and logs nothing.
class PalomarFiveBandEq1 {
public:
    PalomarFiveBandEq1(int blockSize, float sampleRate);

    // The setters take the value alone, the equaliser's own form: an init flag handed on by each
    // of the units' handlers would change nothing here (every change glides), so the units'
    // handlers pass the value alone.
    void setLow(float db);
    void setLowMid(float db);
    void setMid(float db);
    void setHighMid(float db);
    void setHigh(float db);
    void setGain(float db);

    // The left input as a range, the right side one block of blockSize samples from inRight; an
    // output may be its input.
    void process(const float* firstLeft, const float* lastLeft, const float* inRight, float* outLeft, float* outRight);
    void reset();

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    const PalomarFiveBandEq& getChannel(int channel) const { return channel == 0 ? left : right; }

private:
    void setBand(std::size_t band, float db);

    int blockSize;
    float sampleRate;
    PalomarFiveBandEq left;
    PalomarFiveBandEq right;
};
