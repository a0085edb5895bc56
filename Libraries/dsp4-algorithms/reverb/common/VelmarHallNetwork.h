#pragma once

#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "tables/VelmarReverbConfigs.h"

// The shared parts of both bases: how the output mixers start and the lines of the reports.
namespace velmarhall {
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
// The cutoffs a Decay or Tone knob of 0 and of 1 stands for, before the clamp to the record's range.
struct KnobEnds {
    float lowHz;
    float highHz;
};
// A work buffer of one block, zeroed.
inline std::vector<float> workBuffer(int blockSize) {
    return std::vector<float>(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f);
}
} // namespace velmarhall


// The hall and room reverb network that the Velmar halls and room share, every number from a
// constant record (tables/VelmarReverbConfigs.h). Mono in (the mean of both inputs), stereo out:
//
//   early:  six-tap line with feedback -> first-order shelf                       (erOut)
//   late:   dwell x comb input gain -> 8 damped feedback combs -> 4 allpasses -> shelf, a bank
//           per side with slightly different lengths, so a mono input leaves as two signals
//   mix:    erGain x erOut + lateGain x late, x outGain, one-pole tone low-pass per side
//   out:    dry x input + wet x reverb per side (all four gain pairs glide over smoothingSec)
//
// Controls: Decay moves the combs' damping coefficient linearly between the cutoffs of its knob's
// ends (the record's range on the legacy line, fixed ones on the newer), then holds the cutoff in
// the record's range (and below fs / 2.001); Diffuse sets every comb's feedback (diffuseMin..Max);
// Dwell scales the comb input (dwellMin..Max); Tone moves the tone cutoff as Decay does the
// damping. Diffuse and Dwell outside 0..1 (or NaN) are reported and act as 0; the levels are
// held in levelMinDb..levelMaxDb (a dry level outside it is reported "doh"). Decay and Tone
// change at once, the levels glide unless set immediately. A NaN Decay, Tone or level counts as
// 0: it would pass the frequency and level clamps as no number and leave the combs' damping, the
// tone low-passes or the output mixers not a number for good. The comb feedback stays below 1 for
// every value (CombFilterBank holds it there).
//
// The legacy line starts with dry 1 and wet 0, so its output is the input until a wet level is
// set; the newer line keeps the record's initial mixer gains until a level setter runs. Two bases
// derive from this class, the legacy AcdVelmarBaseReverb and rvb::VelmarBaseReverb, and an owner
// may replace the comb inputs (beginBlock, then its own stage into combInputLeft/Right, then
// finishBlock). The network is written once here, over the fields each base holds as its own
// (config_ .. toneR_; the legacy base also blockSize_ and sampleRate_), as SweptStereoEffect is;
// each base names this class a friend and gives the file and lines its reports name
// (reportSource(), kReportLines). Built for one block size and sample rate; process takes that
// many samples. One owner thread; the bases' constructors allocate, process allocates, locks and
// logs nothing.
template <class Reverb>
class VelmarHallNetwork {
public:
    using StartLevels = velmarhall::StartLevels;
    using ReportLines = velmarhall::ReportLines;
    using KnobEnds = velmarhall::KnobEnds;

    // count must be the block size; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR, int count);

    // Decay and tone move the one-pole coefficient linearly between the cutoffs of the base's knob
    // ends (Reverb::decayKnobEnds, Reverb::toneKnobEnds), then hold the cutoff in the record's range:
    // the legacy line's ends are the record's own ranges (the small room's 1500..6500 Hz decay
    // included), the newer line's fixed 3590..19800 Hz and 500..6000 Hz whatever the record says.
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

    // The work buffers hold one block.
    int getBlockSize() const { return static_cast<int>(self().bufMain_.size()); }
    float getLevelDb() const;
    float getWetLevelDb() const;
    float getWetGain() const { return self().wetGain_; }
    float getDecayHz() const { return self().combsL_.getDampingHz(0); }
    float getDiffuse() const { return self().combsL_.getFeedback(0); }
    float getDwell() const { return self().dwell_; }
    // The delay lengths in samples (each record's milliseconds at the sample rate, truncated) of comb
    // n, 0 to 7, and of all-pass stage n, 0 to 3, of the left or the right bank.
    int getCombLength(bool left, int n) const { return (left ? self().combsL_ : self().combsR_).getLength(n); }
    int getAllpassLength(bool left, int n) const { return (left ? self().allpassL_ : self().allpassR_).getLength(n); }
    // The left or right bank's four all-pass stages, as built from the record.
    const AllpassDiffuserChain& getAllpasses(bool left) const { return left ? self().allpassL_ : self().allpassR_; }
    // The left or right bank's eight combs, as built or last set.
    const CombFilterBank& getCombs(bool left) const { return left ? self().combsL_ : self().combsR_; }
    float getToneHz() const { return self().toneHz_; }
    // The left or right tone low-pass, at the tone cutoff.
    const OnePoleLpf& getToneFilter(bool left) const { return left ? self().toneL_ : self().toneR_; }
    float getCombInputGainLeft() const { return self().combGainL_; }
    float getCombInputGainRight() const { return self().combGainR_; }
    // The early-reflection shelf and the left or right late shelf, as built from the record.
    const ReverbShelf& getEarlyShelf() const { return self().erShelf_; }
    // The early-reflection line, as built from the record or last run.
    const ConstFractDelay& getEarlyLine() const { return self().erLine_; }
    const ReverbShelf& getLateShelf(bool left) const { return left ? self().lateShelfL_ : self().lateShelfR_; }

protected:
    // The steps of construction after the fields are built: the mixers, the tone, the cleared
    // early line, and for the legacy line the 0 dB dry level.
    void finishConstruction(StartLevels start);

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

    float* monoBuffer() { return self().bufMain_.data(); }
    float* combInputLeft() { return self().combInL_.data(); }
    float* combInputRight() { return self().combInR_.data(); }
    float combGainLeft() const { return self().combGainL_; }
    float combGainRight() const { return self().combGainR_; }
    float dryGain() const { return self().dryGain_; }
    // Gives both output mixers (dry, wet) without storing them as the levels.
    void setOutputGains(float dry, float wet, bool immediate);
    // The rate the setters work at.
    float sampleRate() const { return self().sampleRate2_; }
    const tables::VelmarReverbConfig& config() const { return *self().config_; }

private:
    Reverb& self() { return static_cast<Reverb&>(*this); }
    const Reverb& self() const { return static_cast<const Reverb&>(*this); }
};
