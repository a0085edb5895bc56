#include "reverb/SpectralReverb/SpectralReverb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "dsp4-math/PitchRatio.h"
#include "reverb/common/ReverbParts.h"
#include "tables/EndpointList.h"

namespace {

constexpr float kVoiceDelaySec = 1.0f;
constexpr float kMaxBandHz = 5000.0f;
// The ERB scale is 21.33228 (ln(10)·1000/107.939) per decade.
constexpr float kErbStart = 1.567998f;    // log10(1.184414)·21.33228
constexpr float kErbStep = 4.0f / 5.0f;   // grid step
constexpr float kFreqDivisor = 1.587401f; // 2^(2/3)
constexpr float kSpectralGain = 1.7f;
constexpr float kWetTrim = 0.85f;
constexpr float kChainDepthFactor = 3.0f;
constexpr float kChainAllpassGain = 0.54f;
constexpr float kChainInputGain = 0.841665f;   // sqrt(0.7084)
constexpr float kChainOutputGain = 1.1881211f; // 1/sqrt(0.7084)
constexpr float kBandAttackSec = 0.5f;
constexpr int kFirstRunBand = 4; // the four lowest bands (up to 77 Hz) are never run
constexpr float kShelfHz = 3000.0f;
constexpr float kShelfQ = 0.707f;

float knob(float value) {
    return modulation::guardedControl(value, 0.0f, 1.0f);
}

void initTaper(TaperPiecewiseLinear& taper, const std::array<float, 3>& list) {
    taper.init(tables::endpoints(list));
}

} // namespace

SpectralReverb::SpectralReverb(int blockSize, float sampleRate)
    : blockSize(blockSize > 0 ? blockSize : 0),
      chain(this->blockSize, sampleRate,
            std::vector<float>(tables::kSpectralReverbChainDelaysSec.begin(),
                               tables::kSpectralReverbChainDelaysSec.end()),
            kChainDepthFactor,
            std::vector<std::uint32_t>(tables::kSpectralReverbChainSeeds.begin(),
                                       tables::kSpectralReverbChainSeeds.end())),
      cloud(this->blockSize, sampleRate), mixTaper("t35", 0.5f),
      dryGain(sampleRate / static_cast<float>(this->blockSize > 0 ? this->blockSize : 1)), wetGain(dryGain),
      spectralDirect(dryGain), spectralToCloud(dryGain), chainToCloud(dryGain), dryToCloud(dryGain), wetScale(dryGain),
      doubler(this->blockSize, sampleRate, 0.1f), spectralL(static_cast<std::size_t>(this->blockSize)),
      spectralR(spectralL.size()), cloudInL(spectralL.size()), cloudInR(spectralL.size()), cloudOutL(spectralL.size()),
      cloudOutR(spectralL.size()), shelfL(0.0f, kShelfHz, kShelfQ, sampleRate),
      shelfR(0.0f, kShelfHz, kShelfQ, sampleRate) {
    initTaper(bandScaleTaper, tables::kSpectralReverbBandScaleTaper);
    initTaper(cloudDecayTaper, tables::kSpectralReverbCloudDecayTaper);
    initTaper(bandFeedbackTaper, tables::kSpectralReverbBandFeedbackTaper);
    initTaper(chainScaleTaper, tables::kSpectralReverbChainScaleTaper);
    initTaper(spectralDirectTaper, tables::kSpectralReverbSpectralDirectTaper);
    initTaper(spectralToCloudTaper, tables::kSpectralReverbSpectralToCloudTaper);
    initTaper(chainToCloudTaper, tables::kSpectralReverbChainToCloudTaper);
    initTaper(cloudMixTaper, tables::kSpectralReverbCloudMixTaper);
    initTaper(wetScaleTaper, tables::kSpectralReverbWetScaleTaper);
    initTaper(dryToCloudTaper, tables::kSpectralReverbDryToCloudTaper);

    voices.reserve(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        voices.emplace_back(sampleRate, kVoiceDelaySec);
    }
    layoutBands();
    initBands();

    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    doubler.setSpread(1.0f, true);

    chain.setAll(0.0f);
    chain.setAllDouble(0.0f);

    cloud.setMix(1.0f, false);
    cloud.setDepth(0.09f, false);
    cloud.setRateHz(1.6f, false);
    cloud.setHiDampFreq(20000.0f);
    cloud.setLoDampFreq(70.0f);
    cloud.setTone(0.5f);
    cloud.setDecay(0.5f);

    setDecay(0.5f);
    setSpectralBlend(0.5f, true);
    setPitch(0);
    setTone(0.6f);
    setMix(0.5f, false);
}

// The perceptual grid: steps of 0.8 on the scale, each band's centre the scale's frequency over
// 2^(2/3), up to 5000 Hz (forty bands; never more than there are voices).
void SpectralReverb::layoutBands() {
    bandCount = 0;
    for (int i = 0; i < kVoices; ++i) {
        const float e = kErbStart + kErbStep * static_cast<float>(i);
        const float a = 228.7f * (std::pow(10.0f, e / 21.3f) - 1.0f);
        const float f = a / kFreqDivisor;
        if (f > kMaxBandHz) {
            break;
        }
        const float q = 2.5f * a / (0.108f * a + 24.7f);
        bandHz[static_cast<std::size_t>(i)] = f;
        bandQ[static_cast<std::size_t>(i)] = q;
        voices[static_cast<std::size_t>(i)].setFreq(f);
        voices[static_cast<std::size_t>(i)].setQ(q);
        bandCount = i + 1;
    }
}

void SpectralReverb::initBands() {
    chain.updateAll(kChainAllpassGain, kChainInputGain, kChainOutputGain);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        voices[i].setAttack(kBandAttackSec);
        voices[i].setDelaySamples(tables::kSpectralReverbBandDelaySamples[i]);
    }
}

void SpectralReverb::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize;
    if (n <= 0) {
        return;
    }
    const float b = dryGain.process();
    const float c = wetGain.process();
    const float d = spectralDirect.process();
    const float e = spectralToCloud.process();
    const float f = chainToCloud.process();
    const float g = dryToCloud.process();
    const float h = wetScale.process();
    // The band voices run eight at a time over the whole block; spectralL collects their sum in
    // band order and cloudOutL holds the mono input until the cloud runs.
    float* mono = cloudOutL.data();
    float* bandSum = spectralL.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
        bandSum[i] = 0.0f;
    }
    const int lastBand = bandCount - bandsCut;
    for (int v = kFirstRunBand; v < lastBand; v += SimpleDelayLine::kLanes) {
        const int count = std::min(SimpleDelayLine::kLanes, lastBand - v);
        std::array<SimpleDelayLine*, SimpleDelayLine::kLanes> group{};
        for (int k = 0; k < count; ++k) {
            group[static_cast<std::size_t>(k)] = &voices[static_cast<std::size_t>(v + k)];
        }
        SimpleDelayLine::processAdd(group.data(), count, mono, bandSum, n);
    }
    // The all-pass chain hears the mono input alone: it runs over the block first, into cloudInL
    // until each sample's cloud input replaces it.
    float* chainedBlock = cloudInL.data();
    std::copy(mono, mono + n, chainedBlock);
    chain.processAllpassSeriesBlock(chainedBlock, n, chainStates.data());
    // The doubler widens the band sum in place (spectralL holds it) into spectralL and spectralR.
    doubler.processSampleBlock(bandSum, bandSum, n, spectralL.data(), spectralR.data());
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float m = mono[i];
        const float chained = chainedBlock[i];
        spectralL[k] = kSpectralGain * spectralL[k];
        spectralR[k] = kSpectralGain * spectralR[k];
        const float common = f * chained + g * m;
        cloudInL[k] = e * spectralL[k] + common;
        cloudInR[k] = e * spectralR[k] + common;
    }
    cloud.process(cloudInL.data(), cloudInR.data(), cloudOutL.data(), cloudOutR.data());
    const float wet = c * h * kWetTrim;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float left = (shelfL.processSample(cloudOutL[k]) + d * spectralL[k]) * wet + b * inL[i];
        const float right = (shelfR.processSample(cloudOutR[k]) + d * spectralR[k]) * wet + b * inR[i];
        outL[i] = left;
        outR[i] = right;
    }
}

void SpectralReverb::setDecay(float value) {
    const float x = knob(value);
    bandDelayScale = bandScaleTaper.calc(x);
    bandFeedback = bandFeedbackTaper.calc(x);
    for (int i = 0; i < bandCount; ++i) {
        voices[static_cast<std::size_t>(i)].setScaleFactor(bandDelayScale);
        voices[static_cast<std::size_t>(i)].setFeedback(bandFeedback);
    }
    chain.setScaled(chainScaleTaper.calc(x));
    cloud.setDecay(cloudDecayTaper.calc(x));
}

void SpectralReverb::setSpectralBlend(float value, bool immediate) {
    const float x = knob(value);
    spectralDirect.setTarget(spectralDirectTaper.calc(x), immediate);
    spectralToCloud.setTarget(spectralToCloudTaper.calc(x), immediate);
    chainToCloud.setTarget(chainToCloudTaper.calc(x), immediate);
    dryToCloud.setTarget(dryToCloudTaper.calc(x), immediate);
    wetScale.setTarget(wetScaleTaper.calc(x), immediate);
    cloud.setMix(cloudMixTaper.calc(x), false);
}

void SpectralReverb::setPitch(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return; // an infinite ratio; the voices keep theirs
    }
    pitchRatio = std::exp2((static_cast<float>(semitones) + 0.01f) / 12.0f);
    for (int i = 0; i < bandCount; ++i) {
        voices[static_cast<std::size_t>(i)].setRatio(pitchRatio);
    }
}

// Tone goes on along its laws past 0..1 (a NaN acts as 0, an infinity is refused). Below 0 more
// bands are left out, at most every band that runs; the shelf takes any gain its design has a
// value for, and keeps its last one otherwise.
void SpectralReverb::setTone(float value) {
    if (std::isinf(value)) {
        return;
    }
    const float x = std::isnan(value) ? 0.0f : value;
    const float cut = x < 0.5f ? 16.0f - 32.0f * x : 0.0f;
    bandsCut = static_cast<int>(std::min(cut, static_cast<float>(std::max(bandCount - kFirstRunBand, 0))));
    const float gainDb = x < 0.5f ? 38.0f * x - 9.0f : 28.0f * (x - 0.5f) + 10.0f;
    if (reverb_parts::isFiniteGainDb(gainDb)) {
        shelfGainDb = gainDb;
        shelfL.setGainDB(shelfGainDb);
        shelfR.setGainDB(shelfGainDb);
    }
}

// The mix reaches its "t35" law as it comes (past 0..1 the far side's gain goes on below 0, a
// finite gain); a value that is no finite number is refused.
void SpectralReverb::setMix(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    float dry = 1.0f;
    float wet = 1.0f;
    mixTaper.calc(value, dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}
