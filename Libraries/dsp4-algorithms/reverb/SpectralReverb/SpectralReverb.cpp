#include "reverb/SpectralReverb/SpectralReverb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "common/ControlSmoothing.h"
#include "dsp4-math/PitchRatio.h"
#include "reverb/common/ReverbParts.h"
#include "tables/EndpointList.h"

namespace {

constexpr float kChainDepthFactor = 3.0f;
constexpr float kChainAllpassGain = 0.54f;
constexpr double kChainGainSquared = 0.7084; // input gain sqrt of it, output gain its reciprocal
constexpr float kBandAttackSec = 0.5f;
constexpr int kFirstRunBand = 4; // the four lowest bands (up to 77 Hz) are never run
constexpr float kShelfHz = 3000.0f;
constexpr float kShelfQ = 0.707f;

float knob(float value) {
    return modulation::guardedControl(value, 0.0f, 1.0f);
}

TaperPiecewiseLinear taperOf(const std::array<float, 3>& list) {
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(list));
    return taper;
}

std::vector<std::uint32_t> seedWords(const std::vector<std::int32_t>& seeds) {
    return std::vector<std::uint32_t>(seeds.begin(), seeds.end());
}

} // namespace

SpectralReverb::SpectralReverb(int blockSize, float sampleRate)
    : blockSize(blockSize > 0 ? blockSize : 0), sampleRate(sampleRate),
      // ln(10)·1000/107.939 = 21.33228 and log10(1.184414) of it, 1.567998, each the nearest float.
      erbScale(static_cast<float>(std::log(10.0) * 1000.0 / 107.939)),
      erbStart(static_cast<float>(std::log10(1.184414) * static_cast<double>(erbScale))),
      freqDivisor(std::exp2(2.0f / 3.0f)), qScale(std::exp2(2.0f / 3.0f)),
      chainDelays(tables::kSpectralReverbChainDelaysSec.begin(), tables::kSpectralReverbChainDelaysSec.end()),
      chainSeeds(tables::kSpectralReverbChainSeeds.begin(), tables::kSpectralReverbChainSeeds.end()),
      chain(this->blockSize, sampleRate, chainDelays, kChainDepthFactor, seedWords(chainSeeds)),
      cloud(this->blockSize, sampleRate), mixTaper("t35", 0.5f),
      dryGain(sampleRate / static_cast<float>(this->blockSize > 0 ? this->blockSize : 1)), wetGain(dryGain),
      spectralDirect(dryGain), spectralToCloud(dryGain), chainToCloud(dryGain), dryToCloud(dryGain), wetScale(dryGain),
      doubler(this->blockSize, sampleRate, 0.1f), spectralL(static_cast<std::size_t>(this->blockSize)),
      spectralR(spectralL.size()), cloudInL(spectralL.size()), cloudInR(spectralL.size()), cloudOutL(spectralL.size()),
      cloudOutR(spectralL.size()), shelfL(0.0f, kShelfHz, kShelfQ, sampleRate),
      shelfR(0.0f, kShelfHz, kShelfQ, sampleRate),
      decayTapers{taperOf(tables::kSpectralReverbBandScaleTaper), taperOf(tables::kSpectralReverbCloudDecayTaper),
                  taperOf(tables::kSpectralReverbBandFeedbackTaper), taperOf(tables::kSpectralReverbChainScaleTaper)},
      blendTapers{taperOf(tables::kSpectralReverbSpectralDirectTaper),
                  taperOf(tables::kSpectralReverbSpectralToCloudTaper),
                  taperOf(tables::kSpectralReverbChainToCloudTaper), taperOf(tables::kSpectralReverbCloudMixTaper),
                  taperOf(tables::kSpectralReverbWetScaleTaper), taperOf(tables::kSpectralReverbDryToCloudTaper)} {
    voices.reserve(static_cast<std::size_t>(voiceCount));
    for (int i = 0; i < voiceCount; ++i) {
        voices.emplace_back(sampleRate, voiceDelaySec);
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

// The grid is worked in double from the float constants, each centre and Q rounded to float once:
// worked in float, the power and the products would carry the top band's centre two float steps
// off (4833.1069 Hz for 4833.1060 Hz).
SpectralReverb::Band SpectralReverb::bandAt(int i) const {
    const double e = static_cast<double>(erbStart) +
                     static_cast<double>(erbStepNum) / static_cast<double>(erbStepDen) * static_cast<double>(i);
    const double a = 228.7 * (std::pow(10.0, e / 21.3) - 1.0);
    return {static_cast<float>(a / static_cast<double>(freqDivisor)), static_cast<float>(2.5 * a / (0.108 * a + 24.7))};
}

// The band voices' setters carry the voice's own names from its class in the math library
// (setFreq, setQ, setDelaySamples, setDelayScale, setRatio), which hold over this reverb's
// names for them (centre and Q as ramp target and ramp time, the base delay as a length scale,
// the pitch ratio as a level); each does what the reverb asks of it.
//
// The perceptual grid: steps of 0.8 on the scale, each band's centre the scale's frequency over
// 2^(2/3), up to 5000 Hz (forty bands; never more than there are voices).
void SpectralReverb::layoutBands() {
    bandCount = 0;
    for (int i = 0; i < voiceCount; ++i) {
        const Band band = bandAt(i);
        if (band.hz > maxBandHz) {
            break;
        }
        voices[static_cast<std::size_t>(i)].setFreq(band.hz);
        voices[static_cast<std::size_t>(i)].setQ(band.q);
        bandCount = i + 1;
    }
}

void SpectralReverb::initBands() {
    // sqrt(0.7084) and its reciprocal (0.841665 and 1.1881211), each worked in double and rounded
    // to float once: the float of the printed 1.1881211 lies a float step below the reciprocal's.
    const double root = std::sqrt(kChainGainSquared);
    chain.updateAll(kChainAllpassGain, static_cast<float>(root), static_cast<float>(1.0 / root));
    for (std::size_t i = 0; i < voices.size(); ++i) {
        voices[i].setAttack(kBandAttackSec);
        voices[i].setDelaySamples(tables::kSpectralReverbBandDelaySamples[i]);
    }
}

void SpectralReverb::process(const float* inL, const float* inR, float* outL, float* outR) {
    // A block size below 1 (held at 0 when built) has no samples: the smoothers do not move.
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
    // Its block form gives processSample's bits; a processSample call per sample in the loop below
    // costs this process 3.1 % more instructions (707.9 M against 729.6 M over 2000 blocks of 128
    // samples of noise at 44.1 kHz, callgrind), so the block form stays here.
    doubler.processSampleBlock(bandSum, bandSum, n, spectralL.data(), spectralR.data());
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float m = mono[i];
        const float chained = chainedBlock[i];
        spectralL[k] = spectralGain * spectralL[k];
        spectralR[k] = spectralGain * spectralR[k];
        // e s + f v + g m, summed left to right on each side.
        cloudInL[k] = e * spectralL[k] + f * chained + g * m;
        cloudInR[k] = e * spectralR[k] + f * chained + g * m;
    }
    cloud.process(cloudInL.data(), cloudInR.data(), cloudOutL.data(), cloudOutR.data());
    const float wet = c * h * wetTrim;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float left = (shelfL.processSample(cloudOutL[k]) + d * spectralL[k]) * wet + b * inL[i];
        const float right = (shelfR.processSample(cloudOutR[k]) + d * spectralR[k]) * wet + b * inR[i];
        outL[i] = left;
        outR[i] = right;
    }
}

void SpectralReverb::processSample(float x, float& bandSum, float& chainOut) {
    float sum = 0.0f;
    for (int v = kFirstRunBand; v < bandCount - bandsCut; ++v) {
        sum += voices[static_cast<std::size_t>(v)].process(x);
    }
    bandSum = sum;
    chainOut = chain.processAllpassSeries(x, chainStates.data());
}

void SpectralReverb::setDecay(float value) {
    const float x = knob(value);
    const float bandDelayScale = decayTapers[kBandScale].calc(x);
    const float bandFeedback = decayTapers[kBandFeedback].calc(x);
    for (int i = 0; i < bandCount; ++i) {
        voices[static_cast<std::size_t>(i)].setDelayScale(bandDelayScale);
        voices[static_cast<std::size_t>(i)].setFeedback(bandFeedback);
    }
    chain.setScaled(decayTapers[kChainScale].calc(x));
    cloud.setDecay(decayTapers[kCloudDecay].calc(x));
}

void SpectralReverb::setSpectralBlend(float value, bool immediate) {
    const float x = knob(value);
    spectralDirect.setTarget(blendTapers[kSpectralDirect].calc(x), immediate);
    spectralToCloud.setTarget(blendTapers[kSpectralToCloud].calc(x), immediate);
    chainToCloud.setTarget(blendTapers[kChainToCloud].calc(x), immediate);
    dryToCloud.setTarget(blendTapers[kDryToCloud].calc(x), immediate);
    wetScale.setTarget(blendTapers[kWetScale].calc(x), immediate);
    cloud.setMix(blendTapers[kCloudMix].calc(x), false);
}

void SpectralReverb::setPitch(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return; // an infinite ratio; the voices keep theirs
    }
    // 2^((p + 0.01) / 12) worked in double and rounded to float once: worked in float, the sum and
    // the quotient round on the way and Pitch 4, 10 and -8 land a float step off the law's ratio.
    const float pitchRatio = static_cast<float>(std::exp2((static_cast<double>(semitones) + 0.01) / 12.0));
    for (int i = 0; i < bandCount; ++i) {
        voices[static_cast<std::size_t>(i)].setRatio(pitchRatio);
    }
}

// Tone goes on along its laws past 0..1 (a NaN acts as 0). Below 0 more bands are left out; from
// about -0.6 on the count passes the bands that run and none is left. A count past the int range,
// which no int holds (minus infinity's among them), stands at the largest int. The shelf takes any
// gain its design has a value for, and keeps its last one otherwise (an infinite tone's among them).
void SpectralReverb::setTone(float value) {
    const float x = std::isnan(value) ? 0.0f : value;
    const float cut = x < 0.5f ? 16.0f - 32.0f * x : 0.0f;
    // 2^31, the first float past the int range.
    bandsCut = cut < 2147483648.0f ? static_cast<int>(cut) : std::numeric_limits<int>::max();
    const float gainDb = x < 0.5f ? 38.0f * x - 9.0f : 28.0f * (x - 0.5f) + 10.0f;
    if (reverb_parts::isFiniteGainDb(gainDb)) {
        shelfGainDb = gainDb;
        shelfL.setGainDB(shelfGainDb);
        shelfR.setGainDB(shelfGainDb);
    }
}

// The mix reaches its "t35" law as it comes (past 0..1 the far side's gain goes on below 0, a
// finite gain, down to -1 / (b - 1) for an infinity). A NaN is refused, the gains kept: its law
// gives a NaN gain, which the smoothers would carry into every later block of the output.
void SpectralReverb::setMix(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    float dry = 1.0f;
    float wet = 1.0f;
    mixTaper.calc(value, dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}
