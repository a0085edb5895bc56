#include "delay/EchoplexEP3/EchoplexTapeDelay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dsp4-math/OnePoleMath.h"
#include "delay/common/Levels.h"

namespace {

// One sample through the cascade's sections, as UpDownSampler's section cascade steps them.
inline __attribute__((always_inline)) float runCascade(float x, float* s1, float* s2) {
    constexpr int kSections = static_cast<int>(std::size(upsamplefilters::kSections310));
#pragma GCC unroll 8
    for (int i = 0; i < kSections; ++i) {
        const upsamplefilters::Section& c = upsamplefilters::kSections310[i];
        const float w = x - c.a1 * s1[i] - c.a2 * s2[i];
        x = c.b0 * w + c.b1 * s1[i] + c.b2 * s2[i];
        s2[i] = s1[i];
        s1[i] = w;
    }
    return x;
}

const float kHissLevel = std::pow(10.0f, -50.0f / 20.0f);
constexpr float kLog2E = 1.442695f;
} // namespace

const float EchoplexTapeDelay::kTapeGain = std::pow(10.0f, 0.15f);

EchoplexTapeDelay::EchoplexTapeDelay(float maxDelaySec, float minDelaySec, float sampleRate)
    : TapeDelay(maxDelaySec, minDelaySec, {1.0f}, sampleRate), recordHighPass(250.0f, sampleRate, 0.0f),
      hiss(-1.0f, 1.0f), hissLowPass(8000.0f, sampleRate), hissHighPass(100.0f, sampleRate, 0.0f) {}

void EchoplexTapeDelay::setBias(float x) {
    biasExponent = 1.75f + 0.5f * delaylevel::knob(x);
}

void EchoplexTapeDelay::setNoiseLevel(float x) {
    hissGain = delaylevel::knob(x);
}

void EchoplexTapeDelay::setNoiseEnable(float x) {
    hissGate = delaylevel::knob(x);
}

void EchoplexTapeDelay::resetFilters() {
    recordHighPass.reset();
    beforeCurve = CascadeState{};
    afterCurve = CascadeState{};
    hissLowPass.reset();
    hissHighPass.reset();
}

float EchoplexTapeDelay::shapeRecord(float x) {
    // Three passes on the same sample (oversampling by repetition); the last one is kept. The
    // filters' states stay in locals over the passes.
    const float exponent = 3.0f - biasExponent;
    CascadeState before = beforeCurve;
    CascadeState after = afterCurve;
    float v = 0.0f;
#pragma GCC unroll 4
    for (int pass = 0; pass < 3; ++pass) {
        const float u = runCascade(x, before.s1, before.s2);
        // Beyond 64 the curve is flat at ±1; the limit keeps the fast power in its range.
        const float c = std::min(std::fabs(u), 64.0f);
        float y = 0.0f;
        if (c > 0.0f) {
            const float shaped = fastPow2(exponent * fastLog2(c));
            y = 2.0f / (1.0f + fastPow2(kLog2E * (-2.2f * shaped))) - 1.0f;
            y = u > 0.0f ? y : -y;
        }
        v = runCascade(y, after.s1, after.s2);
    }
    beforeCurve = before;
    afterCurve = after;
    const float h = v - recordHighPass.process(v);
    const float s = hissLowPass.process(hiss.next());
    const float b = s - hissHighPass.process(s);
    return (h + kHissLevel * hissGain * hissGate * b) * kTapeGain;
}
