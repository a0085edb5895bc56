#pragma once

#include <cstdint>
#include <functional>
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
// volume network is the third. The unit's block code runs them as five steps (a drive filter, a
// first clipper, a first-order filter, a second clipper and an output filter); the three classes
// that own the behaviour, with their members, keep their names. The steps run in the same order
// either way: filter, clip, filter, clip, tone network.
// Each stage takes a negative block size as 0 (its buffers hold at least one sample), so that no
// size can make a buffer's length wrap round to a huge allocation.

// The non-inverting gain stage (gain pot 100 kΩ) and its soft clipper, identity up to about ±2 and
// saturating at about ±2.537.
class KingOfToneGainStage {
public:
    KingOfToneGainStage(int blockSize, float sampleRate);
    KingOfToneGainStage(const KingOfToneGainStage&) = delete;
    KingOfToneGainStage& operator=(const KingOfToneGainStage&) = delete;

    // The pot position, held within 0.001..0.999. A NaN would pass the hold (every comparison with
    // it is false) and stay in the smoother, leaving every later block NaN, so it is dropped and the
    // last setting kept.
    void setGain(float position, bool immediate);
    // count samples (at most one block) in place.
    void processFilter(float* buffer, int count);
    void processClip(float* buffer, int count);
    // Clears the section's history.
    void reset();

private:
    void design(double g);

    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    // Capacitors (F) and resistors (Ω); r4 is the gain pot.
    double c1 = 1e-8;
    double c2 = 1e-8;
    double c3 = 1e-10;
    double r1 = 27000.0;
    double r2 = 33000.0;
    double r3 = 10000.0;
    double r4 = 100000.0;
    // K = 2 fs and its powers.
    double k;
    double k2;
    double k3;
    // b0..b3 and a0..a3.
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{1.0, 0.0, 0.0, 0.0};
    // x[n], x[n-1], x[n-2], x[n-3], y[n-1], y[n-2], y[n-3].
    double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double x3 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    SmoothedValue gain;
    int32_t oversamplingFactor = 4;
    int32_t filterOrder = 10;
    int32_t oversampledSize;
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

    // As KingOfToneGainStage::setGain.
    void setGain(float position, bool immediate);
    // 0, 1, anything else as 2. Takes effect at the next block and clears nothing.
    void setMode(int mode);
    void processFilter(float* buffer, int count);
    void processClip(float* buffer, int count);
    // Clears the section's history.
    void reset();
    // Recomputes the coefficients for the gain position g at once (the smoother is left as it is).
    void computeCoefficients(double g);

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    // Capacitor (F) and resistors (Ω); r3 is the gain pot.
    double c = 1e-7;
    double r1 = 10000.0;
    double r2 = 220000.0;
    double r3 = 100000.0;
    double k; // 2 fs
    double b0 = 0.0, b1 = 0.0;
    double a0 = 1.0, a1 = 0.0;
    // x[n], x[n-1], y[n-1].
    double x0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    SmoothedValue gain;
    int32_t oversamplingFactor = 4;
    int32_t filterOrder = 10;
    int32_t oversampledSize;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    // One bit per oversampled sample, set where the sample is above 0; 32 to a word.
    std::vector<uint32_t> signBits;
    CubicSpline<127, float> hardKnee;
    CubicSpline<127, float> softKnee;
    // The selected curve, a reference that setMode re-seats on the other curve.
    std::reference_wrapper<CubicSpline<127, float>> selected;
    bool diode = false;
    DiodeClipper diodeClipper;
};

// The tone, presence and volume network: a third-order low-pass family whose treble follows the tone
// and presence pots and whose level follows the volume pot; no response at DC.
class KingOfToneToneStack {
public:
    KingOfToneToneStack(int blockSize, float sampleRate);

    // Tone and presence held within 0.001..0.999, volume within 1e-5..0.9999; a NaN is dropped as in
    // KingOfToneGainStage::setGain.
    void setTone(float position, bool immediate);
    void setPresence(float position, bool immediate);
    void setVolume(float position, bool immediate);
    void process(float* buffer, int count);
    // Clears the three states.
    void reset();

private:
    void design(double t, double p, double v);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    // Capacitors (F) and resistors (Ω); r3, r4 and r5 are the tone, presence and volume pots.
    double c1 = 1e-8;
    double c2 = 1e-8;
    double c3 = 1e-7;
    double r1 = 6800.0;
    double r2 = 1e6;
    double r3 = 25000.0;
    double r4 = 100000.0;
    double r5 = 100000.0;
    // K = 2 fs and its powers, the coefficients divided through by a0 (a0 = 1).
    double k;
    double k2;
    double k3;
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{1.0, 0.0, 0.0, 0.0};
    // The transposed direct form's three states.
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
    SmoothedValue tone;
    SmoothedValue presence;
    SmoothedValue volume;
};
