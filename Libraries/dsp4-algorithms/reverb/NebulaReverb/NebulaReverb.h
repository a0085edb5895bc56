#pragma once

#include <array>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"

// The shimmer-style reverb core of NebulaReverse and NebulaTamed: the mono input plus a
// fed-back, pitch-shifted copy of the output runs through a chain of slowly swept all-pass
// voices whose delays follow a table of primes (0.641 to 0.977 of the size for 50 voices); the
// chain output is high-passed at 217 Hz, sent back through a low cut, a high cut and a two-tap
// pitch shifter, and mixed with the dry signal, the left wet channel 27 ms after the right.
//
// The voices are all-passes with gains inside ±0.99; the feedback gain is held within -1..1,
// where the chain's unit gain and the filters' below it still let the loop die away. The cut
// corners go on along their laws down to 0 Hz, the size along its own. A NaN control is taken as 0
// and an infinity runs to the end of its clamp or hold (a cut corner to an infinite one); the rate
// takes an infinity as 0, the shifter keeps its pitch for an interval with no finite ratio, and a depth
// outside 0..1 (a NaN or an infinity too) is stored and kept from the voices. The chain length
// stays within the voices built. Built on a control thread; one owner thread afterwards; process
// allocates, locks and logs nothing.
class NebulaReverb {
public:
    // gain: the voices' starting all-pass gain is its negative (then -0.9); sizeFactor scales the
    // longest delay of 0.0907 s; capacity voices are built, activeVoices of them voiced.
    NebulaReverb(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices, int capacity);

    // outLeft and outRight may be the inputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);
    void processStereoSample(float inLeft, float inRight, float out[2]);
    void processMonoSample(float in, float out[2]);

    // Above the capacity: ignored; below 1: 1.
    void setVoiceCount(int count, bool immediate);
    void setChainLength(int length);
    // 0..1: voice i sweeps over that share of voiceDelays[i], which is the delay of voice
    // activeVoices - 1 - i (the longest delay's share goes to the shortest voice, as the rates
    // go voice by voice unreversed); outside that range (a NaN or an infinity too) stored for the
    // next size or count change but not passed on.
    void setModDepth(float depth, bool immediate);
    void setModRate(float rate);
    void setModRateScale(float scale) { modRateScale = scale; }
    // Clamped to ±0.99: every voice's all-pass gain is its negative.
    void setDiffusion(float value);
    // 0..1, held within -1..1.
    void setFeedback(float gain, bool immediate);
    // 0..1: 20..2000 Hz.
    void setFeedbackLowCut(float value);
    // 0..1: 20000..2000 Hz.
    void setFeedbackHighCut(float value);
    // Values outside 0..1 are ignored.
    void setMix(float mix, bool immediate);
    void setPitchShift(float semitones);
    // The share of the longest delay (0..1); a voice keeps its delay where the share would take it
    // past its line.
    void setSize(float factor, bool immediate);
    void updateDelays();
    // Adds voices (the core's all-pass gain, a line of the longest delay) until the core holds its
    // capacity of them. The constructor builds its capacity of voices itself, so this adds none to
    // a built core; nothing calls it.
    void addVoices();

    // The all-pass gain the voices are built with (-0.9 once built; Diffusion leaves it).
    float getVoiceGain() const { return voiceGain; }
    // The all-pass gain voice i runs with, as the diffusion last set it.
    float getVoiceFeedback(int voice) const { return voices[static_cast<std::size_t>(voice)].getFeedback(); }
    int getDelaySize() const { return delaySize; }
    int getActiveVoices() const { return activeVoices; }
    int getChainLength() const { return chainLength; }
    float getVoiceDelay(int i) const { return voiceDelays[static_cast<std::size_t>(i)]; }
    float getModDepth() const { return modDepth; }
    float getVoiceDepthMs(int voice) const { return voices[static_cast<std::size_t>(voice)].getDepthMs(); }
    float getVoiceRateHz(int voice) const { return voices[static_cast<std::size_t>(voice)].getRateHz(); }
    float getFeedbackTarget() const { return feedbackGain.getTarget(); }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    const SmoothedValue& getDrySmoother() const { return dryGain; }
    const SmoothedValue& getWetSmoother() const { return wetGain; }
    const SmoothedValue& getFeedbackSmoother() const { return feedbackGain; }
    const OnePoleHpf& getHighPass() const { return highPass; }
    // The feedback path's low cut and high cut, as last set.
    const OnePoleHpf& getFeedbackLowCut() const { return feedbackLowCut; }
    const OnePoleLpfWithZero& getFeedbackHighCut() const { return feedbackHighCut; }
    float getGrainTarget() const { return shifter.getWindowTarget(); }
    const ShimmerPitchShifter& getShifter() const { return shifter; }
    // The delay share of the i-th of n voices (from the longest).
    static float primeShare(int i, int voices);
    // The primes from low to high, both included, into out (cleared first) in ascending order;
    // returns their count. The voices' table is the one for 2..1000: 168 primes, 997 the largest.
    // Nothing calls it.
    static int findPrimes(int low, int high, std::vector<int>& out);
    static constexpr int kPrimeCount = 168;

private:
    float step(float x, float dryLeft, float dryRight, float out[2]) { return run<false>(x, dryLeft, dryRight, out); }
    // One sample; with kSweepsRest every chained voice's sweep rests (ModulatedDelay::sineSweepRests).
    template <bool kSweepsRest> float run(float x, float dryLeft, float dryRight, float out[2]);
    bool chainSweepsRest() const;
    // primeShare(i, activeVoices) on the core's own table.
    float primeValue(int i) const;
    // The block while every chained sweep rests and moves: the voices' read delays first, eight
    // voices side by side, then the chain sample by sample.
    void processSwept(const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    float sampleRate;
    int blockSize;
    float voiceGain;
    int baseDelay;
    int delaySize;
    int activeVoices;
    int voiceCapacity;
    int chainLength = 35;
    float modDepth = 0.05f;
    float modRate = 0.14f;
    float feedbackSample = 0.0f;
    float modRateScale = 0.05f;
    float sideDelaySamples;
    FractionalDelay sideDelay;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue feedbackGain;
    std::vector<ModulatedDelay> voices;
    std::vector<float> voiceDelays;
    OnePoleHpf highPass;
    OnePoleHpf feedbackLowCut;
    OnePoleLpfWithZero feedbackHighCut;
    MNTaper mixTaper;
    ShimmerPitchShifter shifter;
    // The primes from 2 to 997 the voices' delays and rates follow, and their count.
    std::array<int, kPrimeCount> primes;
    int primeCount = kPrimeCount;
    // The block's read delays, blockSize x 8 per group of eight voices: the resting-sweep block
    // works them out eight voices side by side before the chain runs, which keeps the block's cost.
    std::vector<float> sweptDelays;
};

// The settings NebulaReverse and NebulaTamed give their core after building it: 50 voices, 35 of
// them chained, depth 0.1 (gliding there from the built 0.05), rate 0.14, the feedback low cut at
// 0.1 (218 Hz) and the high cut at 1 (2000 Hz).
void voiceNebulaCore(NebulaReverb& core);
