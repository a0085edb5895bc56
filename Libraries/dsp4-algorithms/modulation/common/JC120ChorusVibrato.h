#pragma once

#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"

// The amp's fixed fifth-order input and seventh-order output filters around the bucket-brigade line.
class JC120PreFilter : public CircuitSection<5> {
public:
    explicit JC120PreFilter(float sampleRate);
};

class JC120PostFilter : public CircuitSection<7> {
public:
    explicit JC120PostFilter(float sampleRate);
};

// The chorus and vibrato circuit of the JC120 amp: a mono block through the input filter, an 8 Hz
// DC blocker and a +0.7 dB high shelf, a 512-stage bucket-brigade line whose clock follows an LFO
// through a fourth-order polynomial and a one-pole smoother (2.5 Hz chorus, 10 Hz vibrato),
// a 20 Hz DC blocker and the output filter. Chorus mode sweeps with a fixed 0.627 Hz triangle;
// vibrato mode with a sine whose rate (0.62695..8.26 Hz; a faster rate swings the clock less)
// and depth (0..1) glide once per block with 0.1 s. The clock is held within 5000..256000 Hz.
//
// The JC120 chorus and vibrato effects hold it as their core (their JC120ChorusCore); the class
// keeps the name of the circuit's own design, which its setters, reset and block process follow.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class JC120ChorusVibrato {
public:
    static constexpr float kMinRateHz = 0.62695f;
    static constexpr float kMaxRateHz = 8.26f;
    static constexpr float kMaxClockHz = 256000.0f;

    JC120ChorusVibrato(int blockSize, float sampleRate);

    // blockSize samples from [first, ...) into out.
    void process(const float* first, const float* last, float* out);
    void reset();
    // apply: also give the clock smoother the mode's cutoff and starting clock.
    void setVibratoMode(bool vibrato, bool apply);
    // Limited to the range; NaN is the lowest rate.
    void setRate(float hz, bool immediate);
    // Limited to 0..1; NaN is 0.
    void setDepth(float depth, bool immediate);

    // Which build of the line and the stages around it runs: the best this processor has (AVX-512,
    // AVX2 or the baseline; the default), at most AVX2, or the baseline. All give the same bits;
    // tests reach each build through setBuild.
    enum class Build { best, avx2, baseline };
    void setBuild(Build b) { build = b; }

    float getClock() const { return clockSmoother.getState(); }
    bool getVibratoMode() const { return vibratoMode; }

private:
    struct JC120Stages;
    static void runStagesBaseline(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);
    static void runStagesAvx2(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);
    static void runStagesAvx512(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    LfoTriangle chorusLfo;
    LfoSine vibratoLfo;
    OnePoleLpf clockSmoother;
    JC120PreFilter preFilter;
    OnePoleLag inputDcBlocker;
    SVHighShelf highShelf;
    BbdDelay bbd;
    OnePoleLag outputDcBlocker;
    JC120PostFilter postFilter;
    Build build = Build::best;
    bool vibratoMode = false;
    SmoothedValue rate;
    SmoothedValue depth;
    // The block's smoothed clock, sample by sample.
    std::vector<float> clock;
};
