#pragma once

#include <vector>

#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "modulation/SmallStone/SmallStoneStage.h"

// Four-stage OTA phaser at twice the sample rate: a 20 Hz high-pass, a tanh drive, four
// saturating all-pass stages whose corners follow a 0..1 triangle through measured curves, a
// 1.5 Hz DC tracker; the output is (wet + high-passed dry) / 2. The colour switch lowers the
// input 4.5 dB, feeds half the wet signal back through a low shelf, selects the second pair of
// curves and swaps the output voicing (a -7.3 dB shelf at 400 Hz for a +2 dB bell at 3740 Hz).
// Mono: the inputs are averaged and both outputs carry the result.
//
// Controls: rate 0.15..16 Hz (outside: logged and limited; NaN is the lowest rate), gliding with
// 0.2 s unless set immediately; colour on or off, from the next sample. Built for one block size
// and sample rate; one owner thread; process allocates, locks and logs nothing.
class SmallStone {
public:
    static constexpr float kMinRateHz = 0.15f;
    static constexpr float kMaxRateHz = 16.0f;

    SmallStone(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void processMono(const float* input, float* output);

    void setRate(float hz, bool immediate);
    void setRateKnob(float position, bool immediate);
    void setColorMode(bool on) { colour = on; }

    float getStageFrequency12() const { return frequency12; }
    float getStageFrequency34() const { return frequency34; }
    float getSampleRate() const { return fs; }

private:
    int blockSize;
    float fs;
    int oversampledSize;
    UpDownSampler resampler;
    std::vector<float> upsampled;
    std::vector<float> oversampledOutput;
    std::vector<float> monoInput;
    SVHpf inputHighPass;
    float colourInputGain = 0.5956621f; // -4.5 dB
    OnePoleLag dcTracker;
    float outputTrim = 0.98741561f; // -0.11 dB
    SVLowShelf colourShelf;
    SmallStoneStage stages[4];
    LfoTriangle lfo;
    SmoothedValue rate;
    float frequency12 = 0.0f;
    float frequency34 = 0.0f;
    TaperPiecewiseLinear stage12Map[2];
    TaperPiecewiseLinear stage34Map[2];
    TaperPiecewiseLinear rateKnobMap;
    float feedbackState = 0.0f;
    bool colour = false;
    SVHighShelf colourVoicing;
    SVBell plainVoicing;
};
