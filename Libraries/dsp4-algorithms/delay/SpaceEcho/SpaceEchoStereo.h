#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/SpaceEcho/SpaceEchoControls.h"
#include "delay/SpaceEcho/SpaceEchoTapeDelay.h"
#include "delay/SpaceEcho/SpaceEchoToneStack.h"

// The Space Echo in stereo: the same tape as SpaceEcho fed with the mono input, each head placed
// between left (pan 0) and right (pan 1) by its own pan (not limited, a NaN is 0; gliding over
// 3.2 ms once per block), a tone stack and a drop-out bell a side. Its unit folds each block to mono
// into the input buffer. The controls are held as SpaceEcho holds them; the mode and sustain setters
// log under "SpaceEchoStereo".
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the mode and sustain setters
// log what they set).
class SpaceEchoStereo : public SpaceEchoControls<SpaceEchoStereo> {
public:
    static constexpr unsigned kClearChunk = 1024;
    static constexpr char kTag[] = "SpaceEchoStereo";
    static constexpr int kHeads = SpaceEchoTapeDelay::kHeads;

    SpaceEchoStereo(int blockSize, float sampleRate);

    void setBass(float x, bool immediate);
    void setTreble(float x, bool immediate);
    void setPanHead1(float x, bool immediate);
    void setPanHead2(float x, bool immediate);
    void setPanHead3(float x, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // One block of blockSize samples from `in` to `outL` and `outR` (either may be `in`).
    void process(const float* in, float* outL, float* outR);

    float getHeadFeedback(int head) const { return tape.getHeadFeedback(head); }
    float getHeadGain(int head) const { return tape.getHeadGain(head); }
    int getBufferSize() const { return static_cast<int>(bufferSize); }
    // The head pans' block-rate glides (head 0 to 2).
    const SmoothedValue& getPanGlide(int head) const { return pans[head]; }

private:
    friend class SpaceEchoControls<SpaceEchoStereo>;

    // The tone stacks and drop-out bells, cleared when a seamless change has faded out.
    void resetColour();
    // What the tape records of an input sample: the record level's share of the input, then the
    // seamless change's gain (1 while running) on it.
    static float tapeInput(float record, float x, float g) { return record * x * g; }

    void setPan(int head, float x, bool immediate);

    [[maybe_unused]] float sampleRate;
    int blockSize;
    float minDelaySec = SpaceEchoTapeDelay::kMinDelaySec;
    float maxDelaySec = SpaceEchoTapeDelay::kMaxDelaySec;
    std::vector<float> work;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;
    std::vector<float> input;
    SmoothedValue delayTime;
    SmoothedValue sustain; // no smoothing: a new value applies from the next block
    SmoothedValue recordLevel;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue noiseLevel;
    SmoothedValue wowFlutter;
    SmoothedValue hissGate;
    SmoothedValue pans[kHeads];
    StandardTaper noiseTaper;
    MNTaper mixTaper;
    float currentDelaySec = 0.0f; // the smoothed delay time of the last sample
    SpaceEchoTapeDelay tape;
    SpaceEchoToneStack toneLeft;
    SpaceEchoToneStack toneRight;
    LfoSine flutter;
    RandomUniform random;
    OnePoleLpf wander;
    LinearRamp dropOutRamp;
    bool dropOutUp = false;
    SmoothedValue pulse;
    SVBell dropOutLeft;
    SVBell dropOutRight;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned bufferSize;
    unsigned clearChunk = kClearChunk;
};
