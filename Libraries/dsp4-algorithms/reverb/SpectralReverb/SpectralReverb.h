#pragma once

#include <array>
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
// their breakpoint tapers within 0..1; Tone and Mix go on along their laws (see the setters), and a
// NaN counts as 0. The seven gains glide once a block.
//
// Built for one block size and sample rate; everything is allocated in the constructor. process
// allocates, locks and logs nothing; one owner thread.
class SpectralReverb {
public:
    SpectralReverb(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setDecay(float value);
    void setSpectralBlend(float value, bool immediate);
    void setPitch(int semitones);
    void setTone(float value);
    void setMix(float value, bool immediate);

    int getBandCount() const { return bandCount; }
    float getBandHz(int band) const { return bandHz[static_cast<std::size_t>(band)]; }
    float getBandQ(int band) const { return bandQ[static_cast<std::size_t>(band)]; }
    int getBandsCut() const { return bandsCut; }
    float getShelfGainDb() const { return shelfGainDb; }
    float getPitchRatio() const { return pitchRatio; }
    float getBandDelayScale() const { return bandDelayScale; }
    float getBandFeedback() const { return bandFeedback; }
    float getDryTarget() const { return dryGain.getTarget(); }
    float getWetTarget() const { return wetGain.getTarget(); }
    float getSpectralDirectTarget() const { return spectralDirect.getTarget(); }
    float getSpectralToCloudTarget() const { return spectralToCloud.getTarget(); }
    float getChainToCloudTarget() const { return chainToCloud.getTarget(); }
    float getDryToCloudTarget() const { return dryToCloud.getTarget(); }
    float getWetScaleTarget() const { return wetScale.getTarget(); }
    const CloudReverb& getCloud() const { return cloud; }

private:
    static constexpr int kVoices = tables::kSpectralReverbVoices;

    void layoutBands();
    void initBands();

    int blockSize;
    std::vector<SimpleDelayLine> voices;
    std::array<float, kVoices> bandHz{};
    std::array<float, kVoices> bandQ{};
    int bandCount = 0;
    int bandsCut = 0;
    DelayBank chain;
    std::array<float, tables::kSpectralReverbChainStages> chainStates{};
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
    TaperPiecewiseLinear bandScaleTaper;
    TaperPiecewiseLinear cloudDecayTaper;
    TaperPiecewiseLinear bandFeedbackTaper;
    TaperPiecewiseLinear chainScaleTaper;
    TaperPiecewiseLinear spectralDirectTaper;
    TaperPiecewiseLinear spectralToCloudTaper;
    TaperPiecewiseLinear chainToCloudTaper;
    TaperPiecewiseLinear cloudMixTaper;
    TaperPiecewiseLinear wetScaleTaper;
    TaperPiecewiseLinear dryToCloudTaper;
    float shelfGainDb = 12.8f;
    float pitchRatio = 1.0f;
    float bandDelayScale = 1.0f;
    float bandFeedback = 0.0f;
};
