#pragma once

#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "modulation/common/TriStereoChorusVoices.h"

// The three-voice chorus on bucket-brigade lines (1024 stages): each voice's sweep sets its
// line's clock, 32..75 kHz (preset), 35..105 kHz (manual) or 20..118 kHz (both); with neither
// sweep the clocks stay where they were. Each voice feeds back its own output (TriStereoChorusVoices
// tells the controls and the output). One sample per process call; built for one sample rate; one
// owner thread; process allocates, locks and logs nothing.
class TriStereoChorus : public TriStereoChorusVoices {
public:
    static constexpr float kMaxClockHz = 256000.0f;

    TriStereoChorus(int blockSize, float sampleRate);

    // One mono sample in; out receives the left and then the right sample.
    void process(float x, float* out);

    // The manual rate knob 0..1 (0.01..6.66 Hz); sparkle 0..1 (-9.6..+28 dB).
    void setRate(float knob) { setManualRate(rateOf(rateTaper, knob)); }
    void setSparkle(float knob);

    // A voice's line clock in Hz for its smoothed preset and manual sweeps under a sweep mode:
    // preset (p + 1.18) x 43000 / 2.36 + 32000 (32..75 kHz), manual (m + 1) x 70000 x 0.5 + 35000
    // (35..105 kHz), both (m + p + 2.18) x 98000 / 4.36 + 20000 (20..118 kHz). With neither sweep
    // there is no clock to set (0): the lines keep theirs.
    static float clockHz(Sweep mode, float preset, float manual) {
        switch (mode) {
        case Sweep::preset:
            return (preset + 1.18f) * 43000.0f / 2.36f + 32000.0f;
        case Sweep::manual:
            return (manual + 1.0f) * 70000.0f * 0.5f + 35000.0f;
        case Sweep::both:
            return (manual + preset + 2.18f) * 98000.0f / 4.36f + 20000.0f;
        case Sweep::none:
            break;
        }
        return 0.0f;
    }

    float getClock(int voice) const { return lines[voice < 0 ? 0 : (voice > 2 ? 2 : voice)].getClockRate(); }
    const BbdDelay& getLine(int voice) const { return lines[voice < 0 ? 0 : (voice > 2 ? 2 : voice)]; }
    const std::vector<float>& getRateEndpoints() const { return rateEndpoints; }
    // The output's sparkle shelf, left (0) or right (1).
    const SVHighShelf& getSparkleShelf(int side) const { return side == 0 ? sparkleLeft : sparkleRight; }

private:
    BbdDelay lines[3];
    float feedbackState1 = 0.0f; // each voice's last output
    float feedbackState2 = 0.0f;
    float feedbackState3 = 0.0f;
    SVHighShelf sparkleLeft;
    SVHighShelf sparkleRight;
    TaperPiecewiseLinear rateTaper;
    std::vector<float> rateEndpoints;
    TaperLogarithmic sparkleTaper;
};
