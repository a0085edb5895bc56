#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "delay/Doubler/Doubler.h"
#include "dsp4-math/DelayBank.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "reverb/Cloud/CloudReverb.h"
#include "tables/SpectralReverbTables.h"

// Spectral reverb. The mono input is split into forty bands on a perceptual grid (26.6 Hz to
// 4833 Hz, band-pass Q rising from 3.6 to 22.5); each band has its own delay with feedback and is
// resynthesised as a sine at the band's measured frequency times the pitch ratio, with the band's
// envelope. The four lowest bands (up to 77 Hz) are never run, so DC and the lowest notes do not
// reach the resynthesis. The band sum is widened by a doubler (x 1.7) and, with the input through
// a three-stage all-pass chain and the dry input, feeds a CloudReverb; a high shelf (3 kHz) on the
// cloud's output and a dry/wet law give the stereo output.
//
// Controls: Decay 0..1 (band delays 1/4..1 of their base, band feedback 0..0.85, the chain's
// lengths and the cloud's decay), SpectralBlend 0..1 (how the resynthesis, the chain and the dry
// signal share the cloud's input and the output), Pitch in semitones (ratio 2^((p + 0.01)/12)),
// Tone 0..1 (below 0.5 leaves out up to 16 top bands; shelf -9..24 dB) and Mix 0..1 (both gains 1
// at 0.5). Decay and SpectralBlend read
// their breakpoint tapers within 0..1 (a NaN counts as 0); Tone and Mix go on along their laws (see
// the setters): a NaN Tone counts as 0, a NaN Mix is refused. The seven gains glide once
// a block.
//
// Built for one block size and sample rate; everything is allocated in the constructor. process
// allocates, locks and logs nothing; one owner thread.
class SpectralReverb {
public:
    SpectralReverb(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // One sample of the band sum and the all-pass chain, the block's first two steps (voices 4 to
    // bandCount - bandsCut - 1 on x, summed in band order; x through the three chain stages).
    // Nothing calls it.
    void processSample(float x, float& bandSum, float& chainOut);
    // Lays the band grid out again, as the constructor does. Nothing calls it.
    void layoutBands();

    void setDecay(float value);
    void setSpectralBlend(float value, bool immediate);
    void setPitch(int semitones);
    void setTone(float value);
    void setMix(float value, bool immediate);

    int getBandCount() const { return bandCount; }
    // The grid's constants: the ERB scale, the first band's ERB and the centre divisor.
    float getErbScale() const { return erbScale; }
    float getErbStart() const { return erbStart; }
    float getFreqDivisor() const { return freqDivisor; }
    float getBandHz(int band) const { return bandAt(band).hz; }
    float getBandQ(int band) const { return bandAt(band).q; }
    int getBandsCut() const { return bandsCut; }
    const SimpleDelayLine& getVoice(int band) const { return voices.at(static_cast<std::size_t>(band)); }
    float getShelfGainDb() const { return shelfGainDb; }
    // The band voices all hold the same pitch ratio, delay scale and feedback: read from the first.
    float getPitchRatio() const { return voices.front().getRatio(); }
    float getBandDelayScale() const { return voices.front().getDelayScale(); }
    float getBandFeedback() const { return voices.front().getFeedback(); }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getSpectralDirectTarget() const { return spectralDirect.getTarget(); }
    float getSpectralToCloudTarget() const { return spectralToCloud.getTarget(); }
    float getChainToCloudTarget() const { return chainToCloud.getTarget(); }
    // The three all-pass stages after the bands (each stage's gains as paramA, paramB, paramC).
    const DelayBank& getChain() const { return chain; }
    float getDryToCloudTarget() const { return dryToCloud.getTarget(); }
    float getWetScaleTarget() const { return wetScale.getTarget(); }
    const CloudReverb& getCloud() const { return cloud; }
    const SVHighShelf& getShelf(int side) const { return side == 0 ? shelfL : shelfR; }
    // The seven per-block smoothers in member order (dry, wet, spectral direct, spectral to cloud,
    // chain to cloud, dry to cloud, wet scale).
    std::array<const SmoothedValue*, 7> getSmoothers() const {
        return {&dryGain, &wetGain, &spectralDirect, &spectralToCloud, &chainToCloud, &dryToCloud, &wetScale};
    }

private:
    // The places of the decay and blend tapers in decayTapers and blendTapers.
    enum DecayTaper { kBandScale, kCloudDecay, kBandFeedback, kChainScale };
    enum BlendTaper { kSpectralDirect, kSpectralToCloud, kChainToCloud, kCloudMix, kWetScale, kDryToCloud };

    struct Band {
        float hz;
        float q;
    };
    // Band i of the grid: E = erbStart + (erbStepNum / erbStepDen) i, a = 228.7 (10^(E / 21.3) - 1),
    // centre a / freqDivisor, Q 2.5 a / (0.108 a + 24.7).
    Band bandAt(int i) const;
    void initBands();

    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    std::int32_t voiceCount = tables::kSpectralReverbVoices;
    std::vector<SimpleDelayLine> voices;
    std::int32_t bandsCut = 0;
    float voiceDelaySec = 1.0f;
    std::int32_t bandCount = 0;
    float erbScale;
    float maxBandHz = 5000.0f;
    float erbStart;
    float freqDivisor;
    float erbStepNum = 4.0f;
    float erbStepDen = 5.0f;
    // 2^(2/3), the ratio the Q law shares with freqDivisor; the law itself is written out in bandAt.
    [[maybe_unused]] float qScale;
    float spectralGain = 1.7f;
    std::vector<float> chainDelays;
    [[maybe_unused]] std::int32_t chainStages = tables::kSpectralReverbChainStages;
    std::vector<std::int32_t> chainSeeds;
    DelayBank chain;
    CloudReverb cloud;
    MNTaper mixTaper;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue spectralDirect;
    SmoothedValue spectralToCloud;
    SmoothedValue chainToCloud;
    SmoothedValue dryToCloud;
    SmoothedValue wetScale;
    Doubler doubler;
    std::vector<float> spectralL;
    std::vector<float> spectralR;
    std::vector<float> cloudInL;
    std::vector<float> cloudInR;
    std::vector<float> cloudOutL;
    std::vector<float> cloudOutR;
    SVHighShelf shelfL;
    SVHighShelf shelfR;
    std::array<TaperPiecewiseLinear, 4> decayTapers;
    std::array<TaperPiecewiseLinear, 6> blendTapers;
    float wetTrim = 0.85f;
    // Each chain stage's stored delayed value, which the bank's series pass reads and writes.
    std::array<float, tables::kSpectralReverbChainStages> chainStates{};
    // The shelves' gain as last set, for the getter: the shelves keep only their coefficients.
    float shelfGainDb = 12.8f;
};
