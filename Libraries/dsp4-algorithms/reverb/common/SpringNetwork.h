#pragma once

#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "reverb/common/SectionCascade.h"
#include "tables/SpringReverbConfigs.h"

// The spring reverb network, every number from a constant record (tables/SpringReverbConfigs.h).
// Mono wet from the sum of both inputs, added to each dry input:
//
//   in     (left + right) x dwell scale -> peaking EQ (eq)
//   early  eq -> six-tap line with feedback                                         (erOut)
//   chirp  eq -> four input sections, plus 0.873 x the chirp line's previous block through
//          thirty dispersion sections -> 43.4 ms line (chirpOut): the loop closes over the
//          line and one block
//   late   combInGain x eq -> eight damped combs -> four allpasses -> shelf 1
//   wet    A: erGain x erOut + lateGain x late; B: chirpGain x chirpOut + lateGain2 x that;
//          shelf 2; one-pole tone low-pass
//   out    dry x input + wet x wet on each side (all gain pairs glide over smoothingSec)
//
// Controls: Decay sets the combs' damping (3585..8450 Hz), Tone the tone cutoff (4000..9000 Hz),
// each as a frequency or as a knob moving the one-pole coefficient linearly; Diffuse the comb
// feedback (0.88..0.95) and Dwell the input scale ((0.707..0.95) x 0.707); a Diffuse or Dwell
// outside 0..1 (or NaN) is reported "doh" and taken as the record's lowest value itself (0.88 or
// 0.707) on the knob scale. Levels are held in -60..0 dB; a NaN control counts as 0. The comb
// feedback stays below 1 for every value, and the chirp loop's gain (0.873 times the dispersion
// cascade's, at most 0.44) stays below 1.
//
// Until a level setter runs the output mixers use the record's 0.9999 and 0.99 whatever levels
// are stored. Two bases run the network: SpringBase (levels in dB, Decay and Tone in Hz) and the
// legacy AcdSpringBase (every control a 0..1 knob). Each holds the network's state as its own
// members (their layouts differ: the legacy one starts with its block size and sample rate); this
// template holds none and runs the steps on the members of the base it is instantiated for.
// Built for one block size and sample rate; process takes that many samples. One owner thread;
// the constructor allocates, process allocates, locks and logs nothing.
template <class Spring> class SpringNetwork {
public:
    // The lines the reports give, those of the file they are reported for: an invalid Dwell and
    // an invalid Diffuse.
    struct ReportLines {
        int dwell;
        int diffuse;
    };

    // What a level setter's flag does: with glideUnlessOne, 1 gives the mixers the levels at once
    // and any other value as targets; with storeUnlessZeroOrOne, 0 gives them as targets, 1 at
    // once, and any other value only stores the level.
    enum class LevelFlags { glideUnlessOne, storeUnlessZeroOrOne };

    // count must be the block size; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR, int count);

    // The levels, held in the level range; flag as LevelFlags says.
    void setDryLevelDb(float db, int flag);
    void setWetLevelDb(float db, int flag);
    // A linear wet gain (0 or below counts as 0.00001), held in the level range.
    void setWetLevelLinear(float gain, int flag);
    void setDecayHz(float hz);
    void setDecayKnob(float knob);
    void setToneHz(float hz);
    void setToneKnob(float knob);
    void setDiffuse(float knob);
    void setDwell(float knob);
    // Clears the lines, the input peak, the sections and the combs; the allpasses, shelves, tone
    // and the chirp line's last block stay.
    void reset();
    // The two wet mixers and the output mixers jump to the record's gains, then all four glide
    // over timeSec.
    void resetMixers(float timeSec, float sampleRate);

    int getBlockSize() const { return static_cast<int>(self().eqBuf.size()); }
    float getDecayHz() const { return self().combs.getDampingHz(0); }
    float getDiffuse() const { return self().combs.getGain(0); }
    // The delay lengths in samples (the record's milliseconds at the sample rate, truncated) of
    // comb n, 0 to 7, and of all-pass stage n, 0 to 3.
    int getCombLength(int n) const { return self().combs.getLength(n); }
    int getAllpassLength(int n) const { return self().allpasses.getLength(n); }
    // The four all-pass stages, as built from the record.
    const AllpassDiffuserChain& getAllpasses() const { return self().allpasses; }
    // The eight damped combs, as built or last set.
    const DampedDelayArray& getCombs() const { return self().combs; }
    float getDwell() const { return self().dwellScale; }
    float getToneHz() const { return self().toneHz; }
    // The input peak, the two shelves (n 1 or 2) and the tone low-pass as they stand.
    const BqPeak2& getInputEq() const { return self().inputEq; }
    const ReverbShelf& getShelf(int n) const { return n == 1 ? self().shelf1 : self().shelf2; }
    const OnePoleLpf& getToneFilter() const { return self().tone; }
    // The early-reflection and chirp lines, as built from the record or last run.
    const ConstFractDelay& getEarlyLine() const { return self().erLine; }
    const ConstFractDelay& getChirpLine() const { return self().chirpLine; }
    // The chirp line's output of the last block (the chirp loop's output), blockSize samples.
    const float* getChirpOut() const { return self().chirpOut.data(); }
    float getDryLevelDb() const;
    float getWetLevelDb() const;

protected:
    SpringNetwork() = default;

    // The network's members as a base's constructor builds them (steps 2 to 12 of its build): the
    // lines, filters, sections, combs, allpasses, shelves and tone from the record, the work
    // buffers zeroed, the stored levels and the record's mixer gains, the lines cleared.
    void build(float initialDryDb, float initialWetGain);

private:
    Spring& self() { return static_cast<Spring&>(*this); }
    const Spring& self() const { return static_cast<const Spring&>(*this); }
    // A knob outside 0..1 is reported at the line given and becomes the record value given.
    float checkedKnob(float knob, float fallback, int line) const;
    // Gives the output mixers the stored levels as the flag says.
    void passLevels(int flag);
};
