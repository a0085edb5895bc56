#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "delay/RackDelay/RackDelayColour.h"
#include "dsp4-math/DelayBank.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/XFadeDelay.h"

// A vintage digital rack delay, mono: the input passes the converter colour (analog input network,
// tone filters, 12-bit quantiser), then a long modulated line (delay A) whose time changes
// cross-fade (Time) or glide (TimeScale), a fourteen-stage randomly modulated all-pass diffuser
// that carries up to 0.5964 s of the delay, and a second line (delay B) that records the diffused
// signal so that Hold can loop it. The repeats are fed back through the block buffer (so every
// repeat after the first comes one block later than the delay) and the colour's feedback filters.
//
// "Multiply" X1 (1) runs the line at twice the sample rate, X2 (0) at the sample rate, so the same
// length in samples lasts twice as long in X2: the time heard is Time × TimeScale in X1 and twice
// that in X2 (the controls' ends, 5 s × 2 × 2 = 20 s, fill the line). Feedback follows a taper whose top is
// 0.96; FBInv inverts the fed-back signal, DlyInv the delayed output (both glide over 0.5 s).
// Time and TimeScale are taken as they come (the delay length they give is held to the 20 s line);
// the knobs, Feedback, Mix, Rate, Depth and Diffusion, are held to their travel 0..1 (a NaN is 0)
// before their laws, and the lines hold the rate they run to 0.1..10 Hz.
//
// Built by the owning unit on its worker thread (it allocates the 20 s lines there); setters and
// process run on the audio thread and allocate and lock nothing. Nothing here logs; the lines report
// what they refuse themselves (a hold other than 0 or 1).
class RackDelay {
public:
    // The longest time the diffuser carries, seconds.
    static constexpr float kDiffuserTotalSec = 0.5964f;

    RackDelay(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setTimeScale(float factor, bool immediate);
    void setFeedback(float x, bool immediate);
    void setChannelFeedback(float gain, bool immediate);
    void setMix(float x, bool immediate);
    void setRate(float x, bool immediate);
    void setDepth(float x, bool immediate);
    void setModType(int type);
    void setMultiply(int mode);
    void setHiCut(int on);
    void setFBInv(int on);
    void setDlyInv(int on);
    void setDiffusion(float x, bool immediate);
    void setHold(int hold);

    float* getInputBuffer() { return input_.data(); }
    // One block of the block size from in (the input buffer) into out; out may be in.
    void process(const float* in, float* out);
    // The stereo form's step: in and routed (the fed-back signal it provides) to the wet signal.
    void processChannel(const float* in, const float* routed, float* wet);

    float getFeedbackTarget() const { return feedback_.getTarget(); }
    float getChannelFeedbackTarget() const { return channelFeedback_.getTarget(); }
    float getDelayLength() const { return delaySamples_; }
    float getDelayALength() const;
    float getDiffusionTaper() const { return diffusionTaper_.calc(diffusion_); }
    float getDiffuserScale() const { return diffuser_.getLastScale(); }
    float getAllpassGain() const { return allpassGain_; }
    // 1 off, 0 on, 2 fading in, 3 fading out.
    int getDiffusionState() const { return diffusionState_; }
    // 1 normal with diffusion, 2 fading into the held loop, 0 held, 3 fading out, 4 without diffusion.
    int getHoldState() const { return holdState_; }
    int getLinePath() const { return linePath_; }
    // The four resamplers of the oversampled path, as built: input, feedback, wet, feedback up.
    UpDownSampler& getResampler(int i) {
        return i == 0 ? inputSampler_ : i == 1 ? feedbackSampler_ : i == 2 ? wetSampler_ : feedbackUpSampler_;
    }
    float getRateTarget() const { return rate_.getTarget(); }
    float getDepthTarget() const { return depth_.getTarget(); }
    // The block-rate glides as they stand.
    float getRate() const { return rate_.getCurrent(); }
    float getDepth() const { return depth_.getCurrent(); }
    float getFeedbackSign() const { return feedbackSign_.getCurrent(); }
    float getFeedback() const { return feedback_.getCurrent(); }
    float getChannelFeedback() const { return channelFeedback_.getCurrent(); }
    float getDry() const { return dry_.getCurrent(); }
    float getWet() const { return wet_.getCurrent(); }
    float getDelaySign() const { return delaySign_.getCurrent(); }
    float getDryTarget() const { return dry_.getTarget(); }
    float getWetTarget() const { return wet_.getTarget(); }
    const RackDelayColour& getColour() const { return colour_; }
    const XFadeDelay& getDelayA() const { return delayA_; }
    const XFadeDelay& getDelayB() const { return delayB_; }
    const DelayBank& getDiffuser() const { return diffuser_; }
    float getCrossfadeLength() const { return crossfadeLength_; }

private:
    void updateLengths(bool immediate);
    struct LoopSigns {
        float feedback;
        float delay;
    };

    void runBlock(float feedbackGain);
    // Once per block: the lines' modulation and release, the loop's signs.
    LoopSigns glideLines(float feedbackGain);
    void upsampleLoopInputs();
    void runOversampled(float feedbackGain, LoopSigns signs);
    void runBaseRate(float feedbackGain, LoopSigns signs);
    void runLoop(const float* in, float* feedback, float* wet, int count, float fb, float sign, float delaySign);
    float step(float x, float f, float fb, float sign);
    float readLines(float u, float c);
    float diffusePath(float w, float u, float c);
    // The line and diffuser outputs merged as the hold state asks; advances the hold's fades.
    float mergeHold(float w, float d, float c);
    bool steady() const;
    void runSteady(const float* in, float* feedback, float* wet, int count, float fb, float sign, float delaySign);
    float diffuse(float x);

    int blockSize_;
    float sampleRate_;
    // Seconds of line at the sample rate.
    int bufferFactor_ = 20;
    std::vector<float> input_;
    std::vector<float> conditioned_;
    float doubledTime_ = 0.001f;
    float timeScale_ = 1.0f;
    float scaledTime_ = 0.001f;
    float delaySamples_ = 1.0f;
    int hold_ = 0;
    SmoothedValue feedback_;
    SmoothedValue channelFeedback_;
    // The smoothers' values of the running block.
    float currentFeedback_ = 0.0f;
    float currentChannelFeedback_ = 0.0f;
    TaperPiecewiseLinear feedbackTaper_;
    SmoothedValue dry_;
    SmoothedValue wet_;
    MNTaper mixTaper_;
    RackDelayColour colour_;
    float diffusion_ = 0.0f;
    float allpassGain_ = 0.0f;
    bool diffusionActive_ = false;
    std::array<float, 14> diffuserBaseTimes_;
    int diffuserMaxFactor_ = 3;
    // Three fixed, distinct words per stage.
    std::vector<std::uint32_t> diffuserSeeds_;
    DelayBank diffuser_;
    // The stages' last line outputs (the all-pass states the diffuser reads every sample, held here
    // because the bank takes them from its caller) and the block the diffuser runs on in the steady
    // path, which passes the diffuser over a whole block at once to keep within the block's cost.
    std::vector<float> stageOutputs_;
    std::vector<float> diffuserBlock_;
    float diffuserRatio_ = 1.0f;
    // The time the diffuser carries, H, in seconds and in samples.
    float diffuserLengthSec_ = 1.0f;
    float diffuserLengthSamples_ = 1.0f;
    float diffuserTotal_ = kDiffuserTotalSec;
    TaperPiecewiseLinear diffusionTaper_;
    float crossfadeTime_ = 0.005f;
    float crossfadeLength_;
    float crossfade_ = 0.0f;
    float crossfadeStep_;
    int diffusionState_ = 1;
    int diffusionTarget_ = 1;
    SmoothedValue rate_;
    SmoothedValue depth_;
    float maxModDepth_ = 0.015f;
    float minRate_ = 0.1f;
    float maxRate_ = 10.0f;
    float depthMultiplier_ = 1.0f;
    float rateMultiplier_ = 1.0f;
    float rateHz_ = 0.1f;
    float depthKnob_ = 0.0f;
    XFadeDelay delayA_;
    XFadeDelay delayB_;
    int linePath_ = 0;
    int oversampling_ = 2;
    // 1: input up and wet down; 2: feedback up and down; 3 and 4: the wet and the feedback up on
    // the base-rate path, whose results are discarded.
    UpDownSampler inputSampler_;
    UpDownSampler feedbackSampler_;
    UpDownSampler wetSampler_;
    UpDownSampler feedbackUpSampler_;
    std::vector<float> upInput_;
    std::vector<float> upWet_;
    std::vector<float> upScratch_;
    std::vector<float> wetOut_;
    std::vector<float> feedbackBuffer_;
    std::vector<float> upFeedback_;
    std::vector<float> upFeedbackScratch_;
    SmoothedValue feedbackSign_;
    SmoothedValue delaySign_;
    float currentFeedbackSign_ = 1.0f;
    float currentDelaySign_ = 1.0f;
    int holdState_ = 1;
    int holdTarget_ = 1;
    float holdFade_ = 0.0f;
    float holdFadeStep_ = 1.0f;
};
