#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

// The coefficients of the passive tonestack with its volume control at knob positions b, m, t,
// v and bilinear constant k = 2 fs (no prewarping): numerator b0..b4, denominator a0..a4.
struct TonestackCoefficients {
    std::array<double, 5> b;
    std::array<double, 5> a;
};

// The network is the classic treble/bass/middle stack (100k slope resistor; 250k treble, 250k
// bass and 10k middle pots; 250 pF, 100 nF and 47 nF), its output loaded by a 1M volume pot with
// 1 nF at the wiper. Its transfer function H(s) = (N1 s + N2 s^2 + N3 s^3) / (D0 + .. + D4 s^4)
// has no constant term above (no response at DC); each N and D is the polynomial in the four
// positions that the nodal solution of the network gives, scaled so that D0 = 1 + ... .
TonestackCoefficients tonestackCoreCoefficients(double b, double m, double t, double v, double k);

// A passive bass/middle/treble tonestack with its volume control as one fourth-order filter
// whose coefficients follow the four knobs sample by sample, each knob gliding through its own
// 3.2 ms smoother (all start at 0.5), so turning a knob never clicks. Direct form I in double:
// the coefficients of a passive network spread over many orders of magnitude. Knob positions
// are kept within 0.0001 .. 0.999.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates.
class TonestackCore {
public:
    TonestackCore(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);

    void setBass(float position, bool immediate) { setKnob(bass_, position, immediate); }
    void setMiddle(float position, bool immediate) { setKnob(middle_, position, immediate); }
    void setTreble(float position, bool immediate) { setKnob(treble_, position, immediate); }
    void setVolume(float position, bool immediate) { setKnob(volume_, position, immediate); }

private:
    static void setKnob(SmoothedValue& knob, float position, bool immediate);

    int blockSize_;
    float k_;
    TonestackCoefficients coefficients_{};
    std::array<double, 4> x_{}; // x1 .. x4
    std::array<double, 4> y_{}; // y1 .. y4
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
};
