#pragma once

#include "common/PalomarGraphicEqChannel.h"

// The modelling line's seven-band graphic equaliser (95.6 Hz to 6.6 kHz), a channel a side, built
// at unity. The bands jump when immediate, otherwise glide; the output gain always glides.
// Decibels are held within ±12 dB. One owner thread; process allocates, locks and logs nothing.
class PalomarSevenBandEq {
public:
    PalomarSevenBandEq(int blockSize, float sampleRate);

    void setBand1(float db, bool immediate) { setBand(0, db, immediate); }
    void setBand2(float db, bool immediate) { setBand(1, db, immediate); }
    void setBand3(float db, bool immediate) { setBand(2, db, immediate); }
    void setBand4(float db, bool immediate) { setBand(3, db, immediate); }
    void setBand5(float db, bool immediate) { setBand(4, db, immediate); }
    void setBand6(float db, bool immediate) { setBand(5, db, immediate); }
    void setBand7(float db, bool immediate) { setBand(6, db, immediate); }
    // Glides. The output gain takes the value alone, the equaliser's own form: an init flag handed on
    // by the unit's handler would change nothing here (the gain always glides), so the unit's "gain"
    // handlers pass the value alone.
    void setGain(float db);

    // The left input as a range, the right side one block of blockSize samples from inRight; an
    // output may be its input.
    void process(const float* firstLeft, const float* lastLeft, const float* inRight, float* outLeft, float* outRight);
    void reset();

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    const PalomarSevenBandEqChannel& getChannel(int channel) const { return channel == 0 ? left : right; }

private:
    void setBand(std::size_t band, float db, bool immediate);

    int blockSize;
    float sampleRate;
    PalomarSevenBandEqChannel left;
    PalomarSevenBandEqChannel right;
};
