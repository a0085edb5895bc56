#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/StepDraws.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/PitchSequencer/PitchSequencerVoice.h"

// Pitch sequencer: a polyphonic pitch shift steps through up to eight intervals (-12 to +12
// semitones on the controls) at a tempo-synced step time, each step placed at a random position in the stereo
// field. Random glitches cut a step to a half or a quarter of its length, move the next step an
// octave up or down, or jump to a random step. The step length glides (10 ms); the interval
// glides over a tenth of the step time times t10(Glide), at least 1 ms.
//
// The unit runs the block: it copies the inputs into the input buffers, steps the dry and wet
// gains once (3.2 ms at the block rate, the flat-middle "t35" mix law), calls process for every
// sample into the output buffers and mixes dry x input + wet x that side's wet sample.
//
// Random draws are a 32-bit xorshift from a fixed seed, so the same settings give the same
// sequence. The step count is held to 1..8; the step time, the step intervals, Spread, Randomize
// and the knobs behind a taper (Glide, the glitches, Mix) are taken as they come. A step time or
// an interval that is no finite number (or whose ratio is none) is ignored: it would stay in the
// step counter or the voice's glide for good; the step length is held within +-2^30 samples, where
// its count stays an int. A NaN is taken as 0 for the other knobs (it would stay in a smoother or
// a probability), and an infinite Spread, whose pan range would be no number, is ignored; so is a
// Glide or glitch knob whose taper has no finite value. Buffers and the engine are
// allocated by the constructor (a control thread); one owner thread afterwards, and process
// allocates, locks and logs nothing.
class PitchSequencer {
public:
    static constexpr int kMaxSteps = 8;

    PitchSequencer(int blockSize, float sampleRate);

    // One sample pair in, the wet pair out.
    void process(float left, float right, float& wetL, float& wetR);

    // The dry and wet gains, one smoother step each per block.
    float stepDryGain() { return dry_.process(); }
    float stepWetGain() { return wet_.process(); }

    float* getInputBufferL() { return inputL_.data(); }
    float* getInputBufferR() { return inputR_.data(); }
    float* getOutputBufferL() { return outputL_.data(); }
    float* getOutputBufferR() { return outputR_.data(); }
    int getBlockSize() const { return blockSize_; }

    // The step time in seconds (0.001 to 3 from the unit, after tempo sync).
    void setSyncTime(float seconds, bool immediate);
    void setGlide(float value);
    // 1 to 8 steps; anything below 2 is one step.
    void setNumSteps(int value);
    void setStep1Pitch(float semitones) { setStepPitch(0, semitones); }
    void setStep2Pitch(float semitones) { setStepPitch(1, semitones); }
    void setStep3Pitch(float semitones) { setStepPitch(2, semitones); }
    void setStep4Pitch(float semitones) { setStepPitch(3, semitones); }
    void setStep5Pitch(float semitones) { setStepPitch(4, semitones); }
    void setStep6Pitch(float semitones) { setStepPitch(5, semitones); }
    void setStep7Pitch(float semitones) { setStepPitch(6, semitones); }
    void setStep8Pitch(float semitones) { setStepPitch(7, semitones); }
    // Glitch probabilities t40r(value)², the order's value².
    void setSpeedGlitch(float value);
    void setPitchGlitch(float value);
    void setRandomizeOrder(float value);
    // 0 keeps every step centred; 1 spreads the steps over the whole field; the pan range is
    // (1 - value) / 2 to (1 + value) / 2.
    void setStereo(float value);
    // When true the next sample starts the sequence again on its first step, unglitched.
    void setRestartSequence(bool value);
    void setMix(float value, bool immediate);
    // The voice's freeze switch (0 off, 1 trigger A, 2 trigger B) and freeze mode (0 standard,
    // 1 auto, 2 layer), passed on as they come.
    void setFreeze(int value);
    void setFreezeMode(int value);

    // What the step logic has reached: the step the next boundary plays, and the length factor
    // (1, 0.5 or 0.25) of the step under way.
    int getCurrentStep() const { return currentStep_; }
    const PitchSequencerVoice& getVoice() const { return voice_; }
    float getLengthFactor() const { return lengthFactor_; }
    // The time constants (s) the glide gives the voice's pitch ratio and pan, worked out from the
    // glide and step time as last set (the sequencer keeps no copy of them).
    float getRatioGlideSec() const { return ratioGlideSecFor(glideTaper_.calc(glide_)); }
    float getPanGlideSec() const { return panGlideSecFor(glideTaper_.calc(glide_)); }
    // The settings the steps are drawn from: a step's ratio, the step length in samples the
    // smoother heads for, and the speed-glitch, pitch-glitch and order chances.
    float getStepRatio(int step) const { return stepRatio_[static_cast<std::size_t>(step)]; }
    float getStepLengthTarget() const { return stepLength_.getTarget(); }
    // The step length in samples where its glide stands now.
    float getStepLength() const { return stepLength_.getCurrent(); }
    float getSpeedGlitchChance() const { return speedGlitch_; }
    float getPitchGlitchChance() const { return pitchGlitch_; }
    float getRandomizeChance() const { return randomize_; }
    // The range the pan is drawn from, and the random generator's state.
    float getPanMin() const { return panMin_; }
    float getPanMax() const { return panMax_; }
    std::uint32_t getGeneratorState() const { return random_; }

    // A draw from a random word, word x 2^-32, kept exact in double (common/StepDraws.h): in
    // [0, 1) for every word, so a probability of 1 always wins its draw and the glitch's edge at
    // 0.5 falls where the word reaches 2^31 (a float would round the words just below it up).
    static double uniform(std::uint32_t word) { return stepdraws::uniform(word); }

private:
    void setStepPitch(int step, float semitones);
    void applyGlide();
    // The glide rule of the tapered glide a: the ratio's time (held at 0.001 s at least) and the pan's.
    float ratioGlideSecFor(float a) const { return std::max(delayTime_ / 10.0f * a, 0.001f); }
    static float panGlideSecFor(float a) { return 0.01f + 0.005f * a; }
    void stepBoundary(int limit);
    double nextUniform() { return uniform(nextRandom()); }
    std::uint32_t nextRandom();

    int blockSize_;
    float sampleRate_;
    int maxSteps_ = kMaxSteps;
    std::array<float, kMaxSteps> stepRatio_{};
    int sampleCounter_ = 0;
    int numSteps_ = kMaxSteps;
    int currentStep_ = 0;
    int previousStep_ = 0;
    [[maybe_unused]] int sampleRateInt_; // the rate as a whole number of Hz
    SmoothedValue stepLength_;
    PitchSequencerVoice voice_;
    std::vector<float> inputL_;
    std::vector<float> inputR_;
    std::vector<float> outputL_;
    std::vector<float> outputR_;
    float panMin_ = 0.0f;
    float panMax_ = 1.0f;
    float stereo_ = 1.0f;
    float speedGlitch_ = 0.0f;
    float pitchGlitch_ = 0.0f;
    float lengthFactor_ = 1.0f;
    float randomize_ = 1.0f;
    float octaveFactor_ = 1.0f;
    float delayTime_ = 1.5f;
    float glide_ = 0.8f;
    StandardTaper glideTaper_;
    StandardTaper glitchTaper_;
    MNTaper mixLaw_;
    SmoothedValue dry_;
    SmoothedValue wet_;
    bool restart_ = false;
    std::uint32_t random_ = 0x12345678u;
};
