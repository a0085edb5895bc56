#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The voicing of one BV reverb: every value the engine is built with besides its sample rate
// and block size. Each hall, room and plate holds one constant record of these.
struct BVReverbVoicing {
    int tapMode;     // 0: 8 output taps a side; any other value 4
    int dampingMode; // 1: a high-cut and a low-cut shelf per stage; any other value a one-pole low-pass
    float preDelayMs;
    float diffusion;          // the stage all-pass coefficient
    float dampingCoefficient; // the pole of the stage one-pole low-passes
    float decay;              // the loop gain at every stage junction
    float highShelfFreqHz;
    float highShelfGainDb;
    float lowShelfFreqHz;
    float lowShelfGainDb;
    bool inputDiffusionEnabled;
    bool outerDampingEnabled;
    float outerDampingCoefficient;
    bool innerDampingEnabled;
    float innerDampingCoefficient;
    bool outerModEnabled;
    float outerModRangeMs;
    float outerModDepth;
    float outerRatePercent;
    std::array<float, 4> outerRatesHz;
    bool innerModEnabled;
    float innerModRangeMs;
    float innerModDepth;
    float innerRatePercent;
    std::array<float, 4> innerRatesHz;
    float tankSizeMs;
    float tankSizePercent;
    float lineSizeMs;
    float lineSizePercent;
    std::array<float, 8> tankRatios; // per stage: outer delay ratio, then inner delay ratio
    std::array<float, 4> lineRatios;
    float maxDelayMs;
    float wetLevelDb;
    float mix; // 0..1
    float lfoAmplitude;
    float lfoOffset;
};

// Algorithmic reverb core of the BV halls, rooms and plates. Per sample: a predelay, an optional
// chain of six input all-passes, then a closed loop of four stages, each a nested LFO-swept
// all-pass, a damping filter and a delay line. Each line's output is scaled by the decay and
// summed with the diffused input into the next stage; the fourth line closes the loop. Each
// output side sums alternately signed taps on the four lines, passes a low and a high shelf and
// is mixed with the dry input by a smoothed mix law (1 up to 0.52 from its own end, then the
// "t20" taper).
//
// Every line is sized for maxDelayMs at construction and never resized: a size change only
// moves read positions. Setters that accept a range ignore other values silently, a NaN among
// them; the setters with no range pass their value on, except where a NaN (or, for a frequency,
// an infinity) would leave coefficients not a number: there it counts as 0 (each says so). With
// the one-pole damping the loop gain a setter gives is held at 1 - 2^-23 at most (a voicing's own is
// taken as built; every voicing's is below 1; the shelf-pair damping passes DC below unity and takes
// 1), and the all-pass coefficients stay inside ±0.999, so the loop always dies away; the output
// shelves sit outside the loop. Built on a control thread (it allocates); one
// owner thread afterwards; the sample steps allocate, lock and log nothing of their own (a line
// reports a read past either of its ends, at every use of that length).
class BVReverbEngine {
public:
    BVReverbEngine(float sampleRate, float blockSize, const BVReverbVoicing& voicing);
    // The same voicing given value by value, in the order of BVReverbVoicing's fields. The rate and
    // ratio vectors are copied; a short one leaves its missing entries at 0 and a long one's extra
    // entries are not read.
    BVReverbEngine(float sampleRate, float blockSize, int tapMode, int dampingMode, float preDelayMs, float diffusion,
                   float dampingCoefficient, float decay, float highShelfFreq, float highShelfGaindB,
                   float lowShelfFreq, float lowShelfGaindB, bool inputDiffusionEnabled, bool outerDampingEnabled,
                   float outerDampingCoefficient, bool innerDampingEnabled, float innerDampingCoefficient,
                   bool outerModEnabled, float outerModRangeMs, float outerModDepth, float outerRatePercent,
                   const std::vector<float>& outerRates, bool innerModEnabled, float innerModRangeMs,
                   float innerModDepth, float innerRatePercent, const std::vector<float>& innerRates, float tankSizeMs,
                   float tankSizePercent, float lineSizeMs, float lineSizePercent, const std::vector<float>& tankRatios,
                   const std::vector<float>& lineRatios, float maxDelayMs, float wetLeveldB, float mix,
                   float lfoAmplitude, float lfoOffset);

    // The tank is fed (inL + inR) / 2; each input is its side's dry signal.
    void processStereo(float inL, float inR, float out[2]);
    // The tank is fed the input; it is the dry signal of both sides.
    void processMono(float in, float out[2]);
    // processMono, then the mean of its two outputs. Nothing in the program calls it.
    float processMonoToMono(float in);
    // count samples of processStereo, and of processMono: bit for bit the per-sample calls in turn.
    // An output may be the same buffer as an input. Kept beside the per-sample steps: the hall,
    // room and plate blocks run the engine through them a block at a time.
    void processStereoBlock(const float* inL, const float* inR, float* outL, float* outR, int count);
    void processMonoBlock(const float* in, float* outL, float* outR, int count);

    // Accepted in 0..1. With the one-pole damping a gain above 1 - 2^-23 is held there: at 1 the loop
    // passes DC at unity while every junction adds the input again, so an offset in the input would
    // build without end. The shelf pairs pass DC below unity and take 1 as sent.
    void setDecay(float gain);
    // Accepted in 0..1: the pole of the four stage low-passes (1 is held at 0.999).
    void setDamping(float pole);
    // The four damping low-passes by frequency (the fast coefficient form); nothing calls it.
    void setDampingFreq(float hz);
    // 1 selects the shelf pair per stage, any other value the one-pole; nothing calls it.
    // A loop gain above 1 - 2^-23 is held there when the one-pole damping is selected.
    void setDampingMode(int mode);
    void setTapMode(int mode) { tapMode = mode; }
    // The outer all-pass coefficient of every stage; the inner one is its negative (a NaN counts as 0).
    void setDiffusion(float g);
    void setInputDiffusion(bool enabled) { inputDiffusionEnabled = enabled; }
    // Accepted up to maxDelayMs; a negative delay is read as 0 by the line.
    void setPreDelay(float ms);
    // Clamped to 0..1 (a NaN counts as 0); the dry and wet gains glide to the law's values.
    void setMix(float mix);
    // Accepted in (0, maxDelayMs]: moves every stage's outer and inner delay.
    void setTankSizeMs(float ms);
    // Accepted in (0, 100].
    void setTankSizePercent(float percent);
    // Per stage the outer and then the inner delay ratio; the stage delays follow while the tank
    // size is a legal one. Nothing calls it.
    void setTankRatios(const std::array<float, 8>& ratios);
    // Accepted in (0, maxDelayMs]: moves the line lengths and the output taps.
    void setLineSizeMs(float ms);
    // Accepted in (0, 100].
    void setLineSizePercent(float percent);
    // The four line ratios; lines and taps follow while the line size is a legal one. Nothing
    // calls it.
    void setLineRatios(const std::array<float, 4>& ratios);
    void setOuterModDepth(float depth);
    void setInnerModDepth(float depth);
    void setOuterModRangeMs(float ms);
    void setInnerModRangeMs(float ms);
    // Accepted in 0..200 %: stage i sweeps at its rate times percent / 100.
    void setOuterRateScale(float percent);
    void setInnerRateScale(float percent);
    // Each stage's outer (inner) rate in Hz, times the scale; nothing calls them.
    void setOuterRates(const std::array<float, 4>& ratesHz);
    void setInnerRates(const std::array<float, 4>& ratesHz);
    // Every stage's outer and inner oscillator; nothing calls them.
    void setLfoAmplitude(float amplitude);
    void setLfoOffset(float offset);
    void setOuterDamping(float pole);
    void setInnerDamping(float pole);
    void setOuterModEnabled(bool enabled);
    void setInnerModEnabled(bool enabled);
    void setOuterDampingEnabled(bool enabled);
    void setInnerDampingEnabled(bool enabled);
    // The output shelves take frequency and gain as sent (a NaN counts as 0); a gain so far out
    // that a shelf would have no finite coefficients is refused, and a shelf whose state leaves
    // the float range starts again from rest at the end of the block.
    void setHighShelfFreq(float hz);
    void setHighShelfGaindB(float db);
    void setLowShelfFreq(float hz);
    void setLowShelfGaindB(float db);
    // The four stage high-cut shelves (damping mode 1): their transition frequency, and their
    // Nyquist gain min(dB, -0.2) / 4.
    void setHighCutFreq(float hz);
    void setHighCutGaindB(float db);
    // The four stage low-cut shelves: their transition frequency, and their DC gain min(dB, -0.2) / 4.
    void setLowCutFreq(float hz);
    void setLowCutGaindB(float db);

    float getDecay() const { return decay; }
    float getDampingPole() const { return dampLowpass[0].getFeedbackWeight(); }
    float getDiffusion() const { return diffusion; }
    bool getInputDiffusion() const { return inputDiffusionEnabled; }
    float getPreDelaySamples() const { return preDelaySamples; }
    float getTankSizeMs() const { return tankSizeMs; }
    float getLineLength(int line) const { return lineLength[static_cast<std::size_t>(line)]; }
    float getTapPosition(int tap) const { return tapPosition[static_cast<std::size_t>(tap)]; }
    // The stage delays (samples) of stage 0..3: outer and inner.
    float getOuterDelay(int stage) const;
    float getInnerDelay(int stage) const;
    float getOuterModDepth() const { return outerModDepth; }
    float getInnerModDepth() const { return innerModDepth; }
    float getHighShelfGainDb() const { return outHighShelf[0].getGain(); }
    float getLowShelfGainDb() const { return outLowShelf[0].getGain(); }
    // The Nyquist gain of each high-cut section, the DC gain of each low-cut one (dB).
    float getHighCutGainDb() const { return highCut[0].getGainNyquistDb(); }
    float getLowCutGainDb() const { return lowCut[0].getGainDcDb(); }
    // The transition frequency of the high-cut and of the low-cut sections (Hz).
    float getHighCutFreq() const { return highCut[0].getFreqHz(); }
    float getLowCutFreq() const { return lowCut[0].getFreqHz(); }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    // The dry and wet gains' glides (per sample).
    const SmoothedValue& getDryGain() const { return dryGain; }
    const SmoothedValue& getWetGain() const { return wetGain; }
    float getHighShelfFreq() const { return outHighShelf[0].getFreq(); }
    float getLowShelfFreq() const { return outLowShelf[0].getFreq(); }
    float getHighShelfQ(int side) const { return outHighShelf[side].getQ(); }
    float getLowShelfQ(int side) const { return outLowShelf[side].getQ(); }
    float getLineSizeMs() const { return lineSizeMs; }
    float getOuterModRangeMs() const { return outerModRangeMs; }
    float getInnerModRangeMs() const { return innerModRangeMs; }
    // The sweep rates (Hz) stage 0..3 runs at: its rate times the scale, outer and inner.
    float getOuterRateHz(int stage) const { return stages[static_cast<std::size_t>(stage)].getRateHz(); }
    float getInnerRateHz(int stage) const { return stages[static_cast<std::size_t>(stage)].getInnerRateHz(); }
    float getOuterRateScale() const { return outerRateScale; }
    float getInnerRateScale() const { return innerRateScale; }
    float getOuterDampingCoefficient() const { return outerDampingCoefficient; }
    float getInnerDampingCoefficient() const { return innerDampingCoefficient; }

    // The mix law of one side: 1 from 0.52 up, else t20(v x 1.923077).
    float mixGain(float v) const;

private:
    float tankStep(float x);
    void outputTaps(float& left, float& right);
    float shelve(std::size_t side, float x);
    // The longest stretch (at most count, at most kChunk) that runStretch may take now; 0 where the
    // stretch form does not apply (a line too short for a whole vector of reads).
    int stretchLength(int count) const;
    // processStereoBlock, or processMonoBlock where inR is null (the input on inL).
    void runBlock(const float* inL, const float* inR, float* outL, float* outR, int count);
    // The tank and the output taps over count samples of x (the tank inputs), stage by stage: each
    // part sees the calls it sees per sample, in their order. The last line's reads for the first
    // stage and the output taps are read as runs (linear_tap_run): no write of the stretch reaches
    // the samples they take. Leaves the shelved left and right taps in chunkLeft, chunkRight.
    void runStretch(int count);
    // runStretch's steps; firstWrite holds each line's write index before the stretch.
    using LineWrites = std::array<std::int64_t, 4>;
    void runTankStretch(const float* x, const LineWrites& firstWrite, int count);
    void dampStretch(std::size_t stage, float* staged, int count);
    void readTapsStretch(const LineWrites& firstWrite, int count);
    void mixTapsStretch(int count);
    void applyTankSettings(bool snap);
    void applyStageDelays();
    void applyLineLengths();

    float sampleRate;
    float blockSize; // handed to the stage and input all-passes
    float maxDelayMs;
    float maxDelaySamples;
    int tapMode;
    int dampingMode;
    float dampingCoefficient;
    float preDelayMs;
    float preDelaySamples;
    float diffusion;
    bool outerDampingEnabled;
    float outerDampingCoefficient;
    bool innerDampingEnabled;
    float innerDampingCoefficient;
    bool outerModEnabled;
    float outerModRangeMs;
    float outerModDepth;
    float outerRateScale;
    std::vector<float> outerRates; // four, one a stage (Hz)
    bool innerModEnabled;
    float innerModRangeMs;
    float innerModDepth;
    float innerRateScale;
    std::vector<float> innerRates; // four
    bool inputDiffusionEnabled;
    float decay;
    float tankSizeMs;
    float tankSizeSamples;
    float tankSizePercent;
    float lineSizeMs;
    float lineSizeSamples;
    float lineSizePercent;
    std::array<float, 4> lineLength{};
    std::array<float, 16> tapPosition{};
    std::array<float, 16> tapFactor;
    float tapInputGain;
    FractionalDelay preDelayLine;
    std::array<FractionalDelay, 4> lines;
    std::array<ModulatedDelayVoice, 4> stages;
    std::array<OnePoleLpf, 4> dampLowpass;
    std::array<ReverbShelf, 4> highCut;
    std::array<ReverbShelf, 4> lowCut;
    std::array<BqHighShelf, 2> outHighShelf;
    std::array<BqLowShelf, 2> outLowShelf;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    float wetLevel;
    StandardTaper mixTaper;
    std::array<ModulatedDelay, 6> inputAllpass;
    std::vector<float> tankRatios; // eight: per stage the outer, then the inner delay ratio
    std::vector<float> lineRatios; // four
    // The delays the tank settings last gave each stage (samples), outer and inner: a stage keeps
    // them only as its lines' read positions, and the getters report them from here.
    std::array<float, 4> stageOuterDelay{};
    std::array<float, 4> stageInnerDelay{};
    bool tapLanes = false; // the output taps read in vector lanes (fourlinetaps)
    // The last line's length and every tap position within their lines: the sample step's last
    // write and its taps then take no read the line would report (the lanes report none).
    bool readsInsideLines = true;
    bool runsFit = false; // every line takes linear_tap_run reads
    // The block forms' stretch buffers: the tank inputs, the stage signal, the shelved sides.
    static constexpr int kChunk = 128;
    std::array<float, kChunk> chunkIn{};
    std::array<float, kChunk> chunkTank{};
    std::array<float, kChunk> chunkStage{};
    std::array<float, kChunk> chunkLeft{};
    std::array<float, kChunk> chunkRight{};
    std::array<float, 16 * kChunk> chunkTaps{}; // tap k's run at k * kChunk
};
