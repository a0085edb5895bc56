#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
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

// A Space Echo style multi-head tape echo: one tape loop with heads at 1/3, 2/3 and the full delay
// time, the mode picking which sound (0 short, 1 middle, 2 long, 3 middle and long, 4 short and
// long, 5 short and middle, 6 all; beyond 6 is 6, below 0 is 0), the sustain shared among them.
// The delay time (30 ms..1.5 s) glides over 0.8 s and bends the pitch of what is on the tape.
// Flutter (±1 ms at a rate that rises as the tape speeds up) and rare drop-outs (a 0.35 s dip
// with a -5 dB bell at 400 Hz) scale with wow and flutter; a bass and treble tone stack colours
// the echoes. The controls are held to 0..1 (a NaN is 0), the delay time to 30 ms..1.5 s (a NaN is
// the shortest), the mode to 0..6; the mode and sustain setters log what they set under
// "SpaceEcho".
//
// A seamless time change fades the echoes out, empties the tape 1024 samples a sample (the
// positions stay) and fades the new time in; each fade steps by 1/floor(0.01 fs) until its sum
// reaches 1 (10 ms: 441 samples at 44.1 kHz, 480 at 48 kHz, one more than floor(0.01 fs) where
// that many steps stop a rounding short of 1, as at 22.05 kHz and 96 kHz).
//
// The tape (1.5 s) is allocated by the constructor, on the owning unit's worker thread; process
// runs on one owner thread and allocates, locks and logs nothing (the mode and sustain setters
// log what they set).
class SpaceEcho : public SpaceEchoControls<SpaceEcho> {
public:
    static constexpr unsigned kClearChunk = 1024;
    static constexpr char kTag[] = "SpaceEcho";
    static constexpr int kHeads = SpaceEchoTapeDelay::kHeads;

    SpaceEcho(int blockSize, float sampleRate);

    void setBass(float x, bool immediate);
    void setTreble(float x, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // One block of the block size: in (in practice the input buffer) into out (out may equal in).
    void process(const float* in, float* out);

    float getHeadFeedback(int head) const { return tape.getHeadFeedback(head); }
    float getHeadGain(int head) const { return tape.getHeadGain(head); }
    int getBufferSize() const { return static_cast<int>(bufferSize); }
    // A head's distance behind the record head, in tape positions (2^30 a loop).
    std::int64_t getHeadPosition(int head) const { return tape.getHeadPosition(head); }
    // The smoothed delay time of the last sample.
    float getCurrentDelaySec() const { return currentDelaySec; }

private:
    friend class SpaceEchoControls<SpaceEcho>;

    // The tone stacks and drop-out bells, cleared when a seamless change has faded out.
    void resetColour();
    // What the tape records of an input sample: the record level times the input already faded by
    // the seamless change's gain (1 while running). The mono block fades its scaled input first and
    // records the faded sample at the record level, in that order of rounding (the stereo form
    // takes record level x input, then the fade).
    static float tapeInput(float record, float x, float g) { return record * (x * g); }

    [[maybe_unused]] float sampleRate;
    int blockSize;
    float inputGain = 1.0f; // the input is scaled by it, the output by its inverse
    float minDelaySec = SpaceEchoTapeDelay::kMinDelaySec;
    float maxDelaySec = SpaceEchoTapeDelay::kMaxDelaySec;
    std::vector<float> work;
    std::vector<float> wetBuffer;
    std::vector<float> input;
    SmoothedValue delayTime;
    SmoothedValue sustain; // no smoothing: a new value applies from the next block
    SmoothedValue recordLevel;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue noiseLevel;
    SmoothedValue wowFlutter;
    SmoothedValue hissGate;
    StandardTaper noiseTaper;
    MNTaper mixTaper;
    float currentDelaySec = 0.0f; // the smoothed delay time of the last sample
    SpaceEchoTapeDelay tape;
    SpaceEchoToneStack toneStack;
    LfoSine flutter;
    RandomUniform random;
    OnePoleLpf wander;
    LinearRamp dropOutRamp;
    bool dropOutUp = false;
    SmoothedValue pulse;
    SVBell dropOutBell;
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
