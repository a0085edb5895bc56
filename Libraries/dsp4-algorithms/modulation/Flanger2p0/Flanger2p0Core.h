#pragma once

#include <array>
#include <utility>

#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoAbsSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The manual-sweep flanger shared by the mono and the stereo form: a rectified-sine oscillator
// sweeps a read position (in samples) inside a 15 ms line; the manual control slides the sweep
// window from the shortest delay (23 samples) to the longest; the width is depth x min(L/2 - 23,
// 86 / rate) samples, so fast rates sweep narrower; the delayed signal goes through a -10 dB
// low shelf at 200 Hz, is fed back (0..0.7) and added to the dry input. The stereo form runs two
// lines whose oscillators the phase control (0..180 degrees) sets apart.
//
// Controls: rate 0.1..12 Hz, depth and manual ("t40") knobs 0..1, phase and mix, taken as they
// come (NaN as 0 and a target that is not finite ignored: either would stay in its smoother for
// good and leave the sweep or the output no number); the feedback too, its gain
// 0.7 x knob held just inside +-1, where the loop's largest gain reaches 1 (past it the loop grows
// without bound); rate, depth, manual and phase glide per sample (0.35 s,
// 0.15 s), feedback and the mix gains once per block; the manual setter always glides. Built for
// one block size and sample rate; one owner thread; processing allocates, locks and logs nothing.
// The setters read their flag the way the other algorithms do, not the other way round: true (the
// units' init handlers) jumps, false (their set handlers) glides. Held so because a preset load
// must land on its values at once and a turned knob must glide: read the other way, every loaded
// control would glide from the last preset's setting and every knob turn would step (a click).
//
// Channels is 1 (the mono form) or 2 (the stereo form): the forms derive from this class, whose
// fields are theirs in their order, a shelf, a line and an oscillator for each channel.
template <int Channels> class Flanger2p0Core {
    static_assert(Channels == 1 || Channels == 2, "a flanger has one or two channels");

public:
    static constexpr float kMinRateHz = 0.1f;
    static constexpr float kMaxRateHz = 12.0f;
    static constexpr int kShortestDelay = 23;

    Flanger2p0Core(int blockSize, float sampleRate);

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setFeedback(float knob, bool immediate);
    void setManual(float knob, bool immediate);
    void setMix(float knob, bool immediate);
    void updateSweep();
    void updateBaseDelay();

    int getLineLength() const { return lineLength; }
    // The read delay (samples) channel k takes at its next sample while the controls stand still:
    // formed from a copy of its oscillator with the sweep amplitude and base delay as they stand,
    // so the flanger keeps no copy of the delays it read.
    float getNextDelay(int k) const {
        LfoAbsSine oscillator = oscillators[static_cast<std::size_t>(k > 0 ? Channels - 1 : 0)];
        return delayFor(oscillator);
    }
    float getSweepRange() const { return sweepRange; }
    // The sweep amplitude A and the base delay b (samples) as last computed.
    float getSweepAmplitude() const { return sweepAmplitude; }
    float getBaseDelay() const { return baseDelay; }
    // The smoothers: rate, depth, manual and phase (stepped every sample), then feedback, wet and dry
    // gain (stepped once a block).
    const SmoothedValue& getSmoother(int which) const {
        const SmoothedValue* smoothers[] = {&rate, &depth, &manual, &phase, &feedback, &wetGain, &dryGain};
        return *smoothers[which];
    }

protected:
    // blockSize samples; the left pointers drive channel 0, the right ones (stereo, with right)
    // channel 1. Without right (or on one channel) inR and outR are not touched and the right
    // chain rests.
    void processBlock(const float* inL, const float* inR, float* outL, float* outR, bool right = true);
    void setPhaseTarget(float degrees, bool immediate);

    int blockSize;
    float sampleRate;
    // The feedback shelves, run in direct form II as b0 w + b1 w1 + b2 w2.
    std::array<BqLowShelf, Channels> shelves;
    SmoothedValue rate;
    SmoothedValue depth;
    SmoothedValue manual;
    SmoothedValue phase;
    SmoothedValue feedback;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    float currentRate = 0.3f;
    float sweepAmplitude = 0.6f;
    int lineLength;
    int sweepLimit;
    float baseDelay;
    float depthValue = 1.0f;
    float sweepRange;
    float manualValue = 0.0f;
    StandardTaper depthTaper;
    StandardTaper manualTaper;
    StandardTaper wetTaper;
    StandardTaper dryTaper;
    std::array<FractionalDelay, Channels> lines;
    std::array<LfoAbsSine, Channels> oscillators;

private:
    float delayFor(LfoAbsSine& oscillator) const;
};

extern template class Flanger2p0Core<1>;
extern template class Flanger2p0Core<2>;
