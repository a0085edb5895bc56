#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dynamicRange/DynaComp/DynaCompStages.h"

// Circuit model of an OTA compressor pedal, run per sample: a transistor input stage biased at
// 1.25 V, a tanh-limited transconductance amplifier whose gain is its bias current, an output
// network (1061 Hz low-pass, 82 Hz high-pass, +1.5 dB shelf at 1400 Hz) and a two-diode
// rectifier on the OTA's output whose current, followed with a 0.88 s attack and a 1.5 s
// release (held at 72.7 uA), drains the bias current. Sensitivity (0..1) sets the bias range
// through measured tapers; output (0..1) sets the level, -120 dB at 0 and -3.07 dB at 1. The
// circuit inverts; the result is inverted back.
//
// The output fades in from silence after construction unless setOutput is immediate. Both
// inputs are summed to mono at half gain and the result is written to both outputs. One owner
// thread; process allocates, locks and logs nothing.
class DynaComp {
public:
    DynaComp(std::int32_t blockSize, float sampleRate);

    // With immediate the smoothers jump to the new values.
    void setSensitivity(float knob, bool immediate);
    void setOutput(float knob, bool immediate);

    float processSample(float x);
    // One block; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // The OTA's bias current (A) after the last sample: the state of the gain loop, which the tests
    // follow as the rectifier drains it.
    float getBiasCurrent() const { return biasCurrent; }

private:
    struct OtaStep;
    struct OutputStep;
    struct BiasLoop;

    void processInputStage(const float* inL, const float* inR, int start, int n, float* drive);

    float blockSize;
    float sampleRate;
    float biasCurrent = 1.353e-05f;
    OmegaDiodeStage inputStage;
    OnePoleLag inputCoupling;
    OnePoleLag biasFollower;
    OnePoleLpf lowPassA;
    OnePoleLpf lowPassB;
    OnePoleLpf lowPassC;
    FirstOrderAllpass feedbackAllpass;
    OnePoleLpfWithZero outputLowPass;
    OnePoleHpf outputHighPass;
    // Scale 1, attack 0.8775 s, release 1.5 s, held at 72.7 uA; its state set to 0 once built.
    BoundedEnvelopeFollower rectifierFollower;
    SVHighShelf outputShelf;
    PiecewiseCubic rectifierCurve;
    SmoothedValue sensitivitySmoother;
    // Each taper with the points it is built from. The first three are of the smoothed sensitivity.
    TaperPiecewiseLinear spanTaper;
    std::vector<float> spanPoints;
    TaperPiecewiseLinear biasCeilingTaper;
    std::vector<float> biasCeilingPoints; // A
    TaperPiecewiseLinear biasFloorTaper;
    std::vector<float> biasFloorPoints; // A
    TaperPiecewiseLinear sensitivityTaper;
    std::vector<float> sensitivityPoints; // knob to the sensitivity's target
    SmoothedValue outputSmootherA;
    SmoothedValue outputSmootherB;
    TaperPiecewiseLinear outputTaperA;
    std::vector<float> outputPointsADb;
    TaperPiecewiseLinear outputTaperB;
    std::vector<float> outputPointsBDb;
    // The sensitivity's three tapers, looked up again only when the smoothed sensitivity moves (a
    // look-up of the same value gives the same values; a taper is built for control-rate use).
    // The outputs are the same bits as with a look-up every sample, which costs about 26 % more
    // instructions per block (44,300 against 35,100 for 64 samples at 44.1 kHz, settled knob).
    struct SensitivityTerms {
        float sensitivity;
        float span;
        float ceiling;
        float floor;
    };
    // The sensitivity starts as no number, which no smoothed value equals, so the first sample looks
    // the terms up (no flag beside them).
    SensitivityTerms sensitivityTerms{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f};
};
