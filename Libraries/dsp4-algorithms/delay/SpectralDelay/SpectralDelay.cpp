#include "delay/SpectralDelay/SpectralDelay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "delay/common/Levels.h"
#include "dsp4-math/PitchRatio.h"
#include "tables/SpectralDelayTables.h"

namespace {

constexpr float kMaxDelaySec = 1.5f;

// The highest band centre, as a fraction of the rate, whose complex band-pass still holds. Its
// single-precision step breaks a little short of half the rate, not at it: run with an alternating
// input of 1e-3 for 2,000,000 samples at rates that put each of the forty centres a given fraction
// of the rate short of half the rate, every band ran past 0.01 (the narrow upper bands up to 36,
// band 39 to 19) somewhere within 5.75e-4 of the rate of half the rate, and none did from 6e-4 on
// (checked out to 0.02). So a band stands while its centre lies at least 6e-4 of the rate short of
// half the rate.
constexpr float kHighestCentreOfRate = 0.5f - 6e-4f;

// ERB numbers per decade, 1000 ln 10 / 107.939. It and the first band's ERB number,
// log10(1.184414) times it (about 1.568), are each formed in double and rounded once: formed in
// float from a float 1.184414 the first ERB number lands two float steps above its value, and
// the low bands' centres a few steps off with it.
const double kErbScale = 1000.0 * std::log(10.0) / 107.939;

float limit(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

SpectralDelay::SpectralDelay(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), erbScale(static_cast<float>(kErbScale)),
      erbStart(static_cast<float>(std::log10(1.184414) * kErbScale)), frequencyDivisor(std::exp2(2.0f / 3.0f)),
      qFrequencyFactor(std::exp2(2.0f / 3.0f)), mixTaper("t35", 0.5f),
      dry(delaylevel::blockRate(blockSize, sampleRate)), wet(delaylevel::blockRate(blockSize, sampleRate)),
      makeUp(delaylevel::blockRate(blockSize, sampleRate)), compensation(delaylevel::blockRate(blockSize, sampleRate)),
      doubler(blockSize, sampleRate, 0.1f), mono(static_cast<std::size_t>(std::max(blockSize, 0))),
      bandSum(static_cast<std::size_t>(std::max(blockSize, 0))) {
    // Bands 4/5 ERB apart from E0 up to a centre of 5 kHz; each Q is 2.5 x F over its ERB width.
    bands.reserve(kBandCapacity);
    for (int i = 0; i < kBandCapacity; ++i) {
        const float f = bandFrequency(i);
        const float centre = f / frequencyDivisor;
        // Also stops short of half the rate, where the band's complex band-pass breaks (only at rates
        // under about 9.7 kHz, where the top centre, 4833 Hz, nears half the rate).
        if (centre > highestCentreHz || centre >= kHighestCentreOfRate * sampleRate) {
            break;
        }
        const float q = bandQ(f);
        // The centre, Q, base length and pitch ratio go through the band voice's setFreq, setQ,
        // setDelaySamples and setRatio: the voice class owns these operations and every user of
        // the voice calls them by these names, so one operation keeps one name.
        bands.emplace_back(sampleRate, kMaxDelaySec);
        bands.back().setFreq(centre);
        bands.back().setQ(q);
        bands.back().setDelaySamples(sampleRate);
        bands.back().setFeedback(0.5f);
    }
    bandCount = static_cast<int>(bands.size());
    divisors.assign(bands.size(), 1.0f);

    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    setDelayDensity(4);
    setPattern(1);
    setAttack(0.5f);
    setSpread(0.5f, false);
    compensation.setTarget(1.0f);
    setMix(1.0f, false);
}

float SpectralDelay::bandFrequency(int band) const {
    const float erbStep = erbStepNumerator / erbStepDenominator;
    const float e = erbStart + erbStep * static_cast<float>(band);
    return (std::pow(10.0f, e / 21.3f) - 1.0f) * 228.7f;
}

void SpectralDelay::applyDensity() {
    if (density < 1 || density > tables::kSpectralDelayDensities || (orientation != 0 && orientation != 1)) {
        return;
    }
    const auto& table =
        orientation == 0 ? tables::kSpectralDelayForwardDivisors : tables::kSpectralDelayReverseDivisors;
    for (int j = 0; j < bandCount; ++j) {
        const float divisor = table[static_cast<std::size_t>(density - 1)][static_cast<std::size_t>(j)];
        divisors[static_cast<std::size_t>(j)] = divisor;
        bands[static_cast<std::size_t>(j)].setRate(divisor);
    }
}

// The attack is a knob as well: held to 0..1 first, then raised to at least 1 ms, so the bands rise
// in 1 ms to 1 s and the make-up runs from 1.0027 to 3.7. A NaN is refused and the last attack kept.
void SpectralDelay::setAttack(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    const float held = limit(seconds, 0.0f, 1.0f);
    const float attack = held > 0.001f ? held : 0.001f;
    makeUp.setTarget(1.0f + 2.7f * attack);
    for (SimpleDelayLine& band : bands) {
        band.setAttack(attack);
    }
}

void SpectralDelay::setDelayDensity(int value) {
    density = value;
    applyDensity();
}

// A non-finite time gives no sample count for the bands' reads; the last time stays.
void SpectralDelay::setDelayTime(float seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    for (SimpleDelayLine& band : bands) {
        band.setDelaySamples(seconds * sampleRate);
    }
}

// Taken as it comes within -1..1 and held past it (delaylevel::loopFeedback, a NaN as 0). The hold is a
// mend, the feedback being otherwise passed on unchanged: each band's line takes its own delayed
// sample straight back (a comb with nothing in the loop to lose level), so past 1 either way its
// loop would grow without bound until the line holds no number.
void SpectralDelay::setFeedback(float amount) {
    const float held = delaylevel::loopFeedback(amount);
    for (SimpleDelayLine& band : bands) {
        band.setFeedback(held);
    }
}

// Lofi, mix and spread are knobs, held to their travel 0..1 before their laws as the delays' knobs
// are (the feedback alone is taken as it comes, within its loop hold); an infinity is held to its
// end. A NaN, which the hold passes, is refused and the last setting kept: it has no band count (its
// conversion to int is undefined), and in the mix's or the spread's smoothers it would stay for good.

// trunc(16 x) of the held knob: 0 to 16 of the top bands left out.
void SpectralDelay::setLofi(float amount) {
    if (!std::isnan(amount)) {
        lofiCount = static_cast<int>(16.0f * limit(amount, 0.0f, 1.0f));
    }
}

void SpectralDelay::setMix(float mix, bool immediate) {
    if (std::isnan(mix)) {
        return;
    }
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    mixTaper.calc(limit(mix, 0.0f, 1.0f), dryGain, wetGain);
    dry.setTarget(dryGain, immediate);
    wet.setTarget(wetGain, immediate);
}

void SpectralDelay::setPattern(int value) {
    orientation = value;
    applyDensity();
}

void SpectralDelay::setPitch(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return; // an infinite ratio; the bands keep theirs
    }
    const float ratio = std::exp2(static_cast<float>(semitones) / 12.0f);
    for (SimpleDelayLine& band : bands) {
        band.setRatio(ratio);
    }
}

void SpectralDelay::setSpread(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    const float spread = limit(value, 0.0f, 1.0f);
    const bool narrow = spread <= 0.15f;
    const float makeUpGain = narrow ? 1.41f - 0.41f * spread / 0.15f : 1.0f;
    doubler.setSpread(spread, immediate);
    doubler.setWet(narrow ? spread / 0.15f : 1.0f, immediate);
    compensation.setTarget(makeUpGain, immediate);
}

void SpectralDelay::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float d = dry.process();
    const float w = wet.process();
    const float gain = makeUp.process();
    const float c = compensation.process();
    const int end = bandCount - lofiCount;
    // The bands run eight side by side over the block, each adding its output to the sum in band
    // order, as the per-sample sum does.
    for (int i = 0; i < blockSize; ++i) {
        mono[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
        bandSum[static_cast<std::size_t>(i)] = 0.0f;
    }
    for (int first = 1; first < end; first += SimpleDelayLine::kLanes) {
        const int count = std::min(SimpleDelayLine::kLanes, end - first);
        std::array<SimpleDelayLine*, SimpleDelayLine::kLanes> group{};
        for (int k = 0; k < count; ++k) {
            group[static_cast<std::size_t>(k)] = &bands[static_cast<std::size_t>(first + k)];
        }
        SimpleDelayLine::processAdd(group.data(), count, mono.data(), bandSum.data(), blockSize);
    }
    for (int i = 0; i < blockSize; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        const float sum = bandSum[static_cast<std::size_t>(i)];
        float wideL = 0.0f;
        float wideR = 0.0f;
        // A band sum near the largest float (inputs near it, or a loop at feedback 1 that has
        // gathered that far) times the make-up (up to 3.7) and the wet gain can pass it: the
        // doubler's lines and onset detector take the nearest finite value instead, so that no
        // infinity stays in them.
        const float wet =
            std::clamp(gain * w * sum, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        doubler.processSample(wet, wet, wideL, wideR);
        outL[i] = d * l + c * wideL;
        outR[i] = d * r + c * wideR;
    }
}
