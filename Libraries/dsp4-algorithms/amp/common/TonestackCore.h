#pragma once

#include <array>

#include "amp/common/PassiveNetworkPolynomials.h"
#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"

// A third-order network (n[4] and d[4] unused) as a CircuitSection takes it.
inline CircuitSection<3>::Analog thirdOrderNetwork(const NetworkPolynomials& p) {
    return {{p.n[0], p.n[1], p.n[2], p.n[3]}, {p.d[0], p.d[1], p.d[2], p.d[3]}};
}

// The polynomials of a four-knob network. The default, tonestackCorePolynomials, is the classic
// treble/bass/middle stack (100k slope resistor; 242k treble and bass pots and a 10k middle leg;
// 250 pF, 100 nF and 47 nF), its output the wiper of a 1M volume pot loaded by 10M and 1 nF. Its
// transfer function H(s) = (N1 s + N2 s^2 + N3 s^3) / (D0 + .. + D4 s^4) has no constant term above
// (no response at DC); each N and D is the polynomial in the four positions that the nodal solution
// of the network gives (tools/passivenetworks.py), in the impedance form (D0 = 1e13 + 2.42e12 b + ...).
using TonestackNetwork = NetworkPolynomials (*)(double bass, double mid, double treble, double volume);

// A passive bass/middle/treble tonestack with its volume control as one fourth-order filter
// whose coefficients follow the four knobs sample by sample, each knob gliding through its own
// 3.2 ms smoother (all start at 0.5), so turning a knob never clicks. Direct form I in double:
// the coefficients of a passive network spread over many orders of magnitude. Knob positions
// are kept within 0.0001 .. 0.999.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates.
class TonestackCore {
public:
    TonestackCore(int blockSize, float sampleRate)
        : TonestackCore(blockSize, sampleRate, tonestackCorePolynomials, 0.5f) {}

    // blockSize samples, in place.
    void process(float* block);

    void setBass(float position, bool immediate) { setKnob(bass_, position, immediate); }
    void setMiddle(float position, bool immediate) { setKnob(middle_, position, immediate); }
    void setTreble(float position, bool immediate) { setKnob(treble_, position, immediate); }
    void setVolume(float position, bool immediate) { setKnob(volume_, position, immediate); }

protected:
    // Another network of the same structure; the knobs start at startPosition.
    TonestackCore(int blockSize, float sampleRate, TonestackNetwork network, float startPosition);

private:
    static void setKnob(SmoothedValue& knob, float position, bool immediate);

    TonestackNetwork network_;
    int blockSize_;
    CircuitSection<4> section_;
    // The knob values section_ was last designed for: a pure function of them, so a sample whose
    // four smoothed knobs equal these keeps its design (the smoothers rest at their targets).
    std::array<float, 4> knobs_{};
    bool haveKnobs_ = false;
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
};

// The SablinReverb65 normal channel's core: the same stack and volume pot, the wiper loaded by a smaller
// capacitance, so only the terms in the volume position differ from the shared core's. Its knobs start
// at 0 (the owner sets them right after construction). It adds no state to TonestackCore, so a
// TonestackCore member may hold one.
class SablinReverb65TonestackCore : public TonestackCore {
public:
    SablinReverb65TonestackCore(int blockSize, float sampleRate)
        : TonestackCore(blockSize, sampleRate, sablinReverb65TonestackPolynomials, 0.0f) {}
};
