#pragma once

#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Analogue-style octave pedal with three levels: the dry signal ("Level"), a sub-octave from a
// flip-flop that toggles once per input period ("Octdown"), and an upper octave from full-wave
// rectifying the input at three times the sample rate ("Octup"). The flip-flop is clocked by a
// comparator with hysteresis between the input and followers of its positive and negative
// parts; the square it gives is shaped by the input's level and band-limited to 55..328 Hz, and
// the dry signal's low band below 110 Hz is added under it. The sum leaves at 10^0.3 (+6 dB).
// Levels follow a "t30" taper of their 0..1 control and step once a block.
//
// One mono block in place. Built on a control thread (it allocates its work buffers); one owner
// thread afterwards, and process allocates, locks and logs nothing.
class Bramlet {
public:
    Bramlet(int blockSize, float sampleRate);
    Bramlet(int blockSize, float sampleRate, float drive);

    // 0..1 from the knobs, taken as they come; a value without a finite tapered level is
    // ignored. Each returns the tapered level.
    float setLevel(float value, bool immediate);
    float setOctdown(float value, bool immediate);
    float setOctup(float value, bool immediate);

    // The unit's mono block; process works on it in place.
    float* getMonoBuffer() { return mono.data(); }
    void process(float* samples);
    void reset();

private:
    float setTapered(SmoothedValue& level, float value, bool immediate);
    // The block's steps in order, each over the whole block: drive and sub hold the conditioned
    // input, sub then the divided square, level the sub octave, upper the upper octave.
    void conditionInput(const float* x);
    void divideByTwo();
    void shapeSub();
    void octaveUp();

    int blockSize;
    int upsampledSize;
    float inputGain;
    SmoothedValue dryLevel;
    SmoothedValue subLevel;
    SmoothedValue upperLevel;
    UpDownSampler oversampler;
    BqLpf inputLowPass;
    AttackReleaseFilter positiveFollower;
    // The negative half's follower attacks while the half falls below its state. The filter
    // attacks on a rising input, so it runs on the negated half and its result is negated back:
    // every step is the same arithmetic with both signs turned (negation is exact in float), so
    // the same bits as a follower that attacks downward.
    AttackReleaseFilter negativeFollower;
    AttackReleaseFilter levelFollower;
    float comparator = 0.0f;
    float flipFlop = 1.0f;
    OnePoleLpf squareLowPass;
    BqLpf subLowPass1;
    BqLpf subLowPass2;
    ChamberlinSvf subHighPass1;
    ChamberlinSvf subHighPass2;
    BqLpf dryLowPass1;
    BqLpf dryLowPass2;
    BqLpf upperLowPass1;
    BqLpf upperLowPass2;
    ChamberlinSvf upperHighPass60;
    ChamberlinSvf upperHighPass333;
    StandardTaper levelTaper;
    std::vector<float> drive; // the input copy
    std::vector<float> sub;
    std::vector<float> positive;
    std::vector<float> negative;
    std::vector<float> level;
    std::vector<float> dryLow;
    std::vector<float> oversampled;
    std::vector<float> upper;
    std::vector<float> mono; // the unit's mono block
};
