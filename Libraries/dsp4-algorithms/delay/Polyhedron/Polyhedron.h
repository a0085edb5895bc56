#pragma once

#include <array>

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/common/SeamlessTimeChange.h"

// A stereo delay fed with two pitch-shifted copies of the input: the complex band-filter bank
// turns the mono sum into two voices (a fifth up and a fifth down until set otherwise), the first
// feeding the left line and the second the right one, and the stereo control spreads the two
// repeats from the centre (0, each at half level on both sides) to hard left and right (1). With
// crystallize on, the repeats go back through the pitch shifter, so every repeat is shifted again.
//
// The feedback knob is held to 0..1 and then to at most 0.99 (past it the repeats grow without
// bound), and to at most 0.69 with crystallize on (0.4 when both intervals are 0, where the
// repeats would not move away from the input). Attack (0..1) slows the bands'
// followers along "t20" and raises the wet level up to 2.2 times; lo-fi (0..1) leaves out up to
// the top 15 bands and raises the wet level up to 1.67 times. Attack, blend, lo-fi and stereo are
// held to 0..1 (a NaN attack is 0; a NaN blend, lo-fi or stereo is ignored); the two unused pans go
// on along their laws (a non-finite pan is ignored). The delay times go to their smoothers as they
// come; a line reads a delay beyond its 2 s at its end and reports it (a time whose sample count is
// not finite is held: no delay for a NaN, the longest for an infinity).
//
// The controls glide once per block, the delay times per sample over 20 ms. A seamless time change
// fades the repeats out over 10 ms, empties both lines 512 cells a sample, moves both delays at
// once and fades the repeats in. The lines and the bank are allocated by the constructor, on the
// owning unit's worker thread; the setters and process run on one owner thread and allocate and
// lock nothing. The setters log nothing; process logs only a line's error record of a delay
// outside it, on every sample that reads one.
class Polyhedron {
public:
    static constexpr unsigned kClearChunk = 512;
    static constexpr float kMaxFeedback = 0.99f;
    static constexpr float kMaxCrystallizeFeedback = 0.69f;
    static constexpr float kMaxUnshiftedCrystallizeFeedback = 0.4f;

    Polyhedron(int blockSize, float sampleRate);

    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    void setDelayTimeSeamless(float leftSeconds, float rightSeconds);
    void setBlend(float value, bool immediate);
    void setFeedback(float value, bool immediate);
    void setCrystallize(bool on);
    void setVoice1(int semitones);
    void setVoice2(int semitones);
    // The knob alone, with no init flag: the bank's sections take their setting at once, and the
    // makeup gain always glides to its new target, on a preset load as on a live change.
    void setAttack(float value);
    void setLoFi(float value);
    void setStereo(float value, bool immediate);
    // One voice's place, 0 left to 1 right; the spread gains glide to it.
    void setPanLeft(float value);
    void setPanRight(float value);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    float getFeedbackTarget() const { return feedback.getTarget(); }
    float getDryTarget() const { return dry.getTarget(); }
    float getWetTarget() const { return wet.getTarget(); }
    float getStoredFeedback() const { return storedFeedback; }
    float getWetMakeupTarget() const { return attackMakeup.getTarget() * loFiMakeup.getTarget(); }
    float getLeftVoiceToLeftTarget() const { return leftToLeft.getTarget(); }
    float getLeftVoiceToRightTarget() const { return leftToRight.getTarget(); }
    float getRightVoiceToLeftTarget() const { return rightToLeft.getTarget(); }
    float getRightVoiceToRightTarget() const { return rightToRight.getTarget(); }
    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    std::size_t getLineBufferSize() const { return bufferSize; }
    // The per-sample smoother of the left (0) or the right (1) voice's delay time.
    const SmoothedValue& getDelaySmoother(int side) const { return side == 0 ? leftDelay : rightDelay; }
    const ComplexFilterBank& getShifter() const { return shifter; }
    // The once-a-block smoothers in order: dry, wet, left voice to left and to right, right voice
    // to left and to right, feedback, attack makeup, lo-fi makeup.
    static constexpr int kBlockSmoothers = 9;
    const SmoothedValue& getBlockSmoother(int index) const {
        const SmoothedValue* const smoothers[kBlockSmoothers] = {
            &dry, &wet, &leftToLeft, &leftToRight, &rightToLeft, &rightToRight, &feedback, &attackMakeup, &loFiMakeup};
        return *smoothers[index];
    }
    // The delays in samples as they glide.
    float getLeftDelaySamples() const { return leftDelay.getCurrent(); }
    float getRightDelaySamples() const { return rightDelay.getCurrent(); }

private:
    std::array<float, 2> shiftInput(float mono, float fb);
    void runLines(const std::array<float, 2>& in, float dL, float dR);
    void updateFeedbackTarget();
    float delaySamples(float seconds) const;
    static float heldKnob(float value);

    int blockSize;
    float sampleRate;
    ComplexFilterBank shifter;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue leftDelay;
    SmoothedValue rightDelay;
    SmoothedValue leftToLeft;
    SmoothedValue leftToRight;
    SmoothedValue rightToLeft;
    SmoothedValue rightToRight;
    SmoothedValue feedback;
    SmoothedValue attackMakeup;
    SmoothedValue loFiMakeup;
    FractionalDelay left;
    FractionalDelay right;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    std::array<float, 2> voices{}; // the shifter's two voices of the last sample
    bool crystallize = false;
    float storedFeedback = 0.0f;
    int voice1 = 7;
    int voice2 = -7;
    StandardTaper attackTaper;
    MNTaper blendTaper;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingLeftSec = 0.0f;
    float pendingRightSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned clearChunk = kClearChunk;
    unsigned bufferSize;
};
