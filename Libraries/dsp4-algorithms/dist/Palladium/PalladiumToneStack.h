#pragma once

#include <array>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The active tone section of Palladium, at the sample rate: a mid bell, a bass and treble network
// (inverting, unity at DC and at high frequencies), +0.5 dB, a presence network that also carries the
// level (inverting, no DC), and -0.5 dB. Each network's two pot positions glide every sample (3.2 ms)
// and its coefficients follow them every sample. A knob is held to 0..1 (a NaN as 0) and goes through
// its pot's law; a setting applied at once jumps the pot, and the treble, mid-frequency, presence and
// level settings also clear their network's history. One owner thread; nothing allocates after
// construction.

// The shared form of the three networks, each of two pots: order 2, 3 or 4. Per sample both pots
// step, H(s) is worked out from their positions, discretised with the bilinear rule
// s = k (1 - z^-1) / (1 + z^-1) (no prewarping), every coefficient divided by the denominator's z^0
// coefficient, and run as one direct-form-I step in double:
//   y = (b0 x + b1 x1 + ... + bn xn) - (a1 y1 + ... + an yn), stored as float.
//
// Network is the network's own class, which gives its coefficient rule, H(s) from its two pot
// positions, as a static design(first, second, numerator, denominator): the one thing in which the
// mid, bass and treble, and presence and level networks differ.
template <int Order, class Network> class PalladiumPotPair {
public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers of s

    void process(float* buffer, int count);
    // The two pot glides (first and second pot), each stepped every sample.
    const SmoothedValue& getFirstPot() const { return first; }
    const SmoothedValue& getSecondPot() const { return second; }

protected:
    PalladiumPotPair(int length, float rate, const std::array<float, 9>& firstLaw,
                     const std::array<float, 9>& secondLaw);

    // The knob through the pot's law; clearOnJump: a setting applied at once also clears the history.
    void setFirst(float knob, bool immediate, bool clearOnJump);
    void setSecond(float knob, bool immediate, bool clearOnJump);

private:
    void redesign(double firstPosition, double secondPosition);
    void clearHistory();

    [[maybe_unused]] int length; // samples per block
    [[maybe_unused]] float rate;
    double k; // 2 rate, the bilinear constant
    SmoothedValue first;
    SmoothedValue second;
    TaperPiecewiseLinear firstLaw;
    TaperPiecewiseLinear secondLaw;
    // b0..bn and a1..an, normalised; the last n inputs and outputs, newest first.
    std::array<double, Order + 1> b{};
    std::array<double, Order> a{};
    std::array<double, Order> x{};
    std::array<double, Order> y{};
    // The positions the coefficients were last worked out for. The coefficients are a function of the
    // two positions alone, so a sample whose positions equal the last ones reuses them: the output is
    // bit for bit that of a redesign every sample, and settled pots cost no redesign (a redesign every
    // sample would take the unit far past its instruction budget per block).
    std::array<float, 2> designedFor{-1.0f, -1.0f};
};

// The bass and treble network (order 4): the bass pot first, the treble pot second. Its bass bell and
// dip lie at 96 Hz; its treble bell at 2737.7 Hz and dip at 2737.3 Hz, where these polynomials put
// them, not a round 2728 Hz: the polynomials define the circuit and its sound, so they hold.
class PalladiumBassTreble : public PalladiumPotPair<4, PalladiumBassTreble> {
public:
    PalladiumBassTreble(int blockSize, float sampleRate);
    // H(s) from the two pot positions, in ascending powers of s.
    static void design(double first, double second, Polynomial& numerator, Polynomial& denominator);

    void setBass(float knob, bool immediate) { setFirst(knob, immediate, false); }
    void setTreble(float knob, bool immediate) { setSecond(knob, immediate, true); }
};

// The mid bell (order 2): the mid-gain pot first, the mid-frequency pot second. Its centre is where
// these polynomials put it, sqrt(1e20 / D2) / 2 pi, and moves a little with the mid-gain pot too,
// which D2 carries: at the mid-gain law's top (0.9765) 291.6 Hz at mid-frequency pot 0.15, 418.8 Hz
// at 0.5, 759.9 Hz at 0.86 and 1111.6 Hz at 0.9999 (at mid-gain pot 0.001, 761.8 Hz at 0.86). These
// lie a hertz or more off the round 291, 420, 763 and 1114 Hz; the polynomials define the circuit
// and its sound, so they hold. Its height at that law's top, N1 / D1 at the centre, moves a little
// with the mid-frequency pot too: +13.19 dB at pot 0.15 (291.6 Hz) and +13.12 dB at 0.9999
// (1111.6 Hz), against +13.2 dB at 0.86 (759.9 Hz).
class PalladiumMid : public PalladiumPotPair<2, PalladiumMid> {
public:
    PalladiumMid(int blockSize, float sampleRate);
    // H(s) from the two pot positions, in ascending powers of s.
    static void design(double first, double second, Polynomial& numerator, Polynomial& denominator);

    void setMidGain(float knob, bool immediate) { setFirst(knob, immediate, false); }
    void setMidFreq(float knob, bool immediate) { setSecond(knob, immediate, true); }
};

// The presence network carrying the output level (order 3): the presence pot first, the level pot
// second. About -0.8 dB in the mid band at level 1; over the centred presence (pot 0.545, flat within
// 0.5 dB) a -13.8 dB dip at 5.4 kHz at presence 0 and, at presence 1 (pot 0.98, the law's top), a
// +9.83 dB bell at 5.3 kHz. That bell is what these polynomials give at 0.98; a bell of +9.6 dB would
// need a pot near 0.973, which no knob reaches, so the polynomials and the law hold and the bell is
// +9.83 dB.
class PalladiumPresenceLevel : public PalladiumPotPair<3, PalladiumPresenceLevel> {
public:
    PalladiumPresenceLevel(int blockSize, float sampleRate);
    // H(s) from the two pot positions, in ascending powers of s.
    static void design(double first, double second, Polynomial& numerator, Polynomial& denominator);

    void setPresence(float knob, bool immediate) { setFirst(knob, immediate, true); }
    void setLevel(float knob, bool immediate) { setSecond(knob, immediate, true); }
};

class PalladiumToneStack {
public:
    PalladiumToneStack(int blockSize, float sampleRate);

    void setBass(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setMidGain(float knob, bool immediate);
    void setMidFreq(float knob, bool immediate);
    void setPresence(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // One block; out may equal in.
    void process(const float* in, float* out);

    // The fixed trims around the presence network: +0.5 dB ahead of it, -0.5 dB behind it.
    static constexpr double kPlusHalfDb = 1.0592537251772889;
    static constexpr double kMinusHalfDb = 0.9440608762859234;

    // Read-backs of the three networks.
    const PalladiumBassTreble& getBassTreble() const { return bassTreble; }
    const PalladiumMid& getMid() const { return mid; }
    const PalladiumPresenceLevel& getPresenceLevel() const { return presenceLevel; }

private:
    int blockSize;                      // the work buffer's length
    [[maybe_unused]] float sampleRate; // the networks run at it
    PalladiumBassTreble bassTreble;
    PalladiumMid mid;
    PalladiumPresenceLevel presenceLevel;
    std::vector<float> workBuffer;
};
