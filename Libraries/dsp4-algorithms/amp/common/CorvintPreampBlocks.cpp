#include "amp/common/CorvintPreampBlocks.h"

#include <algorithm>

#include "amp/common/StageHelpers.h"
#include "amp/common/TonestackCore.h"

void setCorvintPot(SmoothedValue& pot, const TaperPiecewiseLinear& taper, float knob, bool immediate) {
    pot.setTarget(taper.calc(ampstage::clampTo(knob, 0.0f, 1.0f)), immediate);
}

template <int Order> void CorvintGainNetwork<Order>::useShelf(float gainDb, float freqHz, float q, bool followsGain) {
    hasShelf_ = true;
    shelfFollowsGain_ = followsGain;
    shelf_.setAllParameters(gainDb, freqHz, q);
    shelfGain_.setImmediate(gainDb);
    appliedShelfDb_ = gainDb;
}

template <int Order>
void CorvintGainNetwork<Order>::analogue(double p, double q, std::array<double, Order + 1>& n,
                                         std::array<double, Order + 1>& d) const {
    n.fill(0.0);
    d.fill(0.0);
    const double pp[3] = {1.0, p, p * p};
    const double qp[2] = {1.0, q};
    for (int t = 0; t < termCount_; ++t) {
        const CorvintNetworkTerm& term = terms_[t];
        const double v = term.value * pp[term.pPower] * qp[term.qPower];
        if (term.index <= Order) {
            n[static_cast<std::size_t>(term.index)] += v;
        } else {
            d[static_cast<std::size_t>(term.index - Order - 1)] += v;
        }
    }
}

template class CorvintGainNetwork<3>;
template class CorvintGainNetwork<4>;

CorvintOversampler::CorvintOversampler(int blockSize)
    : blockSize_(ampstage::validBlock(blockSize)), work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void CorvintOversampler::hold(const float* in, float* w) const {
    for (int i = 0; i < blockSize_; ++i) {
        std::fill(w + kFactor * i, w + kFactor * (i + 1), in[i]);
    }
}

void CorvintOversampler::pick(const float* w, float* out) const {
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = w[kFactor * i];
    }
}

void CorvintOversampler::reset() {
    up_.reset();
    down_.reset();
    std::fill(work_.begin(), work_.end(), 0.0f);
}

namespace {

std::array<SmoothedValue, 4> potsAt(float sampleRate) {
    const SmoothedValue pot(sampleRate);
    return {pot, pot, pot, pot};
}

std::array<TaperPiecewiseLinear, 4> tapersOf(const std::array<tables::CorvintTaper, 4>& lists) {
    return {ampstage::taperOf(lists[0]), ampstage::taperOf(lists[1]), ampstage::taperOf(lists[2]),
            ampstage::taperOf(lists[3])};
}

} // namespace

CorvintTonePots::CorvintTonePots(float sampleRate, const std::array<tables::CorvintTaper, 4>& tapers)
    : pots_(potsAt(sampleRate)), tapers_(tapersOf(tapers)) {
    applied_.fill(-1.0); // no position: the first step reports a move
}

void CorvintTonePots::startAtZero() {
    for (std::size_t i = 0; i < pots_.size(); ++i) {
        pots_[i].setImmediate(tapers_[i].calc(0.0f));
    }
}

bool CorvintTonePots::step(std::array<double, 4>& positions) {
    for (std::size_t i = 0; i < pots_.size(); ++i) {
        positions[i] = pots_[i].process();
    }
    if (positions == applied_) {
        return false;
    }
    applied_ = positions;
    return true;
}

CorvintTonestack::CorvintTonestack(int blockSize, float sampleRate, const std::array<tables::CorvintTaper, 4>& tapers,
                                   TonestackNetwork network, double outputScale)
    : blockSize_(ampstage::validBlock(blockSize)), network_(network), scale_(outputScale), pots_(sampleRate, tapers),
      section_(sampleRate) {}

void CorvintTonestack::process(const float* in, float* out) {
    std::array<double, 4> p;
    for (int i = 0; i < blockSize_; ++i) {
        if (pots_.step(p)) {
            const NetworkPolynomials h = network_(p[0], p[1], p[2], p[3]);
            section_.setAnalog(h.n, h.d);
        }
        out[i] = static_cast<float>(section_.processSampleNumeratorFirst(in[i]) * scale_);
    }
}

void CorvintTonestack::reset() {
    section_.clear();
    pots_.zeroVolume();
}

CorvintRedTonestack::CorvintRedTonestack(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), k_(2.0 * static_cast<double>(sampleRate)),
      preShelf_(5.5f, 50.0f, 0.45f, sampleRate), pots_(sampleRate, tables::kCorvintRedTonestackTapers) {
    const double a0 = 98625.0 + 56.54 * k_;
    fb0_ = (55000.0 + 18.15 * k_) / a0;
    fb1_ = (55000.0 - 18.15 * k_) / a0;
    fa1_ = (98625.0 - 56.54 * k_) / a0;
    pots_.startAtZero();
}

void CorvintRedTonestack::process(const float* in, float* out) {
    std::array<double, 4> p;
    for (int i = 0; i < blockSize_; ++i) {
        if (pots_.step(p)) {
            c_ = thirdOrderBilinear(corvintRedTonestackPolynomials(p[0], p[1], p[2], p[3]), k_);
        }
        const ThirdOrderCoefficients& c = c_;
        float shelved = in[i];
        preShelf_.process(&shelved, &shelved + 1, &shelved);
        const double s = shelved;
        const double f = fb0_ * s + fb1_ * fx1_ - fa1_ * fy1_;
        fx1_ = s;
        fy1_ = f;
        const double y = (c.b[0] * f + c.b[1] * x_[0] + c.b[2] * x_[1] + c.b[3] * x_[2] - c.a[1] * y_[0] -
                          c.a[2] * y_[1] - c.a[3] * y_[2]) /
                         c.a[0];
        x_ = {f, x_[0], x_[1]};
        y_ = {y, y_[0], y_[1]};
        out[i] = static_cast<float>(y * kOutputScale);
    }
}

void CorvintRedTonestack::reset() {
    x_.fill(0.0);
    y_.fill(0.0);
    fx1_ = fy1_ = 0.0;
    preShelf_.reset();
    pots_.zeroVolume();
}
