#pragma once

#include <cstddef>
#include <vector>

#include "amp/common/CorlanSablinToneNetwork.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The CorlanSablin preamp at three times the rate: each channel's input triode between tenth-order
// filters, the two volume-and-tone networks (summed x 1.23), a treble cut and 15 kHz low-pass, the
// grid-conduction shift (its release, ceiling and two thresholds following the louder volume knob),
// the second stage, decimation and a 10 Hz DC blocker. Each curve stage holds its spline and a
// work buffer of one oversampled block, which the block is copied into first (a NaN sample read as
// 0), so a stage may write over its own input. The splines evaluate in their own class's order,
// (x³·c3 + x²·c2 + c0 + x·c1)·scale, not as a cubic in descending order: the spline class owns the
// evaluation, and every stage of the library evaluates them so.
class CorlanSablinPreamp {
public:
    CorlanSablinPreamp(int blockSize, float sampleRate);
    // The two paths of blockSize samples ([instrumentFirst, instrumentLast) and as many from mic) into
    // out.
    void process(const float* instrumentFirst, const float* instrumentLast, const float* mic, float* out);

    // The mic path's gain after its first stage: 10^0.055 (+1.1 dB), the float nearest it.
    static constexpr float kMicBoost = 1.1350108f;

    CorlanSablinTonestack& tonestack() { return tonestack_; }
    // The grid-conduction settings follow the louder of the two volume knobs, as they come (the
    // instrument knob decides when it is not below the mic knob).
    void setInstKnob(float knob);
    void setMicKnob(float knob);

    float threshold() const { return threshold_; }
    float releaseThreshold() const { return releaseThreshold_; }
    float maximumFactor() const { return maximumFactor_; }
    // The grid shift's attack and release coefficients, 1 - exp(-1 / (3 fs t)), as last set.
    float attackCoefficient() const { return attack_; }
    float releaseCoefficient() const { return release_; }
    // Read-only views of the treble cut and the low-pass in front of the tone stack.
    const SVHighShelf& trebleCut() const { return trebleCut_; }
    const OnePoleLpf& lowPass() const { return lowPass_; }
    // Read-only views of the DC blockers: the instrument and mic paths' after their first stages,
    // and the output's after decimation.
    const OnePoleLag& instDcBlocker() const { return instDcBlocker_; }
    const OnePoleLag& micDcBlocker() const { return micDcBlocker_; }
    const OnePoleLag& outputDcBlocker() const { return outputDcBlocker_; }

    // The grid-conduction shift over count samples in place: above the threshold the shift attacks
    // and its factor moves toward the factor target, otherwise both release (the shift toward the
    // difference of the two thresholds); each sample becomes x - shift x factor.
    void processBiasShift(float* block, std::size_t count);

private:
    void gridSettingsFor(float knob);

    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float oversampledRate_;
    float shift_ = 0.0f;
    float threshold_ = 2.91f;
    float releaseThreshold_ = 2.91f;
    float instKnob_ = 0.0f;
    float micKnob_ = 0.0f;
    float maximumFactor_ = 1.0f;
    float factor_ = 1.0f;
    float attack_;
    float release_;
    OnePoleLag outputDcBlocker_;
    OnePoleLag instDcBlocker_;
    OnePoleLag micDcBlocker_;
    SVHighShelf trebleCut_;
    OnePoleLpf lowPass_;
    // A spline's template count is its segments plus one (the class's own rule: N - 1 interior
    // segments and N + 1 rows), so these stages hold 22, 26 and 28 segments.
    CurveStage<CubicSpline<23, float>> instFirstStage_;
    CurveStage<CubicSpline<27, float>> micFirstStage_;
    CurveStage<CubicSpline<29, float>> secondStage_;
    CorlanSablinTonestack tonestack_;
    UpDownSampler::UpSampleFilter310 instAntiImaging_;
    UpDownSampler::UpSampleFilter310 micAntiImaging_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    std::vector<float> instOver_;
    std::vector<float> micOver_;
    // The block's two inputs, copied in first (the instrument copy then takes the decimated
    // output), so that the caller's buffers may be the output.
    std::vector<float> instInput_;
    std::vector<float> micInput_;
};

// The CorlanSablin power amp: a 35 Hz high-pass and presence lift, then at three times the rate the
// supply sag (processSag), the two mirrored branches (x 1.9 dB each) through their output stages with
// their own grid-conduction shifts (the shared CurveStage's processWithBiasShift), summed; decimation; then
// the limiter against the output ceiling (processLimiter, the smoothed sagThreshold), which follows
// the two volume knobs when both are high.
class CorlanSablinPowerAmp {
public:
    CorlanSablinPowerAmp(int blockSize, float sampleRate);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);

    // Knobs held within 0.0001..0.9999; the sag threshold follows when both exceed 0.8182.
    void setInstKnob(float knob, bool immediate);
    void setMicKnob(float knob, bool immediate);
    float sagThreshold() const { return sagThreshold_.getTarget(); }
    // Read-only views of the input shelf, the input's DC blocker and of output stage 0 (A) or 1 (B)'s
    // settings.
    const SVHighShelf& presence() const { return presence_; }
    const OnePoleLag& inputDcBlocker() const { return inputDcBlocker_; }
    const CurveStageSettings& outputSettings(int stage) const {
        return stage == 0 ? outputA_.settings() : outputB_.settings();
    }

    // The supply sag over count oversampled samples in place (its three coefficients computed at the
    // start of each call, from the base rate).
    void processSag(float* block, int count);
    // The output ceiling over a block: per sample c from the ceiling's smoother, then
    // y = (c / max(c, |1.3 x|) + 0.1) x 0.9090909 x x; out may be in.
    void processLimiter(const float* in, float* out);

    // Each drive stage's output gain, 10^0.095 (+1.9 dB) as the float nearest it, and the offset
    // taken off the push-pull pair's sum.
    static constexpr float kDriveGain = 1.2445146f;
    static constexpr float kPairOffset = 8.47304e-5f;

private:
    void updateSag(bool immediate);

    int blockSize_;
    float sampleRate_;
    OnePoleLag inputDcBlocker_;
    SVHighShelf presence_;
    UpDownSampler::UpSampleFilter310 antiImaging_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    // The supply sag: its shift (envelope), threshold, smoothed supply level and factor.
    float droopShift_ = 0.0f;
    float droopThreshold_ = 27.0f;
    float droopSmoothed_ = 0.0f;
    float droopFactor_ = 1.0f;
    // As the preamp's, each spline's count is its segments plus one: drive stages of 48 and 52
    // segments over -100..100, output stages of 32 over -40..40 (rows 32 below, 33 above).
    CurveStage<CubicSpline<49, float>> driveA_;
    CurveStage<CubicSpline<53, float>> driveB_;
    CurveStage<CubicSpline<33, float>> outputA_;
    CurveStage<CubicSpline<33, float>> outputB_;
    SmoothedValue sagThreshold_; // the output ceiling
    float instKnob_ = 0.0001f;
    float micKnob_ = 0.0001f;
    std::vector<float> base_;
    std::vector<float> over_;
    std::vector<float> branchWorkA_; // each branch's values over a chunk, then its output stage's
    std::vector<float> branchWorkB_;
};

// The weights of the instrument and mic paths for an input routing: a type 1 to 3 (any other
// type has a row of its own) and whether the routing flag is set.
struct CorlanSablinInputWeights {
    float instrument;
    float mic;
};
CorlanSablinInputWeights corlanSablinInputWeights(bool routingFlag, int routingType);

// The CorlanSablin two-input amp: the mono input weighted into an instrument and a mic path (by
// the input routing: flag set, type 2, which gives 0.883 and 0.803), the preamp, the power amp,
// x 0.024443347 and a -5.5 dB low shelf at 60 Hz. Its three controls (instrument volume, mic
// volume, shared tone) have no place in the amp interface: they have setters of their own, and
// every interface setter keeps its "not implemented" warning. The unit fills getInputBuffer()
// with (L + R) / 2 and copies the output to both sides.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class CorlanSablin : public StandardAmpAlgorithmInterface {
public:
    CorlanSablin(int blockSize, float sampleRate);

    void setInstVolume(float value, bool immediate);
    void setMicVolume(float value, bool immediate);
    void setTone(float value, bool immediate) { preamp_.tonestack().setTone(value, immediate); }

    float* getInputBuffer() { return input_.data(); }
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);

    const CorlanSablinPreamp& preamp() const { return preamp_; }
    const CorlanSablinPowerAmp& powerAmp() const { return powerAmp_; }

    // The output trim (about -32.24 dB) and the low shelf after it.
    static constexpr float kOutputTrim = 0.024443347f;
    static constexpr float kOutputShelfDb = -5.5f;
    static constexpr float kOutputShelfHz = 60.0f;
    static constexpr float kOutputShelfQ = 0.707f;

private:
    // The input weights of the routing, at once or gliding (3.2 ms).
    void applyInputRouting(bool immediate);

    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    bool routingFlag_ = true;
    int routingType_ = 2;
    SmoothedValue instGain_;
    SmoothedValue micGain_;
    CorlanSablinPreamp preamp_;
    CorlanSablinPowerAmp powerAmp_;
    SVLowShelf outputShelf_;
    std::vector<float> output_;
    std::vector<float> input_;
    std::vector<float> instrument_;
    std::vector<float> mic_;
};
