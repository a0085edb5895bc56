#pragma once

#include <cstdint>
#include <vector>

#include "reverb/common/SpringNetwork.h"
#include "tables/SpringReverbConfigs.h"

// The legacy spring reverb base: the spring network (SpringNetwork tells the model, its limits and
// its threading) over one record, every control a 0..1 knob: WetLvl is a linear gain, Decay and
// Tone move their one-pole coefficients linearly across the record's ranges. It stores a dry level
// of -0.1 dB and the wet gain of a knob of 0 (0.001) at construction; the output mixers use the
// record's gains until a level setter runs.
class AcdSpringBase : public SpringNetwork<AcdSpringBase> {
public:
    AcdSpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate);

    // The wet level as a linear knob (0 or below counts as 0.00001, held at -60 dB), and the dry
    // level in dB: flag 0 glides, 1 jumps, any other value only stores the level.
    void setWetLvl(float gain, int flag) { setWetLevelLinear(gain, flag); }
    void setLevelDb(float db, int flag) { setDryLevelDb(db, flag); }
    void setDecay(float knob) { setDecayKnob(knob); }
    void setTone(float knob) { setToneKnob(knob); }

    float getLevelDb() const { return getDryLevelDb(); }

private:
    friend class SpringNetwork<AcdSpringBase>;
    static constexpr LevelFlags kLevelFlags = LevelFlags::storeUnlessZeroOrOne;
    // The lines of this base's reports: Dwell and Diffuse.
    static constexpr ReportLines kReportLines{193, 210};
    static const char* logSource();
    // The legacy line keeps its states for its whole life.
    using SpringNetwork<AcdSpringBase>::reset;

    [[maybe_unused]] std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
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
