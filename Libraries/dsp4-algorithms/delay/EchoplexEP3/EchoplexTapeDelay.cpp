#include "delay/EchoplexEP3/EchoplexTapeDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"
#include "delay/common/Levels.h"

namespace {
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
    beforeCurve.reset();
    afterCurve.reset();
    hissLowPass.reset();
    hissHighPass.reset();
}

float EchoplexTapeDelay::shapeRecord(float x) {
    // Three passes on the same sample (oversampling by repetition); the last one is kept.
    const float exponent = 3.0f - biasExponent;
    float v = 0.0f;
    for (int pass = 0; pass < 3; ++pass) {
        const float u = beforeCurve.process(x);
        // Beyond 64 the curve is flat at ±1; the limit keeps the fast power in its range.
        const float c = std::min(std::fabs(u), 64.0f);
        float y = 0.0f;
        if (c > 0.0f) {
            const float shaped = fastPow2(exponent * fastLog2(c));
            y = 2.0f / (1.0f + fastPow2(kLog2E * (-2.2f * shaped))) - 1.0f;
            y = u > 0.0f ? y : -y;
        }
        v = afterCurve.process(y);
    }
    const float h = v - recordHighPass.process(v);
    const float s = hissLowPass.process(hiss.next());
    const float b = s - hissHighPass.process(s);
    return (h + kHissLevel * hissGain * hissGate * b) * kTapeGain;
}
