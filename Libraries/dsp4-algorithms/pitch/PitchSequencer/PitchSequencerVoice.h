#pragma once

#include <cstdint>
#include <utility>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SmoothedValue.h"

// The sounding voice of the pitch sequencer: the filter-bank shifter (bank D, five bands per step
// of 4 ERB numbers up to 8 kHz, updated every fourth sample) resynthesises a mono signal at a
// gliding ratio through its gated-freeze sum, and an equal-power pan splits the result into two
// outputs. Ratio and pan glide through one-pole smoothers (10 ms until changed).
//
// The shifter's section mode is its freeze switch (0 live, 1 and 2 hold) and its detect mode the
// freeze mode (1 listens for onsets that release the held bands); the sequencer sets detect mode
// 2 and section mode 0 when it is built and hands its Freeze and FreezeMode controls to them.
//
// The shifter is allocated by the constructor (a control thread); one owner thread afterwards,
// and process allocates, locks and logs nothing.
class PitchSequencerVoice {
public:
    PitchSequencerVoice(int blockSize, float sampleRate);

    // One mono sample in; the left and right samples out.
    void process(float x, float& outA, float& outB);

    // Smoother targets: the pitch ratio, and the pan position 0 (all A) to 1 (all B).
    void setRatio(float ratio) { ratio_.setTarget(ratio); }
    void setPan(float pan) { pan_.setTarget(pan); }
    float getRatioTarget() const { return ratio_.getTarget(); }
    float getPanTarget() const { return pan_.getTarget(); }
    // The ratio's glide time in seconds; held bands glide over at least 10 ms.
    void setGlide(float seconds);
    void setPanTime(float seconds) { pan_.setTimeConstant(seconds); }
    // The bands' envelope attack in seconds.
    void setBankAll(float attackSec) { shifter_.setAll(attackSec); }
    // The shifter's freeze switch and freeze mode, passed on as they come (the shifter's rules
    // say what a value other than 0, 1 or 2 does). These are the integer section and detect
    // settings the voice hands on: the bank's setters for them are the gated freeze's switch and
    // mode, which the sequencer's Freeze and FreezeMode reach through them.
    void setSectionMode(int n) { shifter_.setFreezeSwitch(n); }
    void setDetectMode(int n) { shifter_.setFreezeMode(n); }
    // The level index trunc(15·x): that many bands removed from the top of the gated-freeze sum
    // (none for x below 1/15 or at or below 0), the bank's setter for the sum the voice reads.
    void setBankLevel(float x) { shifter_.setGatedReduction(x); }

    // Read-backs: the pitch ratio where its smoother stands, and the shifter as built.
    float getRatio() const { return ratio_.getCurrent(); }
    const ComplexFilterBank& getShifter() const { return shifter_; }

private:
    // The equal-power pan law at position p, the last steps of process and private to it: the
    // gains of outputs A and B, polynomial forms of cos and sin of p·π/2 (0.705 and 0.708 at the
    // centre, A 1 and B 0 at p = 0, A 0 and B 0.99941533 at p = 1). These polynomials are the
    // voice's own pan law and stand in for a true cos and sin pair: a centred step (Spread 0)
    // plays its sides 0.4 % apart, not at an equal 0.7071 each.
    static std::pair<float, float> panGains(float p);

    // Kept as built; nothing after the constructor reads them.
    [[maybe_unused]] std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_;
    ComplexFilterBank shifter_;
    SmoothedValue ratio_;
    SmoothedValue pan_;
};
