#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/SpaceEcho/SpaceEchoTapeDelay.h"
#include "delay/common/SeamlessTimeChange.h"

// What both Space Echo forms share: the controls, the tape with its three heads, the flutter and
// drop-outs that move and colour it, and the seamless time change. The controls are held to 0..1
// (a NaN is 0), the delay time to 30 ms..1.5 s, the mode to 0..6; the mode and sustain setters
// log what they set under the owner's tag.
class SpaceEchoTransport {
public:
    static constexpr float kMinDelaySec = SpaceEchoTapeDelay::kMinDelaySec;
    static constexpr float kMaxDelaySec = SpaceEchoTapeDelay::kMaxDelaySec;
    static constexpr int kHeads = SpaceEchoTapeDelay::kHeads;

    struct Block {
        float record, dry, wet, wowFlutter;
    };

    SpaceEchoTransport(int blockSize, float sampleRate, const char* tag, std::size_t clearChunk);

    void setBypassed(bool bypassed);
    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setMix(float x, bool immediate);
    void setMode(int mode);
    void setNoiseLevel(float x, bool immediate);
    void setRecordLevel(float x, bool immediate);
    void setSustain(float x, bool immediate);
    void setWowFlutter(float x, bool immediate);

    Block startBlock();
    // One sample of tape input x: each head's contribution into heads (0 while the tape is
    // cleared), the seamless change's fade gain into fade (1 while running, 0 while clearing;
    // the owner applies it to its sum of the heads) and the drop-out colour's share into dropOut.
    // Returns true when a fade-out has just ended: the owner clears its own tone stacks and
    // drop-out bells then.
    bool step(float x, const Block& block, float* heads, float& fade, float& dropOut);

    float getHeadFeedback(int head) const { return tape.getHeadFeedback(head); }
    float getHeadGain(int head) const { return tape.getHeadGain(head); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamless.getPhase(); }
    int getBufferSize() const { return tape.getBufferSize(); }

private:
    const char* tag;
    SmoothedValue delayTime;
    float sustain = 0.0f;
    SmoothedValue recordLevel;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue noiseLevel;
    SmoothedValue wowFlutter;
    SmoothedValue hissGate;
    StandardTaper noiseTaper;
    MNTaper mixTaper;
    SpaceEchoTapeDelay tape;
    LfoSine flutter;
    RandomUniform random;
    OnePoleLpf wander;
    LinearRamp dropOutRamp;
    bool dropOutUp = false;
    SmoothedValue pulse;
    SeamlessTimeChange seamless;
    float pendingSec = 0.0f;
};
