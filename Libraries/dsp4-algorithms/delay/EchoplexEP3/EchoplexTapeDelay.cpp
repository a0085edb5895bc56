#include "delay/EchoplexEP3/EchoplexTapeDelay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/TargetClones.h"
#include "delay/common/Levels.h"

namespace {

// One sample through the cascade's sections, as UpDownSampler's section cascade steps them: a float
// for one tape, or a Pair (below) for two tapes side by side, each lane the float's arithmetic.
template <typename T> inline __attribute__((always_inline)) T runCascade(T x, T* s1, T* s2) {
    constexpr int kSections = static_cast<int>(std::size(upsamplefilters::kSections310));
#pragma GCC unroll 8
    for (int i = 0; i < kSections; ++i) {
        const upsamplefilters::Section& c = upsamplefilters::kSections310[i];
        const T w = x - c.a1 * s1[i] - c.a2 * s2[i];
        x = c.b0 * w + c.b1 * s1[i] + c.b2 * s2[i];
        s2[i] = s1[i];
        s1[i] = w;
    }
    return x;
}

const float kHissLevel = std::pow(10.0f, -50.0f / 20.0f);
constexpr float kLog2E = 1.442695f;

// Pairs of tapes: lanes 0 and 1 of a four-lane vector, one tape a lane.
typedef float Pair __attribute__((vector_size(4 * sizeof(float))));

// Vectors pass by reference only (as in EightLanes.h).
inline __attribute__((always_inline)) void bitsToFloat(lanes::Vec& v, const lanes::VecMask& bits) {
    std::memcpy(&v, &bits, sizeof v);
}

// The saturation curve of each lane, the scalar steps lane by lane: c = min(|u|, 64); 0 where c is
// not above 0, else sign(u)·(2 / (1 + 2^(log2 e · -2.2 · 2^(exponent · log2 c))) - 1) through
// fastLog2 and fastPow2. Every intermediate is within the 32-bit integer range, so the vector
// conversions give the scalar ones' values.
DSP4_TARGET_CLONES void curveLanes(const float* input, const float* exponent, float* output) {
    lanes::Vec u;
    lanes::Vec e;
    lanes::loadVec(u, input);
    lanes::loadVec(e, exponent);
    lanes::Vec magnitude;
    lanes::absVec(magnitude, u);
    const lanes::Vec limit = lanes::Vec{} + 64.0f;
    const lanes::Vec zero = lanes::Vec{};
    const lanes::Vec one = lanes::Vec{} + 1.0f;
    const lanes::Vec c = limit < magnitude ? limit : magnitude;
    const auto pow2 = [&](lanes::Vec& result, const lanes::Vec& p) {
        const lanes::Vec floorLimit = lanes::Vec{} - 126.0f;
        const lanes::Vec clipped = p >= floorLimit ? p : floorLimit;
        const lanes::Vec offset = clipped < zero ? one : zero;
        const lanes::VecMask whole = __builtin_convertvector(clipped, lanes::VecMask);
        const lanes::Vec z = clipped - __builtin_convertvector(whole, lanes::Vec) + offset;
        const lanes::Vec v = (clipped + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f;
        bitsToFloat(result, __builtin_convertvector(v, lanes::VecMask));
    };
    lanes::VecMask bits;
    std::memcpy(&bits, &c, sizeof bits);
    lanes::Vec m;
    bitsToFloat(m, (bits & 0x007FFFFF) | 0x3F000000);
    const lanes::Vec log2c = __builtin_convertvector(bits, lanes::Vec) * 1.1920929e-7f - 124.22552f - 1.4980303f * m -
                             1.72588f / (0.35208872f + m);
    lanes::Vec shaped;
    pow2(shaped, e * log2c);
    lanes::Vec tail;
    pow2(tail, kLog2E * (-2.2f * shaped));
    lanes::Vec y = 2.0f / (1.0f + tail) - 1.0f;
    y = u > zero ? y : -y;
    y = c > zero ? y : zero;
    lanes::storeVec(output, y);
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
    beforeCurve = CascadeState{};
    afterCurve = CascadeState{};
    hissLowPass.reset();
    hissHighPass.reset();
}

float EchoplexTapeDelay::shapeRecord(float x) {
    // Three passes on the same sample (oversampling by repetition); the last one is kept. The
    // filter before the curve takes the sample three times in turn, the three curves run side by
    // side, and the filter after it takes their results in turn: each filter sees the values in
    // the passes' order. The filters' states stay in locals over the passes.
    alignas(32) float u[8] = {};
    alignas(32) float e[8] = {};
    alignas(32) float y[8];
    CascadeState before = beforeCurve;
    for (int pass = 0; pass < 3; ++pass) {
        u[pass] = runCascade(x, before.s1, before.s2);
        e[pass] = 3.0f - biasExponent;
    }
    beforeCurve = before;
    curveLanes(u, e, y);
    CascadeState after = afterCurve;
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
    return (h + kHissLevel * hissGain * hissGate * b) * kTapeGain;
}

void EchoplexTapeDelay::shapeRecordPair(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right, float xRight,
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

void EchoplexTapeDelay::RecordPair::shape(EchoplexTapeDelay& left, float xLeft, EchoplexTapeDelay& right,
                                          float xRight, float& yLeft, float& yRight) {
    // Both tapes' shapeRecord: their filters in the two lanes of a pair, their six curves side by
    // side.
    alignas(32) float u[8] = {};
    alignas(32) float e[8] = {};
    alignas(32) float y[8];
    Pair s1[kSections];
    Pair s2[kSections];
    std::memcpy(s1, before1, sizeof s1);
    std::memcpy(s2, before2, sizeof s2);
    const Pair x = {xLeft, xRight, 0.0f, 0.0f};
    for (int pass = 0; pass < 3; ++pass) {
        const Pair out = runCascade(x, s1, s2);
        u[2 * pass] = out[0];
        u[2 * pass + 1] = out[1];
        e[2 * pass] = 3.0f - left.biasExponent;
        e[2 * pass + 1] = 3.0f - right.biasExponent;
    }
    std::memcpy(before1, s1, sizeof s1);
    std::memcpy(before2, s2, sizeof s2);
    curveLanes(u, e, y);
    std::memcpy(s1, after1, sizeof s1);
    std::memcpy(s2, after2, sizeof s2);
    Pair v = {};
    for (int pass = 0; pass < 3; ++pass) {
        v = runCascade(Pair{y[2 * pass], y[2 * pass + 1], 0.0f, 0.0f}, s1, s2);
    }
    std::memcpy(after1, s1, sizeof s1);
    std::memcpy(after2, s2, sizeof s2);
    yLeft = left.finishRecord(v[0]);
    yRight = right.finishRecord(v[1]);
}
