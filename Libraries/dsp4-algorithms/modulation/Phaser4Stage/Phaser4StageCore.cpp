#include "modulation/Phaser4Stage/Phaser4StageCore.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kMaxDepth = 0.2f;

} // namespace

Phaser4StageCore::Phaser4StageCore(float sampleRate, const Phaser4StageConfig& config)
    : sampleRate(sampleRate), lfo(sampleRate),
      config(&config), stages{makeStage(*config.stages[0]), makeStage(*config.stages[1]), makeStage(*config.stages[2]),
                              makeStage(*config.stages[3])} {
    const Phaser4StageSettings& s = *config.settings;
    depth = s.depth;
    inputGain = s.inputGain;
    feedbackGain = s.feedbackGain;
    dryGain = s.dryGain;
    amplitudeModulationDepth = s.amplitudeModulationDepth;
    rate = s.rateHz;
    lfo.setFreq(rate);
    lfo.setAmplitude(1.0f);
    lfo.setBalance(s.lfoBalance);
    lfo.setPhaseSpread(s.lfoPhaseSpread);
    lfo.setMode(s.lfoMode);
    lfo.setShape(s.lfoShape);
}

// A selector other than 1 is reported at the lines the core's checks have always been reported at:
// 155 for an unconnected stage (0), 160 for any other value.
const float* Phaser4StageCore::getModulationSignal(std::int32_t selector) const {
    if (selector != 1) {
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, selector == 0 ? 155 : 160, "doh");
        vlx::VelmarLogger::flushAfterError();
    }
    return &modulation; // every stage is swept, whatever its record says
}

const float* Phaser4StageCore::getFeedbackGainSignal(std::int32_t selector) const {
    return selector == 1 ? &feedbackGain : nullptr;
}

float* Phaser4StageCore::getFeedbackSampleSignal(std::int32_t selector) {
    return selector == 1 ? &feedbackSample : nullptr;
}

PhaseShiftStage Phaser4StageCore::makeStage(const PhaseShiftStageConfig& stage) {
    float* capture = getFeedbackSampleSignal(stage.feedbackCaptureSelector);
    const float* input = getFeedbackSampleSignal(stage.feedbackInputSelector);
    const float* gain = getFeedbackGainSignal(stage.feedbackGainSelector);
    return PhaseShiftStage(sampleRate, getModulationSignal(stage.modulationSelector), config->settings->lowestFreqHz,
                           stage.gain, stage.cornerHz, stage.modulationScale, gain, input, capture);
}

float Phaser4StageCore::processSample(float x) {
    modulation = lfo.process() * depth;
    float y = x * inputGain;
    for (PhaseShiftStage& stage : stages) {
        y = stage.process(y);
    }
    return (1.0f - (modulation + 1.0f) * 0.5f * amplitudeModulationDepth) * (x * dryGain + y);
}

void Phaser4StageCore::process(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = processSample(in[i]);
    }
}

void Phaser4StageCore::processWithRate(const float* in, float* out, const float* rateHz, int count) {
    for (int i = 0; i < count; ++i) {
        setRate(rateHz[i]);
        out[i] = processSample(in[i]);
    }
}

void Phaser4StageCore::setDepth(float value) {
    if (std::isinf(value)) {
        vlx::VelmarLogger::log("RUVO_PhaserP90", "Depth Value set to INF");
        vlx::VelmarLogger::log("RUVO_UniVibe", "Depth Value set to INF");
    }
    // The hold to 0..0.2 written so that a NaN (which a plain clamp passes on) is no depth: a NaN
    // sweep would reach the all-pass states and the fed-back sample and stay there for good.
    depth = value >= 0.0f ? std::min(value, kMaxDepth) : 0.0f;
}

void Phaser4StageCore::setRate(float hz) {
    // The oscillator runs in its sine mode (mode 0: the main sine, the sine that bends its phase and
    // the second sine; the triangle it also steps is not heard), whose single wrap a sample keeps each
    // phase in range for any step down to a whole turn backwards, a rate of minus the sample rate. Past
    // that the phases drift out for good and the sweep with them, so a rate below minus the sample
    // rate runs there (see quadSineRateHz); a rate down to it is run as it comes. The rate kept (and
    // read back) is the one given.
    lfo.setFreq(modulation::quadSineRateHz(hz, sampleRate));
    rate = hz;
}

void Phaser4StageCore::reset() {
    lfo.reset();
    feedbackSample = 0.0f;
    for (PhaseShiftStage& stage : stages) {
        stage.reset();
    }
}
