#pragma once

#include <array>
#include <vector>

#include "amp/common/SampleSteps.h"
#include "amp/common/TonestackCore.h"
#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/CorvintTables.h"

// The pieces the three Corvint preamps are built from: the pot setter, the gain networks between the
// triodes, the five-times oversampling frame of each tube chain and the tone stacks.

// A pot driven by a knob: the knob held to 0..1 (NaN as 0), through the pot's taper, then set at once
// or as the smoother's target.
void setCorvintPot(SmoothedValue& pot, const TaperPiecewiseLinear& taper, float knob, bool immediate);

// One term of a gain network's transfer function: value x p^pPower x q^qPower added to coefficient
// `index` (numerator s^k at k, denominator s^k at order + 1 + k), p the gain pot's and q the second
// pot's position. Written by tools/corvintnetworks.py from the networks' nodal analysis.
struct CorvintNetworkTerm {
    int index;
    int pPower;
    int qPower;
    double value;
};
extern const CorvintNetworkTerm kCorvintBlueGainTerms[];
extern const int kCorvintBlueGainTermsCount;
extern const CorvintNetworkTerm kCorvintGreenGainTerms[];
extern const int kCorvintGreenGainTermsCount;
extern const CorvintNetworkTerm kCorvintRedGainTerms[];
extern const int kCorvintRedGainTermsCount;

// A gain network at the oversampled rate: its pot positions glide through 3.2 ms smoothers, and
// on every sample at which a position has moved its transfer function is formed from the terms at the
// current positions and run by
// the bilinear transform (K = 2 fs) in double, direct form I, times the output scale (the history
// keeps the unscaled value). No response at DC. An optional high shelf runs ahead of it, fixed or
// with its gain following a third smoother.
template <int Order> class CorvintGainNetwork {
public:
    CorvintGainNetwork(const CorvintNetworkTerm* terms, int termCount, float sampleRate, double outputScale)
        : terms_(terms), termCount_(termCount), gainPot_(sampleRate), secondPot_(sampleRate), shelfGain_(sampleRate),
          shelf_(0.0f, 1000.0f, 0.707f, sampleRate), section_(sampleRate), scale_(outputScale) {}

    // A shelf ahead of the network: fixed, or with its gain in dB following shelfGain().
    void useShelf(float gainDb, float freqHz, float q, bool followsGain);

    void process(float* block, int count) {
        process(block, count, [](float x) { return x; });
    }
    // block[i] = then(network(block[i])), in place: the stages after the network in the same pass.
    template <typename Then> void process(float* block, int count, Then then);
    void reset() {
        section_.clear();
        shelf_.reset();
    }

    SmoothedValue& gainPot() { return gainPot_; }
    SmoothedValue& secondPot() { return secondPot_; }
    SmoothedValue& shelfGain() { return shelfGain_; }
    const CircuitSection<Order>& section() const { return section_; }
    // The analogue polynomials at positions p and q, ascending powers of s.
    void analogue(double p, double q, std::array<double, Order + 1>& n, std::array<double, Order + 1>& d) const;

private:
    const CorvintNetworkTerm* terms_;
    int termCount_;
    SmoothedValue gainPot_;
    SmoothedValue secondPot_; // turned by no Corvint channel: stays at 0
    SmoothedValue shelfGain_;
    SVHighShelf shelf_;
    bool hasShelf_ = false;
    bool shelfFollowsGain_ = false;
    CircuitSection<Order> section_;
    double scale_;
    double appliedP_ = -1.0; // no position: the first sample forms the transfer function
    double appliedQ_ = -1.0;
    float appliedShelfDb_ = 0.0f;
};

template <int Order>
template <typename Then>
void CorvintGainNetwork<Order>::process(float* block, int count, Then then) {
    // Local copies, so the states stay in registers (SampleSteps.h); stored back after the block.
    SmoothedValue gainPot = gainPot_;
    SmoothedValue secondPot = secondPot_;
    SmoothedValue shelfGain = shelfGain_;
    CircuitSection<Order> section = section_;
    SVStep shelf(shelf_);
    std::array<double, Order + 1> n, d;
    for (int i = 0; i < count; ++i) {
        const double p = gainPot.process();
        const double q = secondPot.process();
        if (p != appliedP_ || q != appliedQ_) {
            appliedP_ = p;
            appliedQ_ = q;
            analogue(p, q, n, d);
            section.setAnalog(n, d);
        }
        float x = block[i];
        if (hasShelf_) {
            if (shelfFollowsGain_) {
                const float db = shelfGain.process();
                if (db != appliedShelfDb_) {
                    appliedShelfDb_ = db;
                    shelf.store(shelf_);
                    shelf_.setGainDB(db);
                    shelf = SVStep(shelf_);
                }
            }
            x = shelf(x);
        }
        section.process(&x, 1);
        block[i] = then(static_cast<float>(static_cast<double>(x) * scale_));
    }
    gainPot_ = gainPot;
    secondPot_ = secondPot;
    shelfGain_ = shelfGain;
    section_ = section;
    shelf.store(shelf_);
}

// The channels' gain networks, each at the chain's five-times rate over its work buffer (blockSize and
// sampleRate are the host's; the network is built for five times each), with its pots' tapers and
// setters (the pot-setter rule: held to 0..1, NaN as 0, through the taper, at once or as target).

// Blue: fourth order, times 0.9546, behind a 5 kHz shelf (Q 0.37) whose gain follows the Gain knob
// (+6 dB at knob 0 to 0.1, 0 dB from 0.9). The second pot is turned by no channel. Starts at knob 0.
class CorvintBlueGainNetwork : public CorvintGainNetwork<4> {
public:
    CorvintBlueGainNetwork(int blockSize, float sampleRate);
    // The gain pot and the shelf's gain.
    void setGain(float knob, bool immediate);
    void setSecondPot(float knob, bool immediate);

private:
    [[maybe_unused]] int length_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear secondPotTaper_;
    TaperPiecewiseLinear shelfTaper_;
};

// Green: third order, one pot, no shelf, not scaled. Starts at knob 0.
class CorvintGreenGainNetwork : public CorvintGainNetwork<3> {
public:
    CorvintGreenGainNetwork(int blockSize, float sampleRate);
    void setGain(float knob, bool immediate);

private:
    [[maybe_unused]] int length_;
    TaperPiecewiseLinear gainTaper_;
};

// Red: fourth order over two couplings, behind a fixed +3 dB shelf at 15 kHz (Q 0.5), not scaled. The
// second pot is turned by no channel. Starts at knob 0.
class CorvintRedGainNetwork : public CorvintGainNetwork<4> {
public:
    CorvintRedGainNetwork(int blockSize, float sampleRate);
    void setGain(float knob, bool immediate);
    void setSecondPot(float knob, bool immediate);

private:
    [[maybe_unused]] int length_;
    TaperPiecewiseLinear gainTaper_;
    TaperPiecewiseLinear secondPotTaper_;
};

// The five-times frame around a tube chain: each input sample held five times into the work buffer and
// through the up filter; after the chain, the down filter, keeping the first of every five.
class CorvintOversampler {
public:
    explicit CorvintOversampler(int blockSize);
    // Each input sample held kFactor times into the work buffer, the up filter, stage(work, count)
    // and the down filter, each over the whole work buffer in turn, then the first of every kFactor
    // samples into out. out may be in.
    template <typename Stage> void around(const float* in, float* out, Stage&& stage) {
        float* w = work_.data();
        hold(in, w);
        up_.process(w, w + size(), w);
        stage(w, size());
        down_.process(w, w + size(), w);
        pick(w, out);
    }
    void reset();

    int size() const { return static_cast<int>(work_.size()); }
    static constexpr int kFactor = 5;

private:
    void hold(const float* in, float* w) const;
    void pick(const float* w, float* out) const;

    int blockSize_;
    UpDownSampler::UpSampleFilter510 up_;
    UpDownSampler::UpSampleFilter510 down_;
    std::vector<float> work_;
};

// A curve over the chain's work buffer, a NaN sample read at 0.
template <int N> void corvintShape(CubicSpline<N, float>& curve, float* block, int count) {
    for (int i = 0; i < count; ++i) {
        block[i] = curve.calc(block[i] == block[i] ? block[i] : 0.0f);
    }
}

// The four pots of a Corvint tone stack, Low, Mid, High and Volume, each through its taper and a
// 3.2 ms smoother at the host rate.
class CorvintTonePots {
public:
    CorvintTonePots(float sampleRate, const std::array<tables::CorvintTaper, 4>& tapers);

    void setLow(float knob, bool immediate) { setCorvintPot(pots_[0], tapers_[0], knob, immediate); }
    void setMid(float knob, bool immediate) { setCorvintPot(pots_[1], tapers_[1], knob, immediate); }
    void setHigh(float knob, bool immediate) { setCorvintPot(pots_[2], tapers_[2], knob, immediate); }
    void setVolume(float knob, bool immediate) { setCorvintPot(pots_[3], tapers_[3], knob, immediate); }
    // Each pot at its taper's knob-0 position, at once.
    void startAtZero();
    // The Volume pot starts again from 0; its target stays.
    void zeroVolume() { pots_[3].setCurrent(0.0f); }

    // One step of the four smoothers; true when a position has moved since the last step that
    // reported a move (the first step always reports one).
    bool step(std::array<double, 4>& positions);

    const SmoothedValue& pot(int index) const { return pots_[static_cast<std::size_t>(index)]; }

private:
    std::array<SmoothedValue, 4> pots_;
    std::array<TaperPiecewiseLinear, 4> tapers_;
    std::array<double, 4> applied_;
};

// The four-pot tone stack of the Blue and Green channels: the channel's own passive treble/bass/middle
// network loaded by its volume pot (corvintBlueTonestackPolynomials or corvintGreenTonestackPolynomials),
// fourth order, its coefficients recomputed on every sample at which one of the Low, Mid, High and Volume
// pots has moved (each gliding through a 3.2 ms smoother), direct form I in double, times the channel's
// output scale. No response at DC; at Volume 0 next to silence. The pots start at 0.
class CorvintTonestack {
public:
    CorvintTonestack(int blockSize, float sampleRate, const std::array<tables::CorvintTaper, 4>& tapers,
                     TonestackNetwork network, double outputScale);

    // blockSize samples; out may be in.
    void process(const float* in, float* out);
    CorvintTonePots& pots() { return pots_; }
    void setLow(float knob, bool immediate) { pots_.setLow(knob, immediate); }
    void setMid(float knob, bool immediate) { pots_.setMid(knob, immediate); }
    void setHigh(float knob, bool immediate) { pots_.setHigh(knob, immediate); }
    void setVolume(float knob, bool immediate) { pots_.setVolume(knob, immediate); }
    // Clears the history and starts the Volume pot from 0 (its target stays): the two halves below.
    void reset();
    void clearHistory();
    void zeroVolume() { pots_.zeroVolume(); }

    const SmoothedValue& pot(int index) const { return pots_.pot(index); }

    // The inspection probe: the inspection value (always 0) for an index above 7, else 0. Nothing
    // calls it.
    float probe(int index) const { return index > 7 ? inspection_ : 0.0f; }

private:
    int blockSize_;
    TonestackNetwork network_;
    double scale_;
    CorvintTonePots pots_;
    CircuitSection<4> section_;
    float inspection_ = 0.0f;
    [[maybe_unused]] std::array<float, 20> probe_{};
};

// The Blue tone stack: the Blue network and pot tapers, times 0.7922.
class CorvintBlueTonestack : public CorvintTonestack {
public:
    CorvintBlueTonestack(int blockSize, float sampleRate);
};

// The Green tone stack: the Green network, the Blue Low, Mid and High tapers and its own Volume taper,
// times 0.9505.
class CorvintGreenTonestack : public CorvintTonestack {
public:
    CorvintGreenTonestack(int blockSize, float sampleRate);
};

// The Red tone stack: a +5.5 dB low shelf at 50 Hz, the fixed network (18.15 s + 55000) /
// (56.54 s + 98625), then the channel's own third-order treble/bass/middle network with its volume pot
// (corvintRedTonestackPolynomials, recomputed whenever one of the four smoothed pots has moved), direct
// form I in double, times 0.8559. The pots start
// at their knob-0 positions.
class CorvintRedTonestack {
public:
    CorvintRedTonestack(int blockSize, float sampleRate);

    void process(const float* in, float* out);
    CorvintTonePots& pots() { return pots_; }
    void setLow(float knob, bool immediate) { pots_.setLow(knob, immediate); }
    void setMid(float knob, bool immediate) { pots_.setMid(knob, immediate); }
    void setHigh(float knob, bool immediate) { pots_.setHigh(knob, immediate); }
    void setVolume(float knob, bool immediate) { pots_.setVolume(knob, immediate); }
    // Clears both histories and the shelf, and starts the Volume pot from 0 (its target stays): the two
    // halves below.
    void reset();
    void clearHistory();
    void zeroVolume() { pots_.zeroVolume(); }

    const SmoothedValue& pot(int index) const { return pots_.pot(index); }
    static constexpr double kOutputScale = 0.8559;

    // The inspection probe: the inspection value (always 0) for an index above 7, else 0. Nothing
    // calls it.
    float probe(int index) const { return index > 7 ? inspection_ : 0.0f; }

private:
    int blockSize_;
    SVLowShelf preShelf_;
    CorvintTonePots pots_;
    CircuitSection<1> fixed_;
    CircuitSection<3> network_;
    float inspection_ = 0.0f;
    [[maybe_unused]] std::array<float, 20> probe_{};
};
