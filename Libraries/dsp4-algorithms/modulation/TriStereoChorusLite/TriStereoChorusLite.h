#pragma once

#include <utility>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "modulation/common/TriStereoChorusVoices.h"

// The three-voice chorus on interpolated delay lines: each voice's sweep sets the delay a
// 1024-stage bucket-brigade line would have at the same clock (preset 75..32 kHz, manual
// 105..35 kHz, both 118..20 kHz; with neither sweep 0 samples), and each voice goes through a
// -2 dB low shelf at 3 kHz, a 13 kHz low-pass and a clock filter at a quarter of that clock
// (TriStereoChorusVoices tells the controls and the output). One sample per process call; built
// for one sample rate; one owner thread; process allocates and locks nothing and logs only what
// its lines log: where a sweep's delay passes their 1200 samples (the both sweep's longest from
// 48 kHz on, every sweep's at 96 kHz) each line holds it there and logs it, as FractionalDelay does.
class TriStereoChorusLite : public TriStereoChorusVoices {
public:
    static constexpr int kMaxDelaySamples = 1200;

    TriStereoChorusLite(int blockSize, float sampleRate);

    // One mono sample in; out receives the left and then the right sample.
    void process(float x, float* out);

    // The manual rate knob 0..1 (0.01..6.66 Hz); sparkle 0..1 (-9.6..+28 dB).
    void setRate(float knob) { setManualRate(rateOf(rateTaper, knob)); }
    void setSparkle(float knob);

    // Voice v's delay in samples at the last step, formed from its smoothed sweeps.
    float getDelay(int voice) const {
        const int v = voice < 0 ? 0 : (voice > 2 ? 2 : voice);
        return delayOf(sweep(), lastPresetSweep(v), lastManualSweep(v));
    }
    const std::vector<float>& getRateEndpoints() const { return rateEndpoints; }
    // The output's sparkle shelf, left (0) or right (1).
    const SVHighShelf& getSparkleShelf(int side) const { return side == 0 ? sparkleLeft : sparkleRight; }
    // A sweep's delay range in samples (shortest, longest); with neither sweep (0, 0).
    std::pair<float, float> getDelayRange(Sweep sweep) const {
        switch (sweep) {
        case Sweep::preset:
            return {presetMin, presetMax};
        case Sweep::manual:
            return {manualMin, manualMax};
        case Sweep::both:
            return {bothMin, bothMax};
        case Sweep::none:
            break;
        }
        return {0.0f, 0.0f};
    }

private:
    // A voice's delay in samples for the sweep in use and its smoothed preset and manual sweeps;
    // inlined into the sample step, which runs it for every voice of every sample.
    inline __attribute__((always_inline)) float delayOf(Sweep mode, float preset, float manualSweep) const {
        switch (mode) {
        case Sweep::preset:
            return (preset + 1.18f) * (presetMax - presetMin) / 2.36f + presetMin;
        case Sweep::manual:
            return (manualSweep + 1.0f) * (manualMax - manualMin) * 0.5f + manualMin;
        case Sweep::both:
            return (manualSweep + preset + 2.18f) * (bothMax - bothMin) / 4.36f + bothMin;
        case Sweep::none:
            break;
        }
        return 0.0f;
    }

    float feedbackState1 = 0.0f; // each voice's last output
    float feedbackState2 = 0.0f;
    float feedbackState3 = 0.0f;
    SVHighShelf sparkleLeft;
    SVHighShelf sparkleRight;
    SVLowShelf lowShelves[3];
    SVLpf lowPasses[3];
    OnePoleLpf clockFilters[3];
    TaperPiecewiseLinear rateTaper;
    std::vector<float> rateEndpoints;
    TaperLogarithmic sparkleTaper;
    // The voices' interpolated delay lines, which each voice's sample step runs, after the
    // chorus's listed members.
    FractionalDelay lines[3];
    // The sweeps' delay ranges and the clock filters' cutoff scale, formed once from the sample
    // rate: each sample reads them for every voice.
    float presetMin;
    float presetMax;
    float manualMin;
    float manualMax;
    float bothMin;
    float bothMax;
    float cutoffScale;
};
