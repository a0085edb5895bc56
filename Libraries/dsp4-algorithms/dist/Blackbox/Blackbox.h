#pragma once

#include <vector>

#include "dist/common/PolyShaperStage.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Fuzz on one rational shaper: the input scaled, DC-blocked and cut by a -19.6 dB low shelf at
// 460 Hz, then at 3x driven hard (64 x 0.91 x the gain) into a clip and the shaper, back down,
// and two one-pole low-passes: one that closes from 20 kHz towards 6.8 kHz as the gain rises, and
// the tone (20 kHz at 0 to 700 Hz at 1). Mono, in place: the unit writes its mono mix into
// getMonoBuffer(). All buffers are sized at construction; process allocates nothing. One owner
// thread.
class Blackbox {
public:
    Blackbox(int blockSize, float sampleRate, float fullScale);
    Blackbox(const Blackbox&) = delete;
    Blackbox& operator=(const Blackbox&) = delete;

    // Knobs 0..1: outside is logged and clamped, a NaN ignored (it fails both range tests; the gain
    // law would make it full drive and the tone a corner that is not a number). The tone is never
    // smoothed.
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    // dB, no range limit; a level whose gain is not a finite number (a NaN, +infinity) is ignored;
    // -infinity dB is a gain of 0.
    void setOutputLevel(float db, bool immediate);

    float* getMonoBuffer() { return mono.data(); }
    // One block in place.
    void process(float* samples) { process(samples, samples); }
    // One block; out may be in.
    void process(const float* in, float* out);
    // Smoothers at their targets, every filter cleared.
    void reset();

    // The drive added to the gain taper, 10^-1.5 as its nearest float, which reads 0.0316228 to the
    // figure's seven places (the float nearest that figure stands 7 floats above the power).
    static constexpr float kLeastDrive = 0.0316227749f;

    // The feedback weights the gain and tone low-passes run with (their corners as last set).
    float getGainLowPassPole() const { return gainLowPass.getFeedbackWeight(); }
    float getToneLowPassPole() const { return toneLowPass.getFeedbackWeight(); }
    // The input's scale before the drive, fullScale / 4.2426 (0.23570453 at full scale 1).
    float getInputScale() const { return inputScale; }

private:
    int blockSize;
    int oversampledSize;
    float inputScale;
    float sampleRate;
    SmoothedValue gain;
    SmoothedValue outputLevel;
    UpDownSampler sampler;
    OnePoleLpf gainLowPass;
    OnePoleLpf toneLowPass;
    float driveTrim = 0.91f;
    OnePoleLag dcBlocker;
    BqLowShelf lowShelf;
    PolyShaperStage shaper;
    std::vector<float> mono;
    std::vector<float> oversampled;
    float preGain = 64.0f;
    // The gain and tone knobs' "t10" and "t10r" laws, built once here rather than on every change:
    // a taper keeps its curve on the heap, and the setters run on the owner's processing thread
    // between blocks, where an allocation can stall the audio. Each call reads the curve a freshly
    // built taper would.
    StandardTaper gainTaper;
    StandardTaper toneTaper;
};
