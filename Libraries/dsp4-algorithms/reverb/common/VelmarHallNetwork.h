#pragma once

#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "tables/VelmarReverbConfigs.h"

// The hall and room reverb network that the Velmar halls and room share, every number from a
// constant record (tables/VelmarReverbConfigs.h). Mono in (the mean of both inputs), stereo out:
//
//   early:  six-tap line with feedback -> first-order shelf                       (erOut)
//   late:   dwell x comb input gain -> 8 damped feedback combs -> 4 allpasses -> shelf, a bank
//           per side with slightly different lengths, so a mono input leaves as two signals
//   mix:    erGain x erOut + lateGain x late, x outGain, one-pole tone low-pass per side
//   out:    dry x input + wet x reverb per side (all four gain pairs glide over smoothingSec)
//
// Controls: Decay moves the combs' damping coefficient linearly from the record's lowest to its
// highest cutoff (limited to fs / 2.001); Diffuse sets every comb's feedback (diffuseMin..Max);
// Dwell scales the comb input (dwellMin..Max); Tone moves the tone cutoff as Decay does the
// damping. Diffuse and Dwell outside 0..1 (or NaN) are reported and act as 0; the levels are
// held in levelMinDb..levelMaxDb (a dry level outside it is reported "doh"). Decay and Tone
// change at once, the levels glide unless set immediately. A NaN Decay, Tone or level counts as
// 0: it would pass the frequency and level clamps as no number and leave the combs' damping, the
// tone low-passes or the output mixers not a number for good. The comb feedback stays below 1 for every value (CombFilterBank holds it there).
//
// The legacy line starts with dry 1 and wet 0, so its output is the input until a wet level is
// set; the newer line keeps the record's initial mixer gains until a level setter runs. Two bases
// derive from this class, the legacy AcdVelmarBaseReverb and rvb::VelmarBaseReverb, and an owner
// may replace the comb inputs (beginBlock, then its own stage into combInputLeft/Right, then
// finishBlock). Both bases hold the network's state through this one class rather than a copy
// each, so the two lines cannot drift apart; the newer line therefore holds the block size and
// sample rate too. Built for one block size and sample rate; process takes that many samples. One
// owner thread; the constructor allocates, process allocates, locks and logs nothing.
class VelmarHallNetwork {
public:
    // How the output mixers start: at dry 1 and wet 0 (a 0 dB dry level set at once, as the last
    // step of construction), or at the record's initial gains.
    enum class StartLevels { unityDry, recordGains };
    // The lines the reports give, those of the file they are reported for: an invalid Dwell, an
    // invalid Diffuse, a dry level below and above the level range.
    struct ReportLines {
        int dwell;
        int diffuse;
        int levelBelow;
        int levelAbove;
    };

    // logSource names the file the reports give.
    VelmarHallNetwork(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate, const char* logSource,
                      ReportLines lines, StartLevels start);

    // count must be the block size; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR, int count);

    void setDecay(float knob);
    void setDiffuse(float knob);
    void setDwell(float knob);
    void setTone(float knob);
    // The wet level, a linear gain or dB, held in the level range (a linear 0 gives -60 dB, not
    // silence). flag 0 gives the mixers the levels as targets, 1 at once; any other flag only
    // stores the wet gain, which the next level call that passes the gains on brings in.
    void setWetLevelLinear(float gain, int flag);
    void setWetLevelDb(float db, int flag);
    void setLevelDb(float db, bool immediate);
    // Clears every line and filter state; gains and settings stay.
    void reset();
    // Gives both tone low-passes the stored tone cutoff again.
    void refreshTone();
    // The early/late and output mixers jump to the record's gains, then all four glide over timeSec.
    void resetMixers(float timeSec, float sampleRate);

    int getBlockSize() const { return blockSize_; }
    float getLevelDb() const;
    float getWetLevelDb() const;
    float getWetGain() const { return wetGain_; }
    float getDecayHz() const { return combsL_.getDampingHz(0); }
    float getDiffuse() const { return combsL_.getFeedback(0); }
    float getDwell() const { return dwell_; }
    float getToneHz() const { return toneHz_; }
    float getCombInputGainLeft() const { return combGainL_; }

protected:
    // The damping cutoff and the tone cutoff in Hz, held in the ranges their knobs span (the
    // damping below fs / 2.001 too).
    void setDecayHz(float hz);
    void setToneHz(float hz);

    // Early reflections into the early buffer; the mono mix left in the main buffer.
    void beginBlock(const float* inL, const float* inR, int count);
    // The plain comb inputs: the mono mix times the dwelled comb gain.
    void plainCombInputs(int count);
    // Combs, allpasses, shelves, early/late mix, tone and dry/wet out.
    void finishBlock(float* outL, float* outR, int count);
    // The same with the comb banks reading the owner's comb inputs (count samples each).
    void finishBlock(const float* combInL, const float* combInR, float* outL, float* outR, int count);

    float* monoBuffer() { return bufMain_.data(); }
    float* combInputLeft() { return combInL_.data(); }
    float* combInputRight() { return combInR_.data(); }
    float combGainLeft() const { return combGainL_; }
    float combGainRight() const { return combGainR_; }
    float dryGain() const { return dryGain_; }
    // Gives both output mixers (dry, wet) without storing them as the levels.
    void setOutputGains(float dry, float wet, bool immediate);
    float sampleRate() const { return sampleRate_; }
    const tables::VelmarReverbConfig& config() const { return *config_; }

private:
    int blockSize_;
    float sampleRate_;
    const tables::VelmarReverbConfig* config_; // not owned
    ConstFractDelay erLine_;
    CombFilterBank combsL_;
    CombFilterBank combsR_;
    ReverbShelf erShelf_;
    ReverbShelf lateShelfL_;
    ReverbShelf lateShelfR_;
    AllpassDiffuserChain allpassL_;
    AllpassDiffuserChain allpassR_;
    SmoothedGainPair erMixL_;
    SmoothedGainPair erMixR_;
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
    // The rate the setters work at, a copy of sampleRate_.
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
    const char* logSource_;
    ReportLines lines_;
};
