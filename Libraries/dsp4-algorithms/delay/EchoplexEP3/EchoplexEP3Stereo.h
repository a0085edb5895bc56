#pragma once

#include <array>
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

// The Echoplex in stereo: a preamp and a tape a side, left input to left output and right to
// right, with one set of controls, one wow-and-flutter set moving both tapes, and a delay time a
// side. Each side mixes its echo and its preamp output as the mono form does, so identical inputs
// and times give the mono form's output on both sides. A seamless time change empties both tapes
// 512 samples a sample between its fades and moves both times.
//
// The tapes (1.5 s each) are allocated by the constructor, on the owning unit's worker thread;
// process runs on one owner thread and allocates, locks and logs nothing.
class EchoplexEP3Stereo : public EchoplexControls<EchoplexEP3Stereo> {
public:
    static constexpr float kMinDelaySec = 0.03f;
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr std::size_t kClearChunk = 512;

    EchoplexEP3Stereo(int blockSize, float sampleRate);

    // Held to 30 ms..1.5 s; a NaN is the shortest.
    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    void setDelayTimeSeamless(float leftSeconds, float rightSeconds);

    // One block of blockSize samples; the preamps run in place on the inputs, which the outputs
    // may be.
    void process(float* inL, float* inR, float* outL, float* outR);

    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }
    int getBufferSize() const { return leftTape.getBufferSize(); }
    // The shared wow-and-flutter sources: the triangle that swings the flutter's rate, the flutter
    // sine, the random source and the drift's 1 Hz low-pass and 0.5 Hz lag.
    const LfoTriangle& getFlutterSwing() const { return flutterSwing; }
    const LfoSine& getFlutter() const { return flutter; }
    const RandomUniform& getRandomSource() const { return random; }
    const OnePoleLpf& getDrift() const { return drift; }
    const OnePoleLag& getSlowDrift() const { return slowDrift; }

    // The smoothers: 0 the left and 9 the right delay time (per sample); per block 1 sustain,
    // 2 record level, 3 dry gain, 4 wet gain, 5 noise level, 6 bias, 7 wow and flutter, 8 the tape
    // noise's gain.
    const SmoothedValue& getSmoother(int which) const {
        const SmoothedValue* const all[] = {&leftTime,   &sustain, &recordLevel, &dry,      &wet,
                                            &noiseLevel, &bias,    &wowFlutter,  &hissGate, &rightTime};
        return *all[which];
    }

private:
    friend class EchoplexControls<EchoplexEP3Stereo>;

    float heldTime(float seconds) const;
    void moveHeads(float wowFlutter);
    void clearTapes();
    float stepEchoGain();
    std::array<float, 2> runTapes(float recordL, float recordR, EchoplexTapeDelay::RecordPair& records);
    void finishFadeOut(EchoplexTapeDelay::RecordPair& records);

    [[maybe_unused]] float sampleRate;
    int blockSize;
    float minDelaySec = kMinDelaySec;
    float maxDelaySec = kMaxDelaySec;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    SmoothedValue leftTime;
    SmoothedValue rightTime;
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
    EchoplexPreamp leftPreamp;
    EchoplexPreamp rightPreamp;
    EchoplexTapeDelay leftTape;
    EchoplexTapeDelay rightTape;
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
    // What each tape plays is heard 3 dB up (the tape gain, 10^0.15).
    float outputGain = EchoplexTapeDelay::kTapeGain;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingLeftSec = 0.0f;
    float pendingRightSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned tapeSize;
    unsigned clearChunk = kClearChunk;
};
