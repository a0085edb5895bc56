#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/BqHpf.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Two-transistor germanium fuzz: an input high-pass whose resonance rises with the fuzz knob, then
// at 3x a level-following bias shift (positive half-waves about 0.8, negative about 1.2), the first
// inverting transistor curve, a 10 Hz DC blocker, a shelf whose treble cut opens with the knob, the
// drive and the second inverting curve; back at the base rate a DC blocker, two fixed-centre shelves
// (the first one's bass follows the knob), a 3.2 kHz low-pass and the level. Mono, buffered: the
// unit writes its mono mix into getInputBuffer() and reads getOutputBuffer(), both the base-rate work
// block. All buffers are sized at construction; process allocates nothing. One owner thread.
class GeFuzzFace {
public:
    // The first transistor's bias follower, at three times the sample rate: the rise and fall times
    // (s) of the level it follows and the depth by which that level shifts the bias.
    static constexpr float kBiasRiseSeconds = 0.017f;
    static constexpr float kBiasFallSeconds = 0.024f;
    static constexpr float kBiasDepth = 0.2f;
    // The fixed voicing: the input high-pass (Hz, Q), the oversampled shelf's centre and its gain
    // at Nyquist before the fuzz knob moves it, the second shelf's centre and gain at Nyquist, the
    // third shelf's centre and gain at Nyquist, and the output low-pass (Hz).
    static constexpr float kInputHighPassHz = 66.8f;
    static constexpr float kInputHighPassQ = 0.707f;
    static constexpr float kOversampledShelfHz = 70.0f;
    static constexpr float kOversampledShelfNyquistDb = -10.0f;
    static constexpr float kShelf2Hz = 31.0f;
    static constexpr float kShelf2NyquistDb = 15.8f;
    static constexpr float kShelf3Hz = 6000.0f;
    static constexpr float kShelf3NyquistDb = -3.0f;
    static constexpr float kLowPassHz = 3200.0f;

    GeFuzzFace(int blockSize, float sampleRate);
    GeFuzzFace(const GeFuzzFace&) = delete;
    GeFuzzFace& operator=(const GeFuzzFace&) = delete;

    // Knobs 0..1 on the panel, taken by reference and passed to the tapers as they come (past the
    // travel the gain and level keep rising, below it the level turns negative). A NaN knob, or one
    // whose tapered setting is not finite (the level's exponential taper passes the largest float
    // from a knob of about 25.6), is ignored: an infinite or NaN target would stay in the smoother
    // for good and turn every later block into NaN. The knob's filter settings always glide.
    void setGain(const float& knob, bool immediate);
    void setLevel(const float& knob, bool immediate);

    // The settings the fuzz knob gives the filters: the input high-pass's Q, the oversampled shelf's
    // gain at Nyquist and the second shelf's gain at DC (dB), from the knob's fourth power with the
    // knob's magnitude held at 2.399, just under where the second shelf's design overflows.
    struct KnobFilters {
        float q;
        float shelfNyquistDb;
        float shelf2DcDb;
    };
    static KnobFilters knobFilters(float knob);

    // The drive the gain knob last set, "t50"(knob) x 0.535 + 0.015.
    float getGainTarget() const { return gain.getTarget(); }
    // The drive and level smoothers, the two 10 Hz DC blockers (at three times the rate, then at the
    // rate) and the bias follower's rise and fall coefficients per oversampled sample.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getLevelSmoother() const { return level; }
    // The three settings the fuzz knob glides: the input high-pass's Q, the oversampled shelf's
    // Nyquist gain and the second shelf's DC gain (dB).
    const SmoothedValue& getHighPassQSmoother() const { return hpfQ; }
    const SmoothedValue& getOversampledShelfSmoother() const { return shelfOsNyquist; }
    const SmoothedValue& getShelf2DcSmoother() const { return shelf2Dc; }
    const OnePoleLag& getOversampledDcBlocker() const { return dcBlockOs; }
    const OnePoleLag& getDcBlocker() const { return dcBlock; }
    float getBiasRise() const;
    float getBiasFall() const;

    // The unit's mono block in and the block out are the base-rate work block itself: the block step
    // reads its input once, into that block's own input high-pass (in place), and writes its output
    // last, from the same block (in place), so the unit's mix, the fuzz's base-rate passes and the
    // result share it with the same bits as three blocks, and the fuzz holds no block of its own for
    // the unit.
    float* getInputBuffer() { return work.data(); }
    float* getOutputBuffer() { return work.data(); }
    // [first, last) into out, at most one block; either may be the work block (getInputBuffer()).
    void process(const float* first, const float* last, float* out);

private:
    // The level follower that shifts the first transistor's bias: offset, rise and fall times (s),
    // depth and the followed level.
    struct BiasShift {
        float offset = 0.0f;
        float riseTime = kBiasRiseSeconds;
        float fallTime = kBiasFallSeconds;
        float depth = kBiasDepth;
        float state = 0.0f;
    };

    float sampleRate;
    std::int32_t blockSize;
    BqHpf inputHpf;
    SmoothedValue hpfQ;
    OnePoleLag dcBlockOs;
    FirstOrderShelf shelfOs;
    SmoothedValue shelfOsNyquist;
    OnePoleLag dcBlock;
    FirstOrderShelf shelf2;
    FirstOrderShelf shelf3;
    SmoothedValue shelf2Dc;
    OnePoleLpf lowPass;
    // A transistor: its curve (input held to the curve's range, the segment chosen by a three-level
    // comparison, float breakpoints, double rows and the cubic in double precision, scale 1) and its
    // buffer of one oversampled block. The double-row shaper is both: its scratch block is that
    // buffer, through which processCopy runs the curve in place on the oversampled block, so the
    // stage is that shaper under the stage's own name, adding nothing, and keeps no second buffer.
    class TransistorStage : public PiecewiseCubicShaper<double> {
    public:
        using PiecewiseCubicShaper<double>::PiecewiseCubicShaper;
    };

    TransistorStage stage1;
    TransistorStage stage2;
    UpDownSampler::UpSampleFilter36 antiImaging;
    UpDownSampler::UpSampleFilter36 antiAliasing;
    SmoothedValue gain;
    SmoothedValue level;
    StandardTaper gainTaper;
    StandardTaper levelTaper;
    float gainScale = 0.535f;
    float gainOffset = 0.015f;
    std::vector<float> work;
    std::vector<float> oversampled;
    BiasShift biasShift;
};
