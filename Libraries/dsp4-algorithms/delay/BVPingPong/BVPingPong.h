#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/common/SeamlessTimeChange.h"

// A stereo delay whose left echo sits at an adjustable share of the delay time D: the right echo
// comes every D, the left one first at offset·D and then every D, so that an offset of one half
// alternates the echoes between the sides. Spread narrows the output toward mono (0: both outputs
// carry the average of the inputs and of the echoes), and a one-pole high cut (200 Hz..15 kHz)
// darkens every repeat once more.
//
// The constructor sets no control: until the owner's first settings the delay is 0 and both gains
// are 0, so the output is silent. The setters hold their values to their ranges (the delay to
// 1 ms..2 s) and report either end in a record tagged "BVPingPong". A seamless time change fades
// the echoes out over 10 ms, empties the three lines 256 cells a sample while only the dry signal
// passes, and fades them in at the new time.
//
// The lines (2 s each) are allocated by the constructor, on the owning unit's worker thread;
// process runs on one owner thread and allocates and locks nothing. It logs only at the end of a
// seamless change's fade-out, where the new time is held to 1 ms..2 s with the delay setter's two
// records.
class BVPingPong {
public:
    static constexpr unsigned kClearChunk = 256;

    BVPingPong(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setOffset(float value, bool immediate);
    void setFeedback(float value, bool immediate);
    // Dry gain 1 up to mix 0.5, the wet gain 1 from 0.5 on, each falling along "t35" beyond.
    void setMixLevel(float mix, bool immediate);
    void setStereoSpread(float value, bool immediate);
    // The high cut of the repeats, "t30"(x)·14800 + 200 Hz, at once. It takes the value alone: the
    // cut is always set at once, so a flag would select nothing; the unit's handlers call it with
    // the value alone from init and set.
    void setFdbkFc(float value);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    float getDelayTargetSec() const { return delay.getTarget(); }
    float getOffsetTarget() const { return offset.getTarget(); }
    float getDryTarget() const { return dry.getTarget(); }
    float getWetTarget() const { return wet.getTarget(); }
    float getFeedbackTarget() const { return feedback.getTarget(); }
    float getSpreadTarget() const { return spread.getTarget(); }
    const OnePoleLpf& getHighCutLeft() const { return highCutLeft; }
    const OnePoleLpf& getHighCutRight() const { return highCutRight; }
    // The delay time's smoother; every control glides as it does.
    const SmoothedValue& getDelaySmoother() const { return delay; }
    const SmoothedValue& getOffsetSmoother() const { return offset; }
    const SmoothedValue& getWetSmoother() const { return wet; }
    const SmoothedValue& getDrySmoother() const { return dry; }
    const SmoothedValue& getSpreadSmoother() const { return spread; }
    const SmoothedValue& getFeedbackSmoother() const { return feedback; }
    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    std::size_t getLineBufferSize() const { return bufferSize; }

private:
    float limitedDelay(float seconds) const;

    int blockSize;
    float sampleRate;
    OnePoleLpf highCutLeft;
    OnePoleLpf highCutRight;
    SmoothedValue delay;
    SmoothedValue offset;
    SmoothedValue wet;
    SmoothedValue dry;
    SmoothedValue spread;
    SmoothedValue feedback;
    StandardTaper highCutTaper;
    FractionalDelay left;
    FractionalDelay right;
    FractionalDelay leftRepeats;
    MNTaper mixTaper;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned bufferSize;
    unsigned clearChunk = kClearChunk;
    // The echoes last read from the left and right lines (faded while a time change fades).
    float lastLeftEcho = 0.0f;
    float lastRightEcho = 0.0f;
};
