#pragma once

#include <vector>

#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SteppedLFO.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "modulation/PhaserPH3/MultiStagePhaser.h"

// Multi-mode phaser of two biquad all-pass chains, the MultiStagePhaser voices (each stage with
// its own frequency and Q range from the section tables), in four stage settings (2, 4, 5 or 3/6
// stages) and four modes: a sine sweep, an endless falling or rising sweep of two cross-faded
// voices, and a stepped sweep. A change of stage setting or mode fades the effect out over
// 0.275 s, switches while the output is dry and fades back in (equal power). Mono, in place; the
// output is lifted by 1.2.
//
// Controls: rate 0.1..22 Hz (also the stepped sweep's step count, made odd), depth 0..1 (passed
// on, NaN taken as 0; the block holds it where a section would reach 0 Hz or a Q of 0) and
// resonance (passed on, NaN taken as 0; the feedback it gives is held at the largest float under 1
// in magnitude), both scaled by the rate at the fast end and curved in the sweep modes; stage
// setting and mode 0..3 (other values hold the current one). After a switch the feedback and the
// depth are recomputed from the last depth and resonance settings.
// Built for one block size and sample rate; one owner thread; process allocates, locks and logs
// nothing.
class PhaserPH3 {
public:
    static constexpr float kMinRateHz = 0.1f;
    static constexpr float kMaxRateHz = 22.0f;

    PhaserPH3(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* samples);
    float* getMonoBuffer() { return buffer.data(); }

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setResonance(float knob, bool immediate);
    void setNumStages(int setting);
    void setMode(int mode);

    int getStageCount() const { return stageCount; }
    // The centre frequency a section of a voice (0 or 1) was last set to.
    float getSectionFreq(int voice, int section) const { return voices[voice == 0 ? 0 : 1].getStageFreq(section); }
    const MultiStagePhaser& getVoice(int voice) const { return voices[voice == 0 ? 0 : 1]; }
    int getMode() const { return mode; }
    int getStepCount() const { return stepped.getSteps(); }
    float getFeedback() const { return feedback; }
    float getCrossfade() const { return crossfadePosition; }
    // The rate glide's weight of the target, one step a block.
    float getRateGlideWeight() const { return rate.getInputWeight(); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return fs; }

private:
    enum Row { single = 0, barberPole = 1 };
    float processSingle(float x);
    float processBarberPole(float x);
    void updateStages(float v, MultiStagePhaser& voice, int row);
    float crossfade(float dry, float wet);
    void applyConfig();
    void updateStageCount();
    bool sweepMode(int m) const { return m == 1 || m == 2; }
    void refreshFeedback(bool immediate);

    int blockSize;
    std::vector<float> buffer;
    float fs;
    float nyquist;
    SmoothedValue rate;
    float currentRatePosition = 0.0f;
    float currentRateHz = 0.0f;
    SmoothedValue4 depth;
    float currentDepth = 0.0f;
    float feedback = 0.0f;
    TaperPiecewiseLinear sineRateMap;
    TaperPiecewiseLinear steppedRateMap;
    TaperPiecewiseLinear sweepRateMap;
    TaperPiecewiseLinear stepCountMap;
    TaperPiecewiseLinear rateFactorMap;
    TaperPiecewiseLinear sweepCurve;
    const TaperPiecewiseLinear* activeRateMap;
    StandardTaper lfoTaper;
    int config = 0;
    int stageCount = 2;
    int mode = 0;
    int requestedConfig = 0;
    int requestedStageCount = 2;
    int requestedMode = 0;
    // One chain per voice; each keeps its stages' coefficients and states itself, so the phaser
    // holds no list of per-stage records beside them.
    MultiStagePhaser voices[2];
    float voiceOutputs[2] = {0.0f, 0.0f};
    Lfo* singleLfo;
    LfoSine sine;
    LfoSawtooth sawtooth;
    SteppedLFO stepped;
    float crossfadePosition = 1.0f;
    float crossfadeTarget = 1.0f;
    float crossfadeStep;
    float (PhaserPH3::*sampleStep)(float) = &PhaserPH3::processSingle;
    // The last Depth and Resonance knobs: a mode or configuration change recomputes the depth target
    // and the feedback from them instead of re-curving the stored values, so repeated switches do not
    // compound the sweep curve and the rate factor.
    float depthKnob = 0.0f;
    float resonanceKnob = 0.0f;
};
