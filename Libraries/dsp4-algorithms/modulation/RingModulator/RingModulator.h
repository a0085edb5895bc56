#pragma once

#include <vector>

#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/SmoothedValue.h"

// Ring modulator: the mono sum of the inputs times a carrier from an LfoQuad, a sine whose phase
// is bent by a second sine (the duty cycle; 0.5 is a plain sine) cross-faded by the shape with a
// triangle. The balance adds a constant to the carrier, from ring modulation (0) towards
// amplitude modulation (1, a carrier that never changes sign), with a level correction of
// 1 - balance/2; the wet level mixes the result with the dry mono sum. Both outputs carry the
// same signal.
//
// Controls: rate 0.1..1000 Hz, gliding per sample through a 5 Hz smoother; depth 0..1 (carrier
// amplitude 0.5..2), balance, duty cycle, shape and wet 0..1, gliding once per block with 5 Hz.
// Each is taken as it comes (a NaN as 0), however far past its range; only a depth, balance or duty
// whose target or phase bend would be no finite number keeps the last (see the setters). The rate is stored as given; the
// oscillators hold a rate above half the sample rate at it, one at or below 0 Hz at the slowest
// rate, and a NaN or an infinitely fast one at the last rate.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class RingModulator {
public:
    // What a rate at or below 0 Hz runs at (see setRate).
    static constexpr float kSlowestRateHz = 1e-6f;

    // The third argument is not used (the owner passes 1). The constructor belongs to this
    // algorithm, which takes an input level as the other built-in modulation algorithms do; the
    // unit that builds it from its block size and sample rate adds the 1, and the sound is the same.
    RingModulator(int blockSize, float sampleRate, float unused);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same on one buffer, without the sum and the copy.
    void processMono(const float* in, float* out);
    // Restarts the carrier and ends every glide at its target.
    void reset();

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setBalance(float knob, bool immediate);
    void setDutyCycle(float knob, bool immediate);
    void setModShape(float knob, bool immediate);
    void setWetLvl(float knob, bool immediate);
    // Rate = 1000 / ms, stored and made the rate's target (gliding).
    void setPeriodMs(float ms);

    float getRate() const { return rate; }
    // The last carrier sample.
    float getModulation() const { return modulation; }
    int getBlockSize() const { return blockSize; }

private:
    float carrierRate(float hz) const;

    int blockSize;
    LfoQuad carrier;
    float rate = 500.0f;
    float modulation = 0.5f;
    SmoothedValue rateSmoother;
    SmoothedValue depthSmoother;
    SmoothedValue balanceSmoother;
    SmoothedValue dutySmoother;
    SmoothedValue shapeSmoother;
    SmoothedValue wetSmoother;
    float balanceValue = 0.0f;
    float balanceScale = 2.0f;
    std::vector<float> buffer;
};
