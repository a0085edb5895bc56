#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Two-channel chorus of a four-button dimension unit: each input is pre-emphasised (+14.4 dB
// above 1550 Hz), band-limited, delayed by its own short line, filtered again and high-passed at
// 260 Hz; one triangle sweeps the two lines in opposite directions over the mode's range. The
// delayed signal is mixed with a shelved dry signal, each output also takes the other side's
// previous output through a 13,450 Hz high-pass, and both are de-emphasised. Ten modes (each
// button and each pair) set the range and the rate.
//
// Controls: mix 0..1 (taken past it up to +-5.4954, just short of where the cross-feed runs away; a NaN
// is ignored; the mix, wet and dry gains glide per sample with 3.2 ms), mode 0..9 (any other
// value is mode 0), the dry and wet gains in dB (a level whose gain is no finite number is ignored). After construction the mix and the
// gains are 0: silence until the mix is set. One stereo sample per process call; built for one
// sample rate; one owner thread; process allocates, locks and logs nothing.
namespace dimensionchorus {
// The lift of the delayed signal into each side's sum, ahead of the wet gain.
constexpr float kWetLift = 2.3068f;
// The largest mix magnitude the cross-feed loop carries: just under 10^(14.8/20) = 5.49540874,
// the inverse of the de-emphasis's gain at half the sample rate (see setMix).
constexpr float kMixHold = 5.4954f;
} // namespace dimensionchorus

class DimensionChorus {
public:
    DimensionChorus(int blockSize, float sampleRate);

    // One stereo sample into out[0] (left) and out[1] (right).
    void process(float inL, float inR, float* out);
    float* getOutputPair() { return outputPair; }

    void setMix(float value, bool immediate);
    void setMode(int index);
    void updateMode();
    void setDryGainDb(float db);
    void setWetGainDb(float db);

    int getBlockSize() const { return blockSize; }
    float getMinDelay() const { return minDelay; }
    float getMaxDelay() const { return maxDelay; }
    // The two delays (samples) the next sample reads, the sweep worked out from a copy of the
    // oscillator: the chorus keeps no copy of the delays it read.
    float getDelayL() const {
        LfoTriangle sweep = lfo;
        return delayLeftAt(sweep.process());
    }
    float getDelayR() const {
        LfoTriangle sweep = lfo;
        return delayRightAt(sweep.process());
    }
    // The sweep oscillator's rate, as the mode set it.
    float getRateHz() const { return lfo.getFreq(); }
    // The dry and wet gains the mix last asked for.
    float getDryGainTarget() const { return dryGain.getTarget(); }
    float getWetGainTarget() const { return wetGain.getTarget(); }

private:
    // Each line's delay at the sweep's value t in -1..1, the two moving in opposite directions.
    float delayLeftAt(float t) const { return minDelay + (t + 1.0f) * (maxDelay - minDelay) * 0.5f; }
    float delayRightAt(float t) const { return minDelay + (1.0f - t) * (maxDelay - minDelay) * 0.5f; }

    static float step(SVCore& filter, float x) {
        filter.processInPlace(&x, 1);
        return x;
    }

    int blockSize;
    float sampleRate;
    LfoTriangle lfo;
    OnePoleHpf crossFeedHighPassL;
    OnePoleHpf crossFeedHighPassR;
    SVLpf preDelayLowPassL;
    SVLpf preDelayLowPassR;
    SVLpf postDelayLowPassL;
    SVLpf postDelayLowPassR;
    SmoothedValue mix;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    float crossFeedL = 0.0f;
    float crossFeedR = 0.0f;
    SVHighShelf preEmphasisL;
    SVHighShelf preEmphasisR;
    SVHighShelf dryShelfL;
    SVHighShelf dryShelfR;
    SVHighShelf wetShelfL1;
    SVHighShelf wetShelfL2;
    SVHighShelf wetShelfR1;
    SVHighShelf wetShelfR2;
    SVHighShelf presenceShelfR;
    OnePoleHpf wetHighPassL;
    OnePoleHpf wetHighPassR;
    SVHighShelf deEmphasisL;
    SVHighShelf deEmphasisR;
    FractionalDelay delayL;
    FractionalDelay delayR;
    float minDelay = 0.0f;
    float maxDelay = 0.0f;
    TaperPiecewiseLinear wetCurve;
    TaperPiecewiseLinear dryCurve;
    bool buttons[4] = {true, false, false, false};
    // The two-float pair the unit's block hook passes to process and reads the sample pair from.
    float outputPair[2] = {};
};
