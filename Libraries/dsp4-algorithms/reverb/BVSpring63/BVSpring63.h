#pragma once

#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/common/SpringTank.h"

// The BV '63 spring: the stereo input summed to mono and driven through a soft saturator whose
// drive follows Dwell, four peaking sections, two cross-coupled dispersion tanks (ninety
// all-passes, three short diffusers, a fixed delay and a one-pole low-pass each) and eight damped
// combs with four diffusers. Tanks and combs are mixed, pass a -15 dB low shelf at 320 Hz and a
// one-pole tone control, and the mono wet sound is mixed with each dry input by the engine's mix
// law (1 up to 0.52 from its own end, then "t20").
// Dwell 0..1 gives drive 1.2..12 (with make-up 1.35 / drive), comb feedback 0.89..0.94 and a tank
// cross-feed of 0.48..0.71; Tone 0..1 a 500..6000 Hz cutoff. Controls are clamped to 0..1, and a
// NaN is taken as 0: clamping would pass it on, and once in a mixer, a filter coefficient or the
// tanks it would leave every later output not a number.
//
// The tanks' cross-coupling reads the other tank's previous block, so its loop delay is one block
// plus the tanks' own delays. Built on a control thread; one owner thread afterwards; process
// allocates, locks and logs nothing.
class BVSpring63 {
public:
    BVSpring63(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);

    // Mix 0..1: dry law(1 - m), wet law(m); at once when immediate.
    void setMix(float value, bool immediate);
    void setDwell(float value);
    void setTone(float value);
    // Every comb's damping, clamped to 3585..8450 Hz (a NaN as 3585 Hz, for the reason above).
    // Nothing calls it.
    void setDamping(float hz);
    // Every comb's feedback 0.89 + 0.03 x value (0..1). Nothing calls it.
    void setDiffuse(float value);
    // Dwell's comb feedback and cross-feed without storing the knob or changing the drive; the
    // cross-feed follows the value unclamped up to where the coupled tanks would ring up without
    // bound (about +-0.789), and is held there (an infinity too); a NaN is refused. Nothing calls it.
    void applyDwell(float value);
    // Drive 1.2 + 10.8 x value with make-up 1.35 / drive, unclamped. Nothing calls it.
    void setDrive(float value);
    // The saturator (driveCurve at the drive, times the make-up) over count samples, in place.
    void applyDrive(float* buffer, int count) const;
    // pairA and pairB take their built gains at once; all four mixers glide over seconds at rate.
    // Nothing calls it.
    void setMixerTime(float seconds, float rate);

    struct MixGains {
        float dry;
        float wet;
    };
    // The two law values of a mix value (clamped as setMix does).
    MixGains mixGains(float value) const;

    float getDwell() const { return dwellKnob; }
    float getDwellApplied() const { return dwellApplied; }
    float getTone() const { return toneKnob; }
    float getDryGain() const { return dryGain; }
    float getWetGain() const { return wetGain; }
    float getCrossFeed() const { return crossFeed; }
    // The tanks' couplings: each tank's previous block back into itself, and tank 1's block into tank 2.
    float getTank1SelfGain() const { return tank1SelfGain; }
    float getTank1To2Gain() const { return tank1To2Gain; }
    float getTank2SelfGain() const { return tank2SelfGain; }
    // The share of the equalised input that feeds the combs.
    static float getCombInputGain();
    float getCombFeedback(int comb) const { return combs.getGain(comb); }
    float getCombDampingHz(int comb) const { return combs.getDampingHz(comb); }
    float getDriveGain() const { return driveGain; }
    float getDriveMakeup() const { return driveMakeup; }
    float getToneHz() const { return 500.0f + 5500.0f * toneKnob; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // The fixed parts as built: the input scale, EQ section 0..3, the tank low-passes, the comb
    // shelf and the tanks' and late mixers' gains (pairA: tank 1, tank 2; pairB: tanks, combs).
    float getInputScale() const { return inputScale; }
    const BqPeak2& getInputEq(int section) const {
        return section == 0 ? eq1 : section == 1 ? eq2 : section == 2 ? eq3 : eq4;
    }
    const OnePoleLpf& getTankLowpass1() const { return tankLowpass1; }
    const OnePoleLpf& getTankLowpass2() const { return tankLowpass2; }
    const ReverbShelf& getCombShelf() const { return combShelf; }
    const SmoothedPair& getTankMixer() const { return pairA; }
    const SmoothedPair& getLateMixer() const { return pairB; }
    const SmoothedPair& getOutMixer(int side) const { return side == 0 ? outMixL : outMixR; }
    const BqLowShelf& getLowShelf() const { return lowShelf; }
    // The tone low-pass after the low shelf, as built or as Tone last set it.
    const OnePoleLpf& getToneFilter() const { return tone; }
    // The built diffusers (their element lengths in samples): tank 1's, tank 2's and the combs'.
    const AllpassDiffuserChain& getTankAllpass1() const { return tankAllpass1; }
    const AllpassDiffuserChain& getTankAllpass2() const { return tankAllpass2; }
    const AllpassDiffuserChain& getCombAllpass() const { return combAllpass; }
    // Comb 0..7's delay in samples.
    int getCombLength(int comb) const { return combs.getLength(comb); }
    // Tank 1's and tank 2's fixed delays, in samples.
    int getTankDelayLength(int tank) const { return (tank == 1 ? tankDelay1 : tankDelay2).getLength(); }
    // The saturator: an odd rational curve close to tanh(u).
    static float driveCurve(float u);

private:
    float mixLaw(float v) const { return v >= 0.52f ? 1.0f : mixTaper.calc(v / 0.52f); }
    void setCombFeedback(float gain);

    int blockSize;
    float sampleRate;
    float dwellKnob = 0.5f;
    float inputScale;
    float toneKnob = 0.0f;
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    float tank1SelfGain;
    float tank1To2Gain;
    float tank2SelfGain;
    float crossFeed;
    float driveGain;
    float driveMakeup;
    float dwellApplied = 0.0f;
    FixedSampleDelay tankDelay1;
    FixedSampleDelay tankDelay2;
    BqPeak2 eq1;
    BqPeak2 eq2;
    BqPeak2 eq3;
    BqPeak2 eq4;
    SpringAllpassCascade cascade1;
    SpringAllpassCascade cascade2;
    OnePoleLpf tankLowpass1;
    OnePoleLpf tankLowpass2;
    AllpassDiffuserChain tankAllpass1;
    AllpassDiffuserChain tankAllpass2;
    DampedDelayArray combs;
    AllpassDiffuserChain combAllpass;
    ReverbShelf combShelf;
    BqLowShelf lowShelf;
    OnePoleLpf tone;
    SmoothedPair pairA;
    SmoothedPair pairB;
    SmoothedPair outMixL;
    SmoothedPair outMixR;
    StandardTaper mixTaper;
    std::vector<float> eqBuf;
    std::vector<float> inBuf;
    std::vector<float> tank1Out;
    std::vector<float> tank2Out;
    std::vector<float> tankBuf;
    std::vector<float> lateBuf;
    std::vector<float> combIn;
    std::vector<float> dryL;
    std::vector<float> dryR;
};
