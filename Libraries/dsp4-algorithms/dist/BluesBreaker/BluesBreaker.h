#pragma once

#include <vector>

#include "dist/common/ThirdOrderSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The op-amp gain stage of the blues breaker: a third-order section of the stage's feedback
// network, the gain pot at position m (1 + Rp m (...) over the same), then the op-amp's rails as a
// spline run at 4x. Two component sets: A (rev off) and B (rev on). The section is the stage's own:
// its components, K, K^2, K^3, coefficients and history, run as dist/common/ThirdOrderSection.h tells.
class BluesBreakerGainStage : private third_order_section::OwnFields<BluesBreakerGainStage> {
public:
    struct Components {
        double c1, c2, c3; // F
        double r1, r2, rp; // ohm
    };
    static const Components kStageA;
    static const Components kStageB;

    BluesBreakerGainStage(int blockSize, float sampleRate, const Components& components);

    // The gain pot's wiper position, held within 0.001..0.999 here before it is smoothed; immediate
    // also clears the section's history.
    void setGain(float wiper, bool immediate);
    // The network, in place, after one step of the gain smoother.
    void process(float* block, int count);
    // The rails, in place, at 4x.
    void clip(float* block, int count);
    // The network's history and the rails' oversampling filters: the stage starts afresh. The
    // filters hold the last samples the stage ran, perhaps long ago; left as they are, a stage
    // selected again would put a fragment of that old signal into its first block.
    void clearState();
    // The rails' oversampler, as built.
    UpDownSampler& getOversampler() { return sampler; }

private:
    friend class third_order_section::OwnFields<BluesBreakerGainStage>;

    int blockSize;
    float sampleRate;
    // The stage's components: farad, then ohm.
    double c1;
    double c2;
    double c3;
    double r1;
    double r2;
    double rp;
    // K = 2 fs and its powers.
    double k;
    double k2;
    double k3;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    // x0 is the latest input (kept, not read: the step reads x1 once it has shifted), x1..x3 and
    // y1..y3 the three past inputs and outputs.
    [[maybe_unused]] double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double x3 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    SmoothedValue gain;
    UpDownSampler sampler;
    std::vector<float> oversampled;
    CubicSpline<33, float> rails;
};

// The diode clipping stage: a DC blocker whose corner rises with the gain, then at 4x the input's
// magnitude through eleven curves, curve k standing for gain position k/10, mixed between the two
// neighbours of the smoothed position and given the input's sign.
class BluesBreakerClipper {
public:
    BluesBreakerClipper(int blockSize, float sampleRate);

    // The gain pot's wiper position, held within 0.0001..0.9999 here before it is smoothed.
    void setGain(float wiper, bool immediate);
    void process(float* block, int count);

    // 142.8 a + 13.2 Hz of the gain smoother's current value a: once a block has run, the corner the
    // DC blocker was last tuned to (before the first block it stands at 13.2 Hz, as built).
    float getDcBlockerHz() const;
    // The curves' oversampler, as built.
    UpDownSampler& getOversampler() { return sampler; }

private:
    int blockSize;
    float sampleRate;
    SmoothedValue gain;
    OnePoleLag dcBlocker;
    int oversampling;
    int filterOrder;
    int oversampledSize;
    UpDownSampler sampler;
    std::vector<float> oversampled;
    std::vector<PiecewiseCubic> curves;
    // The block's curve position 10 a: the lower curve's index and the share of the one above.
    float curveIndex = 0.0f;
    float curveFraction = 0.0f;
};

// The passive tone and volume network as one third-order section of the two pot positions, its K,
// K^2, K^3, coefficients and history its own. Its numerator has no constant term, so it passes no
// DC, and it carries the volume, so volume 0 mutes.
class BluesBreakerToneVolume : private third_order_section::OwnFields<BluesBreakerToneVolume> {
public:
    BluesBreakerToneVolume(int blockSize, float sampleRate);

    // Pot wiper positions, held here before they are smoothed (tone within 0.001..0.999, volume within
    // 0.00001..0.9999); immediate also clears the history.
    void setTone(float wiper, bool immediate);
    void setVolume(float wiper, bool immediate);
    void process(float* block, int count);

    // Farad and ohm; d0 is worked out from them, the other terms are the network's expanded sums.
    struct Components {
        double c1, c2, c3;
        double r1, r2, r3, tonePot, volumePot;
    };
    static const Components kComponents;

private:
    friend class third_order_section::OwnFields<BluesBreakerToneVolume>;

    int blockSize;
    float sampleRate;
    // The network's components: farad, then ohm. d0 is made from the resistances in series; the
    // capacitors' and R3's shares are already in the expanded sums of d1..d3, so those stay unread.
    [[maybe_unused]] double c1;
    [[maybe_unused]] double c2;
    [[maybe_unused]] double c3;
    double r1;
    double r2;
    [[maybe_unused]] double r3;
    double tonePot;
    double volumePot;
    // K = 2 fs and its powers.
    double k;
    double k2;
    double k3;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    // x0 is the latest input (kept, not read: the step reads x1 once it has shifted), x1..x3 and
    // y1..y3 the three past inputs and outputs.
    [[maybe_unused]] double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double x3 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    SmoothedValue tone;
    SmoothedValue volume;
};

// Blues breaker overdrive: DC blocker, op-amp gain stage with its rails, diode clipper, tone and
// volume network, output inverted as the pedal's is. The knobs pass through measured pot tapers.
// Mono: the unit writes (left + right) / 2 into getInputBuffer() and copies the result right. All
// buffers are sized at construction; process allocates nothing. One owner thread. Each circuit
// stage is one class: a gain stage holds its filter and its rail clipper (one stage per Rev position),
// the diode clipper with its gain-following DC blocker is the drive stage, then the tone network.
// By role these are a clip stage (filter, shape), a drive stage and a tone stage; the classes keep
// the drive's own names for them, as the drive owns the stages (the same stages in the same order).
class BluesBreaker {
public:
    BluesBreaker(int blockSize, float sampleRate);
    BluesBreaker(const BluesBreaker&) = delete;
    BluesBreaker& operator=(const BluesBreaker&) = delete;

    // Knobs 0..1, clamped before their tapers; a NaN passes the clamp and the taper's lookup takes it as
    // position 0, so every value handed on is finite.
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    // Selects component set B; the newly selected stage starts from a clear history.
    void setRev(bool on);

    float* getInputBuffer() { return input.data(); }
    // One block of the construction block size from src into dst; dst may be src.
    void process(const float* src, float* dst);

private:
    float sampleRate;
    int blockSize;
    std::vector<float> input;
    TaperPiecewiseLinear gainTaper;
    TaperPiecewiseLinear toneTaper;
    TaperPiecewiseLinear volumeTaper;
    OnePoleLag dcBlocker;
    BluesBreakerGainStage stageA;
    BluesBreakerGainStage stageB;
    BluesBreakerGainStage* active;
    BluesBreakerClipper clipper;
    BluesBreakerToneVolume toneVolume;
};
