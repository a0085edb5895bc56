#pragma once

#include <algorithm>
#include <vector>

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// What the two modulated delays share: both inputs summed into one line read through an allpass
// interpolator at a time modulated by a sine, a triangle, a random drift, or a "dynamic" drift
// towards 92 % of the time that acts only while the player is silent (a gate closing at -55 dB
// and opening at -45 dB of the input envelope). The echo is panned by a sine, a triangle or a
// sine gated the same way, and fed back through an adjustable low-cut and high-cut. Mix m gives
// the dry gain (2m + 1)(1 − m) and the wet gain m.
//
// The controls glide once per block (0.1 s), the time per sample (0.02 s, from 0 after
// construction); every value is limited silently to its range, NaN to its lower end (a NaN would stay in
// its smoother for good and, through the time, put the read outside the line). The line
// holds its longest delay from construction and is never resized. One owner thread; process
// allocates, locks and logs nothing.
class ModDelayCore {
public:
    // [inLeft, inLeftEnd) with the other buffers as start pointers; the inputs of a sample are read
    // before its outputs are written, so the outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTime(float seconds, bool immediate);
    void setMix(float mix, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setFBLowCut(float x, bool immediate);  // 15 + 385·x Hz
    void setFBHighCut(float x, bool immediate); // fs/2 − 10 Hz at 0 down to 2000 Hz at 1
    void setModRateHz(float hz, bool immediate);
    void setModDepth(float depth, bool immediate);
    void setPanRateHz(float hz, bool immediate);
    void setPanDepth(float depth, bool immediate);
    void setDlyModType(int type); // 0 sine, 1 triangle, 2 random drift, 3 dynamic drift
    void setPanModType(int type); // 0 sine, 1 triangle, 4 gated sine
    void reset();

    int getBlockSize() const { return blockSize; }
    float getDelayTime() const { return currentDelay; }
    // The feedback cuts' glide targets, Hz.
    float getFBLowCutTargetHz() const { return lowCutSmoother.getTarget(); }
    float getFBHighCutTargetHz() const { return highCutSmoother.getTarget(); }
    float getFeedbackTarget() const { return feedbackSmoother.getTarget(); }
    float getMixTarget() const { return mixSmoother.getTarget(); }
    // The modulation and pan glide targets.
    float getModRateTargetHz() const { return modRate.getTarget(); }
    float getModDepthTarget() const { return modDepthSmoother.getTarget(); }
    float getPanRateTargetHz() const { return panRate.getTarget(); }
    float getPanDepthTarget() const { return panDepthSmoother.getTarget(); }
    int getLineLength() const { return lineLength; }
    // Read-only views of the block's stages. Block-rate smoothers: 0 mix, 1 feedback, 2 low cut,
    // 3 high cut, 4 modulation rate, 5 modulation depth, 6 pan rate, 7 pan depth.
    const SmoothedValue& getBlockSmoother(int which) const {
        const SmoothedValue* smoothers[] = {&mixSmoother, &feedbackSmoother, &lowCutSmoother,   &highCutSmoother,
                                            &modRate,     &modDepthSmoother, &panRate,          &panDepthSmoother};
        return *smoothers[std::clamp(which, 0, 7)]; // an index outside 0..7 reads the nearest one
    }
    const SmoothedValue& getDelaySmoother() const { return delaySmoother; }
    const SmoothedValue& getEnvelopeShift() const { return dynamicDrift; }
    const LfoSine& getModSine() const { return modSine; }
    const LfoTriangle& getModTriangle() const { return modTriangle; }
    const LfoSine& getPanSine() const { return panSine; }
    const LfoTriangle& getPanTriangle() const { return panTriangle; }
    const HysteresisGate& getGate() const { return gate; }
    const OnePoleLpf& getInputEnvelope() const { return envelope; }
    // The random drift's block-rate one-pole and the delay and pan modulations' one-poles.
    const OnePoleLpf& getDriftFilter() const { return randomFilter; }
    const OnePoleLpf& getModFilter() const { return modFilter; }
    const OnePoleLpf& getPanFilter() const { return panFilter; }
    // The feedback path's high-cut and low-cut lag, for checks.
    const OnePoleLpf& getHighCut() const { return highCut; }
    const OnePoleLag& getLowCutLag() const { return lowCut; }
    // The seamless change's state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getTransitionPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }

protected:
    ModDelayCore(int blockSize, float sampleRate, float lineSec, float maxDelaySec)
        : ModDelayCore(blockSize, sampleRate, lineSec, maxDelaySec, kDriftCutoffHz, 1.0f) {}
    // Built for a given longest delay: a line of that delay plus 0.1 s, the dynamic drift's glide at
    // 0.1 Hz over that delay, and the time first reported as that delay.
    ModDelayCore(float maximumSec, int blockSize, float sampleRate, float maxDelaySec)
        : ModDelayCore(blockSize, sampleRate, maximumSec + 0.1f, maxDelaySec, kDriftCutoffHz / maximumSec, maximumSec) {
    }

    // Fades the echoes out, clears the line, applies the time and fades back in.
    void startSeamless(float seconds);

    // How a delay's block groups its sums. The full delay reads x0 + f·x1 − f·y and weighs the echo
    // with 1 − o and o, o = p + 0.5; the compact delay reads x0 + f·(x1 − y) and weighs it with
    // 0.5 − p and 0.5 + p. The two differ only in rounding; each delay keeps its own.
    enum class BlockForm { full, compact };
    void useBlockForm(BlockForm form) { blockForm = form; }

private:
    static constexpr float kDriftCutoffHz = 0.1f;

    ModDelayCore(int blockSize, float sampleRate, float lineSec, float maxDelaySec, float driftCutoffHz,
                 float initialDelaySec);

    enum class ModSource { sine, triangle, randomDrift, dynamicDrift };
    enum class PanSource { sine, triangle, gatedSine };

    struct BlockControls {
        float mix;
        float feedback;
        float dryGain;
    };

    void resetState();
    // Once per block: every control's glide, the oscillators' rates and the feedback filters.
    BlockControls glideControls();
    float nextModulation(float delaySec);
    float nextPan();
    // The echo through the low-cut and high-cut, back into the line with the input.
    void writeFeedback(float echo, float input, float feedback, float gain);
    void stepFade();
    template <BlockForm form>
    void runBlock(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    float sampleRate;
    int blockSize;
    SmoothedValue mixSmoother;
    SmoothedValue feedbackSmoother;
    SmoothedValue lowCutSmoother;
    SmoothedValue highCutSmoother;
    SmoothedValue delaySmoother;
    SmoothedValue modRate;
    SmoothedValue modDepthSmoother;
    SmoothedValue panRate;
    SmoothedValue panDepthSmoother;
    OnePoleLpf highCut;
    OnePoleLag lowCut;
    int lineLength;
    ZeroedArray<float> line;
    int writePosition;
    // The read is taken that many samples behind the write position, so this position, at the
    // first cell, is never moved.
    [[maybe_unused]] int readPosition = 0;
    float lastWet = 0.0f;
    LfoSine modSine;
    LfoSine panSine;
    LfoTriangle modTriangle;
    LfoTriangle panTriangle;
    SmoothedValue dynamicDrift;
    RandomUniform random;
    float randomDrift = 0.0f;
    OnePoleLpf envelope;
    HysteresisGate gate;
    OnePoleLpf randomFilter;
    OnePoleLpf modFilter;
    OnePoleLpf panFilter;
    float modDepth = 0.0f;
    float panDepth = 0.0f;
    bool gateOpen = false;
    float currentDelay = 1.0f;
    ModSource modSource = ModSource::sine;
    PanSource panSource = PanSource::sine;
    // The seamless change: 0 running, 1 fading out, 2 clearing, 3 fading in. Only the full delay
    // starts one (setDelayTimeSeamless). The compact delay runs this same core and its block code,
    // which reads the state every sample, so it holds these seven fields too; nothing moves it out
    // of state 0, and its echoes pass unfaded.
    int changeState = 0;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingDelay = 0.0f;
    unsigned clearPosition = 0;
    unsigned clearChunk = 512;
    unsigned bufferSize;
    // Which of the two delays this core is: the full and the compact delay hold times to different
    // longest times and group their block's sums each its own way, so the core keeps both.
    float maxDelaySec;
    BlockForm blockForm = BlockForm::full;
};
