#pragma once

#include <array>
#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/CircuitSection.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// The passive bass/middle/treble network of the JC120, nine components: 180 pF, 82 nF and 47 nF, a
// 250k treble pot, a 250k bass and a 10k middle pot wired as variable resistances, a 100k slope
// resistor, the 1k source and the 581k input of the next stage as its load. Its transfer function
// H(s) = (N1 s + N2 s^2 + N3 s^3) / (D0 + D1 s + D2 s^2 + D3 s^3) has no constant term above;
// N1 = R6 (bass R2 (C1 + C2) + treble R1 C1 + mid R3 (C1 + C2 + C3)), and every coefficient is the
// polynomial in the knob fractions that the nodal solution of the network gives
// (amp/common/tools/jc120tonestack.py writes it). The knobs glide through 3.2 ms smoothers and the
// coefficients follow them every sample; direct form I in double, because the coefficients of a
// passive network spread over many orders of magnitude. Knob fractions are held within 0.01 .. 0.999.
class JC120Tonestack {
public:
    explicit JC120Tonestack(float sampleRate);

    // [first, last) into out (out may equal first), one knob step and one design per sample.
    void process(const float* first, const float* last, float* out);
    void setBass(float position, bool immediate) { setKnob(bass_, position, immediate); }
    void setMid(float position, bool immediate) { setKnob(mid_, position, immediate); }
    void setTreble(float position, bool immediate) { setKnob(treble_, position, immediate); }
    // Clears the history and snaps the knobs to their targets.
    void reset();
    // Designs the section's eight coefficients for these knob fractions (bilinear, c = 2 fs).
    void updateCoefficients(float bass, float middle, float treble);

    // The analogue coefficients {N1, N2, N3} and {D0, D1, D2, D3} at the knob fractions given.
    static void analogue(double bass, double mid, double treble, std::array<double, 3>& n, std::array<double, 4>& d);
    // The network's components {C1, C2, C3, R1 .. R6} in farads and ohms.
    static constexpr std::array<double, 9> kComponents{180e-12, 82e-9, 47e-9, 250e3, 250e3, 10e3, 100e3, 1e3, 581e3};
    // The coefficients of a network of these nine components (derived, in JC120TonestackTerms.cpp).
    static void network(const std::array<double, 9>& c, double bass, double mid, double treble,
                        std::array<double, 3>& n, std::array<double, 4>& d);

private:
    static void setKnob(SmoothedValue& knob, float position, bool immediate);
    float step(float x);

    double c_; // 2 fs, the bilinear transform's K
    // The third-order section's coefficients, a0 kept (the step scales by 1 / a0).
    double b0_ = 0.0;
    double b1_ = 0.0;
    double b2_ = 0.0;
    double b3_ = 0.0;
    double a0_ = 1.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double inverseA0_ = 1.0; // 1 / a0, worked out with the coefficients
    // The input history (x0 the sample being worked) and the output history.
    double x0_ = 0.0;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double x3_ = 0.0;
    double y1_ = 0.0;
    double y2_ = 0.0;
    double y3_ = 0.0;
    // The (bass, mid, treble) the coefficients are designed for: a pure function of them, kept while
    // they hold, so that a standing knob set is not designed again every sample to the same values.
    std::array<float, 3> knobs_{};
    bool designed_ = false;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
};

// The volume pot of the JC120 (1M, linear, fed through 100k and loaded by a 1M grid resistor and
// the 581k input of the next stage), with the 220 pF bright capacitor across its upper part when
// the switch is on: a first-order network whose coefficients follow the volume once per block
// (3.2 ms smoother at the block rate) and the bright flag at the next block. Direct form I in
// double. The volume fraction is held within 0.01 .. 0.999.
class JC120VolumeStage {
public:
    JC120VolumeStage(int blockSize, float sampleRate);

    // [first, last) into out (out may equal first); the coefficients follow the volume once per call.
    void process(const float* first, const float* last, float* out);
    void setVolume(float position, bool immediate);
    void setBright(bool on) { bright_ = on; }
    void reset();
    // b0, b1, a0, a1 for this volume fraction and bright switch (bilinear, c = 2 fs).
    void updateCoefficients(float volume, bool bright);

    // The analogue coefficients {n0, n1}, {d0, d1} of H(s) = (n0 + n1 s) / (d0 + d1 s).
    static void analogue(double volume, bool bright, std::array<double, 2>& n, std::array<double, 2>& d);

private:
    [[maybe_unused]] int blockSize_;
    double c_;
    double b0_ = 0.0;
    double b1_ = 0.0;
    double a0_ = 1.0;
    double a1_ = 0.0;
    // The history: x0 the sample being worked (the block's last after a call), x1 the one before it,
    // y1 the last output. The block code that runs this stage lives with the JC120 units and keeps
    // x0 with the other two, so the stage holds all three; x0 is written before it is read, so it
    // changes no output sample.
    double x0_ = 0.0;
    double x1_ = 0.0;
    double y1_ = 0.0;
    SmoothedValue volume_;
    bool bright_ = false;
};

// The units' block code names this stage the volume and bright network; the algorithm declares it as
// its volume stage, beside its tone stack and preamp. One class under both names.
using JC120VolumeNetwork = JC120VolumeStage;

// The JC120 preamp: a 10 Hz high-pass, a 10.4 kHz low-pass, x 10^0.8075 into the tone stack, a 10 Hz
// high-pass, the volume network, a 10 Hz high-pass, x 10^0.9595, an 11.65 kHz low-pass and x 10^0.49235.
// The first high-pass writes the scratch buffer; every later step works on it in place.
class JC120Preamp {
public:
    JC120Preamp(int blockSize, float sampleRate);
    // [first, last) into out, at most blockSize samples (the scratch holds one block); out may
    // equal first.
    void process(const float* first, const float* last, float* out);
    void reset();
    JC120Tonestack& tonestack() { return tonestack_; }
    JC120VolumeStage& volume() { return volume_; }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    OnePoleLag highPass1_;
    OnePoleLag highPass2_;
    OnePoleLag highPass3_;
    OnePoleLpf lowPass1_;
    JC120Tonestack tonestack_;
    JC120VolumeStage volume_;
    OnePoleLpf lowPass2_;
    std::vector<float> scratch_;
};

// The JC120 clean combo: a linear preamp of DC-blocking high-passes (10 Hz), two fixed low-passes
// (10.4 kHz before, 11.65 kHz after), the passive tonestack and the volume network with its bright
// switch, then a 27.4 Hz DC blocker and the output scale. No distortion, oversampling or power amp.
// One channel; the units feed it the inputs' mean and copy its output to both sides.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored; other knob values are held within 0.01 .. 0.999.
class JC120 : public StandardAmpAlgorithmInterface {
public:
    // The preamp's fixed gains. The one before the tone stack is 10^0.8075, worked out with the
    // single-precision power function on each block (6.419482); the ones after the volume
    // (10^0.9595) and at the preamp's output (10^0.49235) are their powers of ten as the nearest
    // floats.
    static constexpr float kPreToneExponent = 0.8075f;
    static constexpr float kPostVolumeGain = 9.109614f;
    static constexpr float kPreampOutGain = 3.1070626f;

    // A block size below 1 makes process a no-op.
    JC120(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    // Takes effect at the next block, without smoothing.
    void setBright(bool on);

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // [first, last) into out, at most blockSize samples (the work buffer holds one block); out may
    // equal first. The units' mono block form passes one whole block.
    void process(const float* first, const float* last, float* out);
    // One block of blockSize samples from input into output.
    void process(const float* input, float* output) { process(input, input + blockSize_, output); }
    void reset();

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float inputLevel_;
    JC120Preamp preamp_;
    OnePoleLag dcBlocker_;
    std::vector<float> work_;
    std::vector<float> input_;
};
