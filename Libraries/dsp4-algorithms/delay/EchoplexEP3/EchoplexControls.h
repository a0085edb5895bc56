#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/EchoplexEP3/EchoplexTapeDelay.h"

// The controls both Echoplex forms share, each held to 0..1 (a NaN is 0) and gliding over 0.1 s
// (the hiss gate over 0.01 s), advanced once per block: sustain, record level, dry and wet (from
// the mix through "t35"), hiss level ("t20"), bias (which also sets the feedback limit,
// 0.9 - 0.6·bias) and wow and flutter. The bias and sustain setters log what they set.
class EchoplexControls {
public:
    struct Block {
        float sustain, recordLevel, dry, wet, noiseLevel, bias, wowFlutter, hissGate;
    };

    EchoplexControls(int blockSize, float sampleRate);

    void setBias(float x, bool immediate);
    void setBypassed(bool bypassed);
    void setMix(float x, bool immediate);
    void setNoiseLevel(float x, bool immediate);
    void setRecordLevel(float x, bool immediate);
    void setSustain(float x, bool immediate);
    void setWowFlutter(float x, bool immediate);

    Block step();
    // The head feedback, bias, hiss level and gate of a block onto a tape.
    void apply(const Block& block, EchoplexTapeDelay& tape) const;

    float getFeedbackLimit() const { return feedbackLimit; }

private:
    SmoothedValue sustain;
    SmoothedValue recordLevel;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue noiseLevel;
    SmoothedValue bias;
    SmoothedValue wowFlutter;
    SmoothedValue hissGate;
    StandardTaper noiseTaper;
    float feedbackLimit = 0.6f;
    MNTaper mixTaper;
};

// The tape's wow, flutter and drift, one step a sample: a slow random drift, a flutter sine of
// 2.3 Hz whose rate a 0.1 Hz triangle swings by ±0.4 Hz, rare random glitch pulses (0.35 s) and a
// slow event every 100 s. The time heard is
// t + wowFlutter·(drift + flutter·0.5·t - 0.05·slow event + 0.002·glitch), summed in that order.
class EchoplexModulation {
public:
    struct Step {
        float drift, flutter, slowEvent, glitch;
    };

    explicit EchoplexModulation(float sampleRate);

    Step step();
    // Restarts both oscillators and clears the drift filters.
    void reset();

    static float timeFor(float t, float wowFlutter, const Step& s) {
        return t + wowFlutter * (s.drift + s.flutter * 0.5f * t - 0.05f * s.slowEvent + 0.002f * s.glitch);
    }

private:
    LfoSine flutter;
    LfoTriangle flutterSwing;
    RandomUniform random;
    OnePoleLag slowDrift;
    OnePoleLpf drift;
    LinearRamp glitch;
    bool glitchUp = false;
    long long counter = 0;
    long long period;
    LinearRamp slowEvent;
    bool slowEventUp = false;
};
