#include "delay/EchoplexEP3/EchoplexTapeDelay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/ConverterLanes.h"
#include "dsp4-math/kernels/PowerTanh.h"
#include "delay/common/Levels.h"

namespace {

constexpr int kRecordSections = static_cast<int>(std::size(upsamplefilters::kSections310));
static_assert(kRecordSections == UpDownSampler::UpSampleFilter310::kSectionCount, "the record filter's sections");
// Both tapes' record filters side by side.
using RecordFilter = converterlanes::PairSteps<kRecordSections, upsamplefilters::kSections310>;

// One sample through the record filter's five sections (w1, w2 a section), the arithmetic of
// UpDownSampler::UpSampleFilter310's own step: w = x - a1 w1 - a2 w2, y = (b0 w + b1 w1) + b2 w2.
inline __attribute__((always_inline)) float stepSections(float x, float (&states)[kRecordSections][2]) {
#pragma GCC unroll 8
    for (int i = 0; i < kRecordSections; ++i) {
        const upsamplefilters::Section& c = upsamplefilters::kSections310[i];
        const float w = x - c.a1 * states[i][0] - c.a2 * states[i][1];
        x = c.b0 * w + c.b1 * states[i][0] + c.b2 * states[i][1];
        states[i][1] = states[i][0];
        states[i][0] = w;
    }
    return x;
}

// The saturation curve of eight values, each of its own exponent (powertanh, in each build).
DSP4_TARGET_CLONES void curveLanes(const float* input, const float* exponent, float* output) {
    powertanh::eight(input, exponent, output);
}

} // namespace

const float EchoplexTapeDelay::kTapeGain = std::pow(10.0f, 0.15f);

EchoplexTapeDelay::EchoplexTapeDelay(float maxDelaySec, float minDelaySec, float sampleRate, float noiseDb)
    : TapeDelay(maxDelaySec, minDelaySec, {1.0f}, sampleRate), recordHighPass(250.0f, sampleRate, 0.0f),
      hissScale(std::pow(10.0f, noiseDb / 20.0f)), hiss(-1.0f, 1.0f), hissLowPass(8000.0f, sampleRate),
      hissHighPass(100.0f, sampleRate, 0.0f) {}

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

float EchoplexTapeDelay::record(float x) {
    // Three passes on the same sample (oversampling by repetition); the last one is kept. The
    // filter before the curve takes the sample three times in turn, the three curves run side by
    // side, and the filter after it takes their results in turn: each filter sees the values in
    // the passes' order. The filters' states stay in locals over the passes (each filter's own
    // step, on its fixed sections).
    alignas(32) float u[8] = {};
    alignas(32) float e[8] = {};
    alignas(32) float y[8];
    float before[kSections][2];
    beforeCurve.storeStates(before);
    for (int pass = 0; pass < 3; ++pass) {
        u[pass] = stepSections(x, before);
        e[pass] = 3.0f - biasExponent;
    }
    beforeCurve.loadStates(before);
    curveLanes(u, e, y);
    float after[kSections][2];
    afterCurve.storeStates(after);
    float v = 0.0f;
    for (int pass = 0; pass < 3; ++pass) {
        v = stepSections(y[pass], after);
    }
    afterCurve.loadStates(after);
    return finishRecord(v);
}

float EchoplexTapeDelay::finishRecord(float v) {
    const float h = v - recordHighPass.process(v);
    const float s = hissLowPass.process(hiss.next());
    const float b = s - hissHighPass.process(s);
    // The hiss: the gate, times the level, times the built scale, times the band-passed noise, in
    // that order, the grouping the echo's block law gives its record stage. While the gate glides
    // the scale taken first (scale x level x gate) rounds apart in the last bit, and the stereo
    // echo's recorded sound with a gliding gate is held in that grouping.
    return (h + hissGate * hissGain * hissScale * b) * kTapeGain;
}

void EchoplexTapeDelay::recordPair(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right, float xRight,
                                   float& yLeft, float& yRight) {
    RecordPair pair;
    pair.load(left, right);
    pair.shape(left, xLeft, right, xRight, yLeft, yRight);
    pair.store(left, right);
}

void EchoplexTapeDelay::RecordPair::load(const EchoplexTapeDelay& left, const EchoplexTapeDelay& right) {
    static_assert(kSections == 5, "the pair holds five sections");
    float states[4][kSections][2];
    left.beforeCurve.storeStates(states[0]);
    right.beforeCurve.storeStates(states[1]);
    left.afterCurve.storeStates(states[2]);
    right.afterCurve.storeStates(states[3]);
    for (int i = 0; i < kSections; ++i) {
        before1[i][0] = states[0][i][0];
        before1[i][1] = states[1][i][0];
        before2[i][0] = states[0][i][1];
        before2[i][1] = states[1][i][1];
        after1[i][0] = states[2][i][0];
        after1[i][1] = states[3][i][0];
        after2[i][0] = states[2][i][1];
        after2[i][1] = states[3][i][1];
    }
}

void EchoplexTapeDelay::RecordPair::store(EchoplexTapeDelay& left, EchoplexTapeDelay& right) const {
    float states[4][kSections][2];
    for (int i = 0; i < kSections; ++i) {
        states[0][i][0] = before1[i][0];
        states[1][i][0] = before1[i][1];
        states[0][i][1] = before2[i][0];
        states[1][i][1] = before2[i][1];
        states[2][i][0] = after1[i][0];
        states[3][i][0] = after1[i][1];
        states[2][i][1] = after2[i][0];
        states[3][i][1] = after2[i][1];
    }
    left.beforeCurve.loadStates(states[0]);
    right.beforeCurve.loadStates(states[1]);
    left.afterCurve.loadStates(states[2]);
    right.afterCurve.loadStates(states[3]);
}

void EchoplexTapeDelay::RecordPair::shape(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right, float xRight,
                                          float& yLeft, float& yRight) {
    // Both tapes' record: their filters in the two lanes of a pair, their six curves side by
    // side.
    alignas(32) float u[8] = {};
    alignas(32) float e[8] = {};
    alignas(32) float y[8];
    RecordFilter beforeFilter(before1, before2);
    for (int pass = 0; pass < 3; ++pass) {
        beforeFilter(xLeft, xRight, u[2 * pass], u[2 * pass + 1]);
        e[2 * pass] = 3.0f - left.biasExponent;
        e[2 * pass + 1] = 3.0f - right.biasExponent;
    }
    beforeFilter.store(before1, before2);
    curveLanes(u, e, y);
    RecordFilter afterFilter(after1, after2);
    float vLeft = 0.0f;
    float vRight = 0.0f;
    for (int pass = 0; pass < 3; ++pass) {
        afterFilter(y[2 * pass], y[2 * pass + 1], vLeft, vRight);
    }
    afterFilter.store(after1, after2);
    yLeft = left.finishRecord(vLeft);
    yRight = right.finishRecord(vRight);
}
