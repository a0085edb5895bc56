#pragma once

#include <cstdint>
#include <vector>

#include "common/ChorusSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"
#include "tables/VelmarReverbConfigs.h"

// The hall base (rvb::VelmarBaseReverb) with the late reverb chorused: in front of the comb banks the
// mono input passes a one-pole low-cut (20..800 Hz), takes three times the dwelled comb input gain,
// and runs through a stereo sine chorus whose left and right outputs feed the left and right
// combs. The early reflections take the full band and no chorus.
//
// Controls: WetLvl in dB (-60 dB or below mutes the wet path, above it is held in the level range);
// Depth 0..1 sets the chorus sweep, scaled down as the rate rises (about 0.99 of 10 ms at 0.1 Hz,
// 0.63 at 0.8 Hz, 0.05 at 8 Hz); RateHz is the chorus rate; LowCut 0..1 moves the low-cut from
// 20 Hz to 800 Hz at once, and on along the same line outside 0..1. Depth and rate glide in the
// chorus. A NaN control counts as 0 (it would stay in the chorus or the low-cut for good); a cutoff below 0 Hz runs the lag at 0 Hz (a negative one
// would make the low-cut grow without bound), though getLowCutHz() reports it. The chorus
// starts at 0.8 Hz with 3.5 ms of sweep around 18.875 ms until Depth or RateHz is set.
//
// Built with dry 1 and wet 0 (the output is the input until a wet level is set) for one block size
// and sample rate; process takes that many samples. One owner thread; the constructor allocates,
// process allocates, locks and logs nothing.
namespace rvb {

class VelmarModulatedReverb : public VelmarBaseReverb {
public:
    VelmarModulatedReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate);

    // count must be the block size; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR, int count);

    // The wet level in dB; at -60 dB or below the mixers get a wet gain of 0 (flag 0 as
    // targets, 1 at once, any other flag nothing) and the stored wet gain stays as it was.
    void setWetLevelDb(float db, int flag) override;
    void setDepth(float knob);
    void setRateHz(float hz);
    void setLowCut(float knob);
    // Clears the chorus, the low-cut and every line and filter state of the network.
    void reset() override;

    float getDepth() const { return depth_; }
    float getRateHz() const { return chorus_.getRate(); }
    float getLowCutHz() const { return lowCutHz_; }
    // The gains from the low-cut input into the chorus ahead of the left and the right combs: three
    // times the network's dwelled comb input gains.
    float getChorusInputGainLeft() const;
    float getChorusInputGainRight() const;
    // The chorus as it runs (its current tap delays, ms, and the sweep it was last given: its depth
    // smoother's target, depth x the rate's share x 10 ms).
    const ChorusSine& getChorus() const { return chorus_; }
    // The low-cut lag ahead of the chorus (its coefficient and state).
    const OnePoleLag& getLowCut() const { return lowCut_; }

private:
    void applyDepth();

    [[maybe_unused]] std::int32_t blockSize_;
    ChorusSine chorus_;
    // The allpass stages run per side (the base network runs all four).
    [[maybe_unused]] std::int32_t allpassCount_ = 4;
    std::vector<float> chorusOutL_;
    std::vector<float> chorusOutR_;
    float depth_ = 0.0f;
    float lowCutHz_;
    OnePoleLag lowCut_;
};

} // namespace rvb
