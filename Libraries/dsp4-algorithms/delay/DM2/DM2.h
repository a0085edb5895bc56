#pragma once

#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Bucket-brigade analog delay of the DM-2 kind: a 4096-stage line (2048 buckets) whose clock falls
// as the delay grows, between a compressor and an expander, a fixed voicing (15 Hz high-pass,
// +7 dB bell at 1500 Hz, 2 kHz low-pass, a high shelf), a soft clipper and a feedback loop with a
// 10 Hz DC blocker. The line covers up to 310 ms (clock 6606.45 Hz); a linear fractional delay of
// 2·fs samples adds the rest, so times up to 2.31 s are heard (a longer one the fractional delay
// holds there and reports, each sample it is read). Shorter times brighten the echo:
// the shelf goes from -15 dB at 310 ms to -2 dB at 30 ms and the output low-pass from 20 kHz to
// 4 kHz.
//
// A seamless time change fades the wet path out over 10 ms, clears the fractional delay 1024
// samples per processed sample while only the dry signal passes, then fades back in at the new
// time. A NaN or zero time is the shortest delay (clock 475 kHz), a negative one the line's longest
// (its 5000 Hz floor), an infinite one the longest in all.
//
// Built by the owning unit on its worker thread (the lines are allocated there); setters and
// process run on the audio thread and allocate and lock nothing; only a time past 2.31 s, which the
// unit never asks for, is logged by the fractional delay.
class DM2 {
public:
    static constexpr int kStages = 4096;
    static constexpr float kLineLimitSec = 0.31f;
    static constexpr float kLineLimitClockHz = 6606.4517f;
    static constexpr int kClearChunk = 1024;
    // The compander around the line: the compressor's gain 1 / (envelope + 0.001), at most 11; the
    // expander's envelope, at least 0.1; the voicing held to +-9 behind them.
    static constexpr float kCompressorCeiling = 11.0f;
    static constexpr float kCompressorBias = 0.001f;
    static constexpr float kExpanderFloor = 0.1f;
    static constexpr float kVoicingLimit = 9.0f;

    DM2(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float value, bool immediate);
    void setMix(float mix, bool immediate);

    float process(float x);

    float* getInputBuffer() { return input.data(); }
    // The block size it was built with: the samples of the input buffer the unit fills per block.
    int getBlockSize() const { return blockSize; }

    // The targets of the last time mapping: the clock asked of the line (Hz), the extra delay of the
    // fractional line (samples), the shelf gain (dB, read back from the shelf's kept amplitude) and
    // the output cutoff (Hz, as the output low-pass was last tuned).
    float getClockTarget() const { return clock.getTarget(); }
    float getExtraDelayTarget() const { return extraDelay.getTarget(); }
    float getShelfGainDb() const { return shelf.getGainDb(); }
    float getOutputCutoffHz() const { return outputLowPass.getFreqHz(); }
    float getClockRate() const { return line.getClockRate(); }
    // 0 running, 1 fading out, 2 clearing, 3 fading in.
    int getSeamlessState() const { return changeState; }
    // The gain the seamless change puts on the line's input, its output and the extra delay's output
    // at the next sample: 1 - ramp fading out, ramp^4 fading in, 0 while clearing, 1 running.
    float getFadeGain() const {
        if (changeState == 1) {
            return 1.0f - ramp;
        }
        if (changeState == 3) {
            const float squared = ramp * ramp;
            return squared * squared;
        }
        return changeState == 0 ? 1.0f : 0.0f;
    }
    // The fixed stages as built (the shelf's gain and the output cutoff follow the time mapping).
    const SVHpf& getInputHighPass() const { return inputHighPass; }
    const SVBell& getBell() const { return bell; }
    const SVLpf& getLowPass() const { return lowPass; }
    const SVHighShelf& getShelf() const { return shelf; }
    const SVLpf& getOutputLowPass() const { return outputLowPass; }
    const OnePoleHpf& getFeedbackBlocker() const { return feedbackBlocker; }
    const OnePoleLpf& getCompressorEnvelope() const { return compressorEnvelope; }
    const OnePoleLpf& getExpanderEnvelope() const { return expanderEnvelope; }
    const SmoothedValue& getExtraDelaySmoother() const { return extraDelay; }
    const SmoothedValue& getDrySmoother() const { return dry; }
    const SmoothedValue& getWetSmoother() const { return wet; }
    const SmoothedValue& getFeedbackSmoother() const { return feedback; }
    const SmoothedValue& getClockSmoother() const { return clock; }
    // The bucket-brigade line as built: 4096 stages in a ring of 2048, no hiss.
    const BbdDelay& getLine() const { return line; }
    // The soft clip the voicing passes before the output low-pass.
    const PiecewiseCubic& getSoftClip() const { return softClip; }

private:
    void applyDelayTime(float seconds, bool immediate);
    void resetVoice();
    float runLine(float u, float g);
    void stepFade();

    int blockSize;
    float sampleRate;
    BbdDelay line;
    OnePoleHpf feedbackBlocker;
    SVHpf inputHighPass;
    SVBell bell;
    SVLpf lowPass;
    SVHighShelf shelf;
    SVLpf outputLowPass;
    OnePoleLpf compressorEnvelope;
    OnePoleLpf expanderEnvelope;
    float lastCompressed = 0.0f;
    float lastFeedback = 0.0f;
    PiecewiseCubic softClip;
    TaperPiecewiseLinear shelfTaper;
    TaperPiecewiseLinear cutoffTaper;
    MNTaper mixTaper;
    // The dry and wet gains the mix taper gave last (0.5 each until the first mix).
    float mixDry = 0.5f;
    float mixWet = 0.5f;
    SmoothedValue dry;
    SmoothedValue wet;
    SmoothedValue feedback;
    SmoothedValue clock;
    SmoothedValue extraDelay;
    FractionalDelay extension;
    // One block of floats; at least one, so that getInputBuffer points at storage for a block size of 0.
    std::vector<float> input;

    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    [[maybe_unused]] float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float ramp = 0.0f;
    float rampStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned lineSize;
    unsigned clearChunk = kClearChunk;
};
