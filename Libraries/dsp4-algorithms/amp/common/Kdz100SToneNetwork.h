#pragma once

#include <array>

#include "amp/common/PassiveNetworkPolynomials.h"
#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"

// A fourth-order passive tone network of the Kdz100S (the Blue and the Red channel each have their own,
// below): its coefficients follow per-sample 3.2 ms smoothers of the three positions (held to
// 0.0001..0.999, NaN as the lower end, all starting at 0.5), recomputed only when a smoothed position
// moves; direct form I in double. Audio thread of the owner.
class Kdz100SToneNetwork {
public:
    using Network = NetworkPolynomials (*)(double bass, double mid, double treble);
    Kdz100SToneNetwork(int blockSize, float sampleRate, Network network);
    // blockSize samples in place.
    void process(float* block);
    void setBass(float position, bool immediate) { setPosition(bass_, position, immediate); }
    void setMid(float position, bool immediate) { setPosition(mid_, position, immediate); }
    void setTreble(float position, bool immediate) { setPosition(treble_, position, immediate); }

    float bassTarget() const { return bass_.getTarget(); }
    // Designs the network for three smoothed positions (process does it whenever one has moved).
    void updateCoefficients(double bass, double mid, double treble);

    // Holds a position to 0.0001..0.999 (NaN as the lower end) and jumps or glides to it.
    static void setPosition(SmoothedValue& smoother, float position, bool immediate);

private:
    Network network_;
    int blockSize_;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    CircuitSection<4> section_;
    std::array<float, 3> applied_{};
    bool designed_ = false;
};

// The Blue channel's network: the classic stack with the mid pot's both legs in it (its wiper takes the
// mid cap), loaded by the next grid.
class Kdz100SBlueToneNetwork : public Kdz100SToneNetwork {
public:
    Kdz100SBlueToneNetwork(int blockSize, float sampleRate)
        : Kdz100SToneNetwork(blockSize, sampleRate, kdz100SBlueToneNetworkPolynomials) {}
};

// The Red channel's network: the classic stack (the mid pot a variable resistance), loaded by the next grid.
class Kdz100SRedToneNetwork : public Kdz100SToneNetwork {
public:
    Kdz100SRedToneNetwork(int blockSize, float sampleRate)
        : Kdz100SToneNetwork(blockSize, sampleRate, kdz100SRedToneNetworkPolynomials) {}
};

// The Green channel's network, third order: the Blue channel's stack (both legs of the mid pot) with other
// parts, loaded by the next grid's leak alone. Smoothing, limits and redesign as above.
class Kdz100SGreenToneNetwork {
public:
    Kdz100SGreenToneNetwork(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);
    void setBass(float position, bool immediate) { setPosition(bass_, position, immediate); }
    void setMid(float position, bool immediate) { setPosition(mid_, position, immediate); }
    void setTreble(float position, bool immediate) { setPosition(treble_, position, immediate); }
    // Designs the network for three smoothed positions (process does it whenever one has moved).
    void updateCoefficients(double bass, double mid, double treble);

private:
    static void setPosition(SmoothedValue& smoother, float position, bool immediate) {
        Kdz100SToneNetwork::setPosition(smoother, position, immediate);
    }

    int blockSize_;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    CircuitSection<3> network_;
    std::array<float, 3> applied_{};
    bool designed_ = false;
};
