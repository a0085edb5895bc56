#pragma once

#include <vector>

#include "reverb/common/VelmarHallNetwork.h"
#include "tables/VelmarReverbConfigs.h"

namespace rvb {

// The newer hall reverb base: the shared hall network (VelmarHallNetwork tells the model, its
// limits and its threading) over one record, with the levels in dB and Decay and Tone also in Hz
// (held in the record's ranges). It holds the network's fields itself; being polymorphic, it holds
// no block size or sample rate (its work buffers hold one block, and the setters work at
// sampleRate2_). Its output mixers keep the record's initial gains until a level setter runs. The
// wet level and the reset are virtual, so a derived reverb can change what they do (the modulated
// hall mutes its wet path at -60 dB and clears its chorus too); the class has no virtual
// destructor, and its owners hold the derived reverbs by value.
class VelmarBaseReverb : public VelmarHallNetwork<VelmarBaseReverb> {
public:
    VelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate);

    // The wet level in dB, named like the network's setLevelDb and setWetLevelLinear beside it:
    // the modulated halls' wetlvl handlers reach it through this first virtual slot, which their
    // reverb overrides to mute at -60 dB. flag 0 glides, 1 jumps, any other value only stores the
    // level.
    virtual void setWetLevelDb(float db, int flag);
    // Clears every line and filter state; gains and settings stay.
    virtual void reset();

    using VelmarHallNetwork<VelmarBaseReverb>::setDecayHz;
    using VelmarHallNetwork<VelmarBaseReverb>::setToneHz;

protected:
    // The damping and tone cutoffs read back are the legacy line's accessors; this line gives them
    // only to a derived class.
    using VelmarHallNetwork<VelmarBaseReverb>::getDecayHz;
    using VelmarHallNetwork<VelmarBaseReverb>::getToneHz;

private:
    friend class VelmarHallNetwork<VelmarBaseReverb>;
    // The file and lines this line's reports name.
    static const char* reportSource();
    static constexpr velmarhall::ReportLines kReportLines{220, 238, 128, 132};
    // The Decay and Tone knobs span fixed 3590..19800 Hz and 500..6000 Hz whatever the record holds;
    // the cutoff is then held in the record's range. The modulated halls' records hold those very
    // ranges, so for them the two agree; over another record (the small room's 1500..6500 Hz decay)
    // a Decay of 0 gives 3590 Hz and one above about 0.38 the record's top.
    static velmarhall::KnobEnds decayKnobEnds(const tables::VelmarReverbConfig&) { return {3590.0f, 19800.0f}; }
    static velmarhall::KnobEnds toneKnobEnds(const tables::VelmarReverbConfig&) { return {500.0f, 6000.0f}; }

    const tables::VelmarReverbConfig* config_; // not owned
    ConstFractDelay erLine_;
    CombFilterBank combsL_;
    CombFilterBank combsR_;
    ReverbShelf erShelf_;
    ReverbShelf lateShelfL_;
    ReverbShelf lateShelfR_;
    AllpassDiffuserChain allpassL_;
    AllpassDiffuserChain allpassR_;
    // (early, late) of each side's early/late mix.
    SmoothedPair erMixL_;
    SmoothedPair erMixR_;
    // (dry, wet) of each side's output mix.
    SmoothedPair outMixL_;
    SmoothedPair outMixR_;
    std::vector<float> bufMain_;
    std::vector<float> bufAux_;
    std::vector<float> dryL_;
    std::vector<float> dryR_;
    std::vector<float> erOut_;
    std::vector<float> combInL_;
    std::vector<float> combInR_;
    // The rate the setters work at, a copy of the sample rate.
    float sampleRate2_;
    float dryGain_ = 1.0f;
    float wetGain_ = 0.0f;
    float dwell_ = 0.5f;
    float toneHz_;
    // The record's comb input gains and wet output gain, copied at construction.
    float combInGainL_;
    float combInGainR_;
    float outGain_;
    float combGainL_;
    float combGainR_;
    OnePoleLpf toneL_;
    OnePoleLpf toneR_;
};

} // namespace rvb
