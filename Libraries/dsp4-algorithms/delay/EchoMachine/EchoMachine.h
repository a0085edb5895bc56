#pragma once

#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// Coloured single-head echo: a +15 dB pre-emphasis above 1300 Hz and a brightening shelf pair in
// front of a plain linear delay line of up to 1.6 s, a soft clipper (slope 1.66 at zero, limited
// to ±0.444) run at five times the sample rate after the line, a darker feedback path (1900 Hz
// low-pass, 10 Hz DC blocker) and the matching -15 dB de-emphasis on the wet output. The dry path
// is the raw input. Feedback maps onto a loop factor from 0.01 to 0.54.
//
// A seamless time change fades the wet path out over 10 ms, clears the line 1024 samples per
// processed sample, then fades back in at the new time. The time goes to the delay's smoother as
// it comes, and the line reads a delay beyond its ends at that end: a time longer than the line
// glides from where it was set and echoes at 1.6 s until it falls within the line. A time whose
// sample count is not finite is held: no delay for a NaN, the longest delay for an infinity.
//
// Feedback and mix are held to 0..1 by their setters before their tapers (a NaN mix is refused and
// the gains kept).
//
// Built by the owning unit on its worker thread (the line is allocated there); setters and
// process run on the audio thread and allocate and lock nothing. Nothing is logged but the line's
// error record of a delay outside it, on every sample that reads one.
class EchoMachine {
public:
    static constexpr float kLineSec = 1.6f;
    static constexpr int kOversampling = 5;
    static constexpr int kClearChunk = 1024;

    EchoMachine(int blockSize, float sampleRate);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float value, bool immediate);
    void setMix(float mix, bool immediate);

    float process(float x);

    float* getInputBuffer() { return input.data(); }
    // The block size it was built with: the samples of the input buffer the unit fills per block.
    int getBlockSize() const { return blockSize; }

    // The delay target (samples) and the loop factor target of the last setters.
    float getDelayTarget() const { return delay.getTarget(); }
    float getFeedbackTarget() const { return feedback.getTarget(); }
    // The per-sample smoothers: the delay (0.32 s), the feedback and the wet gain (3.2 ms).
    const SmoothedValue& getDelaySmoother() const { return delay; }
    const SmoothedValue& getFeedbackSmoother() const { return feedback; }
    const SmoothedValue& getWetSmoother() const { return wet; }
    // 0 running, 1 fading out, 2 clearing, 3 fading in.
    int getSeamlessState() const { return changeState; }

private:
    float delaySamples(float seconds) const;
    float clip(float y);

    int blockSize;
    float sampleRate;
    SmoothedValue delay;
    SmoothedValue feedback;
    SmoothedValue dry;
    SmoothedValue wet;
    SVHighShelf preEmphasis;
    SVHighShelf brightShelf1;
    SVHighShelf brightShelf2;
    SVHighShelf clipShelf;
    SVHighShelf deEmphasis;
    SVLpf lowPass6000;
    SVLpf lowPass2500;
    SVLpf lowPass1900;
    SVHpf feedbackHighPass;
    SVLowShelf lowShelf;
    float lastFeedback = 0.0f;
    FractionalDelay line;
    // The oversampling stage, factor 5. The work buffer's size and the clip's calls take the class
    // constant kOversampling that this member is built from (an array's size must be a constant,
    // and the calls then see a known factor); the two are one value.
    [[maybe_unused]] int oversamplingFactor = kOversampling;
    Upsampler upsampler;
    Downsampler downsampler;
    float clipIn = 0.0f; // the one sample into the oversampled clip
    float work[kOversampling] = {};
    float clipOut = 0.0f; // the one sample out of it
    UpDownSampler::UpSampleFilter510 antiImaging;
    UpDownSampler::UpSampleFilter510 antiAliasing;
    PiecewiseCubic softClip;
    MNTaper mixTaper;
    // The taper's dry and wet gains of the last mix, the targets of the two gain smoothers.
    float mixDry = 0.5f;
    float mixWet = 0.5f;
    TaperPiecewiseLinear feedbackTaper;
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
