#pragma once

#include <vector>

#include "reverb/common/SpringNetwork.h"
#include "tables/SpringReverbConfigs.h"

// The spring reverb base: the spring network (SpringNetwork tells the model, its limits and its
// threading) over one record, with the dry and wet levels in dB, Decay and Tone in Hz and Dwell
// and Diffuse as 0..1 knobs. It stores a dry level of -12 dB and a wet level of -60 dB at
// construction; the output mixers use the record's gains until a level setter runs.
class SpringBase : public SpringNetwork<SpringBase> {
public:
    SpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate);

    // The wet level in dB. Both levels take flag 1 at once and any other value as targets.
    void setLevelDb(float db, int flag) { setWetLevelDb(db, flag); }
    float getLevelDb() const { return getWetLevelDb(); }

private:
    friend class SpringNetwork<SpringBase>;
    static constexpr LevelFlags kLevelFlags = LevelFlags::glideUnlessOne;
    // The lines of this base's reports: Dwell and Diffuse.
    static constexpr ReportLines kReportLines{192, 209};
    static const char* logSource();

    const tables::SpringReverbConfig* config; // not owned
    ConstFractDelay erLine;
    ConstFractDelay chirpLine;
    BqPeak2 inputEq;
    SectionCascade inputSections;
    SectionCascade dispersionSections;
    DampedDelayArray combs;
    AllpassDiffuserChain allpasses;
    ReverbShelf shelf1;
    ReverbShelf shelf2;
    OnePoleLpf tone;
    // (early, late) and (chirp, running sum) of the wet mix.
    SmoothedPair pairA;
    SmoothedPair pairB;
    SmoothedPair outMixL;
    SmoothedPair outMixR;
    std::vector<float> eqBuf;
    std::vector<float> chirpIn; // the dwell-scaled input, then the chirp line's input
    std::vector<float> chirpOut; // kept from one block to the next
    std::vector<float> dispOut;
    std::vector<float> late;
    std::vector<float> combIn;
    std::vector<float> dryL;
    std::vector<float> dryR;
    std::vector<float> erOut;
    float sampleRate2;
    float dwellScale;
    float toneHz = 0.0f;
    float dryGain = 0.0f;
    float wetGain = 0.0f;
};
