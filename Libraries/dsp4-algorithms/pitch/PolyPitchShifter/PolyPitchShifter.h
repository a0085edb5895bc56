#pragma once

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/PitchRatio.h"
#include "dsp4-math/SmoothedValue.h"

// Polyphonic transposer ("Virtual Capo"): the filter-bank engine (bands up to the upper band
// frequency given to the constructor) resynthesises every band shifted by a whole number of
// semitones, so chords move as a whole, and the shifted signal is mixed with the dry one
// (mix x shifted + (1 - mix) x dry, the mix clamped to 0..1 and gliding with a 0.1 s time
// constant, per sample). "Resolution" selects the bank's band layout (0: bands 4/3 ERB apart,
// 1: 1 ERB, 2: 0.8 ERB); "Tracking" 1 ("Fast") feeds every band without the compensation delays
// that otherwise line the upper bands up with the slower low ones.
//
// Starts with layout 2, normal tracking, no shift and the mix at 1. One mono sample per call.
// The engine is allocated by the constructor (a control thread); one owner thread afterwards,
// and process allocates, locks and logs nothing.
class PolyPitchShifter {
public:
    PolyPitchShifter(int blockSize, float sampleRate, float upperBandHz);

    float process(float x);

    // A repeated value leaves the bank untouched, and so does an interval without a finite ratio.
    void setPitchShiftCoarse(int semitones) {
        if (pitchratio::isFiniteInterval(semitones)) {
            bank.setTranspose(semitones);
        }
    }
    // 0, 1 and 2 select a layout; other values change nothing.
    void setResolution(int layout) { bank.setType(layout); }
    // 1 is fast tracking; every other value is normal tracking. The bank calls this switch
    // setNoDelay (fast tracking is the shift sum without its compensation delays).
    void setTracking(int value) { bank.setNoDelay(value == 1); }
    // Not-a-number is ignored.
    void setMix(float value, bool immediate);
    // Not used by the units: a per-section setting for every bank, a ratio for every section, and a
    // fine tune in cents on top of the transpose.
    void setBankParameter(int value) { bank.setBankParameter(value); }
    void setRatio(float ratio) { bank.setRatio(ratio); }
    void setFineTune(float cents) { bank.setFineTune(cents); }

    int getResolution() const { return bank.getSelectedType(); }
    float getMixTarget() const { return mix.getTarget(); }

    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    int blockSize;
    float sampleRate;
    SmoothedValue mix;
    ComplexFilterBank bank;
};
