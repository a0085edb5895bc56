#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "reverb/common/FixedSampleDelay.h"
#include "reverb/common/SpringTank.h"
#include "tables/TwoTankSpringConfigs.h"

// The two-tank spring reverb base: two cross-coupled tanks beside the damped combs, every number
// from a constant record (tables/TwoTankSpringConfigs.h). Mono wet from the sum of both inputs,
// added to each dry input:
//
//   in     0.707 x (left + right) -> four peaking sections (eq)
//   tank 1 eq + 0.02 x its previous block + crossFeed x tank 2's previous block -> 90 allpass
//          sections -> three short allpasses -> 932 samples -> low-pass 6200 Hz
//   tank 2 0.99 x tank 1 + 0.04 x its previous block -> 90 sections -> three allpasses ->
//          1413 samples -> low-pass 6300 Hz
//   late   0.707 x eq -> eight damped combs -> four allpasses -> shelf 1
//   wet    0.999 x (0.707 tank 1 + 0.707 tank 2) + 0.058 x late -> shelf 2 -> tone low-pass
//   out    dry x input + wet x wet on each side (all gain pairs glide over 20 ms)
//
// Controls, 0..1 knobs: WetLvl is linear in dB from -75 to 0; Decay and Tone move the combs'
// damping (3585..8450 Hz) and the tone cutoff (500..7000 Hz) with the one-pole coefficient linear
// in the knob; Diffuse sets the comb feedback 0.88..0.95 (outside 0..1 or NaN: reported "doh"
// and taken as 0.88 itself); Dwell sets the comb feedback 0.89..0.94 and tank 2's feed into tank 1
// 0.55..0.59 (whichever of Diffuse and Dwell ran last decides the comb feedback). Dwell is taken
// as sent (a NaN counts as 0); its comb feedback is held inside +-0.9999 (a knob of about 2.2),
// where the combs still decay, and its cross-feed where the coupled tanks' loop gain would reach 1
// (about a knob of 6.5; see setDwell).
// The tank delays are whole samples whatever the sample rate; the tank loops close over one block
// besides them. Until a level setter runs the mixers use the record's 0.9999 and 0.99.
//
// The newer 1965 spring model (AcdSpring65New) derives from it and only passes its record.
//
// Built for one block size and sample rate; process takes that many samples. One owner thread;
// the constructor allocates, process allocates, locks and logs nothing.
class AcdSpringBaseNew {
public:
    AcdSpringBaseNew(const tables::TwoTankSpringConfig& config, int blockSize, float sampleRate);

    // count is the block size; an output may be its side's input. A larger count runs only the
    // block size, one at or below 0 runs nothing.
    void process(const float* inL, const float* inR, float* outL, float* outR, int count);

    // The wet knob and the dry level in dB: flag 0 glides, 1 jumps, any other value only stores
    // the level (until a later call passes it on).
    void setWetLvl(float knob, int flag);
    void setLevelDb(float db, int flag);
    void setDecay(float knob);
    void setDiffuse(float knob);
    void setDwell(float knob);
    // As setDwell, but the Dwell knob that getDwell reads stays as it was.
    void applyDwell(float knob);
    void setTone(float knob);
    // The tank, late and output mixers jump to the record's gains, then all four glide over
    // timeSec.
    void resetMixers(float timeSec, float sampleRate);

    int getBlockSize() const { return blockSize_; }
    float getLevelDb() const;
    float getWetLevelDb() const;
    float getDecayHz() const { return combs_.getDampingHz(0); }
    float getDiffuse() const { return combs_.getGain(0); }
    // The Dwell knob as last set, and the value last applied (by setDwell or applyDwell).
    float getDwell() const { return dwellKnob_; }
    float getDwellApplied() const { return dwellApplied_; }
    float getCrossFeed() const { return crossFeed_; }
    float getToneHz() const { return toneHz_; }
    // The tank mixer (pairA), the late mixer (pairB), the output mixer of a side (0 left) and the
    // tone low-pass, as built or last set.
    const SmoothedPair& getTankMixer() const { return pairA_; }
    const SmoothedPair& getLateMixer() const { return pairB_; }
    const SmoothedPair& getOutMixer(int side) const { return side == 0 ? outMixL_ : outMixR_; }
    const OnePoleLpf& getTone() const { return tone_; }
    // The input peaks (n 1 to 4), a tank's low-pass and short all-passes (tank 1 or 2), the late
    // path's four all-passes and the shelves (n 1 or 2), as built or last run.
    const BqPeak2& getInputEq(int n) const { return n == 1 ? eq1_ : n == 2 ? eq2_ : n == 3 ? eq3_ : eq4_; }
    const OnePoleLpf& getTankLowpass(int tank) const { return tank == 1 ? tankLowpass1_ : tankLowpass2_; }
    const AllpassDiffuserChain& getTankAllpasses(int tank) const { return tank == 1 ? tankAllpass1_ : tankAllpass2_; }
    const AllpassDiffuserChain& getAllpasses() const { return allpasses_; }
    const ReverbShelf& getShelf(int n) const { return n == 1 ? shelf1_ : shelf2_; }
    const SpringAllpassCascade& getCascade(int tank) const { return tank == 1 ? cascade1_ : cascade2_; }
    const DampedDelayArray& getCombs() const { return combs_; }

private:
    // Gives the output mixers the stored levels as the flag says.
    void passLevels(int flag);
    // One tank over count samples of work (its input) into out: its cascade, its three
    // all-passes, then its delay and its low-pass a sample at a time.
    static void runTank(SpringAllpassCascade& cascade, AllpassDiffuserChain& allpasses, FixedSampleDelay& delay,
                        OnePoleLpf& lowpass, float* work, float* out, int count);
    // process's stages: the input into tank 1's work (the tanks then run one after the other),
    // the late path into late.
    void feedInput(const float* inL, const float* inR, float* work, int count);
    void runLatePath(float* late, int count);

    std::int32_t blockSize_;
    float sampleRate_;
    const tables::TwoTankSpringConfig* config_;
    FixedSampleDelay tankDelay1_;
    FixedSampleDelay tankDelay2_;
    BqPeak2 eq1_;
    BqPeak2 eq2_;
    BqPeak2 eq3_;
    BqPeak2 eq4_;
    SpringAllpassCascade cascade1_;
    SpringAllpassCascade cascade2_;
    OnePoleLpf tankLowpass1_;
    OnePoleLpf tankLowpass2_;
    AllpassDiffuserChain tankAllpass1_;
    AllpassDiffuserChain tankAllpass2_;
    DampedDelayArray combs_;
    AllpassDiffuserChain allpasses_;
    ReverbShelf shelf1_;
    ReverbShelf shelf2_;
    OnePoleLpf tone_;
    // The tank mixer and the late mixer, (a, b) each: gain pairs like the output mixers, which
    // runLatePath steps a sample at a time as SmoothedGainPair::process would.
    SmoothedPair pairA_;
    SmoothedPair pairB_;
    // The output mixers, (dry, wet) per side.
    SmoothedPair outMixL_;
    SmoothedPair outMixR_;
    std::vector<float> eqBuf_;
    std::vector<float> tankIn_;
    std::vector<float> tank1Out_;
    std::vector<float> tank2Out_;
    std::vector<float> tankWork_;
    std::vector<float> late_;
    std::vector<float> combIn_;
    std::vector<float> dryL_;
    std::vector<float> dryR_;
    // The sample rate again, as the legacy springs keep it beside their levels.
    [[maybe_unused]] float sampleRate2_;
    float dwellKnob_ = 0.5f;
    float inputScale_;
    float toneHz_ = 0.0f;
    float dryGain_;
    float wetGain_;
    float tank1SelfGain_;
    float tank1To2Gain_;
    float tank2SelfGain_;
    float crossFeed_;
    float dwellApplied_ = 0.0f;
};
