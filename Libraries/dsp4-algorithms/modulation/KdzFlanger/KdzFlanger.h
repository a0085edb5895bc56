#pragma once

#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// Bucket-brigade flanger modelled sample by sample: the input is pre-emphasised, mixed with the
// regenerated delay output, low-passed twice, shaped by a transfer curve and delayed by a
// 512-stage bucket-brigade line whose clock (19.5..374 kHz) follows a triangle oscillator or the
// manual position through a cubic law; the delayed signal is post-filtered, shaped again and fed
// back, and mixed with the pre-emphasised dry signal, high-passed and shaped a third time.
//
// Controls: manual 0..1 (x 10), width 0..1 (0: manual alone, 1: the oscillator alone), speed
// 0.078..8.26 Hz (a faster sweep is narrower) and regeneration 0.01..1 (0.01 + 0.99 x knob),
// limited, gliding once per block. A NaN, which the limit would pass on, is taken as 0 before it
// (so the lowest end): it would stay in its smoother and the clock or the loop for good. Mono; built for one block size and
// sample rate; one owner thread; process allocates, locks and logs nothing.
class KdzFlanger {
public:
    static constexpr float kMinRateHz = 0.078f;
    static constexpr float kMaxRateHz = 8.26f;
    // What the sweep runs at while the speed stands at 0 (as built, before it is first set).
    static constexpr float kStillRateHz = 1e-6f;

    KdzFlanger(int blockSize, float sampleRate, float inputScale);

    // [first, last) into out.
    void process(const float* first, const float* last, float* out);
    void reset();

    void setManual(float knob, bool immediate);
    void setWidth(float knob, bool immediate);
    void setRate(float hz, bool immediate);
    void setRegen(float knob, bool immediate);

    float* getInputBuffer() { return work.data(); }
    float getClock() const { return bbd.getClockRate(); }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    float inputScale;
    SmoothedValue manual;
    SmoothedValue width;
    SmoothedValue speed;
    SmoothedValue regen;
    SVHighShelf preEmphasis;
    OnePoleLpf inputLowPass1;
    OnePoleLpf inputLowPass2;
    SVBell postBell;
    OnePoleLag postHighPass;
    SVLpf postLowPass;
    OnePoleLag outputHighPass;
    SVHpf feedbackHighPass;
    LfoTriangle lfo;
    // Each shaper holds its curve (built with end rows) and a work vector of a block; the block
    // code takes one sample at a time through evaluate, the end-segment value calcWithEnds gives,
    // the same as CurveStageRef::evaluate over a curve held elsewhere.
    CurveStage<PiecewiseCubic> inputShaper;
    CurveStage<PiecewiseCubic> feedbackShaper;
    CurveStage<PiecewiseCubic> outputShaper;
    BbdDelay bbd;
    float feedbackValue = 0.0f;
    // No knob taper is held: every setter maps its knob linearly and neither the block nor a setter
    // reads one, so a taper member (a "t10r" one, say) would only be built and never read.
    std::vector<float> work;
};
