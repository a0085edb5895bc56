#pragma once

#include <vector>

#include "dsp4-math/DigitalColor.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperCurves.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

#include "delay/common/SeamlessTimeChange.h"

// A modulated multi-line delay that smears its repeats into a halo. The input passes a
// saturation stage (the digital colour stage blended in, then an 8750..2725 Hz damping low-pass)
// and feeds up to four delay lines whose read positions two slow sines sweep (±9 ms on lines 1, 3
// and 4, ±15 ms on line 2 at the ranges' full swing, of which the Depth knob reaches 0.24; 0.1 to
// 10 Hz). The mode scales the lines' times and picks
// how they feed each other:
//
//   mode  scales A B C D          lines
//   0     1    1   1   1          line 1 alone, fed back from itself
//   1     0.75 0.75 1  1          the same
//   2     0.75 1   1   1          lines 1 and 2, both fed by the input (level 0.75)
//   3     0.618 1  1   1          the same (level 0.75)
//   4     0.6  0.4 1   1          line 1 into line 2, line 4 collecting all under feedback
//   5     0.2  0.5 0.3 1          line 1 into 2 into 3, line 4 collecting all
//
// Any other mode acts as mode 0. Every line has a high-pass (0..300 Hz) and a tone low-pass
// (1000..8750 Hz) in its loop. The controls glide once per block, the delay time per sample over
// 0.5 s. A seamless time change fades the echoes out over 10 ms, clears the lines a fixed chunk per
// sample while only the dry signal passes, and fades them in at the new time.
//
// The knobs (depth, rate, saturation, tone, high-pass and mix) are held to 0..1 before their laws
// (a NaN is 0), so the high-pass stays within 0..300 Hz and the damping within 2725..8750 Hz;
// the feedback is held to -1..1 (past it the echoes grow without bound); the delay time goes on past the unit's 2 s (a line holds a read past its 2.015 s at its end; a NaN is no
// delay, +infinity 2 s; a read at 0 samples or less is one sample).
//
// process sums both inputs and gives the same signal to both outputs; processMono runs one
// buffer. The four lines (2.015 s each) are allocated by the constructor, on the owning unit's
// worker thread; the setters and process run on one owner thread and allocate, lock and log
// nothing.
class HaloDelay {
public:
    static constexpr int kModes = 6;

    HaloDelay(int blockSize, float sampleRate, float phase1Deg, float phase2Deg, float phaseRangeStartDeg,
              float phaseRangeEndDeg, int clearChunk);

    void setDelayTime(float seconds, bool immediate);
    void setDelayTimeSeamless(float seconds);
    void setFeedback(float value, bool immediate);
    void setDepth(float value, bool immediate);
    void setRate(float value, bool immediate);
    void setSaturation(float value, bool immediate);
    void setTone(float value, bool immediate);
    void setHighpass(float value, bool immediate);
    void setMix(float mix, bool immediate);
    void setMode(int mode);

    // One block of blockSize samples; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void processMono(const float* in, float* out);

    // Clears the oscillators, the filters and the last line outputs.
    void reset();

    int getMode() const { return mode; }
    float getCurrentDelaySamples() const { return currentDelay; }
    float getRateTargetHz() const { return rate.getTarget(); }
    float getPhaseOffsetTargetDeg() const { return phaseOffset.getTarget(); }
    float getDepth1TargetSamples() const { return depth1.getTarget(); }
    float getDepth2TargetSamples() const { return depth2.getTarget(); }
    float getToneCutoffTargetHz() const { return toneCutoff.getTarget(); }
    float getHighpassCutoffTargetHz() const { return highpassCutoff.getTarget(); }
    float getDampingCutoffTargetHz() const { return dampingCutoff.getTarget(); }
    float getDriveTarget() const { return drive.getTarget(); }
    float getBlendTarget() const { return blend.getTarget(); }
    float getMakeupTarget() const { return makeup.getTarget(); }
    std::size_t getLineBufferSize() const { return bufferSize; }
    unsigned getClearChunk() const { return clearChunk; }
    // The two sines' phases in degrees (as built: the construction's start phases).
    float getOscillator1PhaseDeg() const { return oscillator1.getPhase(); }
    float getOscillator2PhaseDeg() const { return oscillator2.getPhase(); }
    // The delay in samples as it glides.
    float getDelaySamples() const { return delayTime.getCurrent(); }
    // The dry and wet gains the mix taper gives, as they glide once a block.
    const SmoothedValue& getDryGain() const { return dry; }
    const SmoothedValue& getWetGain() const { return wet; }
    // The other block-rate glides, in their stepping order: feedback, mode level, rate (stepped twice
    // a block), depth 1, depth 2, the second sine's phase offset, tone, high-pass, drive, makeup,
    // blend and the damping corner.
    enum class Glide {
        Feedback,
        ModeLevel,
        Rate,
        Depth1,
        Depth2,
        PhaseOffset,
        Tone,
        Highpass,
        Drive,
        Makeup,
        Blend,
        Damping
    };
    const SmoothedValue& getGlide(Glide which) const {
        const SmoothedValue* glides[] = {&feedback,   &modeLevel,      &rate,  &depth1, &depth2, &phaseOffset,
                                         &toneCutoff, &highpassCutoff, &drive, &makeup, &blend,  &dampingCutoff};
        return *glides[static_cast<int>(which)];
    }
    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getSeamlessPhase() const { return static_cast<SeamlessTimeChange::Phase>(changeState); }

    // A row of the mode table: the time scales of lines 1 to 4, the line switches and the level.
    struct Mode {
        float a, b, c, d;
        int f1, f2, f3, f4, f5; // 0 or 1
        float level;
    };

private:
    struct BlockControls {
        float feedback, dry, wet, level, depth1, depth2, drive, makeup, blend;
    };

    void clearLoop();
    // Once per block: the gains, the oscillators and the filters' cutoffs.
    BlockControls glideControls();
    float conditionInput(float x, const BlockControls& c);
    void runLines(const float* inputs, const float* delays, float level, float* z);
    void fadeLines(const float* inputs, const float* delays, float level, float g, float* z);
    float filterReturns(const float* z);

    int blockSize;
    float sampleRate;
    std::vector<float> scratch;
    float depthRange1Sec;
    float depthRange2Sec;
    float depthRange1; // samples
    float depthRange2; // samples
    [[maybe_unused]] float phase1;
    [[maybe_unused]] float phase2;
    float phaseRangeStart;
    float phaseRangeEnd;
    float currentDelay = 1.0f;
    float y[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    FractionalDelay lines[4];
    SmoothedValue delayTime;
    SmoothedValue feedback;
    SmoothedValue depth1;
    SmoothedValue depth2;
    SmoothedValue rate;
    SmoothedValue drive;
    SmoothedValue dry;
    SmoothedValue wet;
    MNTaper mixTaper;
    SmoothedValue makeup;
    DigitalColor colour;
    TaperPiecewiseLinear makeupTaper;
    TaperPiecewiseLinear blendTaper;
    TaperPiecewiseLinear driveTaper;
    SmoothedValue blend;
    LfoSine oscillator1;
    LfoSine oscillator2;
    SmoothedValue phaseOffset;
    TaperExponential depthShaper;
    TaperExponential rateShaper;
    TaperPiecewiseLinear rateTaper;
    TaperPiecewiseLinear depthTaper;
    // The mode's line time scales and line switches (0 or 1), set by setMode.
    float scaleA = 1.0f;
    float scaleB = 1.0f;
    float scaleC = 1.0f;
    float scaleD = 1.0f;
    int f1 = 0;
    int f2 = 0;
    int f3 = 1;
    int f4 = 0;
    int f5 = 0;
    SmoothedValue modeLevel;
    OnePoleLpfWithZero tone[4];
    OnePoleHpf highpass[4];
    OnePoleLpfWithZero damping;
    SmoothedValue toneCutoff;
    SmoothedValue highpassCutoff;
    SmoothedValue dampingCutoff;
    TaperPiecewiseLinear toneTaper;
    int mode = 0;
    // The seamless time change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int changeState = 0;
    float fadePosition = 0.0f;
    float fadeStep;
    float pendingSec = 0.0f;
    unsigned clearPosition = 0;
    unsigned bufferSize;
    unsigned clearChunk;
};
