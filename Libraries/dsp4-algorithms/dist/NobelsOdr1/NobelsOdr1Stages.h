#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/CircuitSection.h"
#include "dist/common/ThirdOrderSection.h"
#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/CubicSpline.h"

// The stages of NobelsOdr1's chain. Each runs one block (the block size it was built with) from input
// to output, which may be the same buffer; states and smoothers (0.005 s, stepped once per block) run on from block to block. One owner
// thread; nothing allocates after construction.

// The clipping stage: a third-order gain filter following the drive and the bass-cut switch, a 5x
// diode-pair feedback curve of the filtered copy subtracted from the clean copy, shifted by its
// envelope and shaped by a soft limiting curve, then a low shelf and a level compensation following
// the drive knob, and a 5 Hz high-pass.
class NobelsOdr1ClipStage {
public:
    NobelsOdr1ClipStage(int blockSize, float sampleRate);

    // The knob, 0..1.
    void setDrive(float knob, bool immediate);
    // 0 = bass cut on, 1 = off.
    void setBassCut(float value, bool immediate);
    // One block (the block size it was built with); output may be input.
    void process(const float* input, float* output);

    // The stage's own lists over the drive knob, entry k at Drive k/10: the level compensation
    // (linear), then the gain (dB), frequency (Hz) and Q of the low shelf after the clipping.
    static constexpr std::array<float, 11> kCompensation{0.64565f, 0.85114f, 0.87096f, 1.0116f,  0.95499f, 1.0593f,
                                                         0.93325f, 0.92257f, 0.90157f, 0.88105f, 0.80353f};
    static constexpr std::array<float, 11> kShelfGainDb{-8.7f, -9.0f, -9.5f, -9.0f, -9.0f, -8.5f,
                                                        -6.1f, -8.0f, -4.6f, -2.5f, -2.2f};
    static constexpr std::array<float, 11> kShelfFrequencyHz{41.0f,  61.0f, 32.0f, 32.0f, 29.0f, 35.0f,
                                                             120.0f, 75.0f, 46.0f, 44.0f, 52.0f};
    static constexpr std::array<float, 11> kShelfQ{2.2f, 2.5f, 2.7f, 2.1f, 1.8f, 2.4f, 3.0f, 1.1f, 2.1f, 3.2f, 3.9f};

private:
    static constexpr int kFactor = 5;

    float blockSize;
    int32_t rate; // the sample rate truncated to whole hertz
    double k;     // 2 x rate
    double k2;
    double k3;
    // The gain filter's coefficients, a0 unnormalised.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    // Its history: the current input, three past inputs, three past outputs.
    double x0 = 0.0, x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
    std::vector<float> inputCopy;
    std::vector<float> filtered;
    // A up-samples the input copy only; B up-samples the filtered block and down-samples the result.
    UpDownSampler oversamplerA;
    UpDownSampler oversamplerB;
    UpDownSampler::UpSampleFilter510 extraFilter1;
    UpDownSampler::UpSampleFilter510 extraFilter2;
    UpDownSampler::UpSampleFilter510 extraFilter3;
    std::vector<float> clean;
    std::vector<float> shaped;
    std::vector<float> envelope;
    // Each curve a CubicSpline<N, double> over its table's rows widened once to double (rows the
    // program keeps for its whole run, shared with the JRockettDude stages that read the same tables).
    CubicSpline<512, double> lowerCurve;
    CubicSpline<256, double> middleCurve;
    CubicSpline<512, double> upperCurve;
    float lowerThreshold = -10.0f;
    float upperThreshold = 9.98f;
    AttackReleaseGain envelopeFollower;
    // The output curve: 100 points over -3.294..3.294 at scale 1, the identity to within 0.01 % up to
    // |x| = 2, flattening to 2.5367544 at the top and -2.5374922 at the bottom, each level held beyond
    // its end of the range.
    CubicSpline<100, double> outputCurve;
    SmoothedValue driveSmoother;
    SmoothedValue knobSmoother;
    SmoothedValue bassCutSmoother;
    TaperPiecewiseLinear driveTaper;
    BqLowShelf shelf;
    float levelCompensation = 1.0f;
    TaperPiecewiseLinear compensationTaper;
    TaperPiecewiseLinear shelfGainTaper;
    TaperPiecewiseLinear shelfFrequencyTaper;
    TaperPiecewiseLinear shelfQTaper;
    float outputScale = 0.95f;
    OnePoleHpf dcBlocker;
};

// The input voicing: a low shelf (-14 dB at 68 Hz), a low-pass with a zero at 3875 Hz and x 0.5522,
// the same stage as JRockettDude's, whose members and steps it takes over.
class NobelsOdr1InputStage : public JRockettDudeInputStage {
public:
    using JRockettDudeInputStage::JRockettDudeInputStage;
};

// A diode-loaded low-pass, two shelves and x 20 x 10^-1.395.
class NobelsOdr1DiodeStage {
public:
    NobelsOdr1DiodeStage(int blockSize, float sampleRate);
    // One block: the clipper from input into the stage's buffer, the two shelves over it, output =
    // buffer x gain. output may be input.
    void process(const float* input, float* output);

private:
    int blockSize;
    float sampleRate;
    DiodeClipper diode;
    BqLowShelf lowShelf;
    BqHighShelf highShelf;
    std::vector<float> buffer;
    // 20 x 10^-1.395 = 0.80543407, worked and kept in double: its nearest float, 0.80543405, is a unit
    // below the stage's voiced 0.8054341 in the seventh digit. Each sample is scaled in double and
    // rounded to float once.
    double outputGain;
};

// Five filters and an output gain, every setting looked up from the smoothed spectrum knob.
class NobelsOdr1SpectrumStage {
public:
    NobelsOdr1SpectrumStage(int blockSize, float sampleRate, float spectrum);
    // Held within 0..1 (a NaN is ignored).
    void setSpectrum(float value, bool immediate);
    // One block: the five filters retuned from one smoother step and run from input into output
    // (which may be input), then output x output gain.
    void process(const float* input, float* output);

private:
    int blockSize;
    float sampleRate;
    int startIndex = 5; // the taper point the filters are built from: floor(10 x 0.5 + 0.5)
    BqLowShelf lowShelf;
    BqPeak2 peak1;
    BqPeak2 peak2;
    BqHighShelf highShelf1;
    BqHighShelf highShelf2;
    float outputGain;
    SmoothedValue spectrum;
    // Gain, frequency and Q of each filter in the chain's order, then the output gain.
    TaperPiecewiseLinear lowShelfGainTaper;
    TaperPiecewiseLinear lowShelfFrequencyTaper;
    TaperPiecewiseLinear lowShelfQTaper;
    TaperPiecewiseLinear peak1GainTaper;
    TaperPiecewiseLinear peak1FrequencyTaper;
    TaperPiecewiseLinear peak1QTaper;
    TaperPiecewiseLinear peak2GainTaper;
    TaperPiecewiseLinear peak2FrequencyTaper;
    TaperPiecewiseLinear peak2QTaper;
    TaperPiecewiseLinear highShelf1GainTaper;
    TaperPiecewiseLinear highShelf1FrequencyTaper;
    TaperPiecewiseLinear highShelf1QTaper;
    TaperPiecewiseLinear highShelf2GainTaper;
    TaperPiecewiseLinear highShelf2FrequencyTaper;
    TaperPiecewiseLinear highShelf2QTaper;
    TaperPiecewiseLinear outputGainTaper;
};

// The fixed fifth-order output voicing, a broad band-pass (about +17.5 dB at 100 Hz, +0.9 dB at 10 kHz).
class NobelsOdr1OutputFilter {
public:
    NobelsOdr1OutputFilter(int blockSize, float sampleRate);
    // One block, direct form I in double: y = (b0 x + b1 x1 + ... + b5 x5) - (a1 y1 + ... + a5 y5),
    // the two sums formed apart, the second subtracted from the first (a0 is 1 after the design's
    // normalisation, so there is nothing to divide). output may be input.
    void process(const float* input, float* output);

private:
    int blockSize;
    int rate; // the sample rate truncated to whole hertz
    double k; // 2 x rate
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0, b4 = 0.0, b5 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0;
    double x1 = 0.0, x2 = 0.0, x3 = 0.0, x4 = 0.0, x5 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0, y5 = 0.0;
};
