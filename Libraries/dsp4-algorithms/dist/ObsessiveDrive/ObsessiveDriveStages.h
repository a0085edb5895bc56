#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The four stages of ObsessiveDrive, each built with the oversampled block length and rate (four
// times the sample rate). One owner thread; nothing allocates.

// The op-amp gain network: a third-order circuit of the drive resistance (1 MΩ x the smoothed drive,
// 9.2 kΩ to 1.5272 MΩ over the knob; mid-band gain about 8.4 to 202), its coefficients following once
// per block; then +2 dB, a bias that follows the signal's excursions above 0.1 (1 ms either way) and
// pulls the op-amp's input down by 0.51 of itself, and the op-amp's asymmetric saturation.
class ObsessiveDriveGainStage {
public:
    ObsessiveDriveGainStage(int length, float rate);

    // 1e6 x drive is the drive resistance. Applied at once, it also clears the network's history
    // (the bias stays).
    void setDrive(float drive, bool immediate);
    void process(const float* in, float* out, int count);

    // The bias's threshold, its coefficient (either way) and its depth.
    float getBiasThreshold() const { return biasThreshold; }
    float getBiasCoefficient() const { return biasCoefficient; }
    float getBiasDepth() const { return biasDepth; }
    // Where the smoothed drive is heading.
    float getDriveTarget() const { return driveSmoother.getTarget(); }

private:
    // The parts of process the drive's block step runs itself in its pipelined pass (private to the
    // two; the same steps in the same order, so the same bits): the drive's step and the redesign
    // once a block, then the block's samples in order, in as many runs as suit; and filter as two
    // parts, the network and the bias for one sample (filter's arithmetic, in its order), then the
    // saturation over a run of those samples.
    friend class ObsessiveDrive;
    void step();
    void filter(const float* in, float* out, int count);
    float filterStep(float x) { return biasStep(static_cast<float>(networkStep(x))); }
    void saturate(float* span, int count) const { gainCurve.calcBlock(span, span, count); }

    // One sample of the network in double, direct form I: y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1
    // - a2 y2 - a3 y3) / a0, summed left to right; the histories shift.
    double networkStep(double x) {
        x0 = x;
        const double y = (b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3 - a1 * y1 - a2 * y2 - a3 * y3) / a0;
        x3 = x2;
        x2 = x1;
        x1 = x0;
        y3 = y2;
        y2 = y1;
        y1 = y;
        return y;
    }
    float biasStep(float y) {
        float h = kTwoDb * y;
        if (h - bias > biasThreshold) {
            bias += (h - biasThreshold - 2.0f * bias) * biasCoefficient;
        } else {
            bias -= bias * biasCoefficient;
        }
        return h - biasDepth * bias;
    }

    static constexpr float kTwoDb = 1.25892541f; // 10^0.1

    [[maybe_unused]] int length;  // samples per call
    [[maybe_unused]] float rate;
    // k = 2 rate, k^2 and k^3 (each the one before times k).
    double k, k2, k3;
    // Worked out by step, not normalised (a0 1 until then, so the network is silent).
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    // The latest input and the three before it, and the last three outputs.
    double x0 = 0.0, x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
    SmoothedValue driveSmoother;
    float bias = 0.0f;
    float biasThreshold = 0.1f;
    // Both charging and discharging: 1 - exp(-1 / (1 ms x rate)).
    float biasCoefficient;
    float biasDepth = 0.51f;
    CubicSpline<256, float> gainCurve;
};

// The soft clipper: a 12361 Hz low-pass with a zero, -0.8 dB, a three-piece curve, a 5 Hz high-pass.
class ObsessiveDriveClipper {
public:
    ObsessiveDriveClipper(int length, float rate);

    void process(float* buffer, int count);

    static constexpr float kClipInputScale = 0.831763771f; // 10^-0.08
    static constexpr float kClipJoin = 2.0310369f;
    static constexpr float kClipRest = 1.1843932e-7f;

    // Read-backs of the two filters around the curve, as built.
    const OnePoleLpfWithZero& getPreFilter() const { return preFilter; }
    const OnePoleHpf& getPostFilter() const { return postFilter; }

private:
    // One sample of process, for the drive's pipelined pass (private to the two).
    friend class ObsessiveDrive;
    float step(float x) {
        const float v = preFilter.process(kClipInputScale * x);
        const float c = v < -kClipJoin ? lowerCurve.calc(v) : v > kClipJoin ? upperCurve.calc(v) : middleCurve.calc(v);
        return postFilter.process(c - kClipRest);
    }

    [[maybe_unused]] int length;  // samples per call
    [[maybe_unused]] float rate;

    OnePoleLpfWithZero preFilter;
    OnePoleHpf postFilter;
    CubicSpline<256, float> lowerCurve;
    CubicSpline<256, float> middleCurve;
    CubicSpline<256, float> upperCurve;
};

// A fixed broad boost of about +14.4 dB centred near 512 Hz.
class ObsessiveDriveMidBoost {
public:
    ObsessiveDriveMidBoost(int length, float rate);

    void process(float* buffer, int count);

private:
    // One sample of process, for the drive's pipelined pass (private to the two).
    friend class ObsessiveDrive;
    float step(float x) {
        const double in = x;
        const double y = (b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

    [[maybe_unused]] int length;  // samples per call
    [[maybe_unused]] float rate;
    // k = 2 rate and k^2.
    double k, k2;
    // Fixed at construction, not normalised.
    double b0, b1, b2, a0, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// The passive tone and volume network, second order, whose seven component values (the tone and
// volume pot positions, two resistors, two capacitors and the load) glide every sample (3.2 ms) and
// set its coefficients every sample; then a low shelf at 30 Hz. The filter switch gives the two
// voicings' component values (HP 0, LP 1) and lifts the shelf to +6 dB; until it is first set every
// component is 0 and the network is silent.
class ObsessiveDriveToneStage {
public:
    ObsessiveDriveToneStage(int length, float rate);

    // The tone knob 0..1. With immediate the tone wiper jumps (and the histories clear) while the
    // capacitor it sets (in HP) takes its new value as a target and glides there, as every component
    // value the filter switch sets does.
    void setTone(float knob, bool immediate);
    // The volume knob 0..1.
    void setVolume(float knob, bool immediate);
    // 0 HP, anything else LP.
    void setFilter(int flag);
    void process(const float* in, float* out, int count);
    // Whether every glide rests (the drive's block then runs the network's parts in its pipelined
    // pass).
    bool isSettled() const { return settled; }
    // Read-back of a component glide in the network's order: 0 tone pot, 1 volume pot, 2 r1, 3 c1,
    // 4 c2, 5 r2, 6 r3.
    const SmoothedValue& getComponent(std::size_t index) const {
        const std::array<const SmoothedValue*, kComponents> all{&tonePot, &volumePot, &r1, &c1, &c2, &r2, &r3};
        return *all.at(index);
    }
    // The 30 Hz low shelf behind the network, as built or as the filter switch left it.
    const SVLowShelf& getBassShelf() const { return bassShelf; }

private:
    // While every glide rests, process is the network and then the shelf sample by sample: these
    // parts, for the drive's pipelined pass (private to the two). networkStep is one sample of the
    // network in double, direct form I: y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) / a0, summed left
    // to right; the histories shift. The shelf's step is taken before the run and kept after it.
    friend class ObsessiveDrive;
    float networkStep(float x) {
        const double in = x;
        const double y = (b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
    SVStep shelfStep() const { return SVStep(bassShelf); }
    void keepShelf(const SVStep& step) { step.store(bassShelf); }

    [[maybe_unused]] int length;  // samples per call
    [[maybe_unused]] float rate;
    static constexpr std::size_t kComponents = 7;

    // The seven component glides in their order (a to g of the network's polynomials).
    std::array<SmoothedValue*, kComponents> components() {
        return {&tonePot, &volumePot, &r1, &c1, &c2, &r2, &r3};
    }
    void jump(SmoothedValue& which, float value);
    void clear() { x1 = x2 = y1 = y2 = 0.0; }

    // k = 2 rate and k^2.
    double k, k2;
    // Worked out from the component values every sample they move, not normalised.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    // The component values, each gliding every sample: the tone and volume pot positions (a, b),
    // r1 (c), c1 (d), c2 (e), r2 (f) and r3 (g).
    SmoothedValue tonePot;
    SmoothedValue volumePot;
    SmoothedValue r1;
    SmoothedValue c1;
    SmoothedValue c2;
    SmoothedValue r2;
    SmoothedValue r3;
    TaperPiecewiseLinear volumeTaper;
    TaperPiecewiseLinear tonePotTaper;
    TaperPiecewiseLinear toneCapTaper;
    SVLowShelf bassShelf;
    float tone = 0.5f;
    // toneCapTaper of the stored tone, as the filter switch last worked it out.
    float toneCapFactor = 1.0f;
    bool lowPass = false;
    // The component values the coefficients were last worked out for: settled ones cost no redesign.
    std::array<float, kComponents> designedFor{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // Whether the last step left every glide unchanged, bit for bit (no step moves them until a
    // control does).
    bool settled = false;
};
