#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The treble and bass network of TCIntegratedPre, sixth order with unit gain at DC whatever the pots:
// a bass shelf in two first-order steps (corners 100 and 200 Hz) that lowers everything above the bass
// by up to 12 dB as the bass pot rises, a treble shelf in two steps (3 and 6 kHz) that runs from -12 dB
// at treble pot 0 to +12 dB at 1, and the network's loading, two poles at 40 kHz with their zeros at
// 80 kHz. Each pot position glides in block steps (3.2 ms) from 0; the coefficients follow once per
// block, made digital by the bilinear transform (K = 2 fs, no prewarping) and divided through by a0,
// and the filter runs in transposed direct form II, in double. One owner thread; nothing allocates.
//
// The preamp's knob tables call this network the tone stack (TCIntegratedPreToneStack); the network
// is the preamp's own class, so the preamp's name for it holds.
class TCIntegratedPreToneNetwork {
public:
    TCIntegratedPreToneNetwork(int blockSize, float sampleRate);

    // Knob 0..1 through the treble pot taper.
    void setTreble(float knob, bool immediate);
    // The treble pot position itself, 0..1.
    void setTreblePot(float position, bool immediate);
    // Knob 0..1 through the bass pot taper.
    void setBass(float knob, bool immediate);
    void process(float* buffer, int count);
    // The treble and bass pot glides, stepped once a block.
    const SmoothedValue& getTreblePot() const { return treblePot; }
    const SmoothedValue& getBassPot() const { return bassPot; }

    // The network's analog transfer function for pot positions (treble, bass): numerator and
    // denominator by ascending powers of s, both with the constant term kConstantTerm (so unit gain at
    // DC). The block step makes these digital.
    struct AnalogResponse {
        std::array<double, 7> numerator;
        std::array<double, 7> denominator;
    };
    static AnalogResponse analogResponse(double treble, double bass);
    static constexpr double kConstantTerm = 5.095e8;

private:
    void updateCoefficients(double treble, double bass);

    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    double k;
    double k2;
    double k3;
    double k4;
    double k5;
    double k6;
    // Divided through by a0 once a block (a0 is then 1); zero until the first block.
    std::array<double, 7> b{};
    std::array<double, 7> a{};
    std::array<double, 6> state{};
    SmoothedValue treblePot;
    SmoothedValue bassPot;
    TaperPiecewiseLinear trebleTaper;
    TaperPiecewiseLinear bassTaper;
};
