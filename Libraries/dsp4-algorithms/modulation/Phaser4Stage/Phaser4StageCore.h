#pragma once

#include <cstdint>

#include "dsp4-math/LfoQuad.h"
#include "modulation/Phaser4Stage/PhaseShiftStage.h"

// The settings of one four-stage phaser model.
struct Phaser4StageSettings {
    float lowestFreqHz;
    float inputGain;
    float feedbackGain;
    float dryGain;
    float amplitudeModulationDepth;
    float depth;
    float lfoBalance;
    float lfoPhaseSpread;
    std::int32_t lfoMode;
    float lfoShape;
    float minRateHz;
    float maxRateHz;
    float minDepth;
    float maxDepth;
    float rateHz;
};

// One stage: a selector is 1 to connect the stage to the core's signal of that kind.
struct PhaseShiftStageConfig {
    float gain;
    std::int32_t modulationSelector;
    std::int32_t feedbackGainSelector;
    std::int32_t feedbackInputSelector;
    std::int32_t feedbackCaptureSelector;
    float cornerHz;
    float modulationScale;
};

// The models' settings tables call a stage record by this name too.
using PhaseShiftStageSettings = PhaseShiftStageConfig;

struct Phaser4StageConfig {
    const Phaser4StageSettings* settings;
    const PhaseShiftStageConfig* stages[4];
};

// Mono four-stage phaser engine: an LfoQuad scaled by a depth (0..0.2) sweeps four
// PhaseShiftStages in series; a stage may capture its output as the feedback sample and another
// add it, times the feedback gain, to its input on the next sample; the result is added to the
// dry input times the dry gain, then amplitude-modulated by the same oscillator. Everything that
// makes a model comes from its configuration, which must outlive the core.
//
// The stages read the core's modulation value, feedback gain and feedback sample through
// pointers, so the core is neither copied nor moved. One owner thread; the process operations
// allocate, lock and log nothing.
class Phaser4StageCore {
public:
    Phaser4StageCore(float sampleRate, const Phaser4StageConfig& config);
    Phaser4StageCore(const Phaser4StageCore&) = delete;
    Phaser4StageCore& operator=(const Phaser4StageCore&) = delete;

    // count samples; in place allowed.
    void process(const float* in, float* out, int count);
    void processWithRate(const float* in, float* out, const float* rateHz, int count);
    // Limited to 0..0.2 (an infinite value is logged first).
    void setDepth(float depth);
    void setRate(float hz);
    // Restarts the oscillator, clears the feedback sample and the four all-passes.
    void reset();

    float getModulation() const { return modulation; }
    float getRate() const { return rate; }
    float getDepth() const { return depth; }

    // The signals a stage record's selectors connect a stage to. The modulation value comes back
    // whatever the selector (a selector other than 1 is logged first); the feedback gain and the
    // feedback sample only for selector 1, else no address.
    const float* getModulationSignal(std::int32_t selector) const;
    const float* getFeedbackGainSignal(std::int32_t selector) const;
    float* getFeedbackSampleSignal(std::int32_t selector);

private:
    float processSample(float x);
    PhaseShiftStage makeStage(const PhaseShiftStageConfig& stage);

    float sampleRate;
    LfoQuad lfo;
    const Phaser4StageConfig* config;
    // Built before the signals they point at are set: a stage keeps only their addresses.
    PhaseShiftStage stages[4];
    float depth = 0.0f;
    // The oscillator value times the depth: what every stage reads, and getModulation gives. The
    // oscillator value itself is not kept as a member beside it: the core's state is this list, and
    // nothing reads the value apart from the product, so it lives only inside the sample step.
    float modulation = 0.0f;
    float feedbackSample = 0.0f;
    float inputGain = 0.0f;
    float feedbackGain = 0.0f;
    float dryGain = 0.0f;
    float amplitudeModulationDepth = 0.0f;
    float rate = 0.0f;
};
