/*
 * Advances the modulation for three chorus voices and mixes their outputs down to two channels.
 * The control setters change targets, rates, depths and mode flags, and step then moves the
 * feedback and the sines on by one sample. A chorus calls step first, turns the sweeps into its
 * voices' outputs and hands those to mix. The sweep selector only reports which sweeps apply; step
 * computes both kinds whatever the mode.
 */
#include "modulation/common/TriStereoChorusVoices.h"

#include <cmath>

#include "common/ControlSmoothing.h"

// The preset sines are interleaved, voice v's slow one at 2v and its fast one at 2v + 1; step and
// getPresetLfo index by that order.
TriStereoChorusVoices::TriStereoChorusVoices(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), feedback(sampleRate),
      presetLfos{{0.23f, 0.0f, sampleRate, 1.0f, 0.0f},   {5.1f, 0.0f, sampleRate, 0.18f, 0.0f},
                 {0.23f, 120.0f, sampleRate, 1.0f, 0.0f}, {5.1f, 120.0f, sampleRate, 0.18f, 0.0f},
                 {0.23f, 240.0f, sampleRate, 1.0f, 0.0f}, {5.1f, 240.0f, sampleRate, 0.18f, 0.0f}},
      manual{{0.4f, 0.0f, sampleRate, 0.5f, 0.0f},
             {0.4f, 120.0f, sampleRate, 0.5f, 0.0f},
             {0.4f, 240.0f, sampleRate, 0.5f, 0.0f}},
      presetSmoothers{{0.5f, sampleRate, blockSize}, {0.5f, sampleRate, blockSize}, {0.5f, sampleRate, blockSize}},
      manualSmoothers{{1.0f, sampleRate, blockSize}, {1.0f, sampleRate, blockSize}, {1.0f, sampleRate, blockSize}} {
    feedback.setImmediate(0.0f);
}

float TriStereoChorusVoices::depthOf(float knob) {
    return modulation::guardedControl(knob, 0.001f, 1.0f);
}

void TriStereoChorusVoices::setFeedback(float knob, bool immediate) {
    feedback.setTarget(modulation::guardedControl(knob, 0.0f, 1.0f), immediate);
}

float TriStereoChorusVoices::rateOf(const TaperPiecewiseLinear& rateTaper, float knob) {
    return rateTaper.calc(modulation::guardedControl(knob, 0.0f, 1.0f));
}

void TriStereoChorusVoices::setManualRate(float hz) {
    for (LfoSine& lfo : manual) {
        lfo.setFreq(hz);
    }
}

// The knob is taken as it comes. Below about -0.034 the taper's logarithm has no value, and far
// out (beyond about 1e16) the shelves' plateau gain 10^(dB/20) or its inverse is no finite
// number: such a sparkle is refused and the shelves keep their gain.
bool TriStereoChorusVoices::sparkleDbOf(const TaperLogarithmic& sparkleTaper, float knob, float& db) {
    // db is written even when the result is false, so a caller must test the result before using
    // it. A taper value of 1 gives 28 dB, a plateau of about 25.1.
    db = 37.6f * sparkleTaper.calc(knob) - 9.6f;
    const float plateau = std::pow(10.0f, db / 20.0f);
    return std::isfinite(plateau) && std::isfinite(1.0f / plateau);
}

// The weight depends on both flags, so both mode setters must recompute it.
void TriStereoChorusVoices::setPresetMode(bool on) {
    presetMode = on;
    slowWeight = presetMode && manualMode ? 0.88f : 1.0f;
}

void TriStereoChorusVoices::setManualMode(bool on) {
    manualMode = on;
    slowWeight = presetMode && manualMode ? 0.88f : 1.0f;
}

TriStereoChorusVoices::Sweep TriStereoChorusVoices::sweep() const {
    if (presetMode && manualMode) {
        return Sweep::both;
    }
    return presetMode ? Sweep::preset : (manualMode ? Sweep::manual : Sweep::none);
}

float TriStereoChorusVoices::step(float (&preset)[3], float (&manualSweep)[3]) {
    const float f = feedback.process();
    for (int v = 0; v < 3; ++v) {
        const float slow = presetLfos[2 * v].process();
        const float fast = presetLfos[2 * v + 1].process();
        // With both modes on the sum peaks near 0.88 + 0.18 = 1.06 instead of 1.18. The smoother
        // comes after the weight, so a mode switch does not step the sweep.
        preset[v] = presetSmoothers[v].process(fast + slowWeight * slow);
        manualSweep[v] = manualSmoothers[v].process(manual[v].process());
    }
    return f;
}

void TriStereoChorusVoices::mix(const float (&y)[3], SVHighShelf& sparkleLeft, SVHighShelf& sparkleRight,
                                float* out) const {
    float left = y[1] + y[2];
    float right = y[0] + y[1];
    // Both shelves run before the stereo test, so their states keep advancing in mono too.
    sparkleLeft.processInPlace(&left, 1);
    sparkleRight.processInPlace(&right, 1);
    if (stereo) {
        out[0] = left;
        out[1] = right;
        return;
    }
    const float mono = 0.5f * left + 0.5f * right;
    out[0] = mono;
    out[1] = mono;
}
