#pragma once

#include "delay/MultiplyDelay/MultiplyChannel.h"
#include "dsp4-math/SmoothedValue.h"

// Stereo modulated digital delay with a "Multiply" switch: two lines (A on the left input, B on
// the right) whose delay lasts 1, 2, 4 or 8 times the set time (up to 2 s, so up to 16 s), with a
// lo-fi output low-pass that falls with the working rate (12000 Hz at "X1" down to 1500 Hz at
// "X8"; 16 kHz when off), hold, sine or triangle time modulation whose heard rate and depth do
// not depend on the working rate, five routings of inputs and feedback ("Parallel", "Prime",
// "CrissCross", "Series", "PingPong"), a linear pan for each line and a dry/wet mix.
//
// The four pan gains are block-rate smoothers like the feedback and the mix, built at 0: the echoes
// reach neither side until Pan A and Pan B are set (the unit sets both when it starts), as they
// wait for the cutoff until Multiply or Lo-Fi sets it.
//
// Construction allocates; setters run on the control thread; process allocates and locks nothing,
// and logs only a line's error record of a delay past its end (a time past 2 s), on every sample
// that reads one.
class MultiplyDelay : public multiply::Core<2> {
public:
    MultiplyDelay(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);

    // 0.005 to 2 s, the unit's range; a longer time is read at the line's end (held past 2^31 samples).
    void setDelayTimeLeft(float seconds, bool immediate) { setDelaySamples(0, seconds, immediate); }
    void setDelayTimeRight(float seconds, bool immediate) { setDelaySamples(1, seconds, immediate); }
    void setPanA(float pan, bool immediate);
    void setPanB(float pan, bool immediate);
    // 0 "Parallel", 1 "Prime", 2 "CrissCross", 3 "Series", 4 "PingPong"; other values give 0.
    void setStereoMode(int value) { stereoMode[0] = value >= 1 && value <= 4 ? value : 0; }

    int getStereoMode() const { return stereoMode[0]; }
    // A line's pan gain as it stands: line 0 (A) or 1 (B) into side 0 (left) or 1 (right).
    float getPanNow(int line, int side) const {
        const SmoothedValue& gain = line == 0 ? (side == 0 ? aLeft : aRight) : (side == 0 ? bLeft : bRight);
        return gain.getCurrent();
    }

private:
    // Left line to left, left line to right, right line to left, right line to right.
    SmoothedValue aLeft;
    SmoothedValue aRight;
    SmoothedValue bLeft;
    SmoothedValue bRight;
};
