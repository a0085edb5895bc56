#pragma once

// Second-order recursive section (biquad), direct form II, with its state and coefficients in
// the precision T: float for the single-precision family, double for sections whose poles sit
// close to the unit circle (narrow or low-frequency peaks). Samples are float on both sides;
// the double section widens each input and narrows each result.
//
// Coefficients are stored in the order a1, a2, b2, b1, b0 with a0 = 1:
//   H(z) = (b0 + b1·z^-1 + b2·z^-2) / (1 + a1·z^-1 + a2·z^-2)
// That order is an interface: the equaliser display reads it through getCoefficients().
//
// Life: construct (with the sample rate, optionally designing), reset, process blocks. A
// redesign never touches the filter state. One owner thread serialises redesign and
// processing; process() allocates nothing, takes no lock, logs nothing.
template <typename T> class BiQuadSection {
public:
    static constexpr int kNumCoefficients = 5;

    // Copies a1, a2, b2, b1, b0 into the active set (sections that compute their own
    // coefficients, such as the tone stack, use this).
    void setCoefficients(const T in[kNumCoefficients]);
    void getCoefficients(T out[kNumCoefficients]) const;

    // Zeroes the state; the coefficients stay.
    void reset();

    // The two intermediate values, most recent first: for owners that run several sections side
    // by side in vector lanes and hand the states back after (processBiQuadSeries).
    void getState(T& w1, T& w2) const {
        w1 = w1_;
        w2 = w2_;
    }
    void setState(T w1, T w2) {
        w1_ = w1;
        w2_ = w2;
    }

    // Filters [in, inEnd) into out; out may equal in. The state carries over between
    // calls, so a block split anywhere gives the same output as the whole block.
    void process(const float* in, const float* inEnd, float* out);

    // One direct-form-II step, for owners that interleave sections sample by sample.
    float processSample(float x) {
        const T w = static_cast<T>(x) - a1_ * w1_ - a2_ * w2_;
        const T y = b2_ * w2_ + b1_ * w1_ + b0_ * w;
        w2_ = w1_;
        w1_ = w;
        return static_cast<float>(y);
    }

    // processSample with the feed-forward taps summed newest first, y = b0·w + b1·w1 + b2·w2 (the
    // envelope filter's emphasis step and the BV reverb engine's output shelves take them in that
    // order); the last bits differ from
    // processSample's.
    float processSampleNewestFirst(float x) {
        const T w = static_cast<T>(x) - a1_ * w1_ - a2_ * w2_;
        const T y = b0_ * w + b1_ * w1_ + b2_ * w2_;
        w2_ = w1_;
        w1_ = w;
        return static_cast<float>(y);
    }

    // processSample's step on local copies of the coefficients and the state, for owners that run
    // a few stages per pass sample by sample (the independent feedback paths then overlap): the
    // same arithmetic in the same order as process() and processSample(). store() hands the state
    // back after the pass; the section must not run in between.
    class Step {
    public:
        explicit Step(const BiQuadSection& s)
            : w1_(s.w1_), w2_(s.w2_), a1_(s.a1_), a2_(s.a2_), b2_(s.b2_), b1_(s.b1_), b0_(s.b0_) {}
        float operator()(float x) {
            const T w = static_cast<T>(x) - a1_ * w1_ - a2_ * w2_;
            const T y = b2_ * w2_ + b1_ * w1_ + b0_ * w;
            w2_ = w1_;
            w1_ = w;
            return static_cast<float>(y);
        }
        void store(BiQuadSection& s) const {
            s.w1_ = w1_;
            s.w2_ = w2_;
        }

    private:
        T w1_, w2_, a1_, a2_, b2_, b1_, b0_;
    };

private:
    T w1_ = T(0); // most recent intermediate value
    T w2_ = T(0); // the one before
    T a1_ = T(0);
    T a2_ = T(0);
    T b2_ = T(0);
    T b1_ = T(0);
    T b0_ = T(0);
};

extern template class BiQuadSection<float>;
extern template class BiQuadSection<double>;

// The single-precision section. Owners hold the members of the family through this base
// (the equaliser display, chains of all-passes), hence the virtual interface; it is also used by
// value for fixed cascades whose coefficients are set directly. A member overrides the slots it
// implements; on any other the base logs a warning and changes nothing (the getters answer 0).
// No slot is called on the audio path: process() is not virtual.
class BiQuad : public BiQuadSection<float> {
public:
    BiQuad() = default;
    BiQuad(const BiQuad&) = default;
    BiQuad& operator=(const BiQuad&) = default;

    // Sets the three design parameters and redesigns; what `gain` means is the member's.
    virtual void setAllParameters(float gain, float freqHz, float q);
    // Copies a1, a2, b2, b1, b0 to out; the base copies the active set.
    virtual void getCoefficients(float out[kNumCoefficients]) const;
    // The gain in dB.
    virtual float getGain() const;
    // The frequency in Hz, computed back from the stored w0.
    virtual float getFreq() const;
    // Q in the form the member's constructor takes it.
    virtual float getQ() const;
    virtual ~BiQuad() = default;
};

// The double-precision section: no virtual functions, its members are used by value.
using BiQuadDouble = BiQuadSection<double>;

// A single-precision section designed from (gain, frequency, Q): every member of this kind
// reports the three back, which is what the equaliser display and other owners of a mixed set of
// designed sections read. Sections with other parameters (all-pass, tone stack, amp shelf) are
// plain BiQuads and answer those slots with the base's warning.
class DesignedBiQuad : public BiQuad {
public:
    float getGain() const override = 0;
    float getFreq() const override = 0;
    float getQ() const override = 0;
};
