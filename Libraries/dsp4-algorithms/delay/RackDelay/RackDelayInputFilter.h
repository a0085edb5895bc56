#pragma once

#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// The analog front end of the rack delay's converter: a fifth-order active low-pass network (an input
// shelf, a multiple-feedback and a unity-gain Sallen-Key low-pass and an inverting output stage over
// fixed resistors of 562, 1,210, 2,000, 4,990, 5,490, 10,000 and 13,700 ohm, derived by
// delay/RackDelay/tools/rackdelayinputnetwork.py) whose nine component values glide with
// the "Multiply" mode, taken to the z-plane by the bilinear transform each block and run in double
// precision, then three tone filters (a low-pass and two bells). Its gain at DC is 1.
//
// Mode 1 (X1) leaves the two switched capacitors out and opens the corners; mode 0 (X2) switches
// them in for the darker converter. The smoothers are stepped once per block.
//
// Built with its owner; process runs on the audio thread and allocates, locks and logs nothing.
class RackDelayInputFilter {
public:
    RackDelayInputFilter(int blockSize, float sampleRate);

    // 1 (X1) or 0 (X2); sets the targets of the component and tone smoothers.
    void setMode(int mode);

    // One block of blockSize samples from in to out (out may equal in).
    void process(const float* in, float* out);

    // The analog numerator n0..n5 and denominator d0..d5 (in s) of the network for the component
    // values c1..c9; both constant terms are 4,990², so the gain at DC is 1.
    static void analogNetwork(const double (&c)[9], double (&n)[6], double (&d)[6]);
    // The bilinear transform of that network with constant K = 2·fs: b0..b5 and a0..a5.
    // Both are stateless read-backs of the network (no member is read or written), kept public so the
    // network can be checked against its constant terms and response.
    static void digitalCoefficients(const double (&c)[9], double k, double (&b)[6], double (&a)[6]);

    double getComponentValue(int i) const { return static_cast<double>(components_[i].getCurrent()); }
    // The tone smoothers, as they stand or where they head: low-pass Q and frequency, bell 1 gain,
    // frequency and Q, bell 2 gain.
    struct Tone {
        float lowPassQ, lowPassHz, bell1Db, bell1Hz, bell1Q, bell2Db;
    };
    Tone getTone() const {
        return {toneQ_.getCurrent(), toneFreq_.getCurrent(), bell1Gain_.getCurrent(),
                bell1Freq_.getCurrent(), bell1Q_.getCurrent(), bell2Gain_.getCurrent()};
    }
    const SVBell& getBell1() const { return bell1_; }
    const SVBell& getBell2() const { return bell2_; }
    const SVLpf& getToneLowPass() const { return toneLowPass_; }
    Tone getToneTargets() const {
        return {toneQ_.getTarget(), toneFreq_.getTarget(), bell1Gain_.getTarget(),
                bell1Freq_.getTarget(), bell1Q_.getTarget(), bell2Gain_.getTarget()};
    }

private:
    // The same with the powers K, K², K³, K⁴ and K⁵ given: the step process runs each block from the
    // powers built once at construction (and the public form above from its own K).
    static void digitalCoefficients(const double (&c)[9], const double (&kPowers)[5], double (&b)[6], double (&a)[6]);

    int blockSize_;
    float sampleRate_;
    SmoothedValue components_[9];
    // K = 2·fs and its powers up to K⁵, each the one before times K.
    double kPowers_[5];
    double b_[6] = {};
    double a_[6] = {};
    double x_[5] = {};
    double y_[5] = {};
    SVLpf toneLowPass_;
    SVBell bell1_;
    SVBell bell2_;
    SmoothedValue toneQ_;
    SmoothedValue toneFreq_;
    SmoothedValue bell1Gain_;
    SmoothedValue bell1Freq_;
    SmoothedValue bell1Q_;
    SmoothedValue bell2Gain_;
};
