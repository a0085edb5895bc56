#pragma once

#include "dsp4-math/SmoothedValue.h"

// The four passive networks between the OrangeRockerverb50MKIII's preamp stages, each a third-order
// analogue transfer function
//     H(s) = (B1 s + B2 s^2 + B3 s^3) / (A0 + A1 s + A2 s^2 + A3 s^3)
// taken to the oversampled rate by the bilinear transform (s = 2 rate (1 - z^-1) / (1 + z^-1), no
// prewarping) and run in double precision. The controlled networks smooth each pot position per
// sample (a 3.2 ms one-pole at the filter's rate) and recompute their coefficients from the smoothed
// positions, so a knob move never steps; while the positions rest the coefficients are kept.
//
// Positions are fractions of the pot's rotation, held within 0.00001..0.999999 (0.99999 for the
// second gain network), so no network reaches a degenerate denominator. A position set with
// immediate true jumps and clears the history; with false it glides.
//
// Each filter belongs to the audio thread of its owner; nothing allocates after construction.
class OrangeRockerverb50MKIIIThirdOrder {
public:
    OrangeRockerverb50MKIIIThirdOrder(int count, float rate);

    // Clears the history; coefficients and positions stay.
    void reset();

    // The digital coefficients of an analogue prototype; k = {B1, B2, B3, A0, A1, A2, A3}.
    void design(const double* k);
    // One sample through the filter.
    double step(double x) {
        const double y =
            (b_[0] * x + b_[1] * x1_ + b_[2] * x2_ + b_[3] * x3_ - a_[1] * y1_ - a_[2] * y2_ - a_[3] * y3_) *
            inverseA0_;
        x3_ = x2_;
        x2_ = x1_;
        x1_ = x;
        y3_ = y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

    int count() const { return count_; }
    float rate() const { return rate_; }
    // b0..b3 and a0..a3 of the last design.
    const double* numerator() const { return b_; }
    const double* denominator() const { return a_; }

private:
    int count_;
    float rate_;
    double c_;
    double c2_;
    double c3_;
    double b_[4] = {};
    double a_[4] = {1.0, 0.0, 0.0, 0.0};
    double inverseA0_ = 1.0;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double x3_ = 0.0;
    double y1_ = 0.0;
    double y2_ = 0.0;
    double y3_ = 0.0;
};

// A gain network: one pot position p, the coefficients of the form the networks share.
class OrangeRockerverb50MKIIIGainFilterBase {
public:
    // Runs count samples of block in place.
    void process(float* block) { process(block, filter_.count()); }
    // The first samples samples in place (a span of the block; the spans in turn give the block).
    void process(float* block, int samples);
    void reset() { filter_.reset(); }
    // The analogue coefficients {B1, B2, B3, A0, A1, A2, A3} at a position.
    virtual void analogue(double p, double* k) const = 0;

    float position() const { return position_.getCurrent(); }
    const OrangeRockerverb50MKIIIThirdOrder& filter() const { return filter_; }

protected:
    OrangeRockerverb50MKIIIGainFilterBase(int count, float rate, float top);
    ~OrangeRockerverb50MKIIIGainFilterBase() = default;
    void start();
    void setHeld(float p, bool immediate);

private:
    void redesign(float p);

    OrangeRockerverb50MKIIIThirdOrder filter_;
    SmoothedValue position_;
    float top_;
    float designedAt_ = -1.0f;
};

// The network around the first gang of the Gain pot: at position 0.5 a peak near 1 kHz of about
// -15.5 dB (-38 dB at 20 Hz, -32 dB at 20 kHz), about -10 dB near position 1; its level follows the
// position, so it lies below -100 dB at the lowest.
class OrangeRockerverb50MKIIIGainFilter1 final : public OrangeRockerverb50MKIIIGainFilterBase {
public:
    OrangeRockerverb50MKIIIGainFilter1(int count, float rate);
    void setPosition(float p, bool immediate) { setHeld(p, immediate); }
    void analogue(double p, double* k) const override;
};

// The network around the second gang: about -11 dB at position 0.5 (-27 dB at 20 Hz, -22 dB at 20 kHz),
// about -5 dB near position 1, below -100 dB at the lowest.
class OrangeRockerverb50MKIIIGainFilter2 final : public OrangeRockerverb50MKIIIGainFilterBase {
public:
    OrangeRockerverb50MKIIIGainFilter2(int count, float rate);
    void setPosition(float p, bool immediate) { setHeld(p, immediate); }
    void analogue(double p, double* k) const override;
};

// The fixed coupling network: a band-pass about -10 dB flat from 300 Hz to 3 kHz.
class OrangeRockerverb50MKIIICouplingFilter {
public:
    OrangeRockerverb50MKIIICouplingFilter(int count, float rate);
    void process(float* block) { process(block, filter_.count()); }
    // The first samples samples in place.
    void process(float* block, int samples);
    void reset() { filter_.reset(); }
    static void analogue(double* k);
    const OrangeRockerverb50MKIIIThirdOrder& filter() const { return filter_; }

private:
    OrangeRockerverb50MKIIIThirdOrder filter_;
};

// The passive treble / mid / bass tone stack loaded by the Volume pot: the treble pot over the bass
// pot through the treble cap, the bass and mid caps from the slope resistor, the bass pot into the
// top of the mid pot, whose wiper takes the mid cap, and the volume pot at the stack's output with the
// next grid's leak on its wiper. Every numerator coefficient carries the volume position; the constant
// term of the denominator has no mid term (the whole mid pot is in the path at DC).
class OrangeRockerverb50MKIIITonestack {
public:
    OrangeRockerverb50MKIIITonestack(int count, float rate);
    void process(float* block) { process(block, filter_.count()); }
    // The first samples samples in place.
    void process(float* block, int samples);
    void reset() { filter_.reset(); }

    void setTreble(float p, bool immediate) { setHeld(kTreble, p, immediate); }
    void setMid(float p, bool immediate) { setHeld(kMid, p, immediate); }
    void setBass(float p, bool immediate) { setHeld(kBass, p, immediate); }
    void setVolume(float p, bool immediate) { setHeld(kVolume, p, immediate); }

    // The analogue coefficients {B1, B2, B3, A0, A1, A2, A3} at treble t, mid m, bass b, volume v.
    static void analogue(double t, double m, double b, double v, double* k);

    float position(int pot) const { return positions_[pot].getCurrent(); }
    const OrangeRockerverb50MKIIIThirdOrder& filter() const { return filter_; }

    static constexpr int kTreble = 0;
    static constexpr int kMid = 1;
    static constexpr int kBass = 2;
    static constexpr int kVolume = 3;

private:
    void setHeld(int pot, float p, bool immediate);
    void redesign(const float* p);

    OrangeRockerverb50MKIIIThirdOrder filter_;
    SmoothedValue positions_[4];
    float designedAt_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
};

// The two gain networks and the coupling network under the names of the preamp's block steps that run
// them (gain stage 1, gain stage 2 and the coupling stage); the same classes.
using OrangeRockerverb50MKIIIGainStage1 = OrangeRockerverb50MKIIIGainFilter1;
using OrangeRockerverb50MKIIIGainStage2 = OrangeRockerverb50MKIIIGainFilter2;
using OrangeRockerverb50MKIIICouplingStage = OrangeRockerverb50MKIIICouplingFilter;
