#pragma once

#include <vector>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/EchoplexEP3/EchoplexControls.h"
#include "delay/EchoplexEP3/EchoplexPreamp.h"
#include "delay/EchoplexEP3/EchoplexTapeDelay.h"
#include "delay/common/SeamlessTimeChange.h"

// The Echoplex EP-3 tape echo: the input passes the EP-3 preamp, then a tape loop whose playback
// head sits one delay length behind the record head. The delay time (30 ms..1.5 s, gliding over
// 0.1 s) is the tape's travel time, so a time change alters the tape speed and bends the pitch of
// what is already on the tape. Wow, flutter and drift move the speed; the record path saturates
// by the bias; sustain times the feedback limit (0.9 - 0.6·bias) is the head's feedback. The dry
// path is the preamp's output.
//
// A seamless time change fades the echoes out over 10 ms (the tape input faded, the feedback
// not), empties the tape 1024 samples a sample (the positions stay), and fades the new time in.
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the bias and sustain setters
// log what they set).
class EchoplexEP3 : public EchoplexControls<EchoplexEP3> {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr std::size_t kClearChunk = 1024;

    EchoplexEP3(int blockSize, float sampleRate);

    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);

    float* getInputBuffer() { return input.data(); }
    // One block of blockSize samples from input into output (output may equal input).
    void process(const float* input, float* output);

    float getHeadFeedback() const { return tape.getHeadFeedback(0); }
    std::uint32_t getTapeSpeedIncrement() const { return tape.getSpeedIncrement(); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    int getBufferSize() const { return tape.getBufferSize(); }
    // The tape, the flutter event's and the splice's ramps and the splice's period in samples.
    const EchoplexTapeDelay& getTape() const { return tape; }
    // The triangle that swings the flutter's rate.
    const LfoTriangle& getFlutterSwing() const { return flutterSwing; }
    // The flutter sine, the random source and the drift's 1 Hz low-pass and 0.5 Hz lag.
    const LfoSine& getFlutter() const { return flutter; }
    const RandomUniform& getRandomSource() const { return random; }
    const OnePoleLpf& getDrift() const { return drift; }
    const OnePoleLag& getSlowDrift() const { return slowDrift; }
    // The random glitch's and the slow event's ramps, and the slow event's period in samples.
    const LinearRamp& getGlitchRamp() const { return glitch; }
    const LinearRamp& getSlowEventRamp() const { return slowEvent; }
    long long getSlowEventPeriod() const { return period; }
    float getFeedbackLimit() const { return feedbackLimit; }
    // The smoothers: 0 the delay time (per sample); per block 1 sustain, 2 record level, 3 dry gain,
    // 4 wet gain, 5 noise level, 6 bias, 7 wow and flutter, 8 the tape noise's gain.
    const SmoothedValue& getSmoother(int which) const {
        const SmoothedValue* const all[] = {&delayTime, &sustain,    &recordLevel, &dry,     &wet,
                                            &noiseLevel, &bias,      &wowFlutter,  &hissGate};
        return *all[which];
    }

private:
    friend class EchoplexControls<EchoplexEP3>;

    // The members in the delay's own order, which holds for them.
    [[maybe_unused]] float sampleRate;
    int blockSize;
    float inputGain = 1.0f; // the output is divided by it
    float minDelaySec = kMinDelaySec;
    float maxDelaySec = kMaxDelaySec;
    std::vector<float> work;
    std::vector<float> wetBuffer;
    std::vector<float> input;
    SmoothedValue delayTime;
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
    EchoplexPreamp preamp;
    float currentDelaySec = 0.0f;
    EchoplexTapeDelay tape;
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
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned tapeSize;
    unsigned clearChunk = kClearChunk;
};
