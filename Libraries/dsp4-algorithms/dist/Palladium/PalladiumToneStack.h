#pragma once

#include <array>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The active tone section of Palladium, at the sample rate: a mid bell, a bass and treble network
// (inverting, unity at DC and at high frequencies), +0.5 dB, a presence network that also carries the
// level (inverting, no DC), and -0.5 dB. Each network's two pot positions glide every sample (3.2 ms)
// and its coefficients follow them every sample. A knob is held to 0..1 (a NaN as 0) and goes through
// its pot's law; a setting applied at once jumps the pot, and the treble, mid-frequency, presence and
// level settings also clear their network's history. One owner thread; nothing allocates after
// construction.

// A network of two pots: order 2, 3 or 4.
template <int Order> class PalladiumPotPair {
public:
    using Design = void (*)(double first, double second, typename CircuitSection<Order>::Polynomial& numerator,
                            typename CircuitSection<Order>::Polynomial& denominator);

    PalladiumPotPair(float rate, const std::array<float, 9>& firstLaw, const std::array<float, 9>& secondLaw,
                     Design design);

    void setFirst(float knob, bool immediate, bool clearOnJump);
    void setSecond(float knob, bool immediate, bool clearOnJump);
    void process(float* buffer, int count);

private:
    Design design;
    SmoothedValue first;
    SmoothedValue second;
    TaperPiecewiseLinear firstLaw;
    TaperPiecewiseLinear secondLaw;
    CircuitSection<Order> section;
    // The positions the coefficients were last worked out for: settled pots cost no redesign.
    std::array<float, 2> designedFor{-1.0f, -1.0f};
    typename CircuitSection<Order>::Polynomial numerator{};
    typename CircuitSection<Order>::Polynomial denominator{};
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
    // count samples (at most one block); out may equal in.
    void process(const float* in, float* out, int count);

private:
    PalladiumPotPair<4> bassTreble;
    PalladiumPotPair<2> mid;
    PalladiumPotPair<3> presenceLevel;
    std::vector<float> workBuffer;
};
