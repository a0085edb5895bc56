/*
 * Builds a sixth-order digital filter from six smoothed control values and runs it over each
 * block. Setters only move clamped targets; process() steps every smoother once, recomputes all
 * fourteen coefficients, then filters with them held constant for the block. The expansion table
 * shared by all instances is filled during static initialisation, and the constructor already
 * reads it, so an instance must not be constructed before that has happened.
 */
#include "amp/common/BVDorrickTVToneNetwork.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

namespace {

using ampstage::clampTo;

constexpr double kOpen = 1000000.0;

// c[j][k]: the coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(6 - j).
struct BilinearTable {
    // Row 0 is 1 6 15 20 15 6 1 and row 1 is 1 4 5 0 -5 -4 -1. Every row from 1 up sums to zero.
    double c[7][7];
};

BilinearTable bilinearTable() {
    BilinearTable t{};
    for (int j = 0; j <= 6; ++j) {
        double poly[7] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (int f = 0; f < 6; ++f) {
            const double sign = f < j ? -1.0 : 1.0;
            // Multiplies the polynomial by one factor in place. k runs downwards so that poly[k -
            // 1] still holds the value from before this factor.
            for (int k = 6; k > 0; --k) {
                poly[k] += sign * poly[k - 1];
            }
        }
        for (int k = 0; k <= 6; ++k) {
            t.c[j][k] = poly[k];
        }
    }
    return t;
}

const BilinearTable kBilinear = bilinearTable();

} // namespace

// A negative block size becomes 0, and the smoother rate then divides by 1 instead. At 48 kHz with
// 64 samples the smoothers run at 750 updates per second. Both switches start open.
BVDorrickTVToneNetwork::BVDorrickTVToneNetwork(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0 * static_cast<double>(sampleRate)),
      treble_(0.5f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      mid_(0.5f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      bass_(0.5f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      deepR_(static_cast<float>(kOpen), TimeConstantSec{0.1f},
             sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      brightR_(static_cast<float>(kOpen), TimeConstantSec{0.05f},
               sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      volume_(0.5f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)) {
    // Gives the filter valid coefficients before the first block; until here they are all zero.
    updateCoefficients(bass_.process(), mid_.process(), treble_.process(), deepR_.process(), brightR_.process(),
                       volume_.process());
}

void BVDorrickTVToneNetwork::setTreble(float position, bool immediate) {
    treble_.setTarget(clampTo(position, 0.015f, 0.99f), immediate);
}

void BVDorrickTVToneNetwork::setMid(float position, bool immediate) {
    mid_.setTarget(clampTo(position, 0.000001f, 0.97f), immediate);
}

void BVDorrickTVToneNetwork::setBass(float position, bool immediate) {
    bass_.setTarget(clampTo(position, 0.01f, 0.98f), immediate);
}

void BVDorrickTVToneNetwork::setVolume(float position, bool immediate) {
    // Volume multiplies the numerator directly, so a full knob of 1.0 gives a factor of 0.9, about
    // -0.9 dB.
    volume_.setTarget(clampTo(position, 0.000001f, 0.9f), immediate);
}

void BVDorrickTVToneNetwork::setBright(bool on, bool immediate) {
    // The resistance itself glides between its two values, so a switch change passes through
    // intermediate responses.
    brightR_.setTarget(on ? 1.0f : static_cast<float>(kOpen), immediate);
}

void BVDorrickTVToneNetwork::setDeep(bool on, bool immediate) {
    deepR_.setTarget(on ? 1000.0f : static_cast<float>(kOpen), immediate);
}

void BVDorrickTVToneNetwork::reset() {
    // The jumped values take effect at the next process(), which recomputes before it filters.
    for (SmoothedValue* v : {&treble_, &mid_, &bass_, &deepR_, &brightR_, &volume_}) {
        v->setImmediate(v->getTarget());
    }
}

std::array<double, 13> BVDorrickTVToneNetwork::analogCoefficients(double bass, double mid, double treble,
                                                                 double deepR, double brightR) {
    // Indexed by exponent: entry 0 is 1, so a control absent from a term leaves it unchanged.
    const double b[3] = {1.0, bass, bass * bass};
    const double m[3] = {1.0, mid, mid * mid};
    const double t[3] = {1.0, treble, treble * treble};
    const double d[3] = {1.0, deepR, deepR * deepR};
    const double r[3] = {1.0, brightR, brightR * brightR};
    std::array<double, 13> analog{};
    for (const Term& term : kTerms) {
        analog[static_cast<std::size_t>(term.coefficient)] +=
            term.constant * b[term.bass] * m[term.mid] * t[term.treble] * d[term.deepR] * r[term.brightR];
    }
    return analog;
}

const std::array<double, 14>& BVDorrickTVToneNetwork::updateCoefficients(double bass, double mid, double treble,
                                                                         double deepR, double brightR, double volume) {
    const std::array<double, 13> analog = analogCoefficients(bass, mid, treble, deepR, brightR);
    // Numerator s^1..s^6 (no constant term), denominator s^0..s^6, each scaled by K^j.
    double kj = 1.0;
    double num[7] = {};
    double den[7] = {};
    for (int j = 0; j <= 6; ++j) {
        // Index j is the power of s: j = 1 reads analog[0] and j = 6 reads analog[5], while the
        // denominator starts at analog[6]. Volume touches only the numerator, so it never moves
        // the poles.
        num[j] = (j > 0 ? analog[static_cast<std::size_t>(j - 1)] * volume : 0.0) * kj;
        den[j] = analog[static_cast<std::size_t>(6 + j)] * kj;
        kj *= k_;
    }
    std::array<double, 14> out{};
    for (int k = 0; k <= 6; ++k) {
        for (int j = 0; j <= 6; ++j) {
            out[static_cast<std::size_t>(k)] += num[j] * kBilinear.c[j][k];
            out[static_cast<std::size_t>(7 + k)] += den[j] * kBilinear.c[j][k];
        }
    }
    // Copied first because the loop also divides out[7]; reading it in place would leave the later
    // entries divided by 1.
    const double a0 = out[7];
    for (double& c : out) {
        c /= a0;
    }
    coefficients_ = out;
    return coefficients_;
}

void BVDorrickTVToneNetwork::process(const float* source, float* destination) {
    const std::array<double, 14>& c = updateCoefficients(bass_.process(), mid_.process(), treble_.process(),
                                                         deepR_.process(), brightR_.process(), volume_.process());
    for (int i = 0; i < blockSize_; ++i) {
        const double x = source[i];
        const double y = c[0] * x + state_[0];
        for (int k = 0; k < 5; ++k) {
            // k ascends so that state_[k + 1] is still the previous sample's value. c[7] is a0 = 1
            // and is skipped: k = 0 uses b1 = c[1] and a1 = c[8].
            state_[k] = c[static_cast<std::size_t>(k + 1)] * x - c[static_cast<std::size_t>(8 + k)] * y + state_[k + 1];
        }
        state_[5] = c[6] * x - c[13] * y;
        destination[i] = static_cast<float>(y);
    }
    // A non-finite input would hold the recursion at NaN for good.
    if (!std::isfinite(state_[0])) {
        // Output already written for this block stays as it is; the next block starts from cleared
        // states.
        for (double& s : state_) {
            s = 0.0;
        }
    }
}
