#include "delay/Doubler/Doubler.h"
#include "dsp4-math/TargetClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kLevelTimeSec = 0.0032f;
constexpr float kLineSeconds = 120.0f;
constexpr float kBaseDelaySec = 0.01f;
constexpr float kJitterMaxSec = 0.0075f;
constexpr float kLeftDepthPerVariation = 0.00950000063f;

std::size_t lineLength(float sampleRate) {
    return static_cast<std::size_t>(kLineSeconds * sampleRate);
}

} // namespace

Doubler::Doubler(int blockSize, float sampleRate, float crossfadeTimeSec)
    : blockSize(blockSize), sampleRate(sampleRate),
      dryBlock(TimeConstantSec{kLevelTimeSec}, sampleRate / static_cast<float>(blockSize)),
      wetBlock(TimeConstantSec{kLevelTimeSec}, sampleRate / static_cast<float>(blockSize)),
      drySample(TimeConstantSec{kLevelTimeSec}, sampleRate), wetSample(TimeConstantSec{kLevelTimeSec}, sampleRate),
      depthA(TimeConstantSec{kLevelTimeSec}, sampleRate), depthB(TimeConstantSec{kLevelTimeSec}, sampleRate),
      spreadBlock(sampleRate / static_cast<float>(blockSize)), spreadSample(sampleRate),
      lineA(lineLength(sampleRate), FractionalDelay::kLinear), lineB(lineLength(sampleRate), FractionalDelay::kLinear),
      modulation(sampleRate, static_cast<int>(std::lround(1.8f * sampleRate)), 0.29f, 0.25f, 0.0f, 0.00015f),
      jitter(0.0f, kJitterMaxSec), crossfade1(TimeConstantSec{crossfadeTimeSec}, sampleRate),
      crossfade2(TimeConstantSec{crossfadeTimeSec}, sampleRate), layerGain1(TimeConstantSec{0.01f}, sampleRate),
      layerGain2(TimeConstantSec{0.01f}, sampleRate),
      detector(blockSize, sampleRate, 0.012f, 0.03f, 0.15f, 0.19f, 6.0f, -55.0f, 3.0f, 0.0f) {
    // Set as targets only: every smoother starts at 0, so the levels, the layer weights, the base
    // delays and the spread rise to these over the first milliseconds (per-sample smoothers) or
    // blocks (block-rate ones). An owner that wants them at once sets them with the immediate flag,
    // as the doubler unit does from its init handlers, so its start does not hang on this. A start
    // at these values without a glide would suit the unit as well, but the effects that embed the
    // engine (the spectral delay, the synthesisers) set their own levels gliding from here and their
    // stored sound starts with this rise from 0, so the engine keeps the rise.
    layerGain1.setTarget(1.0f);
    layerGain2.setTarget(0.0f);
    depthA.setTarget(kBaseDelaySec);
    depthB.setTarget(kBaseDelaySec);
    wetBlock.setTarget(1.0f);
    wetSample.setTarget(1.0f);
    dryBlock.setTarget(1.0f);
    drySample.setTarget(1.0f);
    spreadBlock.setTarget(1.0f);
    spreadSample.setTarget(1.0f);
}

// The setters below refuse a NaN, which passes the holds and would stay in the smoothers for good;
// the last value stays. An infinity is held to 0..1 as any other value is; only the spread, which is
// not limited, refuses it too (a later target cannot pull an infinity back).
void Doubler::setDry(float level, bool immediate) {
    if (std::isnan(level)) {
        return;
    }
    dryBlock.setTarget(std::clamp(level, 0.0f, 1.0f), immediate);
    drySample.setTarget(std::clamp(level, 0.0f, 1.0f), immediate);
}

void Doubler::setWet(float level, bool immediate) {
    if (std::isnan(level)) {
        return;
    }
    wetBlock.setTarget(std::clamp(level, 0.0f, 1.0f), immediate);
    wetSample.setTarget(std::clamp(level, 0.0f, 1.0f), immediate);
}

void Doubler::setSpread(float spread, bool immediate) {
    if (!std::isfinite(spread)) {
        return;
    }
    // Any finite spread is passed on unlimited. A glide between opposite ends of the float range
    // stays finite (each smoother step is a weighted mean of its target and its state); a spread
    // that large weights the outputs by up to 1e38, so a loud sample may pass the float range, but
    // nothing keeps it: the first sample at a smaller spread is finite again.
    spreadBlock.setTarget(spread, immediate);
    spreadSample.setTarget(spread, immediate);
}

void Doubler::setVariation(float v, bool immediate) {
    if (std::isnan(v)) {
        return;
    }
    variation = std::clamp(v, 0.0f, 1.0f);
    depthA.setTarget(kBaseDelaySec + 0.01f * variation, immediate);
    // The left line's base delay rises by 0.00950000063 s per unit of variation, the float just
    // above 0.0095 (the float nearest 0.0095 is 0.00949999969), so that at variation 1 the left
    // base delay is the float nearest 19.5 ms (with 0.0095f it would be 0.0194999985). Every
    // owner (the doubler unit, the spectral delay and reverb, the synthesisers) sets variation
    // through this one setter.
    depthB.setTarget(kBaseDelaySec + kLeftDepthPerVariation * variation, immediate);
}

void Doubler::setLayers(int n, bool immediate) {
    layers = n;
    const bool twoLayers = n == 1;
    layerGain1.setTarget(twoLayers ? 0.0f : 1.0f, immediate);
    layerGain2.setTarget(twoLayers ? 1.0f : 0.0f, immediate);
}

namespace {

// The smoothers Doubler::step steps every sample.
struct SteppedLevels {
    SmoothedValue& depthA;
    SmoothedValue& depthB;
    SmoothedValue& layerGain1;
    SmoothedValue& layerGain2;
    float baseA() { return depthA.process(); }
    float baseB() { return depthB.process(); }
    float single() { return layerGain1.process(); }
    float pair() { return layerGain2.process(); }
};

// A smoother's next value: one step, or once it rests its resting value (every step of a
// resting smoother gives that value and leaves it there).
struct BlockLevel {
    explicit BlockLevel(SmoothedValue& s) : smoother(s), rests(s.isSettled()), value(rests ? s.process() : 0.0f) {}
    float next() { return rests ? value : smoother.process(); }
    SmoothedValue& smoother;
    bool rests;
    float value;
};

// The same four smoothers over a block, each stepped only while it moves.
struct BlockLevels {
    BlockLevel depthA;
    BlockLevel depthB;
    BlockLevel layerGain1;
    BlockLevel layerGain2;
    float baseA() { return depthA.next(); }
    float baseB() { return depthB.next(); }
    float single() { return layerGain1.next(); }
    float pair() { return layerGain2.next(); }
};

} // namespace

void Doubler::step(float inL, float inR, float dry, float wet, float spread, float& outL, float& outR) {
    SteppedLevels levels{depthA, depthB, layerGain1, layerGain2};
    stepFrom(inL, inR, dry, wet, spread, levels, outL, outR);
}

// An onset sets the idle pair of taps a fresh jitter from the bases and fades over to it.
DSP4_ALWAYS_INLINE inline void Doubler::retap(float baseA, float baseB) {
    // The second draw is scaled by (variation + 1) first and then by 0.75, in that order (the
    // pair's dry term in sing() likewise takes x d first, then 0.7079). The other grouping,
    // (variation + 1) x 0.75 x draw and 0.7079 x d x input, rounds otherwise; the block and the
    // per-sample forms share this one step, so every owner places the same taps from the same
    // draws, and the owners' stored sound is made with this grouping.
    jitterA = jitter.next() * (variation + 1.0f);
    jitterB = jitter.next() * (variation + 1.0f) * 0.75f;
    const float right = baseA + jitterA;
    const float left = baseB + jitterB;
    if (activePair) {
        tapA2 = right;
        tapB2 = left;
        crossfade1.setTarget(0.0f);
        crossfade2.setTarget(1.0f);
        activePair = false;
    } else {
        tapA1 = right;
        tapB1 = left;
        crossfade1.setTarget(1.0f);
        crossfade2.setTarget(0.0f);
        activePair = true;
    }
}

// Both lines' two taps, drifting together, cross-faded into the right and left voices.
DSP4_ALWAYS_INLINE inline std::array<float, 2> Doubler::voices(float inL, float inR, float wobble) {
    const float y1 = lineA.process(inR, (wobble + tapA1) * sampleRate);
    const float y2 = lineA.read((wobble + tapA2) * sampleRate);
    const float z1 = lineB.process(inL, (wobble + tapB1) * sampleRate);
    const float z2 = lineB.read((wobble + tapB2) * sampleRate);

    // Each crossfade steps once for the right voice and once more for the left one.
    const float a1 = crossfade1.process();
    const float b1 = crossfade2.process();
    const float voiceR = b1 * y2 + a1 * y1;
    const float a2 = crossfade1.process();
    const float b2 = crossfade2.process();
    const float voiceL = b2 * z2 + a2 * z1;
    return {voiceL, voiceR};
}

// The layer the setting sounds takes this sample; the other layer's outputs hold their last
// values for the layer levels to mix.
DSP4_ALWAYS_INLINE inline void Doubler::sing(float inL, float inR, const std::array<float, 2>& voice, float dry,
                                             float wet) {
    const float g = wet * wetTrim;
    const float d = dry * dryTrim;
    if (layers == 1) {
        // The dry input is scaled by its level first and then by the pair's dry trim (one
        // grouping for every owner; see retap()).
        twoLayerLeft = (inL * d * pairDryTrim + g * pairWetTrim * voice[0]) * pairOutputTrim;
        twoLayerRight = (inR * d * pairDryTrim + g * pairWetTrim * voice[1]) * pairOutputTrim;
    } else {
        oneLayerDry = d * inL;
        oneLayerWet = g * voice[1];
    }
}

// Inlined into both process forms and each built form of processSampleBlock.
template <typename Levels>
DSP4_ALWAYS_INLINE inline void Doubler::stepFrom(float inL, float inR, float dry, float wet, float spread,
                                                 Levels& levels, float& outL, float& outR) {
    const float baseA = levels.baseA();
    const float baseB = levels.baseB();
    const float wobble = modulation.process();
    onset = detector.detect(inL + inR);
    if (onset) {
        retap(baseA, baseB);
    }
    sing(inL, inR, voices(inL, inR, wobble), dry, wet);

    const float single1 = levels.single();
    const float pair1 = levels.pair();
    const float left = pair1 * twoLayerLeft + single1 * oneLayerDry;
    const float single2 = levels.single();
    const float pair2 = levels.pair();
    const float right = single2 * oneLayerWet + pair2 * twoLayerRight;

    const float n = spread * 0.5f + 0.5f;
    outL = right * (1.0f - n) + left * n;
    outR = right * n + left * (1.0f - n);
}

void Doubler::processSample(float inL, float inR, float& outL, float& outR) {
    const float dry = drySample.process();
    const float wet = wetSample.process();
    const float spread = spreadSample.process();
    step(inL, inR, dry, wet, spread, outL, outR);
}

// Built for AVX2 as well: the four tap reads each take a floor, one rounding instruction there
// (exact either way) instead of a sequence of conversions and fix-ups.
DSP4_TARGET_CLONES void Doubler::processSampleBlock(const float* inL, const float* inR, int n, float* outL, float* outR) {
    BlockLevel dry(drySample);
    BlockLevel wet(wetSample);
    BlockLevel spread(spreadSample);
    BlockLevels levels{BlockLevel(depthA), BlockLevel(depthB), BlockLevel(layerGain1), BlockLevel(layerGain2)};
    for (int i = 0; i < n; ++i) {
        // processSample's order: dry, wet, spread, then the step.
        const float d = dry.next();
        const float w = wet.next();
        const float s = spread.next();
        stepFrom(inL[i], inR[i], d, w, s, levels, outL[i], outR[i]);
    }
}

float Doubler::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float dry = dryBlock.process();
    const float wet = wetBlock.process();
    const float spread = spreadBlock.process();
    for (int i = 0; i < blockSize; ++i) {
        step(inL[i], inR[i], dry, wet, spread, outL[i], outR[i]);
    }
    return blockSize > 0 ? outR[blockSize - 1] : 0.0f;
}
