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

    float getClock(int voice) const { return lines[voice < 0 ? 0 : (voice > 2 ? 2 : voice)].getClockRate(); }
    const std::vector<float>& getRateEndpoints() const { return rateEndpoints; }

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
