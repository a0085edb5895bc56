#pragma once

#include <array>
#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The circuit stages of Palladium: analog networks taken to their rate by the bilinear transform,
// filtering in double. Each is built with the samples of one call and its rate (three times the
// sample rate inside the oversampled section, the sample rate for the output filter). One owner
// thread; nothing allocates.

// Each stage holds the samples of one call, its rate, k = 2 rate (the bilinear constant, no
// prewarping), its coefficients divided through by the z^0 coefficient of the denominator
// (b0..bn and a1..an) and its last n inputs and outputs, and steps in direct form I in double with
// the feedback terms summed apart and then subtracted, b0 x + b1 x1 + ... - (a1 y1 + a2 y2 + ...).

// The fixed third-order high-pass ahead of the resonance path: -3 dB near 78 Hz.
class PalladiumInputFilter {
public:
    PalladiumInputFilter(int length, float rate);
    // One call: length samples from in to out; out may be in.
    void process(const float* in, float* out);

private:
    int length;
    [[maybe_unused]] float rate;
    double k;
    std::array<double, 4> b{};
    std::array<double, 3> a{};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
};

// The fixed low-pass behind the resonance path's saturation: -3 dB near 515 Hz.
class PalladiumPostFilter {
public:
    PalladiumPostFilter(int length, float rate);
    // One call: length samples from in to out; out may be in.
    void process(const float* in, float* out);

private:
    int length;
    [[maybe_unused]] float rate;
    double k;
    std::array<double, 4> b{};
    std::array<double, 3> a{};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
};

// The fixed fifth-order band-pass at the output: -1.2 dB from about 40 Hz to 3 kHz.
class PalladiumOutputFilter {
public:
    PalladiumOutputFilter(int length, float rate);
    // One call: length samples from in to out; out may be in.
    void process(const float* in, float* out);

private:
    int length;
    [[maybe_unused]] float rate;
    double k;
    std::array<double, 6> b{};
    std::array<double, 5> a{};
    std::array<double, 5> x{};
    std::array<double, 5> y{};
};

// The two networks with a control pot: the pot's resistance glides every sample (3.2 ms), the
// coefficients follow it every sample it moves (a settled pot costs no redesign: the same resistance
// gives the same coefficients), and the output is scaled by the stage's gain. A setting applied at
// once also clears the network's history.

// The resonance network with its 10 kΩ pot: mid-band level -25.5 dB at knob 0 (3000 Ω) to -0.2 dB at
// knob 1 (9994 Ω). Below 40 Hz the response falls at every setting; the transfer function moves its
// low corners up as the resistance rises, so that fall is deepest at the top of the pot (about 6 dB
// at 20 Hz at 9994 Ω, about 2 dB at 0 Ω), and the transfer function is what this network runs.
class PalladiumResonanceStage {
public:
    PalladiumResonanceStage(int length, float rate, float outputGainDb);

    // The knob 0..1 (a NaN as 0) through the pot's law.
    void setResonance(float knob, bool immediate);
    // The pot's resistance in ohms (0 to 10 kΩ), as the knob's law gives it; applied at once, it also
    // clears the network's history. Public beside the knob setter, whose second step it is: the
    // network's levels by resistance below where the law reaches (0 ohms, half the pot) are held by
    // the tests through it alone.
    void setResistance(float ohms, bool immediate);
    // The gain after the network, 10^(dB/20) of the construction's figure.
    double getOutputGain() const { return outputGain; }
    // The pot's resistance glide, stepped every sample.
    const SmoothedValue& getResistance() const { return resistance; }
    // One call: length samples from in to out; out may be in.
    void process(const float* in, float* out);

private:
    void design(double r);

    int length;
    [[maybe_unused]] float rate;
    double k;
    std::array<double, 4> b{};
    std::array<double, 3> a{};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    double outputGain;
    SmoothedValue resistance;
    TaperPiecewiseLinear law;
    // The resistance the coefficients were last worked out for.
    float designedFor = -1.0f;
    // Whether the last step left the glide unchanged, bit for bit (no step moves it until the knob does).
    bool settled = false;
};

// The gain network with its 1 kΩ pot: a band-pass peaking near 1.7 to 2 kHz, about -28 dB at knob 0
// (250 Ω) to -0.5 dB at knob 1 (998 Ω).
class PalladiumGainStage {
public:
    PalladiumGainStage(int length, float rate, float outputGainDb);

    // The knob 0..1 (a NaN as 0) through the pot's law.
    void setGain(float knob, bool immediate);
    // The pot's resistance in ohms (0 to 1 kΩ), as the knob's law gives it; applied at once, it also
    // clears the network's history. Public beside the knob setter, whose second step it is: the
    // network's levels by resistance below where the law reaches (0 ohms, half the pot) are held by
    // the tests through it alone.
    void setResistance(float ohms, bool immediate);
    // The gain after the network, 10^(dB/20) of the construction's figure.
    double getOutputGain() const { return outputGain; }
    // The pot's resistance glide, stepped every sample.
    const SmoothedValue& getResistance() const { return resistance; }
    // One call: length samples from in to out; out may be in.
    void process(const float* in, float* out);

private:
    void design(double r);

    int length;
    [[maybe_unused]] float rate;
    double k;
    std::array<double, 4> b{};
    std::array<double, 3> a{};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    double outputGain;
    SmoothedValue resistance;
    TaperPiecewiseLinear law;
    float designedFor = -1.0f;
    bool settled = false;
};

// The boost section's filters, whose settings follow the boost knob through five laws (each glides
// every sample): a low-pass, a high-pass, a low, a high and a mid shelf, then a fixed 1128 Hz
// low-pass.
class PalladiumBoost {
public:
    PalladiumBoost(int length, float rate);

    // The knob 0..1.
    void setBoost(float knob, bool immediate);
    void process(float* buffer, int count);

    // Read-backs of the section's filters, as built (the knob's laws retune them as the block runs).
    const OnePoleLag& getHighPass() const { return highPass; }
    const OnePoleLpf& getLowPass() const { return lowPass; }
    const OnePoleLpf& getOutputLowPass() const { return outputLowPass; }
    const SVLowShelf& getLowShelf() const { return lowShelf; }
    const SVHighShelf& getHighShelf() const { return highShelf; }
    const SVLowShelf& getMidShelf() const { return midShelf; }
    // Read-backs of the five glides the knob's laws feed, in the laws' order.
    const SmoothedValue& getLowPassCutoff() const { return lowPassCutoff; }
    const SmoothedValue& getLowShelfGain() const { return lowShelfGain; }
    const SmoothedValue& getHighShelfGain() const { return highShelfGain; }
    const SmoothedValue& getMidShelfGain() const { return midShelfGain; }
    const SmoothedValue& getHighPassCutoff() const { return highPassCutoff; }

private:
    TaperPiecewiseLinear lowPassLaw;
    TaperPiecewiseLinear lowShelfLaw;
    TaperPiecewiseLinear highShelfLaw;
    TaperPiecewiseLinear midShelfLaw;
    TaperPiecewiseLinear highPassLaw;
    OnePoleLag highPass;
    OnePoleLpf lowPass;
    OnePoleLpf outputLowPass;
    SVLowShelf lowShelf;
    SVHighShelf highShelf;
    SVLowShelf midShelf;
    SmoothedValue lowPassCutoff;
    SmoothedValue lowShelfGain;
    SmoothedValue highShelfGain;
    SmoothedValue midShelfGain;
    SmoothedValue highPassCutoff;
    // A block of the section's length, zeroed; the section runs in place over its caller's block.
    [[maybe_unused]] std::vector<float> work;
    // The settings last applied to the filters. Kept beside the listed members because the five
    // designs (two cutoffs, three shelf gains) would otherwise run every oversampled sample at 3 fs
    // while the knob rests; a design is a function of its setting alone, so reusing it gives the
    // same bits.
    std::array<float, 5> applied{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // Whether the last step left every glide unchanged, bit for bit (no step moves them until the
    // knob does); the rest of the block then runs filter by filter at no redesign cost.
    bool settled = false;
};
