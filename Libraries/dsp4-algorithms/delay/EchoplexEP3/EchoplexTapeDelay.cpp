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
static_assert(kRecordSections <= converterlanes::kMaxSections, "a cascade state holds the record filter");
// Both tapes' record filters side by side.
using RecordFilter = converterlanes::PairSteps<kRecordSections, upsamplefilters::kSections310>;

// One sample through a record filter's sections, as UpDownSampler's section cascade steps them.
inline __attribute__((always_inline)) float runCascade(float x, float* s1, float* s2) {
    return converterlanes::cascadeStep<kRecordSections, upsamplefilters::kSections310>(x, s1, s2);
}

const float kHissLevel = std::pow(10.0f, -50.0f / 20.0f);

// The saturation curve of eight values, each of its own exponent (powertanh, in each build).
DSP4_TARGET_CLONES void curveLanes(const float* input, const float* exponent, float* output) {
    powertanh::eight(input, exponent, output);
}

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
    beforeCurve = converterlanes::CascadeState{};
    afterCurve = converterlanes::CascadeState{};
    hissLowPass.reset();
    hissHighPass.reset();
}

float EchoplexTapeDelay::record(float x) {
    // Three passes on the same sample (oversampling by repetition); the last one is kept. The
    // filter before the curve takes the sample three times in turn, the three curves run side by
    // side, and the filter after it takes their results in turn: each filter sees the values in
    // the passes' order. The filters' states stay in locals over the passes.
    alignas(32) float u[8] = {};
    alignas(32) float e[8] = {};
    alignas(32) float y[8];
    converterlanes::CascadeState before = beforeCurve;
    for (int pass = 0; pass < 3; ++pass) {
        u[pass] = runCascade(x, before.s1, before.s2);
        e[pass] = 3.0f - biasExponent;
    }
    beforeCurve = before;
    curveLanes(u, e, y);
    converterlanes::CascadeState after = afterCurve;
    float v = 0.0f;
    for (int pass = 0; pass < 3; ++pass) {
        v = runCascade(y[pass], after.s1, after.s2);
    }
    afterCurve = after;
    return finishRecord(v);
}

float EchoplexTapeDelay::finishRecord(float v) {
    const float h = v - recordHighPass.process(v);
    const float s = hissLowPass.process(hiss.next());
    const float b = s - hissHighPass.process(s);
    // The hiss: the -50 dB scale, times the level, times the gate, times the band-passed noise, in
    // that order.
    return (h + kHissLevel * hissGain * hissGate * b) * kTapeGain;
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
    for (int i = 0; i < kSections; ++i) {
        before1[i][0] = left.beforeCurve.s1[i];
        before1[i][1] = right.beforeCurve.s1[i];
        before2[i][0] = left.beforeCurve.s2[i];
        before2[i][1] = right.beforeCurve.s2[i];
        after1[i][0] = left.afterCurve.s1[i];
        after1[i][1] = right.afterCurve.s1[i];
        after2[i][0] = left.afterCurve.s2[i];
        after2[i][1] = right.afterCurve.s2[i];
    }
}

void EchoplexTapeDelay::RecordPair::store(EchoplexTapeDelay& left, EchoplexTapeDelay& right) const {
    for (int i = 0; i < kSections; ++i) {
        left.beforeCurve.s1[i] = before1[i][0];
        right.beforeCurve.s1[i] = before1[i][1];
        left.beforeCurve.s2[i] = before2[i][0];
        right.beforeCurve.s2[i] = before2[i][1];
        left.afterCurve.s1[i] = after1[i][0];
        right.afterCurve.s1[i] = after1[i][1];
        left.afterCurve.s2[i] = after2[i][0];
        right.afterCurve.s2[i] = after2[i][1];
    }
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
