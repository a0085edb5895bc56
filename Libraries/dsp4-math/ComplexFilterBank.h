#pragma once

#include <array>
#include <memory>
#include <vector>

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/PitchBand.h"
#include "dsp4-math/ZeroedArray.h"

// Analysis and resynthesis engine of the polyphonic pitch effects (octaves, pitch shift, chords,
// dual pitch, freeze, deep freeze, gated freeze, swell). The input is split into bands on an
// auditory (ERB) scale; each band resynthesises its own partial from its amplitude and
// instantaneous frequency, and the bank sums the bands. Bands above the second are delayed per
// bank so that the partials of all bands line up despite the longer group delay of the low
// bands.
//
// Four banks of 100 bands: A, B and C (3, 4 and 5 bands per step of 4 ERB numbers, selected by
// setType) serve the shift, octave, chord and dual sums; D (its spacing given to the
// constructor) serves the track and freeze sums. Every sum starts at band 1. A bank holds at
// most 100 bands; a layout that needs more is cut at 100 with a warning, and bands whose centre
// would reach half the sample rate are not used.
//
// An effect that runs only the track and freeze sums builds bank D alone (Banks::onlyD): banks
// A to C then hold no bands (their counts are 0, their band getters have nothing to return) and
// the shift, octave, chord and dual sums return silence.
//
// Built once (all storage is allocated by the constructor); the effect then calls setters from
// its parameter handlers and one processing operation per input sample, or its block form per
// block. The processing operations allocate, lock and log nothing. One owner thread.
class ComplexFilterBank {
public:
    static constexpr int kMaxBands = 100;
    static constexpr int kMaxPeaks = 50;
    static constexpr float kShiftGain = 1.5f;
    static constexpr float kTrackGain = 2.4f;
    // Onset detector of the gated freeze: a fast level this far above the slow one is an onset,
    // a slow level under the floor re-arms, and so does a fast level this far under the slow one
    // (the bank's own rule; the stand-alone OnsetDetector with the same settings re-arms sooner,
    // at (4 - 3) dB above it).
    static constexpr float kOnsetRiseDb = 4.0f;
    static constexpr float kOnsetFloorDb = -55.0f;
    static constexpr float kOnsetRearmDb = 3.0f;

    struct Peak {
        float freqHz;
        float amplitude;
        int band;
    };

    // The banks the constructor builds.
    enum class Banks { all, onlyD };

    ComplexFilterBank(int blockSize, float sampleRate, float bandsPerStepD, float stepD, float maxFreqHz,
                      Banks banks = Banks::all);

    // 0 selects bank A, 1 bank B, 2 bank C; other values change nothing.
    void setType(int type);
    void setTranspose(int semitones);
    // Changes within the same 10-cent step are ignored.
    void setFineTune(float cents);
    void setRatio(float ratio);
    void setRatioD(float ratio);
    void setChordA(int semitones);
    void setChordB(int semitones);
    void setChordC(int semitones);
    void setAll(float attackSec);
    void setOutputBank(float timeSec);
    void setBankParameter(int updateInterval);
    void setNoDelay(bool flag) { noDelay_ = flag; }
    // int(15·x) bands removed from the top of the sum; the reduction is kept within the bank.
    void setChordReduction(float x) { chordReduction_ = reductionBands(x); }
    void setDualReduction(float x) { dualReduction_ = reductionBands(x); }
    void setGatedReduction(float x) { gatedReduction_ = reductionBands(x); }

    // Deep freeze and freeze (the tuned bands of bank D).
    void setHoldEnabled(bool flag);
    void setDecayMode(bool flag);
    void setDecayFactor(float factor);
    void clearHeld();
    void update(bool group);
    void capture(bool group);
    void setHoldFixed(bool flag, bool group);

    // Gated freeze.
    void setFreezeSwitch(int t);
    void setFreezeMode(int mode);

    // One input sample each.
    float processShift(float x);
    std::array<float, 6> processOctaves(float x);
    std::array<float, 3> processChord(float x);
    std::array<float, 2> processDual(float x);
    float processTrack(float x);
    float processDeepFreeze(float x);
    float processFreeze(float x);
    float processGatedFreeze(float x);

    // The same over a block: out[i] is what the one-sample operation would return for in[i],
    // bit for bit, and the bank is left as those calls would leave it. While every band of the
    // sum runs (no reduction, and for the delayed sums no reduced call so far) the analysis of
    // up to kGroupSamples samples runs at once, band by band with the filter state in
    // registers; otherwise each sample runs as one call.
    void processShiftBlock(const float* in, float* out, int samples);
    void processOctavesBlock(const float* in, std::array<float, 6>* out, int samples);
    void processChordBlock(const float* in, std::array<float, 3>* out, int samples);
    void processDualBlock(const float* in, std::array<float, 2>* out, int samples);
    void processTrackBlock(const float* in, float* out, int samples);
    void processDeepFreezeBlock(const float* in, float* out, int samples);
    void processFreezeBlock(const float* in, float* out, int samples);
    void processGatedFreezeBlock(const float* in, float* out, int samples);

    int getBlockSize() const { return blockSize_; }
    // The gated freeze's onset followers: the fast one (true) and the slow one.
    const AttackReleaseGain& getOnsetFollower(bool fast) const { return fast ? fastFollower_ : slowFollower_; }
    // The samples of the ring the onset test reads the input through (its delay).
    std::size_t getOnsetDelaySamples() const { return onsetRing_.size(); }
    int getBandCountA() const { return countA_; }
    int getBandCountB() const { return countB_; }
    int getBandCountC() const { return countC_; }
    int getBandCountD() const { return countD_; }
    int getSelectedType() const { return type_; }
    int getSelectedBandCount() const { return selectedCount_; }
    // The top bands the dual form leaves out.
    int getDualReduction() const { return dualReduction_; }
    float getMaxFreqHz() const { return maxFreqHz_; }
    const PitchBand& getBandA(int i) const { return bankA_[static_cast<std::size_t>(i)]; }
    const PitchBand& getBandB(int i) const { return bankB_[static_cast<std::size_t>(i)]; }
    const PitchBand& getBandC(int i) const { return bankC_[static_cast<std::size_t>(i)]; }
    const PitchBand& getBandD(int i) const { return bankD_[static_cast<std::size_t>(i)]; }
    // A held value written here reaches the freeze sums at the next update, capture,
    // setHoldFixed or clearHeld (see Lanes::heldAmp).
    PitchBand& getBandD(int i) { return bankD_[static_cast<std::size_t>(i)]; }
    // The output magnitude of band i of the selected bank (A, B or C) at its last analysis; 0
    // when banks A to C were not built.
    float getSelectedMagnitude(int i) const {
        const Lanes* lanes = type_ == 0 ? lanesA_.get() : (type_ == 1 ? lanesB_.get() : lanesC_.get());
        return lanes != nullptr ? lanes->magnitude[i] : 0.0f;
    }
    int getPeakCount() const { return peakCount_; }
    const Peak& getPeak(int i) const { return peaks_[static_cast<std::size_t>(i)]; }
    float getGatedGain() const { return gatedGain_; }

    // The analysis of one bank as arrays over its bands (a band's index is its lane), so that
    // the per-sample work of all bands runs in vector registers: the complex band-pass of each
    // band (the coefficients of its PitchBand::filter, which is not run itself), its previous
    // output, and this sample's input, output, magnitude and phase advance. Each lane rounds
    // exactly as BqBandPassComplex::process, the magnitude and tracking::phaseAdvance do. The
    // phase advance is
    // computed only on the samples whose sum reads it (every sample for the octave and track
    // sums, at the analysis updates for the others). Also the two attack/release followers of
    // each band's magnitude (env1 for the octave, chord, dual and track sums, env2 for the
    // gated sum; the AttackReleaseFilter rule with shared coefficients), the resynthesis phases
    // and the per-band terms of a sum. Every sum adds its terms in band order, as one chain of
    // additions; the six octave sums add theirs band by band as the lanes of one vector.
    struct Lanes {
        static constexpr int kOctaves = 6;
        // Room for whole vectors past the last band: when a sum covers every band of its bank,
        // the loops run from lane 0 up to a multiple of 8 (band 0 and the lanes past the bank
        // are never read), which keeps them free of scalar remainders.
        static constexpr int kCapacity = (kMaxBands + 7) / 8 * 8;
        alignas(32) float b0[kCapacity];
        alignas(32) float b1[kCapacity];
        alignas(32) float b2[kCapacity];
        alignas(32) float a1[kCapacity];
        alignas(32) float minusTwoIm[kCapacity];
        alignas(32) float squareRe[kCapacity];
        alignas(32) float squareIm[kCapacity];
        alignas(32) float gainSquared[kCapacity];
        // The filter's state and output as pairs: [parity] holds the latest sample's values
        // (x1, s1, o1 and the output), [1 - parity] those of the sample before (x2, s2, o2 and
        // the previous output). A sample writes its values over the older half and flips the
        // parity, so no value is copied from one half to the other. (The second section's input
        // history is the real part of s1 and s2, as in BqBandPassComplex.)
        int parity = 0;
        alignas(32) float x[2][kCapacity];
        alignas(32) float sRe[2][kCapacity];
        alignas(32) float sIm[2][kCapacity];
        alignas(32) float oRe[2][kCapacity];
        alignas(32) float oIm[2][kCapacity];
        alignas(32) float outRe[2][kCapacity];
        alignas(32) float outIm[2][kCapacity];
        alignas(32) float input[kCapacity];
        alignas(32) float magnitude[kCapacity];
        alignas(32) float advance[kCapacity];
        alignas(32) float envAttack[kCapacity];
        alignas(32) float envRelease[kCapacity];
        alignas(32) float env1[kCapacity];
        alignas(32) float env2[kCapacity];
        // The analysis updates: a band's counter runs to its interval, then sets updateNow
        // (cleared by the sum that reads the update).
        alignas(32) int counter[kCapacity];
        alignas(32) int updateInterval[kCapacity];
        alignas(32) int updateNow[kCapacity];
        // The transposition ratio of each band (a copy of PitchBand::ratio, written with it).
        alignas(32) float ratio[kCapacity];
        // The freeze sums' glides (OnePoleLpf's rule; a band's two glides share their weights),
        // and the gated sum's latch: whether the band holds (a copy of its FreezeLatch::hold,
        // written wherever the latch changes), the |advance| latched at its last update and the
        // level a freeze starts from.
        alignas(32) float glideInput[kCapacity];
        alignas(32) float glideFeedback[kCapacity];
        alignas(32) float ampGlide[kCapacity];
        alignas(32) float stepGlide[kCapacity];
        alignas(32) int hold[kCapacity];
        alignas(32) float latchStep[kCapacity];
        alignas(32) float envSnapshot[kCapacity];
        // The freeze and deep freeze holds: each band's counter to its next take of the live (or
        // held) partial, the deep freeze flags, and a copy of PitchBand::heldAmp and heldStep,
        // written wherever the bank changes them (a write through getBandD reaches the sums at
        // the next update, capture, setHoldFixed or clearHeld).
        alignas(32) int holdCounter[kCapacity];
        alignas(32) int holdEnabled[kCapacity];
        alignas(32) int holdFixed[kCapacity];
        alignas(32) int captureOnce[kCapacity];
        alignas(32) float heldAmp[kCapacity];
        alignas(32) float heldStep[kCapacity];
        // The resynthesis: a sum's per-band step and level, the phases of the shift, track and
        // gated sums (phase) and of the freeze sums (holdPhase), and the octave phases.
        alignas(32) float step[kCapacity];
        alignas(32) float level[kCapacity];
        alignas(32) float phase[kCapacity];
        alignas(32) float holdPhase[kCapacity];
        // The octave phases by band, six octaves and two spare lanes per band.
        alignas(32) float octavePhases[kCapacity][8];
        // The chord and dual sums' phases and steps (the steps change at each update).
        alignas(32) float chordPhases[3][kCapacity];
        alignas(32) float chordSteps[3][kCapacity];
        alignas(32) float terms[kCapacity];
        // The compensation delays. Every delayed band of a bank reads the same input, so while
        // each call runs all of them (no reduced sum) their rings hold the same history: one
        // shared ring of the bank's inputs then serves all, band b reading it delayLength
        // calls back. The first reduced call copies that history into the bands' own rings
        // (PitchBand::delayed), which serve from then on.
        alignas(32) int delayLength[kCapacity];
        // The ring is historyMask + 1 samples, each also written historyMask + 1 further on, so
        // that eight samples from any position read without wrapping.
        ZeroedArray<float> history;
        int historyMask = 0;
        int historyPosition = 0;
        long long historyCalls = 0;
        bool historyShared = true;
    };

    // Lanes [first, last) of a vector loop.
    struct LaneRange {
        int first;
        int last;
    };

    static constexpr int kGroupSamples = 8;
    // The analysis of a group of samples of the block forms, by sample: each band's input and
    // its filter's output and magnitude. A sample's row is copied into the lanes before its sum
    // runs, so that the sums read the lanes as the one-sample operations do.
    struct GroupRows {
        alignas(32) float input[kGroupSamples][Lanes::kCapacity];
        alignas(32) float outRe[kGroupSamples][Lanes::kCapacity];
        alignas(32) float outIm[kGroupSamples][Lanes::kCapacity];
        alignas(32) float magnitude[kGroupSamples][Lanes::kCapacity];
        // The terms of the sums whose additions wait for the end of the group.
        alignas(32) float terms[kGroupSamples][Lanes::kCapacity];
    };

private:
    // Runs the analysis of bands [1, end) of a bank on x, all but the phase advance (see
    // Lanes); bands above the second read their compensation delay when delayed is set.
    // Returns the lanes the vector loops of the sum may run over.
    LaneRange analyse(std::vector<PitchBand>& bank, Lanes& lanes, float x, int end, int count, bool delayed);
    // The delayed inputs of bands [1, end) (see Lanes::history).
    static void readDelays(std::vector<PitchBand>& bank, Lanes& lanes, float x, int end, int count);
    // A block through one sum: sum(i, range, deferred) runs sample i's work after its analysis;
    // with deferred null it stores the output, otherwise (Deferred sums of an analysed group)
    // it leaves its terms in that row, and finish(i, total) stores the output from their sum
    // once the group's rows are summed. Groups of samples are analysed at once when every band
    // runs (see the block forms); otherwise each sample is analysed alone.
    template <bool Deferred, typename Sum, typename Finish>
    void runBlock(std::vector<PitchBand>& bank, Lanes& lanes, const float* in, int samples, int end, int count,
                  bool delayed, Sum&& sum, Finish&& finish);
    // runBlock for a use whose after(i, range, deferred) returns sample i's output when the row
    // is not deferred; a deferred row's output is its terms' total times `gain`, the gain the use
    // applies itself to a sum it completes.
    template <typename After>
    void runSummedBlock(std::vector<PitchBand>& bank, Lanes& lanes, const float* in, float* out, int samples, int end,
                        int count, bool delayed, float gain, After&& after);
    // The work of each sum after the analysis of its sample; a deferred row gets the terms of the
    // sum instead of their sum (the return value is then meaningless).
    float shiftAfter(Lanes& lanes, LaneRange range, float* deferred);
    std::array<float, 6> octavesAfter(Lanes& lanes, LaneRange range);
    std::array<float, 3> chordAfter(Lanes& lanes, LaneRange range, int end);
    std::array<float, 2> dualAfter(Lanes& lanes, LaneRange range, int end);
    float trackAfter(LaneRange range, float* deferred);
    float deepFreezeAfter(LaneRange range, float* deferred);
    float freezeAfter(LaneRange range, float* deferred);
    float gatedFreezeAfter(float x, LaneRange range, int end, float* deferred);
    Lanes& selectedLanes() { return type_ == 0 ? *lanesA_ : (type_ == 1 ? *lanesB_ : *lanesC_); }
    // Whether banks A to C were built (the selected-bank sums run only then).
    bool hasSelectableBanks() const { return lanesA_ != nullptr; }
    int layoutBank(std::vector<PitchBand>& bank, float stepNumerator, float bandsPerStep) const;
    void writeRatio();
    void groupPeaks();
    // Copies the held partials of bank D into its lanes.
    void publishHeld();
    void detectOnset(float x);
    // The end index of a sum over the selected count less a reduction, within [0, count].
    static int sumEnd(int count, int reduction);
    // int(15·x), held to [0, kMaxBands] before the conversion (a setting far out of range would
    // overflow it, and NaN has no whole part): removing no band or every band is what sumEnd makes
    // of anything beyond either end, so the sums are those of int(15·x) itself.
    static int reductionBands(float x) {
        const float bands = 15.0f * x;
        return bands > 0.0f
                   ? static_cast<int>(bands < static_cast<float>(kMaxBands) ? bands : static_cast<float>(kMaxBands))
                   : 0;
    }
    std::vector<PitchBand>& selectedBank() { return type_ == 0 ? bankA_ : (type_ == 1 ? bankB_ : bankC_); }

    int blockSize_;
    float sampleRate_;
    float maxFreqHz_;
    std::vector<PitchBand> bankA_;
    std::vector<PitchBand> bankB_;
    std::vector<PitchBand> bankC_;
    std::vector<PitchBand> bankD_;
    std::unique_ptr<Lanes> lanesA_;
    std::unique_ptr<Lanes> lanesB_;
    std::unique_ptr<Lanes> lanesC_;
    std::unique_ptr<Lanes> lanesD_;
    std::unique_ptr<GroupRows> rows_;
    int countA_ = 0;
    int countB_ = 0;
    int countC_ = 0;
    int countD_ = 0;
    int type_ = 2;
    int selectedCount_ = 0;

    int transposeSemitones_ = 0;
    float fineSemitones_ = 0.0f;
    float gatedGain_ = 1.0f;
    int chordA_ = 0;
    int chordB_ = 0;
    int chordC_ = 0;
    int chordReduction_ = 0;
    int dualReduction_ = 0;
    int gatedReduction_ = 0;
    bool noDelay_ = false;

    std::array<Peak, kMaxPeaks> peaks_{};
    int peakCount_ = 0;

    // Onset detector of the gated freeze: the input, delayed by a quarter second, drives a fast
    // and a slow follower.
    AttackReleaseGain fastFollower_;
    AttackReleaseGain slowFollower_;
    // Declared after the peak list, which is declared after bank D, which follows banks A to C:
    // the bank is released ring first, then the peak list, the lane and row stores the banks
    // work in, bank D and banks C, B and A. (The octave, dual and chord sums return their values,
    // so the bank holds no output records.)
    DelayRing onsetRing_;
    bool above_ = false;
    bool armed_ = true;
    int freezeMode_ = 0;
    int switchState_ = 0;
    bool retrigger_ = false;
};
