#pragma once

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/FractionalDelay.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

// Stereo detuner: the left input is delayed and shifted up by up to 50 cents, the right one
// delayed and shifted down by up to 50 cents, each path with its own delay (gliding with a
// 32 ms time constant) and a shared feedback (at most 0.95, held just above -1 below). Spread 1 keeps the
// raised path on the left and the lowered one on the right, 0 sends their average to both; the mix
// keeps both dry and wet at 1 at mid-travel. Each path is a pitch-shifter core in chromatic mode whose own
// delay, feedback and trim stay idle.
//
// Non-finite setter values are ignored: a NaN or an infinity would stay in its smoother (or the
// core's ratio) for good and leave the output not a number; so is a delay whose sample count
// overflows. The two delay lines (linear reads) hold 120 s each and a
// delay is not clamped to the controls' 0.5 s: one below 0 or past the line's end is read at that
// end, and the line logs it. The lines and the cores are allocated by the constructor (a control
// thread); the setters and process run on one owner thread and allocate and lock nothing.
class MicroPitch {
public:
    MicroPitch(int blockSize, float sampleRate);

    // Cents; only a change of the whole-cent value reaches the core (gliding at 5 Hz).
    void setPitchL(float cents, bool immediate);
    void setPitchR(float cents, bool immediate);
    void setDlyLeft(float seconds, bool immediate);
    void setDlyRight(float seconds, bool immediate);
    void setFeedback(float amount, bool immediate);
    void setMix(float mix, bool immediate);
    void setSpread(float spread, bool immediate);

    // One block of blockSize samples; outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    const DiatonicPitchShifter& getLeftCore() const { return leftCore; }
    const DiatonicPitchShifter& getRightCore() const { return rightCore; }
    // The two paths' delay lines.
    const FractionalDelay& getLeftLine() const { return leftDelay; }
    const FractionalDelay& getRightLine() const { return rightDelay; }
    // The two paths' delays in samples as they glide.
    float getDelayLeft() const { return delayL.getCurrent(); }
    float getDelayRight() const { return delayR.getCurrent(); }
    // The block-rate glides of the dry level (0), the wet level (1), the feedback (2) and the
    // spread (3): each one's weight of its target, a block.
    float getGlideWeight(int which) const {
        const SmoothedValue* glides[4] = {&dry, &wet, &feedback, &spread};
        return glides[which < 0 ? 0 : (which > 3 ? 3 : which)]->getInputWeight();
    }

private:
    int blockSize;
    float sampleRate;
    DiatonicPitchShifter leftCore;
    DiatonicPitchShifter rightCore;
    int lastPitchL = 0;
    int lastPitchR = 0;
    FractionalDelay leftDelay;
    FractionalDelay rightDelay;
    float lastL = 0.0f;
    float lastR = 0.0f;
    MNTaper mixTaper;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue delayL;
    SmoothedValue delayR;
    SmoothedValue feedback;
    SmoothedValue spread;
};
