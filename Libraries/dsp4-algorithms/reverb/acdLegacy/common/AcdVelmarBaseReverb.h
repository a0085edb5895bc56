#pragma once

#include <cstdint>
#include <vector>

#include "reverb/common/VelmarHallNetwork.h"
#include "tables/VelmarReverbConfigs.h"

// The legacy hall and room reverb: the shared hall network (VelmarHallNetwork tells the model, its
// limits and its threading) over one record, every control a 0..1 knob and WetLvl a linear gain.
// A plain class without virtual functions that holds the network's fields itself, its block size
// and sample rate first. Built with dry 1 and wet 0, so the output is the input until a wet level
// is set. The large hall and the small room derive from it and only pass their records.
class AcdVelmarBaseReverb : public VelmarHallNetwork<AcdVelmarBaseReverb> {
public:
    AcdVelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate);

    // The wet level as a linear knob; a knob below 0.001 gives 0.001 (-60 dB). flag as
    // setWetLevelLinear: 0 glides, 1 jumps, any other value only stores the level. The flag is an
    // int, the hall network's, for that third case; a unit's true and false arrive as 1 and 0, the
    // same call either way.
    void setWetLvl(float gain, int flag) { setWetLevelLinear(gain, flag); }
    int getBlockSize() const { return blockSize_; }

private:
    friend class VelmarHallNetwork<AcdVelmarBaseReverb>;
    // The file and lines this line's reports name.
    static const char* reportSource();
    static constexpr velmarhall::ReportLines kReportLines{207, 225, 121, 125};
    // The Decay and Tone knobs span the record's own ranges.
    static velmarhall::KnobEnds decayKnobEnds(const tables::VelmarReverbConfig& config) {
        return {config.decayMinHz, config.decayMaxHz};
    }
    static velmarhall::KnobEnds toneKnobEnds(const tables::VelmarReverbConfig& config) {
        return {config.toneMinHz, config.toneMaxHz};
    }

    // The legacy line keeps its states for its whole life.
    using VelmarHallNetwork<AcdVelmarBaseReverb>::reset;

    std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_; // kept with the design values; the setters use sampleRate2_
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
