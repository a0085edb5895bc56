#pragma once

#include <cstdint>
#include <vector>

#include "dist/common/FeedbackClipCore.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/CubicSpline.h"

// The stages of JRockettDude's chain. Each runs one block (the block size it was built with) in place
// or from input to output; filters and smoothers run on from block to block and have no reset. One
// owner thread; nothing allocates after construction.

// Input voicing: a -14 dB low shelf at 68 Hz, a 3875 Hz low-pass, x 0.5522.
class JRockettDudeInputStage {
public:
    JRockettDudeInputStage(int blockSize, float sampleRate);
    // One block: the shelf from input into the stage's buffer, the low-pass over it, output = buffer
    // x gain. output may be input.
    void process(const float* input, float* output);

private:
    std::int32_t blockSize;
    float sampleRate;
    BqLowShelf lowShelf;
    OnePoleLpfWithZero lowPass;
    std::vector<float> buffer;
    float gain = 0.5522f;
};

// A diode-loaded low-pass at the base rate, a 5 Hz high-pass and x 20 x 10^-1.395.
class JRockettDudeDiodeStage {
public:
    JRockettDudeDiodeStage(int blockSize, float sampleRate);
    // One block: the clipper from input into the stage's buffer, the high-pass over it, output =
    // buffer x gain. output may be input.
    void process(const float* input, float* output);

private:
    std::int32_t blockSize;
    float sampleRate;
    DiodeClipper diode;
    // 20 x 10^-1.395 worked in float (20 x powf(10, -1.395)): 0.8054341, the stage's voiced gain,
    // one float above the float nearest the exact product.
    float gain = 0.8054341f;
    OnePoleHpf highPass;
    std::vector<float> buffer;
};

// The fixed voicing: four biquads, then x 10^-0.39 (0.40738025).
class JRockettDudeVoicingEq {
public:
    JRockettDudeVoicingEq(int blockSize, float sampleRate);
    // One block: the four sections over input in place, output = input x gain.
    void process(float* input, float* output);

private:
    std::int32_t blockSize;
    float sampleRate;
    BqLowShelf lowShelf;
    BqPeak2 peak;
    BqHighShelf highShelf;
    BqHighShelf topShelf;
    // 10^-0.39 as the voicing's figure 0.40738025, the float one below the float nearest the
    // power: the voicing was matched on this figure.
    float gain = 0.40738025f;
};

// The level voicing (five biquads) and the level knob through its taper, gliding over 0.03 s.
class JRockettDudeLevelStage {
public:
    JRockettDudeLevelStage(int blockSize, float sampleRate);
    // Knob held within 0..1.
    void setLevel(float knob, bool immediate);
    // One block: the five sections over input in place, output = input x (level x gain).
    void process(float* input, float* output);

private:
    std::int32_t blockSize;
    float sampleRate;
    BqLowShelf lowShelf;
    BqPeak lowPeak;
    BqPeak midPeak;
    BqHighShelf highShelf;
    BqHighShelf topShelf;
    float gain = 5.3088446f; // 10^0.725
    SmoothedValue level;
    TaperPiecewiseLinear levelTaper;
};

// A low-pass whose corner follows the treble knob (420 Hz to 22039 Hz), gliding over 0.03 s, and a
// fixed gain of 0.52481.
class JRockettDudeTrebleStage {
public:
    JRockettDudeTrebleStage(int blockSize, float sampleRate);
    void setTreble(float knob, bool immediate);
    // The cutoff and gain set for a knob (held within 0..1) at once, past the smoother, which the
    // next block's step sets them from again.
    void applyTrebleNow(float knob);
    // One block: the low-pass from input into the stage's buffer, output = buffer x gain. output may
    // be input.
    void process(const float* input, float* output);

private:
    void applyTreble(float position);

    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> buffer;
    SmoothedValue treble;
    TaperPiecewiseLinear cutoffTaper;
    TaperPiecewiseLinear gainTaper;
    OnePoleLpfWithZero lowPass;
    float gain = 0.52481f;
};

// The drive stage: a fourth-order gain network whose coefficients follow the drive pot (through the
// drive pot taper), then the clipping core, the make-up gain following the drive knob and a 5 Hz
// high-pass. Pot and knob glide over 0.005 s. The network is the bilinear transform (K = 2 fs, no
// prewarping) of its analog prototype, run in direct form I in double:
// y = (b0 x[n] + ... + b4 x[n-4] - (a1 y[n-1] + ... + a4 y[n-4])) / a0.
class JRockettDudeDriveStage {
public:
    JRockettDudeDriveStage(int blockSize, float sampleRate);
    // The knob, 0..1.
    void setDrive(float knob, bool immediate);
    // One block: the network from input into the filtered buffer (input copied to the dry one), the
    // clipping core, the make-up gain, the high-pass from the filtered buffer into output, which may be
    // input.
    void process(const float* input, float* output);

    // The smoothed potentiometer position and knob after the last block.
    float getPot() const { return pot.getCurrent(); }
    float getKnob() const { return knob.getCurrent(); }

private:
    void designNetwork(double p);

    float blockSize;
    std::int32_t sampleRate; // the rate truncated to whole hertz: the network's K is twice it
    double k;
    double k2;
    double k3;
    double k4;
    double b[5] = {};
    double a[5] = {1.0};
    double x[5] = {}; // x[n] .. x[n-4]
    double y[4] = {}; // y[n-1] .. y[n-4]
    std::vector<float> dry;
    std::vector<float> filtered;
    UpDownSampler dryOversampler;
    UpDownSampler filteredOversampler;
    UpDownSampler::UpSampleFilter510 extraFilter1;
    UpDownSampler::UpSampleFilter510 extraFilter2;
    UpDownSampler::UpSampleFilter510 extraFilter3;
    std::vector<float> oversampledDry;
    std::vector<float> oversampledFiltered;
    std::vector<float> envelopeBuffer;
    // Each piece a CubicSpline<N, double> over the table's rows widened once to double (rows the
    // program keeps for its whole run, shared by every stage that reads the same table).
    CubicSpline<512, double> lowerPiece;
    CubicSpline<256, double> middlePiece;
    CubicSpline<512, double> upperPiece;
    float lowerThreshold = -25.01f;
    float upperThreshold = 9.98f;
    AttackReleaseGain envelope;
    CubicSpline<100, double> outputCurve;
    SmoothedValue pot;
    SmoothedValue knob;
    // From the drive pot list tables/DrivePotTaper.h holds as kDrivePotTaper, the name the tables
    // library gives the one list both drives read; the drive's own names for it
    // (JRockettDudeDriveTaperPoints, JRockettDudeDriveTaper) are references to it in
    // tables/tests/TableAliases.h, which the read-back tests check.
    TaperPiecewiseLinear driveTaper;
    float outputGain = 1.0f; // the output gain taper of the knob, once a block
    TaperPiecewiseLinear outputGainTaper;
    float fixedGain = 0.95f;
    OnePoleHpf outputHighPass;
};

// The deep stage: the input x 0.3144 through two fixed shelves and a low shelf, a high-pass and a gain
// that follow the deep knob (gliding over 0.005 s), then the clipping core, x 1.748 and a 5 Hz high-pass.
class JRockettDudeDeepStage {
public:
    JRockettDudeDeepStage(int blockSize, float sampleRate);
    // Knob held within 0..1.
    void setDeep(float knob, bool immediate);
    // The knob shelf, high-pass and gain set for a knob (held within 0..1) at once, past the
    // smoother, which the next block's step sets them from again.
    void applyDeepNow(float knob);
    // One block: input scaled by the input gain in place (the caller's buffer changes) and copied to
    // the dry buffer, the filters from it into the filtered buffer, the clipping core, x 1.748, the
    // high-pass from the filtered buffer into output, which may be input.
    void process(float* input, float* output);

    // The smoothed deep knob after the last block.
    float getDeep() const { return deep.getCurrent(); }

    // The two fixed shelves ahead of the knob's filters: gain dB, corner Hz, Q.
    static constexpr float kLowShelfGainDb = 9.0f;
    static constexpr float kLowShelfHz = 45.0f;
    static constexpr float kLowShelfQ = 1.0f;
    static constexpr float kHighShelfGainDb = 5.2f;
    static constexpr float kHighShelfHz = 4200.0f;
    static constexpr float kHighShelfQ = 0.5f;

private:
    void applyDeep(float position);

    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> dry;
    std::vector<float> filtered;
    BqLowShelf lowShelf;
    BqHighShelf highShelf;
    SmoothedValue deep;
    // From the five Deep lists of tables/JRockettDudeTables.h, under the k-names the tables library
    // gives them; the stage's own names for them (JRockettDudeDeepShelfGainPoints and the four
    // beside it) are references to the same lists in tables/tests/TableAliases.h.
    TaperPiecewiseLinear shelfGainTaper;
    TaperPiecewiseLinear shelfFrequencyTaper;
    TaperPiecewiseLinear shelfQTaper;
    TaperPiecewiseLinear highPassTaper;
    TaperPiecewiseLinear gainTaper;
    float inputGain = 0.3144f;
    BqLowShelf knobShelf;
    OnePoleHpf knobHighPass;
    float knobGain = 1.0f; // linear, from the gain taper once a block
    UpDownSampler dryOversampler;
    UpDownSampler filteredOversampler;
    UpDownSampler::UpSampleFilter510 extraFilter1;
    UpDownSampler::UpSampleFilter510 extraFilter2;
    UpDownSampler::UpSampleFilter510 extraFilter3;
    std::vector<float> oversampledDry;
    std::vector<float> oversampledFiltered;
    std::vector<float> envelopeBuffer;
    // The pieces as in the drive stage: CubicSpline<N, double> over the widened rows.
    CubicSpline<512, double> lowerPiece;
    CubicSpline<512, double> middlePiece;
    CubicSpline<512, double> upperPiece;
    float lowerThreshold = -25.01f;
    float upperThreshold = 24.98f;
    AttackReleaseGain envelope;
    CubicSpline<100, double> outputCurve;
    float outputGain = 1.748f;
    OnePoleHpf outputHighPass;
};
