#pragma once

#include <vector>

#include "delay/MemoryMan/MemoryManChannel.h"
#include "delay/common/SeamlessTimeChange.h"

// Memory Man style bucket-brigade delay with chorus and vibrato: a level control (input gain 0.32
// to 10) into a compressor, a 16384-stage line (8192 buckets, delay 8192/clock, 30 ms to 1 s)
// whose clock a triangle LFO sweeps (0.75 Hz, 4.4 Hz with ChrVib), soft saturation of the line,
// a band-pass on each side of it, an expander after it and a darkened feedback loop (2820 Hz).
// Blend 0 is the conditioned dry signal alone, 1 twice the wet signal.
//
// The controls glide over 0.1 s, advanced once per block. A seamless time change fades the wet
// path out over 10 ms, silences the line and fades the new time in over as many samples (there
// is no clear phase: the line is reset at once). A NaN delay time is the shortest.
//
// Built by the owning unit on its worker thread; setters and process run on the audio thread
// and allocate, lock and log nothing.
class MemoryMan : public MemoryManControls<MemoryMan> {
public:
    MemoryMan(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate) { clockRate.setTarget(clockFor(seconds), immediate); }
    void setDelayTimeSeamless(float seconds);

    float* getInputBuffer() { return input.data(); }
    // One block of blockSize samples from input into output (output may equal input).
    void process(const float* input, float* output);

    float getClockTarget() const { return clockRate.getTarget(); }
    // The clock centre the last block swept about (the glide's current value).
    float getClockNow() const { return clockRate.getCurrent(); }
    float getLineClockRate() const { return line.getClockRate(); }
    // The sweep's swing in Hz either side of the clock, as the last block set it.
    float getSweepAmplitude() const { return lfo.getAmplitude(); }
    // The bucket line and the feedback loop's low-pass, for checks.
    const BbdDelay& getLine() const { return line; }
    const OnePoleLpf& getFeedbackLowPass() const { return feedbackLowPass; }
    // The seamless change's state: 0 running, 1 fading out, 2 fading in (there is no clear state).
    int getSeamlessState() const { return changeState; }
    // The glides as they stand: level, blend, feedback, sweep rate (Hz) and depth.
    float getLevelNow() const { return level.getCurrent(); }
    float getBlendNow() const { return blend.getCurrent(); }
    float getFeedbackNow() const { return feedback.getCurrent(); }
    float getLfoRateNow() const { return lfoRate.getCurrent(); }
    float getDepthNow() const { return depth.getCurrent(); }
    // Where the tapered controls are heading.
    float getLevelTarget() const { return level.getTarget(); }
    float getFeedbackTarget() const { return feedback.getTarget(); }
    float getDepthTarget() const { return depth.getTarget(); }
    SeamlessTimeChange::Phase getSeamlessPhase() const { return seamlessPhase(); }

private:
    friend class MemoryManControls<MemoryMan>;

    [[maybe_unused]] float sampleRate;
    int blockSize;
    std::vector<float> input;
    float lastFeedback = 0.0f;
    float lastCompressed = 0.0f;
    SmoothedValue blend;
    SmoothedValue level;
    SmoothedValue feedback;
    SmoothedValue lfoRate;
    SmoothedValue depth;
    SmoothedValue clockRate;
    SmoothedValue noise;
    StandardTaper levelTaper;
    StandardTaper feedbackTaper;
    StandardTaper depthTaper;
    OnePoleLpf inputLowPass;
    OnePoleLag inputLag;
    OnePoleLpf compressorEnvelope;
    MemoryManBandPass inputBandPass;
    LfoTriangle lfo;
    BbdDelay line;
    MemoryManBandPass outputBandPass;
    OnePoleLag outputLag;
    OnePoleLpf expanderEnvelope;
    OnePoleLpf feedbackLowPass;
    // The seamless time change: 0 running, 1 fading out, 2 fading in.
    int changeState = 0;
    float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float ramp = 0.0f;
    float rampStep;
    float pendingSec = 0.0f;
};
