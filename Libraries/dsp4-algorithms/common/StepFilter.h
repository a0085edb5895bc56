#pragma once

#include <array>
#include <cstdint>

#include "common/StepDraws.h"
#include "common/StepFilterVoice.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// An eight-step sequenced stereo filter: the voice (low-pass, band-pass or high-pass) takes the
// next step's cutoff and Q every step length, with a random pan inside the Stereo spread, and the
// filtered signal is mixed with the dry one ("t35" mix law, both full at 0.5).
//
//   step length  int(StepTime x fs) samples, gliding 10 ms; a step lasts int(glided length) + 1
//                samples, which the glide's settling just under its target makes the step time
//   depth        low-pass: cutoff fc + (1 - d)(fs/2.2 - fc); high-pass: 10 + d (fc - 10);
//                band-pass (any type but 0 and 2): each step's own fc, steps 5 to 8 taking
//                step 4's, with d blending dry and filtered (glide 0.1 s); d from the type's
//                taper of the Depth knob ("t10r", "t10r", "t20")
//   order        each step start applies the current step and moves on; RandomizeOrder x² is the
//                chance of a random next step (never the one just applied); SpeedGlitch's
//                "t40r"² the chance that a step lasts 1/8, 1/4, 1/2 or 2 times the length
//   restart      the next sample starts step 1 with neither glitch nor random jump
//
// The random source is a 32-bit xorshift from a fixed seed, so the same settings give the same
// sequence. Until the first step starts the voice keeps its fully open construction cutoff. The
// step count starts at 0 and a step starts when it reaches the (truncated) length, so the first step
// starts once a whole length has run, not at the first sample: the length smoother starts at 0, but
// its first glided value is already a whole sample for any step longer than 10 ms, so the first
// sample's count of 0 lies below the limit and starts no step. A step cutoff is held from 0 to
// just under half the rate (a step frequency is taken as it comes, and the voice's filter runs away
// below 0 Hz and at half the rate and beyond; a cutoff under 10 Hz is used as given), the knobs in 0..1 before
// they are used; a resonance is taken as it comes above 0 (another is refused); a NaN control
// counts as 0. Built for one block size and sample rate; one owner thread; processSample
// allocates, locks and logs nothing.
class StepFilter {
public:
    static constexpr int kMaxSteps = 8;

    StepFilter(int blockSize, float sampleRate);

    // One stereo sample; writes both outputs and returns the right one. The outputs are taken by
    // reference, the form the per-sample steps of this layer's engines share (the doubler's and the
    // spectral reverb's take theirs so too): one stereo frame written into the caller's two samples,
    // which the step-filter unit's block hook and the step-filter delay hand it in place.
    float processSample(float inL, float inR, float& outL, float& outR);

    void setStepTime(float seconds, bool immediate);
    void setDepth(float knob);
    void setFilterType(int type);
    void setMix(float knob);
    void setNumSteps(int count);
    void setRandomizeOrder(float knob);
    void setResonance(float q);
    void setRestartSequence(bool restart);
    void setSpeedGlitch(float knob);
    void setStepSmoothness(float knob);
    void setStereo(float knob);
    void setStep1Fc(float hz) { setStepFc(0, hz); }
    void setStep2Fc(float hz) { setStepFc(1, hz); }
    void setStep3Fc(float hz) { setStepFc(2, hz); }
    void setStep4Fc(float hz) { setStepFc(3, hz); }
    void setStep5Fc(float hz) { setStepFc(4, hz); }
    void setStep6Fc(float hz) { setStepFc(5, hz); }
    void setStep7Fc(float hz) { setStepFc(6, hz); }
    void setStep8Fc(float hz) { setStepFc(7, hz); }

    int getBlockSize() const { return blockSize_; }
    int getActiveSteps() const { return activeSteps_; }
    // The step the next step start applies, and its effective cutoff and Q.
    int getCurrentStep() const { return currentStep_; }
    float getStepCutoff(int step) const { return steps_[static_cast<std::size_t>(step)].cutoffHz; }
    float getStepQ(int step) const { return steps_[static_cast<std::size_t>(step)].q; }
    float getStepLengthTarget() const { return stepLength_.getTarget(); }
    // The step length (samples) the smoother holds now: it steps once a sample toward the target.
    float getStepLength() const { return stepLength_.getCurrent(); }
    float getPanMin() const { return panMin_; }
    float getPanMax() const { return panMax_; }
    const StepFilterVoice& getVoice() const { return voice_; }
    // The dry and wet gains of the output mix, as they glide.
    const SmoothedValue& getDryGain() const { return dryGain_; }
    const SmoothedValue& getWetGain() const { return wetGain_; }
    // The band-pass blend of filtered and dry, as it glides.
    float getBandPassDepth() const { return depthFade_.getCurrent(); }
    float getDryTarget() const { return dryGain_.getTarget(); }
    float getWetTarget() const { return wetGain_.getTarget(); }

private:
    // The eight step setters' one body (step 0..7; another index does nothing), private: the
    // callers set a step through setStep1Fc .. setStep8Fc.
    void setStepFc(int step, float hz);
    // The shared draw and glitch law (common/StepDraws.h), private to the sequencer's draws.
    static double uniform(std::uint32_t word) { return stepdraws::uniform(word); }
    static float glitchFactor(double u) { return stepdraws::glitchFactor(u); }

    struct Step {
        float cutoffHz;
        float q;
    };

    double draw();
    std::uint32_t nextWord();
    void startStep(int limit);
    float effectiveCutoff(float v) const;
    void updateCutoffs();
    void updatePanRange();

    std::int32_t blockSize_;
    float sampleRate_;
    std::int32_t maxSteps_ = kMaxSteps;
    std::array<Step, kMaxSteps> steps_;
    std::int32_t stepCounter_ = 0;
    std::int32_t activeSteps_ = 4;
    std::int32_t currentStep_ = 0;
    std::int32_t previousStep_ = 0;
    SmoothedValue stepLength_;
    StepFilterVoice voice_;
    // The members are the engine's, which builds them: the stored filter type here, the per-step
    // level range below and a first "t20" taper ahead of the six the controls read. Without the
    // type, the level range and that taper every step would still play at level 1, which the
    // range 1..1 gives too.
    std::int32_t filterType_ = 0;
    // Every step plays at one level: the random per-step level draws from the range 1..1.
    float levelMin_ = 1.0f;
    float levelMax_ = 1.0f;
    // The pan range after construction is 0.25..0.75: the constructor's setDepth(1) and stereo 0.5
    // work it out as (1 - 0.5)/2 and 0.5 + 0.5/2. Left at the depth setter's rest values both ends
    // would be 0.5; the constructor belongs to the engine and makes these calls, so their result holds.
    float panMin_ = 0.25f;
    float panMax_ = 0.75f;
    float stereo_ = 0.5f;
    float randomizeOrder_ = 0.0f;
    float depth_ = 1.0f;
    float depthKnob_ = 1.0f;
    float stereoScale_ = 1.0f;
    float speedGlitch_ = 0.0f;
    float lengthMultiplier_ = 1.0f;
    SmoothedValue depthFade_;
    std::array<float, kMaxSteps> baseHz_;
    // The seven control tapers in one list, indexed by Taper; kStepTaper is built with the others
    // and no control reads it.
    enum Taper {
        kStepTaper,
        kSmoothnessTaper,
        kGlitchTaper,
        kLowPassDepthTaper,
        kBandPassDepthTaper,
        kHighPassDepthTaper,
        kStereoTaper,
        kTaperCount
    };
    std::array<StandardTaper, kTaperCount> tapers_;
    MNTaper mixTaper_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    bool restart_ = false;
    float minCutoffHz_ = 10.0f;
    float maxCutoffHz_;
    std::uint32_t randomState_ = 0x12345678u;
};
