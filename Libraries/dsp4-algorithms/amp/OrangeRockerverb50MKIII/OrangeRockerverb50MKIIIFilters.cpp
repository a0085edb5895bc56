/*
 * Each network turns its pot positions into seven analogue coefficients, design() maps those to a
 * digital third-order section, and step() runs the samples through it. A setter holds the position
 * in range, then either jumps, clearing the history and designing at once, or only sets a smoother
 * target that process() follows. While gliding, the design is redone on each sample whose smoothed
 * position differs from the last one designed for. The coupling network has no position and is
 * designed once, at construction.
 */
#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIFilters.h"

namespace {

constexpr float kLowest = 0.00001f;

// A position at or above 0.99999 becomes top; anything else at least the lowest (a NaN too).
float heldPosition(float p, float top) {
    // The threshold is the same for either top: a knob at 1 becomes 0.999999 or 0.99999 as the
    // caller asks, while 0.5 passes unchanged.
    if (p >= 0.99999f) {
        return top;
    }
    return p > kLowest ? p : kLowest;
}

} // namespace

// The powers of 2 * rate build on one another, so c_, c2_ and c3_ must stay declared in that
// order. A negative count becomes 0, which makes process(block) a no-op.
OrangeRockerverb50MKIIIThirdOrder::OrangeRockerverb50MKIIIThirdOrder(int count, float rate)
    : count_(count > 0 ? count : 0), rate_(rate), c_(2.0 * static_cast<double>(rate)), c2_(c_ * c_), c3_(c2_ * c_) {}

void OrangeRockerverb50MKIIIThirdOrder::reset() {
    x1_ = x2_ = x3_ = 0.0;
    y1_ = y2_ = y3_ = 0.0;
}

// Substitutes s = c (1 - z^-1) / (1 + z^-1) and multiplies through by (1 + z^-1)^3. The s term,
// for example, becomes c (1 - z^-1)(1 + z^-1)^2, giving the signs +1, +1, -1, -1 of n1; each
// numerator column sums to 0, so DC is blocked.
void OrangeRockerverb50MKIIIThirdOrder::design(const double* k) {
    // No path at DC: the numerator's constant term is 0.
    const double n1 = k[0] * c_;
    const double n2 = k[1] * c2_;
    const double n3 = k[2] * c3_;
    b_[0] = n1 + n2 + n3;
    b_[1] = n1 - n2 - 3.0 * n3;
    b_[2] = -n1 - n2 + 3.0 * n3;
    b_[3] = -n1 + n2 - n3;
    const double d0 = k[3];
    const double d1 = k[4] * c_;
    const double d2 = k[5] * c2_;
    const double d3 = k[6] * c3_;
    a_[0] = d0 + d1 + d2 + d3;
    a_[1] = 3.0 * d0 + d1 - d2 - 3.0 * d3;
    a_[2] = 3.0 * d0 - d1 - d2 + 3.0 * d3;
    a_[3] = d0 - d1 + d2 - d3;
    // The coefficients stay unnormalised and step() multiplies by this instead, so a_[0] must not
    // be 0.
    inverseA0_ = 1.0 / a_[0];
}

OrangeRockerverb50MKIIIGainFilterBase::OrangeRockerverb50MKIIIGainFilterBase(int count, float rate, float top)
    : filter_(count, rate), position_(rate), top_(top) {}

// Called from the derived constructors because redesign() needs the virtual analogue(), which is
// still pure while the base is being constructed.
void OrangeRockerverb50MKIIIGainFilterBase::start() {
    position_.setImmediate(0.5f);
    filter_.reset();
    redesign(0.5f);
}

void OrangeRockerverb50MKIIIGainFilterBase::setHeld(float p, bool immediate) {
    const float held = heldPosition(p, top_);
    if (immediate) {
        position_.setImmediate(held);
        filter_.reset();
        redesign(held);
    } else {
        // No redesign here: process() sees the position move and retunes sample by sample, keeping
        // the history so the signal carries on.
        position_.setTarget(held);
    }
}

void OrangeRockerverb50MKIIIGainFilterBase::redesign(float p) {
    double k[7];
    analogue(static_cast<double>(p), k);
    filter_.design(k);
    designedAt_ = p;
}

void OrangeRockerverb50MKIIIGainFilterBase::process(float* block, int samples) {
    for (int i = 0; i < samples; ++i) {
        const float p = position_.process();
        // Exact comparison is intended: designedAt_ holds the very value last used, so a resting
        // smoother costs no redesign.
        if (p != designedAt_) {
            redesign(p);
        }
        block[i] = static_cast<float>(filter_.step(static_cast<double>(block[i])));
    }
}

OrangeRockerverb50MKIIIGainFilter1::OrangeRockerverb50MKIIIGainFilter1(int count, float rate)
    : OrangeRockerverb50MKIIIGainFilterBase(count, rate, 0.999999f) {
    start();
}

void OrangeRockerverb50MKIIIGainFilter1::analogue(double p, double* k) const {
    const double p2 = p * p;
    k[0] = 2.754895176e12 * p;
    // p - p2 is 0 at both ends of the travel and largest, 0.25, at the middle; k[6] shares the
    // factor, so the s^3 term of the denominator would vanish at exactly 0 or 1.
    k[1] = 247389586.8048 * (p - p2);
    k[2] = 0.0;
    k[3] = 1.0036048e12 * p - 8.06404e11 * p2 + 1.419352e16;
    k[4] = 2176309517231.41 * p - 2151209809267.45 * p2 + 8.2811301992e12;
    k[5] = 1398972142.76513 * p - 1391960934.54221 * p2 + 434694909.82104;
    k[6] = 75678.7011098696 * (p - p2);
}

OrangeRockerverb50MKIIIGainFilter2::OrangeRockerverb50MKIIIGainFilter2(int count, float rate)
    : OrangeRockerverb50MKIIIGainFilterBase(count, rate, 0.99999f) {
    start();
}

void OrangeRockerverb50MKIIIGainFilter2::analogue(double p, double* k) const {
    const double p2 = p * p;
    // The only numerator term is proportional to p, so the output level falls towards silence with
    // the position.
    k[0] = 1.8323330784e13 * p;
    k[1] = 0.0;
    k[2] = 0.0;
    k[3] = 1.280167e12 * p - 8.44561e11 * p2 + 2.663416e16;
    k[4] = 2571564852004.97 * p - 1696830979672.99 * p2 + 3.12407652132e13;
    k[5] = 3014577646.75491 * p - 2590438554.59586 * p2 + 156188.511424;
    k[6] = 15.0714104098589 * p - 12.9512178048422 * p2;
}

OrangeRockerverb50MKIIICouplingFilter::OrangeRockerverb50MKIIICouplingFilter(int count, float rate)
    : filter_(count, rate) {
    double k[7];
    analogue(k);
    filter_.design(k);
}

// In the middle of the band the s terms dominate, so the gain is about k[0] / k[4] = 20493551 /
// 64520707.66 = 0.318, or -10 dB.
void OrangeRockerverb50MKIIICouplingFilter::analogue(double* k) {
    k[0] = 20493551.0;
    k[1] = 0.0;
    k[2] = 0.0;
    k[3] = 1.9730221e10;
    k[4] = 64520707.65944;
    k[5] = 561.413463335932;
    k[6] = 2.80515726088e-6;
}

void OrangeRockerverb50MKIIICouplingFilter::process(float* block, int samples) {
    for (int i = 0; i < samples; ++i) {
        block[i] = static_cast<float>(filter_.step(static_cast<double>(block[i])));
    }
}

OrangeRockerverb50MKIIITonestack::OrangeRockerverb50MKIIITonestack(int count, float rate)
    : filter_(count, rate), positions_{SmoothedValue(rate), SmoothedValue(rate), SmoothedValue(rate),
                                       SmoothedValue(rate)} {
    float p[4];
    for (int i = 0; i < 4; ++i) {
        positions_[i].setImmediate(0.5f);
        p[i] = 0.5f;
    }
    filter_.reset();
    redesign(p);
}

void OrangeRockerverb50MKIIITonestack::setHeld(int pot, float p, bool immediate) {
    const float held = heldPosition(p, 0.999999f);
    if (immediate) {
        positions_[pot].setImmediate(held);
        // All four pots share one filter, so a jump of one clears the history for all; the others
        // are designed at their current, perhaps still gliding, values.
        filter_.reset();
        float now[4];
        for (int i = 0; i < 4; ++i) {
            now[i] = positions_[i].getCurrent();
        }
        redesign(now);
    } else {
        positions_[pot].setTarget(held);
    }
}

void OrangeRockerverb50MKIIITonestack::redesign(const float* p) {
    double k[7];
    analogue(p[kTreble], p[kMid], p[kBass], p[kVolume], k);
    filter_.design(k);
    for (int i = 0; i < 4; ++i) {
        designedAt_[i] = p[i];
    }
}

void OrangeRockerverb50MKIIITonestack::process(float* block, int samples) {
    for (int i = 0; i < samples; ++i) {
        float p[4];
        bool moved = false;
        for (int j = 0; j < 4; ++j) {
            // Stepped outside the || below, so every smoother advances on each sample even after
            // one has been found moving.
            p[j] = positions_[j].process();
            moved = moved || p[j] != designedAt_[j];
        }
        // One design covers all the pots that moved on this sample.
        if (moved) {
            redesign(p);
        }
        block[i] = static_cast<float>(filter_.step(static_cast<double>(block[i])));
    }
}
