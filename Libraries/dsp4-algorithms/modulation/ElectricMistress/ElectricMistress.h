#pragma once

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/SoftClipper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Mono flanger with a filter-matrix switch: the input is high-passed, pre-emphasised and summed
// with the low-passed feedback, delayed by a line swept by a triangle that a soft clipper rounds,
// filtered and mixed half and half with the pre-emphasised input before two de-emphasis shelves.
// The sweep runs from 0.8 ms to the depth's maximum (3.1..8.5 ms) and narrows from both ends above
// 1.67 Hz; the clipper's shape and the oscillator's offset follow the rate and feedback. In
// filter-matrix mode the oscillator stops and the depth sets a fixed delay (0.87..7.86 ms).
//
// Controls: rate 0.0455..11.5 Hz (limited; NaN is the lowest), depth and feedback 0..1 (taken as
// they come: the curves they read hold their positions to 0..1, a NaN at 0), every derived value
// gliding per sample unless set immediately; filter-matrix mode. One sample per process call; built for one sample rate; one owner thread; process
// allocates, locks and logs nothing.
class ElectricMistress {
public:
    static constexpr float kMinRateHz = 0.0455f;
    static constexpr float kMaxRateHz = 11.5f;

    ElectricMistress(int blockSize, float sampleRate);

    float process(float x);

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setFeedback(float knob, bool immediate);
    // Takes the init flag as every setter does and ignores it: the mode is a switch with nothing to
    // glide. The unit passes the bool alone, so the flag may be left out.
    void setFilterMatrixMode(bool on, bool /*immediate*/ = false) { filterMatrixMode = on; }

    float getDelaySamples() const { return lastDelay; }
    // The rate as last limited (Hz), the oscillator's clipper and offset, and the feedback gain's
    // smoother.
    float getRateHz() const { return rate; }
    const SoftClipper& getShaper() const { return shaper; }
    float getOscillatorOffset() const { return lfo.getOffset(); }
    const SmoothedValue& getFeedbackGainSmoother() const { return feedbackGain; }
    const SmoothedValue& getMinRateSmoother() const { return minRate; }
    const SmoothedValue& getMaxRateSmoother() const { return maxRate; }
    int getBlockSize() const { return blockSize; }

private:
    void applyClipper(float knee, float drive);

    int blockSize;
    float sampleRate;
    float rate = 0.2857f;
    float feedbackKnob = 0.5f;
    float rateKnee = 1.0f;
    float rateDrive = 1.0f;
    float slowKnee = 1.0f;
    float slowDrive = 1.0f;
    bool filterMatrixMode = false;
    float minDelayBase = 0.0008f;
    OnePoleHpf inputHighPass;
    SVHighShelf preEmphasis;
    SVLpf wetLowPass;
    SVHighShelf wetPresence;
    SVHpf wetHighPass;
    SVHighShelf firstDeEmphasis;
    SVHighShelf secondDeEmphasis;
    LfoTriangle lfo;
    SoftClipper shaper;
    FractionalDelay delay;
    float feedbackValue = 0.0f;
    OnePoleLpfWithZero feedbackFilter;
    SmoothedValue feedbackGain;
    SmoothedValue rateSmoother;
    SmoothedValue minDepth;
    SmoothedValue minRate;
    SmoothedValue maxDepth;
    SmoothedValue maxRate;
    SmoothedValue maxDelay;
    SmoothedValue matrixDelay;
    TaperPiecewiseLinear maxDelayCurve;
    TaperPiecewiseLinear minDepthCurve;
    TaperPiecewiseLinear maxDepthCurve;
    TaperPiecewiseLinear feedbackCurve;
    TaperPiecewiseLinear rateKneeCurve;
    TaperPiecewiseLinear rateDriveCurve;
    TaperPiecewiseLinear offsetCurve;
    TaperPiecewiseLinear slowKneeCurve;
    TaperPiecewiseLinear slowDriveCurve;
    TaperPiecewiseLinear matrixDelayCurve;
    // The delay the last sample took, kept after the flanger's own fields for getDelaySamples. It
    // cannot be worked out from the state above once the sample is done: the triangle gave its value
    // from the counter before its step, and the step (plus one, wrapped by the period) cannot be
    // undone exactly in float; a mode switch or a setter reshaping the clipper since would also move
    // a value formed afresh. The sample writes it before the delay line reads it.
    float lastDelay = 0.0f;
};
