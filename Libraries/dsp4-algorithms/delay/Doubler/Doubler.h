#pragma once

#include <array>
#include <cstdint>

#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/FractionalDelay.h"

#include "delay/Doubler/TransientDetector.h"

// Double-tracking: each channel runs through a short delay line read by two taps. On every
// detected pick attack the idle tap jumps to a fresh random delay (10 to 17.5 ms on the right
// line, 10 to 15.6 ms on the left at variation 0; 20 to 35 ms and 19.5 to 30.75 ms at
// variation 1) and a crossfade moves to it; between attacks a slow random drift of up to
// 0.15 ms wobbles every tap. One layer (layers 0) puts the dry left input against the doubled
// right input; two layers (layers 1) double each channel. Spread 1 keeps the two results hard
// left and right, 0 mixes them equally into both outputs; spread is not limited, so values
// outside 0..1 give weights beyond 1 and below 0.
//
// Until the first onset both crossfades are at 0 and only the dry part is heard. A new engine
// glides from 0 to one layer, dry, wet and spread 1 and base delays of 10 ms over its first
// milliseconds (or blocks, for the block-rate levels). process (one block, its dry, wet and spread
// smoothers stepped once a block) and processSample (one sample, those three smoothers stepped
// every sample) share the taps, crossfades and layouts. A NaN setter value is ignored, and so is
// an infinite spread: either would stay in the level and delay smoothers for good (an infinite
// dry, wet or variation is held to 0..1 like any other).
//
// The two lines are linear-interpolating lines of 120 s each (about 21 MB each at 44.1 kHz), though
// the taps never reach past 35.15 ms. They are allocated by the constructor (a control thread); the
// setters and both process forms run on one owner thread and allocate, lock and log nothing.
class Doubler {
public:
    Doubler(int blockSize, float sampleRate, float crossfadeTimeSec);

    // Limited to 0..1, both the block and the per-sample smoother.
    void setDry(float level, bool immediate);
    void setWet(float level, bool immediate);
    // Taken as it comes (not limited; see above), both smoothers.
    void setSpread(float spread, bool immediate);
    // Limited to 0..1: base delays 10 + 10·v ms (right line) and 10 + 9.5·v ms (left line).
    void setVariation(float variation, bool immediate);
    // 1: two layers; any other value: one layer. The layouts crossfade over 10 ms.
    void setLayers(int layers, bool immediate);

    // One block of blockSize samples; outputs may be the inputs. Returns the block's last right
    // output sample (0 for a block of no samples).
    float process(const float* inL, const float* inR, float* outL, float* outR);
    void processSample(float inL, float inR, float& outL, float& outR);
    // processSample over n samples, bit for bit: each per-sample smoother other than the
    // crossfades that rests at the block's start gives its value once for the block. Public for the
    // spectral reverb's block step, which runs the per-sample form through it: a processSample call
    // per sample there costs that unit 3.1 % more instructions a block.
    void processSampleBlock(const float* inL, const float* inR, int n, float* outL, float* outR);

    // Tap delays in seconds, without the drift: right line taps 1 and 2, left line taps 1 and 2.
    float getTapDelaySec(int tap) const {
        switch (tap & 3) {
        case 0: return tapA1;
        case 1: return tapA2;
        case 2: return tapB1;
        default: return tapB2;
        }
    }
    float getVariation() const { return variation; }
    float getSpreadTarget() const { return spreadBlock.getTarget(); }
    int getLayers() const { return layers; }
    // Whether the last sample was an onset, and the drift added to every tap.
    bool lastSampleWasOnset() const { return onset; }
    const RandomRamp& getDrift() const { return modulation; }
    const TransientDetector& getDetector() const { return detector; }
    // The single and double layers' weights and the block-rate dry level, as they glide.
    float getSingleLayerWeight() const { return layerGain1.getCurrent(); }
    float getDoubleLayerWeight() const { return layerGain2.getCurrent(); }
    float getDryLevel() const { return dryBlock.getCurrent(); }
    const SmoothedValue& getDrySampleSmoother() const { return drySample; }
    const SmoothedValue& getDryBlockSmoother() const { return dryBlock; }
    const SmoothedValue& getWetBlockSmoother() const { return wetBlock; }
    const SmoothedValue& getWetSampleSmoother() const { return wetSample; }
    const SmoothedValue& getDepthSmoother() const { return depthA; }
    const SmoothedValue& getDepthBSmoother() const { return depthB; }
    const SmoothedValue& getCrossfadeSmoother() const { return crossfade1; }
    const SmoothedValue& getCrossfadeBSmoother() const { return crossfade2; }
    const SmoothedValue& getLayerSmoother() const { return layerGain1; }
    const SmoothedValue& getSpreadBlockSmoother() const { return spreadBlock; }
    const SmoothedValue& getSpreadSampleSmoother() const { return spreadSample; }
    // The longest delay of the right line (fed by the right input) and of the left one, in samples.
    std::uint32_t getLineLength() const { return lineA.getMaxDelay(); }
    std::uint32_t getLeftLineLength() const { return lineB.getMaxDelay(); }
    // The fixed trims of the two structures: the single layer's dry and wet, the pair's dry, wet and output.
    struct Trims {
        float dry, wet, pairDry, pairWet, pairOutput;
    };
    Trims getTrims() const { return {dryTrim, wetTrim, pairDryTrim, pairWetTrim, pairOutputTrim}; }

private:
    void step(float inL, float inR, float dry, float wet, float spread, float& outL, float& outR);
    // step with the base delays and the layer gains from levels (baseA(), baseB(), single(),
    // pair(): each one step of its smoother, or its resting value).
    template <typename Levels>
    void stepFrom(float inL, float inR, float dry, float wet, float spread, Levels& levels, float& outL, float& outR);
    void retap(float baseA, float baseB);
    std::array<float, 2> voices(float inL, float inR, float wobble);
    void sing(float inL, float inR, const std::array<float, 2>& voice, float dry, float wet);

    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue dryBlock;
    SmoothedValue wetBlock;
    SmoothedValue drySample;
    SmoothedValue wetSample;
    SmoothedValue depthA;
    SmoothedValue depthB;
    SmoothedValue spreadBlock;
    SmoothedValue spreadSample;
    FractionalDelay lineA; // fed by the second (right) input
    FractionalDelay lineB; // fed by the first (left) input
    RandomRamp modulation;
    RandomUniform jitter;
    float jitterA = 0.0f;
    float jitterB = 0.0f;
    // Tap delays in seconds: right line (fed by the right input) taps 1 and 2, left line taps 1 and 2.
    float tapA1 = 0.0f;
    float tapA2 = 0.0f;
    float tapB1 = 0.0f;
    float tapB2 = 0.0f;
    SmoothedValue crossfade1;
    SmoothedValue crossfade2;
    bool activePair = false; // true once the first pair took the last jump (the next goes to the second)
    SmoothedValue layerGain1;
    SmoothedValue layerGain2;
    float oneLayerDry = 0.0f;
    float oneLayerWet = 0.0f;
    float twoLayerLeft = 0.0f;
    float twoLayerRight = 0.0f;
    bool onset = false;
    // The transient test the taps jump on, held by value. Its type is the voice engine's
    // TransientDetector, a thin class over the shared OnsetDetector that adds no state, so the
    // onset test is the onset detector's own, with the settings the constructor gives it.
    TransientDetector detector;
    float dryTrim = 1.0199f;
    float wetTrim = 1.2589f;     // +2 dB
    float pairDryTrim = 0.7079f; // -3 dB
    float pairWetTrim = 0.971f;
    float pairOutputTrim = 0.944f; // -0.5 dB
    std::int32_t layers = 0;
    float variation = 0.0f;
};
