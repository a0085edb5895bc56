#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/BVReverbEngine.h"
#include "tables/BVPlateTables.h"

// Fixed FIR of the plates' early branch: y[n] = sum of coefficients[i] x[n - i], 128 taps.
class PlateFir {
public:
    explicit PlateFir(const tables::BVPlateFir& coefficients);
    // [first, last) into out; out may be first.
    void process(const float* first, const float* last, float* out);

private:
    [[maybe_unused]] int tapCount = tables::kBVPlateFirTaps;
    std::vector<float> coefficients;
    // The last 128 inputs, a ring written backwards from writePosition.
    std::vector<float> history;
    int writePosition = 0;
};

// Thirty second-order all-pass sections in cascade: the early branch's phase dispersion.
using PlateAllpassCascade = AllpassSectionCascade<tables::kBVPlateAllpassSections>;

// What tells the two plates apart besides their damping controls.
struct BVPlateVoicing {
    BVReverbVoicing engine;
    float earlyLineSecondsLeft; // line lengths
    float earlyLineSecondsRight;
    float earlyInitSecondsLeft; // starting early delays
    float earlyInitSecondsRight;
    float earlyDelayCapSeconds; // setEarlyDelay's longest delay
    float earlyLeftFactor;      // the left delay's share of the right one
    const tables::BVPlateAllpasses* allpassLeft;
    const tables::BVPlateAllpasses* allpassRight;
    float wetLevel;
    float earlyLevel;
    float decayOffset; // engine decay = offset + scale x Decay
    float decayScale;
    float diffusionOffset; // engine diffusion = offset + scale x Diffusion
    float diffusionScale;
    bool narrowCuts; // the stage high-cut at 3000 Hz and low-cut at 300 Hz (else 8000 Hz and 80 Hz)
};

// The BV plate reverbs: per side a short predelay, a fixed 128-tap FIR and thirty all-passes
// form the early sound; the mean of both sides feeds a BVReverbEngine (shelf-damped stages)
// whose output is the late sound. An early/late balance and a dry/wet mix, both by the engine's
// mix law, combine them. Mix, balance and the early delays change once per block; engine
// controls take effect at the next sample.
//
// A NaN control is taken as 0, and so is an infinite one where no hold, cap or law bounds it (it
// would reach a smoothed gain and stay there). Built on a control thread; one owner thread afterwards; process
// allocates, locks and logs nothing.
class BVPlateReverb {
public:
    // The units' control setters take the value by constant reference, as the units call them.
    void process(float* inL, float* inR, float* outL, float* outR);

    // Decay, Diffusion and the early predelay follow each plate's own law: BVLargePlate and
    // BVSmallPlate give them.
    void setWetDryMix(const float& mix);
    // Balance 0..1: a = 0.6 x value + 0.2; late gain law(a), early gain law(1 - a) x earlyLevel.
    void setEarlyLateBalance(const float& value);
    // HighEq 0..1: output high shelf -9..9 dB at once.
    void setHighEq(const float& value);
    // LowEq 0..1: output low shelf -9..9 dB, gliding once per block.
    void setLowEq(const float& value);

    // The engine's own setters, the value passed on unchanged. Nothing calls them. A direct low
    // shelf gain holds until the next block, which sets LowEq's gliding gain again.
    void setTankSizePercent(float percent) { engine.setTankSizePercent(percent); }
    void setDamping(float pole) { engine.setDamping(pole); }
    void setTapMode(int mode) { engine.setTapMode(mode); }
    void setInputDiffusion(bool enabled) { engine.setInputDiffusion(enabled); }
    void setLineSizePercent(float percent) { engine.setLineSizePercent(percent); }
    void setHighCutFreq(float hz) { engine.setHighCutFreq(hz); }
    void setHighShelfFreq(float hz) { engine.setHighShelfFreq(hz); }
    void setHighShelfGaindB(float db) { engine.setHighShelfGaindB(db); }
    void setInnerModDepth(float depth) { engine.setInnerModDepth(depth); }
    void setInnerModRangeMs(float ms) { engine.setInnerModRangeMs(ms); }
    void setInnerRateScale(float percent) { engine.setInnerRateScale(percent); }
    void setInnerDamping(float pole) { engine.setInnerDamping(pole); }
    void setLowCutFreq(float hz) { engine.setLowCutFreq(hz); }
    void setLowShelfFreq(float hz) { engine.setLowShelfFreq(hz); }
    void setLowShelfGaindB(float db) { engine.setLowShelfGaindB(db); }
    void setTankSizeMs(float ms) { engine.setTankSizeMs(ms); }
    void setLineSizeMs(float ms) { engine.setLineSizeMs(ms); }
    void setOuterModDepth(float depth) { engine.setOuterModDepth(depth); }
    void setOuterModRangeMs(float ms) { engine.setOuterModRangeMs(ms); }
    void setOuterRateScale(float percent) { engine.setOuterRateScale(percent); }
    void setOuterDamping(float pole) { engine.setOuterDamping(pole); }
    void setOuterModEnabled(bool enabled) { engine.setOuterModEnabled(enabled); }
    void setInnerModEnabled(bool enabled) { engine.setInnerModEnabled(enabled); }
    void setOuterDampingEnabled(bool enabled) { engine.setOuterDampingEnabled(enabled); }
    void setInnerDampingEnabled(bool enabled) { engine.setInnerDampingEnabled(enabled); }

    // The engine's mix law of one side (1 from 0.52, else "t20" of v / 0.52). Nothing calls it.
    float mixGain(float v) const;

    const BVReverbEngine& getEngine() const { return engine; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getEarlyTarget() const { return earlyGain.getTarget(); }
    float getLateTarget() const { return lateGain.getTarget(); }
    float getEarlyDelayTargetLeft() const { return earlyDelayL.getTarget(); }
    float getEarlyDelayTargetRight() const { return earlyDelayR.getTarget(); }
    // The early lines' lengths in samples.
    std::uint32_t getEarlyLineLengthLeft() const { return earlyLineL.getMaxDelay(); }
    std::uint32_t getEarlyLineLengthRight() const { return earlyLineR.getMaxDelay(); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // The smoothers, each stepped once a block: the low shelf's gain, the early delays, the mix and
    // the balance.
    const SmoothedValue& getLowShelfGainSmoother() const { return lowShelfGain; }
    const SmoothedValue& getEarlyDelaySmootherLeft() const { return earlyDelayL; }
    const SmoothedValue& getEarlyDelaySmootherRight() const { return earlyDelayR; }
    const SmoothedValue& getWetGainSmoother() const { return wetGain; }
    const SmoothedValue& getDryGainSmoother() const { return dryGain; }
    const SmoothedValue& getEarlyGainSmoother() const { return earlyGain; }
    const SmoothedValue& getLateGainSmoother() const { return lateGain; }

protected:
    BVPlateReverb(int blockSize, float sampleRate, const BVPlateVoicing& voicing);

    // The plates' own laws, from the voicing a plate is built with: the engine's decay and diffusion
    // at offset + scale x value, and the early predelay (ms) under the voicing's cap, the left side
    // taking its factor of the right one's delay.
    void setDecayBy(const BVPlateVoicing& voicing, const float& value);
    void setDiffusionBy(const BVPlateVoicing& voicing, const float& value);
    void setEarlyDelayBy(const BVPlateVoicing& voicing, float ms);

    int blockSize;
    float sampleRate;
    BVReverbEngine engine;

private:
    SmoothedValue lowShelfGain;
    FractionalDelay earlyLineL;
    FractionalDelay earlyLineR;
    float earlyDelayInitL;
    float earlyDelayInitR;
    SmoothedValue earlyDelayL;
    SmoothedValue earlyDelayR;
    std::vector<float> bufferL;
    std::vector<float> bufferR;
    PlateFir firL;
    PlateFir firR;
    PlateAllpassCascade allpassL;
    PlateAllpassCascade allpassR;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    float wetLevel;
    StandardTaper mixTaper;
    SmoothedValue earlyGain;
    SmoothedValue lateGain;
    float earlyLevel;
    // The engine's block of late sound: its input, then its left side, and its right side. Held
    // because the engine runs the block in one call (its stretch path), which needs the block's
    // input and outputs in place of one call a sample; the per-sample calls, which need no buffers,
    // take some 74 % more instructions a block (same bits either way). The buffers keep the block
    // free of allocation.
    std::vector<float> lateL;
    std::vector<float> lateR;
};
