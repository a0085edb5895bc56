#pragma once

#include <array>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// A plate-style stereo reverb with an octave-up shimmer. The mono input passes six diffusers and
// a low-pass into a figure-of-eight tank of two branches (two diffusers, a damping low-pass, a DC
// blocker and a long delay whose older part is re-written by a randomly swept read); the branch
// outputs, high-passed, are the left and right wet signals. What the branches write is shifted
// up an octave, shelved and fed into the next block's input, so the shimmer lags one block.
//
// The tank's loop gain is the decay coefficient (0.34..0.62) per branch and the shimmer feedback
// at most about 0.51; Decay and Diffusion are clamped to 0..1 (a NaN as 0), the Feedback taken as
// it comes within -6.4..6.3, short of where the shimmer loop runs away, so the tank always dies
// away. The mix acts on the outputs only and is taken as it comes (a non-finite one is refused).
// Built on a control thread; one owner thread afterwards; process allocates, locks and logs
// nothing.
class SlimmerShimmer {
public:
    // The tank's two delay lines and the diffusion elements' delays, in milliseconds.
    static constexpr float kDelayAMs = 76.0625f;
    static constexpr float kDelayBMs = 82.65625f;
    static constexpr std::array<float, 6> kInputDiffuserMs{4.19f, 8.0f, 17.56f, 23.84f, 33.96f, 40.51f};
    static constexpr std::array<float, 2> kTankDiffuserAMs{44.40625f, 60.78f};
    static constexpr std::array<float, 2> kTankDiffuserBMs{59.1875f, 55.21875f};

    SlimmerShimmer(int blockSize, float sampleRate);

    void process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
        processBlock(inLeft, inLeft + blockSize, inRight, outLeft, outRight);
    }
    // [inLeftFirst, inLeftLast) and as many samples of inRight; the outputs may be the inputs.
    void processBlock(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outLeft,
                      float* outRight);

    // 0..1; the mix glides one 8 ms step per block, or jumps when immediate.
    void setMix(const float& value, bool immediate);
    void setDecay(const float& value);
    void setFeedback(const float& value);
    // 0..1: diffuser gains 0.45..0.5.
    void setDiffusion(const float& value);
    // Hz, clamped to 3000..15000: the tank's damping.
    void setDampingFc(const float& hz);
    // Hz, clamped to 20..1200: the wet high-pass.
    void setHpfFc(const float& hz);

    float getDecayCoef() const { return decayCoef; }
    float getShimmerFeedback() const { return shimmerFeedback; }
    float getMixTarget() const { return mix.getTarget(); }
    float getMixCurrent() const { return mix.getCurrent(); }
    float getDiffusionTarget() const { return tankDiffusion.getTarget(); }
    int getBlockSize() const { return blockSize; }
    // The built lengths in samples: the two tank delays and the diffusers' elements.
    int getDelayLengthA() const { return delayA.length; }
    int getDelayLengthB() const { return delayB.length; }
    const AllpassDiffuserChain& getInputDiffusers() const { return inputDiffusers; }
    const AllpassDiffuserChain& getTankDiffusersA() const { return tankDiffusersA; }
    const AllpassDiffuserChain& getTankDiffusersB() const { return tankDiffusersB; }
    // The fixed filters and the two re-write sweeps, as built.
    const OnePoleLpf& getInputLowpass() const { return inputLowpass; }
    const BqHighShelf& getShimmerShelf() const { return shimmerShelf; }
    const BqPeak& getPeakA1() const { return peakA1; }
    const BqPeak& getPeakA2() const { return peakA2; }
    const OnePoleLpf& getDamping(int branch) const { return branch == 0 ? dampA : dampB; }
    const OnePoleLag& getDcBlocker(int branch) const { return branch == 0 ? dcA : dcB; }
    const SVHpf& getHighPass(int side) const { return side == 0 ? highPassL : highPassR; }
    const RandomRamp& getRamp(int branch) const { return branch == 0 ? rampA : rampB; }
    const ShimmerPitchShifter& getShifter() const { return shifter; }

private:
    // The dry and wet gains of a mix value: the first step of the block.
    void mixGains(float m, float& dry, float& wet) const;
    struct Line {
        explicit Line(int length);
        float read() {
            const float x = buffer[static_cast<std::size_t>(readIndex)];
            readIndex = readIndex + 1 == length ? 0 : readIndex + 1;
            return x;
        }
        void write(float x) {
            buffer[static_cast<std::size_t>(writeIndex)] = x;
            writeIndex = writeIndex + 1 == length ? 0 : writeIndex + 1;
        }
        float& behindWrite(int n) {
            return buffer[static_cast<std::size_t>(((writeIndex - n) % length + length) % length)];
        }
        std::vector<float> buffer;
        int length;
        int readIndex = 0;
        int writeIndex;
    };
    // The swept re-write of a line's older part: an all-pass-interpolated read 1..span+1 samples
    // behind the write position replaces the sample `target` positions behind it.
    static void rewrite(Line& line, float ramp, float span, int target, float& state);
    void updateShimmerFeedback();

    int blockSize;
    [[maybe_unused]] float sampleRate;
    ShimmerPitchShifter shifter;
    std::vector<float> shifted;
    Line delayA;
    Line delayB;
    std::vector<float> tankIn;
    std::vector<float> aOut;
    std::vector<float> bOut;
    OnePoleLpf inputLowpass;
    AllpassDiffuserChain inputDiffusers;
    AllpassDiffuserChain tankDiffusersA;
    AllpassDiffuserChain tankDiffusersB;
    RandomRamp rampA;
    RandomRamp rampB;
    float rewriteStateA = 0.0f;
    float rewriteStateB = 0.0f;
    BqHighShelf shimmerShelf;
    BqPeak peakA1;
    BqPeak peakA2;
    OnePoleLpf dampA;
    OnePoleLpf dampB;
    OnePoleLag dcA;
    OnePoleLag dcB;
    SVHpf highPassL;
    SVHpf highPassR;
    SmoothedValue mix;
    StandardTaper mixTaper;
    float decayKnob = 0.6f;
    // Built for a rate of 0.5, so that each reaches its target on its first step. Both start at 0:
    // until Diffusion is first set, each block gives the diffusers the gains 0 (plain delays).
    SmoothedValue inputDiffusion;
    SmoothedValue tankDiffusion;
    float shimmerFeedback = 0.12f;
    float feedbackKnob = 0.12f;
    float decayCoef = 0.1f;
};
