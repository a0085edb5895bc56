#pragma once

#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The tone and level network's analog prototype at tone t and level l (second order; the level
// scales the numerator, so level 0 mutes).
struct DS1ToneLevelPrototype {
    CircuitSection<2>::Polynomial numerator;
    CircuitSection<2>::Polynomial denominator;
};
DS1ToneLevelPrototype ds1ToneLevelPrototype(double t, double l);

// The tone and level network: a second-order circuit section of the smoothed tone and level, made
// digital by the bilinear transform with K = 2 fs and run in direct form I in double:
// y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) / a0, stored as float.
class DS1ToneLevel {
public:
    DS1ToneLevel(int blockSize, float sampleRate);
    // clear: the smoother jumps and the history is cleared; jump: the smoother jumps alone.
    void setTone(float position, bool clear, bool jump);
    void setLevel(float position, bool clear, bool jump);
    // One block in place.
    void process(float* block);
    // The network's ten parts, in their order.
    const double* getComponents() const { return components; }
    // The positions the tone and the level glide to.
    float getToneTarget() const { return tone.getTarget(); }
    float getLevelTarget() const { return level.getTarget(); }

private:
    void apply(SmoothedValue& smoother, float position, bool clear, bool jump);
    void clearHistory();

    int blockSize;
    float sampleRate;
    // The network's parts: two capacitors (farad), then eight resistors (ohm). The prototype above is
    // these values substituted and multiplied out.
    double components[10] = {2.2e-8, 1e-7, 2200.0, 2200.0, 6800.0, 20000.0, 6800.0, 100000.0, 10000.0, 1e6};
    double k;
    double k2;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
    SmoothedValue tone;
    SmoothedValue level;
};

// DS1 distortion: an input bell, a transistor booster and an op-amp clipping core at the oversampled
// rate (three piecewise-cubic curves with distortion-tracking one-pole filters), the tone and level
// network, then a fixed chain of eight state-variable filters. The stereo input is summed to mono and
// the result written to both outputs. All buffers are sized at construction; process allocates
// nothing. One owner thread.
class DS1 {
public:
    // Added after each pass of the rail curve, which passes its input less 2.1 mV.
    static constexpr float kRailOffset = 0.002135f;

    DS1(int blockSize, float sampleRate, int oversamplingFactor, int filterOrder);
    DS1(const DS1&) = delete;
    DS1& operator=(const DS1&) = delete;

    // Knobs 0..1, clamped (the tapers read a NaN as 0).
    void setDistortion(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    void process(float* inL, float* inR, float* outL, float* outR);
    // One mono block; out may be in.
    void processBlock(const float* in, float* out);
    // The booster and the op-amp core over one block in place.
    void processCore(float* block);

    // The three curves, for their tests.
    const PiecewiseCubic& boosterCurve() const { return curveA; }
    const PiecewiseCubic& railsCurve() const { return curveB; }
    const PiecewiseCubic& diodeCurve() const { return curveC; }
    // What the distortion knob last set: the drive and the two tracking corners (Hz).
    float getDriveTarget() const { return drive.getTarget(); }
    float getHighPassTarget() const { return highPassHz.getTarget(); }
    float getLowPassTarget() const { return lowPassHz.getTarget(); }
    const DS1ToneLevel& getToneLevel() const { return toneLevel; }
    // The booster's and the core's fixed parts as built: their filters and trims.
    const OnePoleHpf& getBoosterHighPass() const { return boosterHighPass; }
    const OnePoleLpfWithZero& getBoosterLowPass() const { return boosterLowPass; }
    const OnePoleHpf& getCoreHighPass() const { return coreHighPass; }
    // The core's two tracking filters, retuned at the start of every block.
    const OnePoleHpf& getTrackingHighPass() const { return trackingHighPass; }
    const OnePoleLpfWithZero& getCoreLowPass() const { return coreLowPass; }
    const SVHighShelf& getCoreHighShelf() const { return coreHighShelf; }
    const SVLowShelf& getCoreLowShelf() const { return coreLowShelf; }
    float getBoosterInputTrim() const { return boosterInputTrim; }
    float getBoosterOutputTrim() const { return boosterOutputTrim; }
    float getDiodeTrim() const { return diodeTrim; }

private:
    // processCore's steps, defined beside it and inlined into it.
    inline void runInputStage(float* block);
    inline void runBoosterAndCore(float* chunk, int count, float driveGain);

    [[maybe_unused]] float sampleRate; // kept as built
    int blockSize;
    int factor;
    int filterOrder;
    int oversampledSize;
    UpDownSampler sampler;
    std::vector<float> oversampled;
    std::vector<float> mono;
    SVBell inputBell;
    SmoothedValue drive;
    SmoothedValue highPassHz;
    SmoothedValue lowPassHz;
    TaperPiecewiseLinear distortionTaper;
    TaperPiecewiseLinear toneTaper;
    TaperPiecewiseLinear levelTaper;
    OnePoleHpf boosterHighPass;
    OnePoleLpfWithZero boosterLowPass;
    float boosterInputTrim = 1.16f;
    float boosterOutputTrim = 0.97f;
    PiecewiseCubic curveA;
    PiecewiseCubic curveB;
    OnePoleLpfWithZero coreLowPass;
    OnePoleHpf coreHighPass;
    OnePoleHpf trackingHighPass;
    SVHighShelf coreHighShelf;
    SVLowShelf coreLowShelf;
    float diodeTrim = 1.029f;
    PiecewiseCubic curveC;
    DS1ToneLevel toneLevel;
    SVHighShelf outHighShelf600;
    SVLowShelf outLowShelf700;
    SVLpf outLowPass16k;
    SVBell outBell190;
    SVHighShelf outHighShelf1410;
    SVLpf outLowPass18k;
    SVBell outBell60;
    SVLowShelf outLowShelf45;
    float outputTrim = 1.122f;
};
