#pragma once

#include <array>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SmoothedValue.h"

// The stages of the Plumes and Blumes overdrives: their third-order gain and tone networks, the
// three-voicing curve clipper and the output level. Every stage belongs to its pedal's audio
// thread; nothing here allocates after construction.
//
// The unit's block code runs these stages as a mode curve clipper (ModeCurveClipper, which each
// pedal holds as its PlumesClipper), pre- and post-clip filters and a smoothed gain stage; the
// classes below hold each stage's members and behaviour. The clipper's per-sample arithmetic is the
// block's own (see ModeCurveClipper).

// An analog third-order network H(s) = (N3·s³ + N2·s² + N1·s + N0) / (D3·s³ + D2·s² + D1·s + D0)
// whose coefficients are quadratics c0 + c1·u + c2·u² in a control position u.
struct ThirdOrderNetwork {
    struct Quadratic {
        double c0;
        double c1;
        double c2;
        double at(double u) const { return c0 + c1 * u + c2 * (u * u); }
    };
    Quadratic n0, n1, n2, n3, d0, d1, d2, d3;
};

// A third-order network discretised by the bilinear transform s = k·(1 - z⁻¹)/(1 + z⁻¹), k = 2·rate,
// no pre-warping, every coefficient divided by the normaliser A = D3·k³ + D2·k² + D1·k + D0 once a
// call (a0 = 1), and run in transposed direct form II, in double. The control glides with a 3.2 ms
// time constant at the call rate (rate / length): it moves once per call, and the coefficients
// follow it once per call. The four filters differ only in their network.
class ThirdOrderNetworkFilter {
public:
    ThirdOrderNetworkFilter(const ThirdOrderNetwork& network, int length, float rate);

    // The mapped control position, as a jump or as a glide.
    void setControl(float u, bool immediate);
    // One call: length samples of buffer in place.
    void process(float* buffer);
    // The analog network the filter runs, for its tests.
    const ThirdOrderNetwork& getNetwork() const { return *network; }
    // The control's glide.
    const SmoothedValue& getControl() const { return control; }

private:
    void updateCoefficients(double u);

    int length;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    double k3;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
    SmoothedValue control;
    // The coefficient rule: this filter's network.
    const ThirdOrderNetwork* network;
};

// Gain networks: no output at DC, unity at high frequencies, a mid-band gain of about 18 to 371
// (Blumes) or 11 to 194 (Plumes) as the control goes from 0 to 1. The networks' coefficient
// quadratics are what the pedals are built from: Plumes' N2/D2 at control 1 comes out at 194.52 from
// them, the 194 being that figure rounded down. Tone networks: pass DC at about 0.909, and the control
// moves their treble cut.
class BlumesGainFilter : public ThirdOrderNetworkFilter {
public:
    BlumesGainFilter(int length, float rate);
};
class PlumesGainFilter : public ThirdOrderNetworkFilter {
public:
    PlumesGainFilter(int length, float rate);
};
class BlumesToneFilter : public ThirdOrderNetworkFilter {
public:
    BlumesToneFilter(int length, float rate);
};
class PlumesToneFilter : public ThirdOrderNetworkFilter {
public:
    PlumesToneFilter(int length, float rate);
};

// The clipping switch, the mode curve clipper both pedals share: three voicings (0 LEDs, 1 op-amp,
// 2 silicon diodes), each a transfer curve in three pieces chosen by two breaks. Per sample: x times
// the voicing's pre-gain (in double, kept as a float), the piece chosen by comparing x with the
// breaks in double, the curve at x plus blend times the dry (pre-network) sample (that product in
// float, the sum in double, kept as a float), times the post-gain (in double, kept as a float),
// limited to [-8.06, 8.37]. The curves run in double: the op-amp pieces' rows hold large terms that
// cancel near the identity, and in float they left steps of about 0.004 in its output.
// Each piece is a curve stage over a CubicSpline<128, double> with a work buffer of one oversampled
// block; the clipper reads each sample's piece through the spline's calc.
class ModeCurveClipper {
public:
    static constexpr float kUpperLimit = 8.37f;
    static constexpr float kLowerLimit = -8.06f;

    // Built for blocks of blockSize samples at sampleRate, oversampled by factor.
    ModeCurveClipper(int blockSize, float sampleRate, int factor);
    ModeCurveClipper(const ModeCurveClipper&) = delete;
    ModeCurveClipper& operator=(const ModeCurveClipper&) = delete;

    // Modes above 2 (a negative int taken as unsigned among them) select 2.
    void setMode(unsigned mode);
    unsigned getMode() const { return static_cast<unsigned>(mode); }
    // One oversampled block: length samples of buffer in place; dry holds as many.
    void process(float* buffer, const float* dry, float blend);

private:
    int length; // samples per call: the oversampled block
    [[maybe_unused]] float rate; // the oversampled rate
    int mode = 0;
    using Stage = CurveStage<CubicSpline<128, double>>;
    std::array<Stage, 9> stages; // mode 0 lower, middle, upper; mode 1 ...; mode 2 ...
};

// The clipping switch as Plumes and Blumes hold it, named after the pedals that own it as their
// other stages are: the shared mode curve clipper, built with (blockSize, sampleRate, 4).
class PlumesClipper : public ModeCurveClipper {
public:
    using ModeCurveClipper::ModeCurveClipper;
};

// The output level, gliding with a 3.2 ms time constant, one step per sample: the pedals' smoothed
// gain stage. It is a class of its own rather than the amps' SmoothedGainStage, which holds its
// target at a floor of 10^-5 (a level knob at 0 would then never silence the pedal) and runs from a
// source range into another buffer.
class PlumesLevel {
public:
    PlumesLevel(int blockSize, float sampleRate);

    void setLevel(float level, bool immediate);
    // One block: blockSize samples of buffer in place.
    void process(float* buffer);
    // The level's glide.
    const SmoothedValue& getLevel() const { return level; }

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    SmoothedValue level;
};
