#pragma once

#include <vector>

#include "dist/common/ThirdOrderSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The three circuit stages of KingOfTone, each an analog network of fixed parts and pot positions
// taken to the sample rate by the bilinear transform once per block from its smoothed controls
// (3.2 ms, stepped once per block). A setting applied at once clears the stage's history. The two
// clippers run at 4x. One owner thread; nothing allocates after construction. Each circuit stage is
// one class: the two gain stages hold their drive filter and their clipper (processFilter, then
// processClip), as the circuit pairs each op-amp stage with its clipper; the tone, presence and
// volume network is the third.

// The non-inverting gain stage (gain pot 100 kΩ) and its soft clipper, identity up to about ±2 and
// saturating at about ±2.537.
class KingOfToneGainStage {
public:
    KingOfToneGainStage(int blockSize, float sampleRate);
    KingOfToneGainStage(const KingOfToneGainStage&) = delete;
    KingOfToneGainStage& operator=(const KingOfToneGainStage&) = delete;

    // The pot position, held within 0.001..0.999 (a NaN is ignored).
    void setGain(float position, bool immediate);
    // count samples (at most one block) in place.
    void processFilter(float* buffer, int count);
    void processClip(float* buffer, int count);

private:
    void design(double g);

    int blockSize;
    // The third-order section: K = 2 fs and its powers, the digital coefficients and the history.
    double k;
    double k2;
    double k3;
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{1.0, 0.0, 0.0, 0.0};
    third_order_section::History history;
    SmoothedValue gain;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    CubicSpline<63, float> curve;
};

// The inverting gain stage (high-frequency gain -2 at gain 0 to -22 at gain 1) and its clipper over
// the signal's magnitude, with the sign put back: mode 0 the hard knee, 1 the soft one, 2 the hard
// knee followed by a diode-loaded low-pass.
class KingOfToneClipStage {
public:
    KingOfToneClipStage(int blockSize, float sampleRate);
    KingOfToneClipStage(const KingOfToneClipStage&) = delete;
    KingOfToneClipStage& operator=(const KingOfToneClipStage&) = delete;

    void setGain(float position, bool immediate);
    // 0, 1, anything else as 2. Takes effect at the next block and clears nothing.
    void setMode(int mode);
    void processFilter(float* buffer, int count);
    void processClip(float* buffer, int count);

private:
    void design(double g);

    // The first-order section's past input and output.
    struct History {
        double x1 = 0.0;
        double y1 = 0.0;
        void clear() { *this = History{}; }
    };

    int blockSize;
    double k; // 2 fs
    double b0 = 0.0, b1 = 0.0;
    double a0 = 1.0, a1 = 0.0;
    History history;
    SmoothedValue gain;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    CubicSpline<127, float> hardKnee;
    CubicSpline<127, float> softKnee;
    CubicSpline<127, float>* selected;
    bool diode = false;
    DiodeClipper diodeClipper;
};

// The tone, presence and volume network: a third-order low-pass family whose treble follows the tone
// and presence pots and whose level follows the volume pot; no response at DC.
class KingOfToneToneStack {
public:
    KingOfToneToneStack(int blockSize, float sampleRate);

    // Tone and presence held within 0.001..0.999, volume within 1e-5..0.9999 (a NaN is ignored).
    void setTone(float position, bool immediate);
    void setPresence(float position, bool immediate);
    void setVolume(float position, bool immediate);
    void process(float* buffer, int count);

private:
    void design(double t, double p, double v);

    // The transposed direct form's three states.
    struct States {
        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        void clear() { *this = States{}; }
    };

    // K = 2 fs and its powers, the coefficients divided through by a0 (a0 = 1) and the states.
    double k;
    double k2;
    double k3;
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{1.0, 0.0, 0.0, 0.0};
    States states;
    SmoothedValue tone;
    SmoothedValue presence;
    SmoothedValue volume;
};
