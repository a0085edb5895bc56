#pragma once

#include <cstdint>
#include <memory>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/SimpleDelay.h"

// Delay voice with feedback whose output is a sine re-synthesis of the delayed signal: a complex
// band-pass tracks the instantaneous frequency and the envelope of what comes out of the delay,
// and a sine at ratio times that frequency is played with that envelope (the frequency is
// re-estimated every 12 samples).
//
// The delay buffer holds maxDelaySec of samples and is shared (getDelay) with any reader. Its
// length is 0 (a one-sample delay) until one of the length setters is called. Everything is
// allocated by the constructor; process() allocates, locks and logs nothing.
class SimpleDelayLine {
public:
    SimpleDelayLine(float sampleRate, float maxDelaySec);

    float process(float x);

    // Runs count voices (1 to kLanes, distinct) side by side over n samples of x and adds their
    // outputs to sum[i] in the order given: the same values and the same sums as process() called
    // voice after voice.
    static constexpr int kLanes = 8;
    static void processAdd(SimpleDelayLine* const* voices, int count, const float* x, float* sum, int n);

    // The voices' state as processAdd runs it, one lane a voice.
    struct LaneState {
        int count;
        float* buffer[kLanes];
        int writeIndex[kLanes];
        int length[kLanes];
        std::int32_t counter[kLanes];
        std::int32_t updatePeriod[kLanes];
        std::int32_t updatePending[kLanes]; // all bits set for a pending lane
        float ratio[kLanes];
        float feedback[kLanes], lastDelayed[kLanes];
        float b0[kLanes], b1[kLanes], b2[kLanes], a1[kLanes], minusTwoIm[kLanes], squareRe[kLanes], squareIm[kLanes],
            gainSquared[kLanes];
        float x1[kLanes], x2[kLanes], s1r[kLanes], s1i[kLanes], s2r[kLanes], s2i[kLanes], o1r[kLanes], o1i[kLanes],
            o2r[kLanes], o2i[kLanes];
        float envelope[kLanes], attack[kLanes], release[kLanes];
        float prevRe[kLanes], prevImNeg[kLanes], phase[kLanes], phaseIncrement[kLanes];
    };

    // length = n·scale.
    void setDelaySamples(float n);
    // scale = 1/rate; length = delaySamples/rate.
    void setRate(float rate);
    // length = factor·delaySamples.
    void setDelayScale(float factor);
    float getDelayScale() const { return scaleFactor_; }

    void setFreq(float hz) { filter_.setFreq(hz); }
    void setQ(float q) { filter_.setQ(q); }
    void setAttack(float sec) { envelope_.setAttack(sec, sampleRate_); }
    void setFeedback(float g) { feedback_ = g; }
    float getFeedback() const { return feedback_; }
    void setRatio(float r) { ratio_ = r; }
    float getRatio() const { return ratio_; }
    const BqBandPassComplex& getFilter() const { return filter_; }

    const std::shared_ptr<SimpleDelay>& getDelay() const { return delay_; }
    float getPhaseIncrement() const { return phaseIncrement_; }
    const AttackReleaseFilter& getEnvelope() const { return envelope_; }

private:
    // This voice's state into lane k of l, and back from it after the lanes ran.
    void putInLane(LaneState& l, int k);
    void takeFromLane(const LaneState& l, int k);

    float sampleRate_;
    BqBandPassComplex filter_;
    float prevRe_ = 0.0f;
    float prevImNeg_ = 0.0f;
    float phase_ = 0.0f;
    float phaseIncrement_ = 0.0f;
    float ratio_ = 1.0f;
    int counter_ = 0;
    int updatePeriod_ = 12;
    bool updatePending_ = true;
    AttackReleaseFilter envelope_;
    float envelopeOutput_ = 0.0f;
    std::shared_ptr<SimpleDelay> delay_;
    float delaySamples_ = 40000.0f;
    float lengthScale_ = 1.0f;
    float scaleFactor_ = 1.0f;
    float feedback_ = 0.0f;
    float lastDelayed_ = 0.0f;
};
