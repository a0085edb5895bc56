#pragma once

#include <array>
#include <vector>

#include "amp/common/GK800RBPreampSpline.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/CircuitSection.h"
#include "common/DrovinV2PowerAmp.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The GK800RB's input network: the lo-cut switch glides its coupling capacitor between 10 uF (off)
// and 215.26 nF (on) with a 50 ms time constant, always, even when set at initialisation. Fourth order.
class GK800RBInputStage {
public:
    GK800RBInputStage(int blockSize, float sampleRate);
    void process(float* block);
    void setLoCut(bool on) { capacitance_.setTarget(on ? 215.26e-9f : 10e-6f); }
    static void analogue(double r, double c, CircuitSection<4>::Polynomial& n, CircuitSection<4>::Polynomial& d);

private:
    int blockSize_;
    SmoothedValue resistance_;
    SmoothedValue capacitance_;
    CircuitSection<4> filter_;
};

// The volume control with its hi-boost and mid-contour switches, sixth order: the volume pot
// (loaded, so the gain bends with V (1 - V)) behind a 20 Hz coupling and ahead of a 12 kHz
// roll-off; the hi boost, a 2.2 nF bypass through Rh around a 100k series resistor into 100k
// (Rh ramps between 223.3k, off, and 3.3k, on, in 20 ms) behind a 30 Hz coupling; the mid
// contour, a 500 Hz notch (Q 0.7) of centre gain (1 - M / 2)^2, so the coefficients hold M and M^2,
// its ramp M between 0 and 1 taking it from 0 to -12 dB in 20 ms.
class GK800RBVolumeStage {
public:
    GK800RBVolumeStage(int blockSize, float sampleRate);
    void process(float* block);
    void setVolume(float position, bool immediate);
    void setHiBoost(bool on) { hiBoost_ = on; }
    void setMidContour(bool on) { midContour_ = on; }
    static void analogue(double volume, double rh, double m, CircuitSection<6>::Polynomial& n,
                         CircuitSection<6>::Polynomial& d);

private:
    int blockSize_;
    SmoothedValue volume_;
    LinearRamp hiBoostResistance_;
    LinearRamp midContourDepth_;
    bool hiBoost_ = false;
    bool midContour_ = false;
    CircuitSection<6> filter_;
};

// The hi-mid (second order), lo-mid (third) and bass/treble (second) stages: each a circuit whose
// coefficients follow its smoothed knobs (3.2 ms, block rate, all starting at 0.5).
class GK800RBHiMidStage {
public:
    GK800RBHiMidStage(int blockSize, float sampleRate);
    void process(float* block);
    void setPosition(float position, bool immediate);
    static void analogue(double h, CircuitSection<2>::Polynomial& n, CircuitSection<2>::Polynomial& d);

private:
    int blockSize_;
    SmoothedValue position_;
    CircuitSection<2> filter_;
};

class GK800RBLoMidStage {
public:
    GK800RBLoMidStage(int blockSize, float sampleRate);
    void process(float* block);
    void setPosition(float position, bool immediate);
    static void analogue(double v, CircuitSection<3>::Polynomial& n, CircuitSection<3>::Polynomial& d);

private:
    int blockSize_;
    SmoothedValue position_;
    CircuitSection<3> filter_;
};

class GK800RBBassTrebleStage {
public:
    GK800RBBassTrebleStage(int blockSize, float sampleRate);
    void process(float* block);
    void setBass(float position, bool immediate);
    void setTreble(float position, bool immediate);
    static void analogue(double bass, double treble, CircuitSection<2>::Polynomial& n,
                         CircuitSection<2>::Polynomial& d);

private:
    int blockSize_;
    SmoothedValue bass_;
    SmoothedValue treble_;
    CircuitSection<2> filter_;
};

// The GK800RB preamp: the five circuit stages at the base rate, then the boost (0.2 + 1.5 x level
// x enable) into the preamp curve at three times the base rate, a 5 Hz DC blocker and an inversion.
class GK800RBPreamp {
public:
    GK800RBPreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    void setBass(float value, bool immediate);
    void setTreble(float value, bool immediate);
    void setHiMid(float value, bool immediate);
    void setLoMid(float value, bool immediate);
    void setVolume(float value, bool immediate);
    void setBoost(float value, bool immediate);
    void setBoostEnable(bool on, bool immediate);
    void setLoCut(bool on);
    void setHiBoost(bool on);
    void setMidContour(bool on);

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    GK800RBInputStage input_;
    GK800RBVolumeStage volume_;
    GK800RBHiMidStage hiMid_;
    GK800RBLoMidStage loMid_;
    GK800RBBassTrebleStage bassTreble_;
    StandardTaper volumeTaper_;
    StandardTaper boostTaper_;
    SmoothedValue boostEnable_;
    SmoothedValue boostLevel_;
    UpDownSampler sampler_;
    OnePoleLag dcBlocker_;
    GK800RBPreampSpline spline_;
    std::vector<float> oversampled_;
};

// The GK800RB bass head: input gain, the circuit-modelled preamp, the bass power amp with its master
// volume ("t25r") and the output scale; mono on the inputs' mean, both outputs equal and inverted.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored; stage positions are held within 0.000001 .. 1.
class GK800RB : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    GK800RB(int blockSize, float sampleRate, float level);

    void setBass(float value, bool immediate) override;
    void setMidLo(float value, bool immediate) override;
    void setMidHi(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setVolume(float value, bool immediate);
    void setBoost(float value, bool immediate);
    void setBoostEnable(bool on, bool immediate);
    // The three switches always move through their ramps.
    void setLoCut(bool on, bool immediate);
    void setMidContour(bool on, bool immediate);
    void setHiBoost(bool on, bool immediate);
    // The bias takes no glide; the interface's two-argument form stays visible beside it.
    using StandardAmpAlgorithmInterface::setBias;
    void setBias(float value);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One block in place: preamp, x 0.045, power amp, x 5.4 (no input gain, no inversion).
    void processInPlace(float* block);

private:
    int blockSize_;
    float inputGain_;
    GK800RBPreamp preamp_;
    DrovinV2PowerAmp powerAmp_;
    std::vector<float> work_;
    StandardTaper masterTaper_;
};
