/*
 * Turns knob settings into smoothed pot positions, and those positions into filter coefficients,
 * for the gain networks and tone stacks of the three Corvint channels. Setters write tapered
 * values into smoothers; the sample loops advance the smoothers and rebuild a circuit section when
 * a position differs from the one last applied. Gain networks are built for kFactor times the host
 * rate because they run over the oversampler's work buffer, while the tone stacks run at the host
 * rate.
 */
#include "amp/common/CorvintPreampBlocks.h"

#include <algorithm>

#include "amp/common/StageHelpers.h"
#include "amp/common/PassiveNetworkPolynomials.h"
#include "amp/common/TonestackCore.h"

void setCorvintPot(SmoothedValue& pot, const TaperPiecewiseLinear& taper, float knob, bool immediate) {
    pot.setTarget(taper.calc(ampstage::clampTo(knob, 0.0f, 1.0f)), immediate);
}

// The gain goes into the filter, the smoother and appliedShelfDb_ alike, so process() sees no
// change until the smoother leaves this value. With followsGain false, process() does not step the
// smoother at all.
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
    // Terms are added up, and several may share a coefficient, so both arrays must start from zero
    // whatever the caller left in them.
    n.fill(0.0);
    d.fill(0.0);
    // These tables set the limits for a term: pPower 0 to 2 and qPower 0 or 1. A higher power
    // would index past their ends.
    const double pp[3] = {1.0, p, p * p};
    const double qp[2] = {1.0, q};
    for (int t = 0; t < termCount_; ++t) {
        const CorvintNetworkTerm& term = terms_[t];
        const double v = term.value * pp[term.pPower] * qp[term.qPower];
        // For Order 4, index 4 is the numerator's s^4, index 5 lands in d[0] and index 9 in d[4].
        // A term with pPower 2 and qPower 0 at p = 0.5 adds a quarter of its value.
        if (term.index <= Order) {
            n[static_cast<std::size_t>(term.index)] += v;
        } else {
            d[static_cast<std::size_t>(term.index - Order - 1)] += v;
        }
    }
}

// useShelf() and analogue() are defined in this source file, so other sources can link them only
// for the orders instantiated here. A network of another order needs its own line.
template class CorvintGainNetwork<3>;
template class CorvintGainNetwork<4>;

CorvintOversampler::CorvintOversampler(int blockSize)
    : blockSize_(ampstage::validBlock(blockSize)), work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

// Sample 0 fills w[0] to w[4], sample 1 fills w[5] to w[9]. Repeating the sample, rather than
// padding with zeros, keeps the level of a constant input.
void CorvintOversampler::hold(const float* in, float* w) const {
    for (int i = 0; i < blockSize_; ++i) {
        std::fill(w + kFactor * i, w + kFactor * (i + 1), in[i]);
    }
}

// Keeps w[0], w[5], w[10] and so on. By now hold() has read the whole input, which is why out may
// be the input buffer.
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

// The order of the lists must match the pot indices: 0 Low, 1 Mid, 2 High, 3 Volume.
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

// All four smoothers advance before the comparison, so none falls behind when another has moved. A
// caller that gets true must rebuild its coefficients at once: the same positions are not reported
// again.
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
        // Coefficients are renewed before the sample is filtered, so a new position already
        // applies to this sample. Once the pots have settled, the loop costs only the smoother
        // steps and the filter.
        if (pots_.step(p)) {
            const NetworkPolynomials h = network_(p[0], p[1], p[2], p[3]);
            section_.setAnalog(h.n, h.d);
        }
        out[i] = static_cast<float>(section_.processSampleNumeratorFirst(in[i]) * scale_);
    }
}

void CorvintTonestack::reset() {
    clearHistory();
    zeroVolume();
}

void CorvintTonestack::clearHistory() {
    section_.clear();
}

// Only data sets this channel apart: its tapers, its polynomial function and its output scale go
// to the base class, which does all the work.
CorvintBlueTonestack::CorvintBlueTonestack(int blockSize, float sampleRate)
    : CorvintTonestack(blockSize, sampleRate, tables::kCorvintBlueTonestackTapers, corvintBlueTonestackPolynomials,
                       0.7922) {}

CorvintGreenTonestack::CorvintGreenTonestack(int blockSize, float sampleRate)
    : CorvintTonestack(blockSize, sampleRate, tables::kCorvintGreenTonestackTapers, corvintGreenTonestackPolynomials,
                       0.9505) {}

CorvintBlueGainNetwork::CorvintBlueGainNetwork(int blockSize, float sampleRate)
    : CorvintGainNetwork<4>(kCorvintBlueGainTerms, kCorvintBlueGainTermsCount, CorvintOversampler::kFactor * sampleRate,
                            0.9546),
      length_(CorvintOversampler::kFactor * std::max(blockSize, 0)),
      gainTaper_(ampstage::taperOf(tables::kCorvintBlueGainPotTaper)),
      secondPotTaper_(ampstage::taperOf(tables::kCorvintBlueSecondPotTaper)),
      shelfTaper_(ampstage::taperOf(tables::kCorvintBlueGainShelfTaper)) {
    // The shelf must be set up before setGain(): useShelf() puts 0 dB into the shelf smoother and
    // would overwrite the value that the knob's taper gives.
    useShelf(0.0f, 5000.0f, 0.37f, true);
    setGain(0.0f, true);
}

void CorvintBlueGainNetwork::setGain(float knob, bool immediate) {
    setCorvintPot(gainPot(), gainTaper_, knob, immediate);
    setCorvintPot(shelfGain(), shelfTaper_, knob, immediate);
}

void CorvintBlueGainNetwork::setSecondPot(float knob, bool immediate) {
    setCorvintPot(secondPot(), secondPotTaper_, knob, immediate);
}

CorvintGreenGainNetwork::CorvintGreenGainNetwork(int blockSize, float sampleRate)
    : CorvintGainNetwork<3>(kCorvintGreenGainTerms, kCorvintGreenGainTermsCount,
                            CorvintOversampler::kFactor * sampleRate, 1.0),
      length_(CorvintOversampler::kFactor * std::max(blockSize, 0)),
      gainTaper_(ampstage::taperOf(tables::kCorvintGreenGainPotTaper)) {
    // No useShelf() call here, so hasShelf_ stays false and the network reads its input directly.
    setGain(0.0f, true);
}

void CorvintGreenGainNetwork::setGain(float knob, bool immediate) {
    setCorvintPot(gainPot(), gainTaper_, knob, immediate);
}

CorvintRedGainNetwork::CorvintRedGainNetwork(int blockSize, float sampleRate)
    : CorvintGainNetwork<4>(kCorvintRedGainTerms, kCorvintRedGainTermsCount, CorvintOversampler::kFactor * sampleRate,
                            1.0),
      length_(CorvintOversampler::kFactor * std::max(blockSize, 0)),
      gainTaper_(ampstage::taperOf(tables::kCorvintRedGainPotTaper)),
      secondPotTaper_(ampstage::taperOf(tables::kCorvintRedSecondPotTaper)) {
    useShelf(3.0f, 15000.0f, 0.5f, false);
    setGain(0.0f, true);
}

void CorvintRedGainNetwork::setGain(float knob, bool immediate) {
    setCorvintPot(gainPot(), gainTaper_, knob, immediate);
}

void CorvintRedGainNetwork::setSecondPot(float knob, bool immediate) {
    setCorvintPot(secondPot(), secondPotTaper_, knob, immediate);
}

// The fixed network's coefficients run in ascending powers of s, so its gain goes from 55000 /
// 98625 = 0.558 at DC to 18.15 / 56.54 = 0.321 at the top of the band.
CorvintRedTonestack::CorvintRedTonestack(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), preShelf_(5.5f, 50.0f, 0.45f, sampleRate),
      pots_(sampleRate, tables::kCorvintRedTonestackTapers), fixed_(sampleRate), network_(sampleRate) {
    // Its coefficients were divided through by a0 once, as the stack was voiced.
    fixed_.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>({55000.0, 18.15}, {98625.0, 56.54});
    pots_.startAtZero();
}

void CorvintRedTonestack::process(const float* in, float* out) {
    std::array<double, 4> p;
    for (int i = 0; i < blockSize_; ++i) {
        // Only network_ depends on the pots; the shelf and the fixed network keep their
        // coefficients from construction.
        if (pots_.step(p)) {
            // Its terms scaled by K once per power, (p K) K, as the stack was voiced.
            const CircuitSection<3>::Analog h =
                thirdOrderNetwork(corvintRedTonestackPolynomials(p[0], p[1], p[2], p[3]));
            network_.setAnalog<TermProduct::RepeatedK>(h.n, h.d);
        }
        float shelved = in[i];
        // The shelf takes a begin and end pointer, so one local float serves as a range of length
        // one and the caller's input stays unwritten.
        preShelf_.process(&shelved, &shelved + 1, &shelved);
        // The result stays in double up to the second section and is narrowed to float only after
        // the output scale.
        const double f = fixed_.processSample<SumOrder::NumeratorFirst>(shelved);
        const double y = network_.processSample<SumOrder::NumeratorFirst>(f);
        out[i] = static_cast<float>(y * kOutputScale);
    }
}

void CorvintRedTonestack::reset() {
    clearHistory();
    zeroVolume();
}

void CorvintRedTonestack::clearHistory() {
    fixed_.clear();
    network_.clear();
    preShelf_.reset();
}
