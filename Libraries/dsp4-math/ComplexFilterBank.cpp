#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/TargetClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/EightLanes.h"
#include "dsp4-math/Lfo.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

using tracking::kTwoPi;

// Band layout on the ERB scale: E0 is the ERB number of 42.2 Hz (21.332281·log10(1.184414)), and
// band i sits at ERB number E0 + i·S/N. Centres are the ERB frequencies divided by 2^(2/3).
constexpr float kErbZero = 1.5679983f;
constexpr float kErbDivisor = 21.3f;
constexpr float kErbFreqScale = 228.7f;
constexpr float kCentreDivisor = 1.587401f; // 2^(2/3)
constexpr float kStepNumerator = 4.0f;

constexpr int kShortInterval = 2; // banks A and B
constexpr int kLongInterval = 12; // banks C and D

// Group-delay compensation in ms, from band 1 upward (band 0 keeps its construction length).
constexpr float kDelaysA[] = {0,      0,      2.8f,   4,      4.8f,   5.6f,   6.4f,   7.2f,   7.8f,
                              8.4f,   8.8f,   9.2f,   9.6f,   9.96f,  10.28f, 10.52f, 10.64f, 10.8f,
                              10.96f, 11.04f, 11.16f, 11.28f, 11.36f, 11.4f,  11.42f, 11.44f};
constexpr float kDelaysB[] = {0,      0,      1.6f,   3.2f,   4.68f,  5.6f,   6.48f,  7.84f,  8.72f,
                              9.2f,   9.84f,  10.4f,  11,     11.68f, 12.08f, 12.4f,  12.76f, 13.12f,
                              13.48f, 13.76f, 13.96f, 14.18f, 14.36f, 14.46f, 14.6f,  14.76f, 14.88f,
                              14.96f, 15,     15.08f, 15.2f,  15.28f, 15.31f, 15.33f, 15.35f};
constexpr float kDelaysC[] = {0,      0,      0,      0,      0,      1.2f,   2,      3.2f,   6,      7.2f,   8,
                              8.8f,   9.2f,   9.6f,   10,     10.4f,  10.6f,  10.96f, 11.32f, 11.6f,  12,     12.52f,
                              12.8f,  13.12f, 13.28f, 13.4f,  13.48f, 13.64f, 13.76f, 13.88f, 14.08f, 14.24f, 14.36f,
                              14.52f, 14.68f, 14.76f, 14.88f, 15,     15.04f, 15.06f, 15.08f, 15.1f,  15.12f, 15.14f};

// On a bank as built: its rings were never written.
template <std::size_t N> void applyDelays(std::vector<PitchBand>& bank, const float (&delaysMs)[N]) {
    for (std::size_t i = 0; i < N && i + 1 < bank.size(); ++i) {
        bank[i + 1].setInitialDelayMs(delaysMs[i]);
    }
}

// Rings for the bands a delayed sum reads through PitchBand::delayed, [3, count) (bands 1 and 2
// are undelayed, band 0 and the bands past the layout are never read), each as long as its delay.
// Bank D's sums are never delayed: its bands keep no ring.
void giveRings(std::vector<PitchBand>& bank, int count) {
    for (int b = 3; b < count; ++b) {
        bank[static_cast<std::size_t>(b)].makeRing();
    }
}

// kMaxBands bands, each built in place (a copy of one would write every ring in full).
std::vector<PitchBand> bandsAsBuilt(float sampleRate) {
    std::vector<PitchBand> bank;
    bank.reserve(ComplexFilterBank::kMaxBands);
    for (int i = 0; i < ComplexFilterBank::kMaxBands; ++i) {
        bank.emplace_back(sampleRate);
    }
    return bank;
}

constexpr float kOctaveRatios[6] = {1.0f, 0.25f, 0.5f, 1.5f, 2.0f, 4.0f};

// Samples between two takes of a band's live (or, holding unfixed, held) partial by the
// freeze sums.
constexpr int kHoldInterval = 32;

constexpr float kPeakThreshold = 0.0001f;
constexpr int kFirstPeakBand = 25;
constexpr float kPeakWindow = 1.03f;

// The freeze glides start with a 10 ms time constant.
constexpr float kGlideCutoffHz = 15.915494f;

constexpr float kDecayFloor = 0.0025f;
constexpr float kSilentLive = 0.00005f;

float semitoneRatio(float semitones) {
    return std::pow(2.0f, semitones / 12.0f);
}

bool within(float g, float f) {
    return f / kPeakWindow <= g && g <= kPeakWindow * f;
}

using Lanes = ComplexFilterBank::Lanes;

// Zero state, each band's filter coefficients; octave phases start at 0 as PitchBand's do. The
// level followers start as a band's always have: a 1 s attack, a 10 µs release, env1 at 1 and
// env2 at 0; the glides at 0 with a 10 ms time constant.
std::unique_ptr<Lanes> makeLanes(const std::vector<PitchBand>& bank, float sampleRate, int updateInterval) {
    auto lanes = std::make_unique<Lanes>();
    const float attack = attackReleaseCoefficient(1.0f, sampleRate);
    const float release = attackReleaseCoefficient(0.00001f, sampleRate);
    const OnePoleLpf glide(kGlideCutoffHz, sampleRate);
    for (std::size_t b = 0; b < bank.size() && b < static_cast<std::size_t>(ComplexFilterBank::kMaxBands); ++b) {
        const BqBandPassComplex::PoleForm c = bank[b].filter.getPoleForm();
        lanes->b0[b] = c.b0;
        lanes->b1[b] = c.b1;
        lanes->b2[b] = c.b2;
        lanes->a1[b] = c.a1;
        lanes->minusTwoIm[b] = c.minusTwoIm;
        lanes->squareRe[b] = c.squareRe;
        lanes->squareIm[b] = c.squareIm;
        lanes->gainSquared[b] = c.gainSquared;
        lanes->envAttack[b] = attack;
        lanes->envRelease[b] = release;
        lanes->env1[b] = 1.0f;
        lanes->env2[b] = 0.0f;
        lanes->ratio[b] = bank[b].ratio;
        lanes->updateInterval[b] = updateInterval;
        lanes->updateNow[b] = 1;
        lanes->glideInput[b] = glide.getInputWeight();
        lanes->glideFeedback[b] = glide.getFeedbackWeight();
        lanes->holdFixed[b] = 1;
        lanes->delayLength[b] = bank[b].delayLength;
    }
    // The shared ring is a power of two longer than every band's delay by more than a group of
    // samples, so that a group's inputs written ahead never land where a delay still reads.
    std::size_t historySize = 1;
    for (const PitchBand& band : bank) {
        while (historySize <= static_cast<std::size_t>(band.delayLength + ComplexFilterBank::kGroupSamples)) {
            historySize *= 2;
        }
    }
    lanes->history = ZeroedArray<float>(2 * historySize);
    lanes->historyMask = static_cast<int>(historySize) - 1;
    return lanes;
}

// BqBandPassComplex::process and magnitude over lanes [first, end), operation for operation, so
// every lane rounds as the scalar code does. The new values go to the older half of each pair
// ([1 - parity]); the caller flips the parity. Built for AVX2 as well and chosen at load time;
// -ffp-contract=off keeps the multiplies and adds apart in both builds.
DSP4_TARGET_CLONES void analyseLanes(Lanes& l, int first, int end) {
    const int now = l.parity;
    const int next = 1 - now;
    for (int b = first; b < end; ++b) {
        const float x = l.input[b];
        const float x1 = l.x[now][b];
        const float x2 = l.x[next][b];
        const float s1r = l.sRe[now][b];
        const float s1i = l.sIm[now][b];
        const float s2r = l.sRe[next][b];
        const float s2i = l.sIm[next][b];
        const float o1r = l.oRe[now][b];
        const float o1i = l.oIm[now][b];
        const float o2r = l.oRe[next][b];
        const float o2i = l.oIm[next][b];
        const float n = l.b0[b] * x + l.b1[b] * x1 + l.b2[b] * x2;
        const float sr = n - (l.a1[b] * s1r - l.minusTwoIm[b] * s1i) - (l.squareRe[b] * s2r - l.squareIm[b] * s2i);
        const float si = -l.minusTwoIm[b] * s1r - l.a1[b] * s1i - (l.squareIm[b] * s2r + l.squareRe[b] * s2i);
        // The second section reads s1r and s2r from before this update as its input history.
        const float m = l.b0[b] * sr + l.b1[b] * s1r + l.b2[b] * s2r;
        const float orr = m - (l.a1[b] * o1r - l.minusTwoIm[b] * o1i) - (l.squareRe[b] * o2r - l.squareIm[b] * o2i);
        const float oi = -l.minusTwoIm[b] * o1r - l.a1[b] * o1i - (l.squareIm[b] * o2r + l.squareRe[b] * o2i);
        l.x[next][b] = x;
        l.sRe[next][b] = sr;
        l.sIm[next][b] = si;
        l.oRe[next][b] = orr;
        l.oIm[next][b] = oi;
        const float re = l.gainSquared[b] * orr;
        const float im = l.gainSquared[b] * oi;
        l.outRe[next][b] = re;
        l.outIm[next][b] = im;
        l.magnitude[b] = std::sqrt(re * re + im * im);
    }
}

// For lanes [first, end) that a reduced sum left out: their halves change places, so that
// after the flip of the parity they hold what they held before.
void keepLanes(Lanes& l, int first, int end) {
    for (auto* pair : {&l.x, &l.sRe, &l.sIm, &l.oRe, &l.oIm, &l.outRe, &l.outIm}) {
        for (int b = first; b < end; ++b) {
            std::swap((*pair)[0][b], (*pair)[1][b]);
        }
    }
}

using GroupRows = ComplexFilterBank::GroupRows;

using lanes::absVec;
using lanes::loadVec;
using lanes::storeVec;
using lanes::Vec;
using lanes::VecMask;

// Eight lanes' coefficients from l, from lane b.
struct BandCoefficients {
    Vec b0;
    Vec b1;
    Vec b2;
    Vec a1;
    Vec minusTwoIm;
    Vec squareRe;
    Vec squareIm;
    Vec gainSquared;

    DSP4_ALWAYS_INLINE void load(const Lanes& l, int b) {
        loadVec(b0, l.b0 + b);
        loadVec(b1, l.b1 + b);
        loadVec(b2, l.b2 + b);
        loadVec(a1, l.a1 + b);
        loadVec(minusTwoIm, l.minusTwoIm + b);
        loadVec(squareRe, l.squareRe + b);
        loadVec(squareIm, l.squareIm + b);
        loadVec(gainSquared, l.gainSquared + b);
    }
};

// Eight lanes' filter state: the input history and the two sections' complex states, the latest
// (1) and the one before (2), read from and written back to the halves of l.
struct BandState {
    Vec x1;
    Vec x2;
    Vec s1r;
    Vec s1i;
    Vec s2r;
    Vec s2i;
    Vec o1r;
    Vec o1i;
    Vec o2r;
    Vec o2i;

    DSP4_ALWAYS_INLINE void load(const Lanes& l, int latest, int b) {
        const int before = 1 - latest;
        loadVec(x1, l.x[latest] + b);
        loadVec(x2, l.x[before] + b);
        loadVec(s1r, l.sRe[latest] + b);
        loadVec(s1i, l.sIm[latest] + b);
        loadVec(s2r, l.sRe[before] + b);
        loadVec(s2i, l.sIm[before] + b);
        loadVec(o1r, l.oRe[latest] + b);
        loadVec(o1i, l.oIm[latest] + b);
        loadVec(o2r, l.oRe[before] + b);
        loadVec(o2i, l.oIm[before] + b);
    }

    DSP4_ALWAYS_INLINE void store(Lanes& l, int latest, int b) const {
        const int before = 1 - latest;
        storeVec(l.x[latest] + b, x1);
        storeVec(l.x[before] + b, x2);
        storeVec(l.sRe[latest] + b, s1r);
        storeVec(l.sIm[latest] + b, s1i);
        storeVec(l.sRe[before] + b, s2r);
        storeVec(l.sIm[before] + b, s2i);
        storeVec(l.oRe[latest] + b, o1r);
        storeVec(l.oIm[latest] + b, o1i);
        storeVec(l.oRe[before] + b, o2r);
        storeVec(l.oIm[before] + b, o2i);
    }

    DSP4_ALWAYS_INLINE void step(const Vec& x, const BandCoefficients& c) {
        lanes::bandPassStep(x, c.b0, c.b1, c.b2, c.a1, c.minusTwoIm, c.squareRe, c.squareIm, x1, x2, s1r, s1i, s2r,
                            s2i, o1r, o1i, o2r, o2i);
    }
};

// Sample s's outputs of lanes [b, b + 8) into the rows: the output scaled by the squared gain and
// its magnitude (the roots lane by lane, which the AVX2 build forms as one vector root).
DSP4_ALWAYS_INLINE inline void storeBandOutputs(GroupRows& g, int s, int b, const Vec& gainSquared,
                                                const BandState& state) {
    const Vec re = gainSquared * state.o1r;
    const Vec im = gainSquared * state.o1i;
    storeVec(g.outRe[s] + b, re);
    storeVec(g.outIm[s] + b, im);
    const Vec squared = re * re + im * im;
    Vec magnitude;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        magnitude[k] = std::sqrt(squared[k]);
    }
    storeVec(g.magnitude[s] + b, magnitude);
}

// analyseLanes over a group of samples for lanes [0, last), eight lanes at a time through all
// the samples with their filter state in registers: the same operations per sample and lane.
// The state is left in the lanes as the group's one-sample calls would leave it: the latest
// sample's values in the half the parity will point at after the rows are installed.
DSP4_TARGET_CLONES void analyseGroup(Lanes& l, GroupRows& g, int samples, int last) {
    const int now = l.parity;
    const int latest = (samples & 1) != 0 ? 1 - now : now;
    for (int b = 0; b < last; b += 8) {
        BandCoefficients coefficients;
        coefficients.load(l, b);
        BandState state;
        state.load(l, now, b);
        for (int s = 0; s < samples; ++s) {
            Vec x;
            loadVec(x, g.input[s] + b);
            state.step(x, coefficients);
            storeBandOutputs(g, s, b, coefficients.gainSquared, state);
        }
        state.store(l, latest, b);
    }
}

// The undelayed inputs of a group: sample s's value in bands [1, end); band 0 and the lanes
// past the bank run on silence, as in the one-sample analysis.
DSP4_TARGET_CLONES void fillGroupInputs(GroupRows& g, const float* x, int group, int end,
                                                                       int last) {
    for (int s = 0; s < group; ++s) {
        float* input = g.input[s];
        const Vec value = Vec{} + x[s];
        for (int b = 0; b < last; b += 8) {
            storeVec(input + b, value);
        }
        input[0] = 0.0f;
        for (int b = std::max(end, 1); b < last; ++b) {
            input[b] = 0.0f;
        }
    }
}

// Sample s of a group into the lanes, as its one-sample analysis would have left them.
DSP4_TARGET_CLONES void installRow(Lanes& l, const GroupRows& g, int s, int last) {
    const int next = 1 - l.parity;
    for (int b = 0; b < last; b += 8) {
        Vec v;
        loadVec(v, g.outRe[s] + b);
        storeVec(l.outRe[next] + b, v);
        loadVec(v, g.outIm[s] + b);
        storeVec(l.outIm[next] + b, v);
        loadVec(v, g.magnitude[s] + b);
        storeVec(l.magnitude + b, v);
    }
    l.parity = next;
}

// out[j][k] = in[k][j]: the usual 8×8 transpose (pairs interleaved, then quads, then the
// 128-bit halves), unrolled so that the vectors stay in registers.
inline __attribute__((always_inline)) void transpose8(const Vec (&in)[8], Vec (&out)[8]) {
    Vec t[8];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = __builtin_shufflevector(in[2 * k], in[2 * k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[2 * k + 1] = __builtin_shufflevector(in[2 * k], in[2 * k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    Vec u[8];
#pragma GCC unroll 2
    for (int k = 0; k < 2; ++k) {
        u[4 * k] = __builtin_shufflevector(t[4 * k], t[4 * k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[4 * k + 1] = __builtin_shufflevector(t[4 * k], t[4 * k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[4 * k + 2] = __builtin_shufflevector(t[4 * k + 1], t[4 * k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[4 * k + 3] = __builtin_shufflevector(t[4 * k + 1], t[4 * k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        out[k] = __builtin_shufflevector(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        out[k + 4] = __builtin_shufflevector(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// The deferred sums of a group: each row's terms of bands [1, end) added in band order from 0.
// The rows are the lanes of one vector: eight bands of the eight rows are transposed so that
// each band's terms of all rows are one vector, added to the totals band by band.
static_assert(ComplexFilterBank::kGroupSamples == 8, "one row per lane");
DSP4_TARGET_CLONES void sumRows(const GroupRows& g, int end, float* totals) {
    Vec total = {};
    for (int b = 0; b < end; b += 8) {
        Vec r[8];
#pragma GCC unroll 8
        for (int s = 0; s < 8; ++s) {
            loadVec(r[s], g.terms[s] + b);
        }
        Vec column[8];
        transpose8(r, column);
        const int from = b == 0 ? 1 : 0;
        const int to = end - b < 8 ? end - b : 8;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            if (j >= from && j < to) {
                total = total + column[j];
            }
        }
    }
    storeVec(totals, total);
}

// tracking::phaseAdvance (fastAtan2 written with selects) of this sample's output against the
// previous one over lanes [first, end). Of fastAtan2's two quotients z/(1 + 0.28z²) and
// z/(z² + 0.28) only the one its branch returns is formed: the denominator is selected before
// the one division, which rounds exactly as the division of the taken branch.
DSP4_TARGET_CLONES void advanceLanes(Lanes& l, int first, int end) {
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfPi = 1.5707964f;
    for (int b = first; b < end; ++b) {
        const float re = l.outRe[l.parity][b];
        const float im = l.outIm[l.parity][b];
        const float pr = l.outRe[1 - l.parity][b];
        const float pin = -l.outIm[1 - l.parity][b];
        const float ay = re * pin + im * pr;
        const float ax = re * pr - im * pin;
        const float z = ay / ax;
        const bool inside = std::fabs(z) < 1.0f;
        const float quotient = z / (inside ? 1.0f + 0.28f * (z * z) : z * z + 0.28f);
        const float innerTurned = ax < 0.0f ? (ay < 0.0f ? quotient - kPi : quotient + kPi) : quotient;
        const float outer = kHalfPi - quotient;
        const float outerTurned = ay < 0.0f ? outer - kPi : outer;
        const float onAxis = ay > 0.0f ? kHalfPi : (ay == 0.0f ? 0.0f : -kHalfPi);
        l.advance[b] = ax != 0.0f ? (inside ? innerTurned : outerTurned) : onAxis;
    }
}

// AttackReleaseFilter::process of each lane's magnitude into levels, both updates formed and
// the one the rule takes selected.
DSP4_TARGET_CLONES void followLanes(float* state, const Lanes& l, float* levels,
                                                                   int first, int end) {
    for (int b = first; b < end; ++b) {
        const float value = l.magnitude[b];
        const float s = state[b];
        const float delta = value - s;
        const float attacked = s + delta * l.envAttack[b];
        const float released = s + delta * l.envRelease[b];
        const float y = value > attacked ? attacked : released;
        state[b] = y;
        levels[b] = y;
    }
}

// tracking::wrapPhase's first step, with selects; a lane can still be outside [-π, π] after it.
inline float wrapOnce(float phase) {
    return phase >= tracking::kPi ? phase - kTwoPi : (phase <= -tracking::kPi ? phase + kTwoPi : phase);
}

// phases[b] = wrapOnce(phases[b] + steps[b]) and terms[b] = levels[b]·parabolicSine of it;
// true when a lane needs the full wrap (after which sineTerms forms the terms again).
DSP4_TARGET_CLONES bool
advancePhases(float* phases, const float* steps, const float* levels, float* terms, int first, int end) {
    int outside = 0;
    for (int b = first; b < end; ++b) {
        const float p = wrapOnce(phases[b] + steps[b]);
        phases[b] = p;
        outside |= (p > tracking::kPi) | (p < -tracking::kPi);
        terms[b] = levels[b] * parabolicSine(p);
    }
    return outside != 0;
}

DSP4_TARGET_CLONES void sineTerms(float* terms, const float* levels, const float* phases,
                                                                 int first, int end) {
    for (int b = first; b < end; ++b) {
        terms[b] = levels[b] * parabolicSine(phases[b]);
    }
}

// c ? a : b as a bit blend. A select that may leave an array element as it was would become a
// masked store in the vector loop, which is slow on some processors (microcoded on AMD); the
// blend keeps the store plain.
inline float blend(bool c, float a, float b) {
    std::uint32_t ia;
    std::uint32_t ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(c);
    const std::uint32_t bits = (ia & mask) | (ib & ~mask);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// A glide of a band as FreezeLatch sets it: its state in the lanes.
struct LaneGlide {
    float& state;
    void setState(float v) { state = v; }
};

// The gated sum's step and level per band over lanes [first, end), from the env2 level in
// levels: a held band plays its latched step and level snapshot through its glides (OnePoleLpf's
// rule); a live one plays its latched step at the current level and keeps that level as the
// snapshot a freeze would start from. Both arms are formed and the band's selected.
DSP4_TARGET_CLONES void gatedLanes(Lanes& l, int first, int end) {
    for (int b = first; b < end; ++b) {
        const bool hold = l.hold[b] != 0;
        const float level = l.level[b];
        const float glidedStep = l.glideInput[b] * l.latchStep[b] + l.glideFeedback[b] * l.stepGlide[b];
        const float glidedLevel = l.glideInput[b] * l.envSnapshot[b] + l.glideFeedback[b] * l.ampGlide[b];
        l.stepGlide[b] = blend(hold, glidedStep, l.stepGlide[b]);
        l.ampGlide[b] = blend(hold, glidedLevel, l.ampGlide[b]);
        l.envSnapshot[b] = blend(hold, l.envSnapshot[b], level);
        l.step[b] = (hold ? glidedStep : l.latchStep[b]) * l.ratio[b];
        l.level[b] = hold ? glidedLevel : level;
    }
}

// Counts one sample for bands [first, end); true when one of them has an update to read.
DSP4_TARGET_CLONES bool countUpdates(Lanes& l, int first, int end) {
    int any = 0;
    for (int b = first; b < end; ++b) {
        const int next = l.counter[b] + 1;
        const int due = next >= l.updateInterval[b] ? 1 : 0;
        l.counter[b] = due != 0 ? 0 : next;
        l.updateNow[b] |= due;
        any |= l.updateNow[b];
    }
    return any != 0;
}

// One sample of the freeze sum's hold counters over bands [first, end): a counter runs to the
// interval and restarts at 0, when its band takes its live partial; true when one does.
DSP4_TARGET_CLONES bool countFreezeHolds(Lanes& l, int first, int end) {
    int any = 0;
    for (int b = first; b < end; ++b) {
        const int next = l.holdCounter[b] + 1;
        const int due = next >= kHoldInterval ? 1 : 0;
        l.holdCounter[b] = due != 0 ? 0 : next;
        any |= due;
    }
    return any != 0;
}

// One sample of the deep freeze sum's hold counters over bands [first, end) (they stop at the
// interval); true when a band takes a partial now: a capture, or at its interval a held take
// (holding, not fixed) or a live one (not holding).
DSP4_TARGET_CLONES bool countDeepFreezeHolds(Lanes& l, int first, int end) {
    int any = 0;
    for (int b = first; b < end; ++b) {
        const int counter = l.holdCounter[b] < kHoldInterval ? l.holdCounter[b] + 1 : kHoldInterval;
        l.holdCounter[b] = counter;
        const int due = counter >= kHoldInterval ? 1 : 0;
        const int unfixed = l.holdFixed[b] == 0 ? 1 : 0;
        any |= l.holdEnabled[b] != 0 ? (l.captureOnce[b] | (due & unfixed)) : due;
    }
    return any != 0;
}

// advancePhases over whole vectors [0, end rounded up to 8), with the sum of the terms of bands
// [1, end) added in band order inside the same loop: the chain of additions (one per band, each
// waiting for the last) then runs beside the vector work of the following lanes instead of after
// all of it. Returns true when a lane needs the full wrap; the sum is then formed again.
// Without the chain (a block form's deferred sum) the terms are only stored.
template <bool Chain, typename Prepare>
inline __attribute__((always_inline)) bool phasesAndSum(float* phases, float* terms, int end, float& sum,
                                                        Prepare&& prepare) {
    VecMask outside = {};
    float total = 0.0f;
    for (int b = 0; b < end; b += 8) {
        Vec p;
        Vec step;
        Vec level;
        loadVec(p, phases + b);
        prepare(b, step, level);
        p = p + step;
        p = p >= tracking::kPi ? p - kTwoPi : (p <= -tracking::kPi ? p + kTwoPi : p);
        storeVec(phases + b, p);
        // parabolicSine, operation for operation; |p| > π is p > π or p < -π.
        Vec magnitude;
        absVec(magnitude, p);
        outside |= magnitude > tracking::kPi;
        const Vec y = p * 1.2732395f - p * 0.40528473f * magnitude;
        absVec(magnitude, y);
        storeVec(terms + b, level * (0.77633023f * y + 0.2230851f * y * magnitude));
        if (Chain) {
            const int from = b == 0 ? 1 : b;
            const int to = end - b < 8 ? end : b + 8;
            for (int j = from; j < to; ++j) {
                total += terms[j];
            }
        }
    }
    sum = total;
    int any = 0;
    for (int k = 0; k < 8; ++k) {
        any |= outside[k];
    }
    return any != 0;
}

// followLane over eight lanes: the follower state at state, the new level into level.
inline __attribute__((always_inline)) void followVec(float* state, const float* value, const float* attack,
                                                     const float* release, Vec& level) {
    Vec s;
    Vec v;
    Vec a;
    Vec r;
    loadVec(s, state);
    loadVec(v, value);
    loadVec(a, attack);
    loadVec(r, release);
    const Vec delta = v - s;
    const Vec attacked = s + delta * a;
    const Vec released = s + delta * r;
    level = v > attacked ? attacked : released;
    storeVec(state, level);
}

// A pass of the phases and terms of a full sum; with chain set the terms are also added up.
template <typename Prepare>
inline __attribute__((always_inline)) bool phasesPass(float* phases, float* terms, int end, bool chain, float& sum,
                                                      Prepare&& prepare) {
    return chain ? phasesAndSum<true>(phases, terms, end, sum, prepare)
                 : phasesAndSum<false>(phases, terms, end, sum, prepare);
}

DSP4_TARGET_CLONES bool advancePhasesAndSum(float* phases, const float* steps,
                                                                           const float* levels, float* terms, int end,
                                                                           bool chain, float& sum) {
    const auto prepare = [&](int b, Vec& step, Vec& level) {
        loadVec(step, steps + b);
        loadVec(level, levels + b);
    };
    return phasesPass(phases, terms, end, chain, sum, prepare);
}

// The track sum's resynthesis with its env1 levels formed in the same pass (the phases step by
// the advance); the levels are kept for the full wrap.
DSP4_TARGET_CLONES bool trackPhasesAndSum(Lanes& l, int end, float* terms, bool chain,
                                                                         float& sum) {
    const auto prepare = [&](int b, Vec& step, Vec& level) {
        loadVec(step, l.advance + b);
        followVec(l.env1 + b, l.magnitude + b, l.envAttack + b, l.envRelease + b, level);
        storeVec(l.level + b, level);
    };
    return phasesPass(l.phase, terms, end, chain, sum, prepare);
}

// The freeze sum's resynthesis with its steps (held step · ratio) and its glided held levels
// formed in the same pass; the levels are kept for the full wrap.
DSP4_TARGET_CLONES bool freezePhasesAndSum(Lanes& l, int end, float* terms, bool chain,
                                                                          float& sum) {
    const auto prepare = [&](int b, Vec& step, Vec& level) {
        Vec input;
        Vec feedback;
        Vec heldAmp;
        Vec heldStep;
        Vec ampGlide;
        Vec ratio;
        loadVec(input, l.glideInput + b);
        loadVec(feedback, l.glideFeedback + b);
        loadVec(heldAmp, l.heldAmp + b);
        loadVec(heldStep, l.heldStep + b);
        loadVec(ampGlide, l.ampGlide + b);
        loadVec(ratio, l.ratio + b);
        step = heldStep * ratio;
        level = input * heldAmp + feedback * ampGlide;
        storeVec(l.ampGlide + b, level);
        storeVec(l.level + b, level);
    };
    return phasesPass(l.holdPhase, terms, end, chain, sum, prepare);
}

// The deep freeze sum's resynthesis: the held step and level both glide, the step is the
// glided step · ratio.
DSP4_TARGET_CLONES bool deepFreezePhasesAndSum(Lanes& l, int end, float* terms,
                                                                              bool chain, float& sum) {
    const auto prepare = [&](int b, Vec& step, Vec& level) {
        Vec input;
        Vec feedback;
        Vec heldAmp;
        Vec heldStep;
        Vec ampGlide;
        Vec stepGlide;
        Vec ratio;
        loadVec(input, l.glideInput + b);
        loadVec(feedback, l.glideFeedback + b);
        loadVec(heldAmp, l.heldAmp + b);
        loadVec(heldStep, l.heldStep + b);
        loadVec(ampGlide, l.ampGlide + b);
        loadVec(stepGlide, l.stepGlide + b);
        loadVec(ratio, l.ratio + b);
        const Vec glidedStep = input * heldStep + feedback * stepGlide;
        level = input * heldAmp + feedback * ampGlide;
        step = glidedStep * ratio;
        storeVec(l.stepGlide + b, glidedStep);
        storeVec(l.ampGlide + b, level);
        storeVec(l.level + b, level);
    };
    return phasesPass(l.holdPhase, terms, end, chain, sum, prepare);
}

// The chord (three) or dual (two) sums of a full bank in one pass, their env1 levels formed in
// it: advancePhases over whole vectors for each sum's phases and steps, and each sum's terms of
// bands [1, end) added in band order, the sums' chains of additions side by side. Returns a bit
// per sum that needs the full wrap (the caller then forms that sum again).
template <int Sums> inline __attribute__((always_inline)) int chordPhasesAndSums(Lanes& l, int end, float* sums) {
    VecMask outside[Sums] = {};
    float totals[Sums] = {};
    alignas(32) float terms[Sums][8];
    for (int b = 0; b < end; b += 8) {
        Vec level;
        followVec(l.env1 + b, l.magnitude + b, l.envAttack + b, l.envRelease + b, level);
        storeVec(l.level + b, level);
        for (int k = 0; k < Sums; ++k) {
            Vec p;
            Vec step;
            loadVec(p, l.chordPhases[k] + b);
            loadVec(step, l.chordSteps[k] + b);
            p = p + step;
            p = p >= tracking::kPi ? p - kTwoPi : (p <= -tracking::kPi ? p + kTwoPi : p);
            storeVec(l.chordPhases[k] + b, p);
            // parabolicSine, operation for operation; |p| > π is p > π or p < -π.
            Vec magnitude;
            absVec(magnitude, p);
            outside[k] |= magnitude > tracking::kPi;
            const Vec y = p * 1.2732395f - p * 0.40528473f * magnitude;
            absVec(magnitude, y);
            storeVec(terms[k], level * (0.77633023f * y + 0.2230851f * y * magnitude));
        }
        const int from = b == 0 ? 1 : b;
        const int to = end - b < 8 ? end : b + 8;
        for (int j = from; j < to; ++j) {
            for (int k = 0; k < Sums; ++k) {
                totals[k] += terms[k][j - b];
            }
        }
    }
    int flags = 0;
    for (int k = 0; k < Sums; ++k) {
        sums[k] = totals[k];
        int any = 0;
        for (int lane = 0; lane < 8; ++lane) {
            any |= outside[k][lane];
        }
        flags |= any != 0 ? 1 << k : 0;
    }
    return flags;
}

DSP4_TARGET_CLONES int chordSums(Lanes& l, int end, float* sums) {
    return chordPhasesAndSums<3>(l, end, sums);
}

DSP4_TARGET_CLONES int dualSums(Lanes& l, int end, float* sums) {
    return chordPhasesAndSums<2>(l, end, sums);
}

// The gated sum's resynthesis at a sample without an update, with its env2 levels and
// gatedLanes' choice of step and level formed in the same pass.
DSP4_TARGET_CLONES bool gatedPhasesAndSum(Lanes& l, int end, float* terms, bool chain,
                                                                         float& sum) {
    const auto prepare = [&](int b, Vec& step, Vec& level) {
        Vec live;
        followVec(l.env2 + b, l.magnitude + b, l.envAttack + b, l.envRelease + b, live);
        VecMask hold;
        std::memcpy(&hold, l.hold + b, sizeof hold);
        const VecMask held = hold != 0;
        Vec input;
        Vec feedback;
        Vec latchStep;
        Vec stepGlide;
        Vec snapshot;
        Vec ampGlide;
        Vec ratio;
        loadVec(input, l.glideInput + b);
        loadVec(feedback, l.glideFeedback + b);
        loadVec(latchStep, l.latchStep + b);
        loadVec(stepGlide, l.stepGlide + b);
        loadVec(snapshot, l.envSnapshot + b);
        loadVec(ampGlide, l.ampGlide + b);
        loadVec(ratio, l.ratio + b);
        const Vec glidedStep = input * latchStep + feedback * stepGlide;
        const Vec glidedLevel = input * snapshot + feedback * ampGlide;
        storeVec(l.stepGlide + b, held ? glidedStep : stepGlide);
        storeVec(l.ampGlide + b, held ? glidedLevel : ampGlide);
        storeVec(l.envSnapshot + b, held ? snapshot : live);
        step = (held ? glidedStep : latchStep) * ratio;
        level = held ? glidedLevel : live;
        storeVec(l.step + b, step);
        storeVec(l.level + b, level);
    };
    return phasesPass(l.phase, terms, end, chain, sum, prepare);
}

// After a full sum flagged a lane: the full wrap of the phases of bands [1, end), their terms
// again (from the kept levels) and the sum in band order.
// A deferred sum's terms go to terms instead (wrapTerms).
void wrapTerms(Lanes& l, float* phases, ComplexFilterBank::LaneRange range, int end, float* terms) {
    for (int b = 1; b < end; ++b) {
        phases[b] = lfo::wrapPi(phases[b]);
    }
    sineTerms(terms, l.level, phases, range.first, range.last);
}

float wrapAndSum(Lanes& l, float* phases, ComplexFilterBank::LaneRange range, int end) {
    wrapTerms(l, phases, range, end, l.terms);
    float sum = 0.0f;
    for (int b = 1; b < end; ++b) {
        sum += l.terms[b];
    }
    return sum;
}

// wrapAndSum, or for a deferred sum wrapTerms into its row.
float wrapFullSum(Lanes& l, float* phases, ComplexFilterBank::LaneRange range, int end, float* deferred) {
    if (deferred != nullptr) {
        wrapTerms(l, phases, range, end, deferred);
        return 0.0f;
    }
    return wrapAndSum(l, phases, range, end);
}

// The six octave sums over bands [1, end) with the octaves as the lanes of one vector: each
// band's six phases advance by advance·ratio and are wrapped once, and its six terms
// level·parabolicSine(phase) are added to the six sums at once, each sum so in band order.
// Returns true when a phase needs the full wrap; the caller then wraps and sums again.
DSP4_TARGET_CLONES bool octaveSums(Lanes& l, int end, float* sums) {
    const Vec ratios = {kOctaveRatios[0],
                        kOctaveRatios[1],
                        kOctaveRatios[2],
                        kOctaveRatios[3],
                        kOctaveRatios[4],
                        kOctaveRatios[5],
                        0.0f,
                        0.0f};
    Vec total = {};
    // The largest |phase| of each lane: one max per band instead of a compare and an or. A NaN
    // phase leaves it alone, as it never compares above π either.
    Vec largest = {};
    for (int b = 1; b < end; ++b) {
        Vec p;
        loadVec(p, l.octavePhases[b]);
        p = p + l.advance[b] * ratios;
        p = p >= tracking::kPi ? p - kTwoPi : (p <= -tracking::kPi ? p + kTwoPi : p);
        storeVec(l.octavePhases[b], p);
        // parabolicSine, operation for operation; |p| > π is p > π or p < -π.
        Vec magnitude;
        absVec(magnitude, p);
        largest = magnitude > largest ? magnitude : largest;
        const Vec y = p * 1.2732395f - p * 0.40528473f * magnitude;
        absVec(magnitude, y);
        total = total + l.level[b] * (0.77633023f * y + 0.2230851f * y * magnitude);
    }
    const VecMask outside = largest > tracking::kPi;
    int any = 0;
    for (int k = 0; k < 8; ++k) {
        sums[k] = total[k];
        any |= outside[k];
    }
    return any != 0;
}

// The inputs of delayed bands [3, end) from the shared history, read at position.
void gatherDelayedInto(float* input, const Lanes& l, const float* history, int position, int mask, int end) {
    for (int b = 3; b < end; ++b) {
        input[b] = history[(position - l.delayLength[b]) & mask];
    }
}

// The delayed inputs of a group whose samples are already in the history (from position on):
// sample s of lane b is the history at position + s - delay (bands 1 and 2 undelayed, band 0
// and the lanes past the bank silent). Each lane's eight samples lie side by side in the
// history; eight lanes' runs are read as vectors and transposed into the rows.
DSP4_TARGET_CLONES void gatherGroup(GroupRows& g, const Lanes& l, const float* history,
                                                                   int position, int end, int last) {
    static const float kSilence[ComplexFilterBank::kGroupSamples] = {};
    for (int b = 0; b < last; b += 8) {
        Vec r[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            const int band = b + j;
            const int delay = band < 3 ? 0 : l.delayLength[band];
            const float* run = band >= 1 && band < end ? history + ((position - delay) & l.historyMask) : kSilence;
            loadVec(r[j], run);
        }
        Vec row[8];
        transpose8(r, row);
#pragma GCC unroll 8
        for (int s = 0; s < 8; ++s) {
            storeVec(g.input[s] + b, row[s]);
        }
    }
}

// One resynthesis step of a sum over bands [1, end) (its vector loops over the lanes of range):
// each phase advances by its step and is wrapped as tracking::wrapPhase does; returns
// Σ level·parabolicSine(phase), added in band order from 0 as the per-band loop did.
// With deferred set (a full sum of a block form) the terms go there and are summed later.
float resynthesise(Lanes& l, float* phases, const float* steps, ComplexFilterBank::LaneRange range, int end,
                   float* deferred = nullptr) {
    if (deferred != nullptr) {
        float unused = 0.0f;
        if (advancePhasesAndSum(phases, steps, l.level, deferred, end, false, unused)) {
            wrapTerms(l, phases, range, end, deferred);
        }
        return 0.0f;
    }
    if (range.first == 0) {
        float sum = 0.0f;
        return advancePhasesAndSum(phases, steps, l.level, l.terms, end, true, sum) ? wrapAndSum(l, phases, range, end)
                                                                                    : sum;
    }
    if (advancePhases(phases, steps, l.level, l.terms, range.first, range.last)) {
        for (int b = 1; b < end; ++b) {
            phases[b] = lfo::wrapPi(phases[b]);
        }
        sineTerms(l.terms, l.level, phases, range.first, range.last);
    }
    // One chain of additions; unrolled so that the loop's own instructions take little of the
    // out-of-order window, which can then run ahead into the next sample's analysis.
    float sum = 0.0f;
#pragma GCC unroll 8
    for (int b = 1; b < end; ++b) {
        sum += l.terms[b];
    }
    return sum;
}

} // namespace

ComplexFilterBank::ComplexFilterBank(int blockSize, float sampleRate, float bandsPerStepD, float stepD, float maxFreqHz,
                                     Banks banks)
    : blockSize_(blockSize), sampleRate_(sampleRate), maxFreqHz_(maxFreqHz), bankD_(bandsAsBuilt(sampleRate)),
      fastFollower_(0.012f, 0.03f, 1.0f, sampleRate), slowFollower_(0.15f, 0.19f, 1.0f, sampleRate),
      // A quarter second (plus the one sample the ring adds); a rate that is not positive gets
      // the one-sample ring rather than a length the ring cannot hold.
      onsetRing_(sampleRate > 0.0f ? static_cast<int>(0.25f * sampleRate) : 0, 1) {
    if (banks == Banks::all) {
        bankA_ = bandsAsBuilt(sampleRate);
        bankB_ = bandsAsBuilt(sampleRate);
        bankC_ = bandsAsBuilt(sampleRate);
        countA_ = layoutBank(bankA_, kStepNumerator, 3.0f);
        countB_ = layoutBank(bankB_, kStepNumerator, 4.0f);
        countC_ = layoutBank(bankC_, kStepNumerator, 5.0f);
    }
    countD_ = layoutBank(bankD_, stepD, bandsPerStepD);
    if (banks == Banks::all) {
        applyDelays(bankA_, kDelaysA);
        applyDelays(bankB_, kDelaysB);
        applyDelays(bankC_, kDelaysC);
        giveRings(bankA_, countA_);
        giveRings(bankB_, countB_);
        giveRings(bankC_, countC_);
        lanesA_ = makeLanes(bankA_, sampleRate_, kShortInterval);
        lanesB_ = makeLanes(bankB_, sampleRate_, kShortInterval);
        lanesC_ = makeLanes(bankC_, sampleRate_, kLongInterval);
    }
    lanesD_ = makeLanes(bankD_, sampleRate_, kLongInterval);
    rows_ = std::make_unique<GroupRows>();
    type_ = 2;
    selectedCount_ = countC_;
}

int ComplexFilterBank::layoutBank(std::vector<PitchBand>& bank, float stepNumerator, float bandsPerStep) const {
    const float erbPerBand = stepNumerator / bandsPerStep;
    const float nyquist = sampleRate_ / 2.0f;
    int count = 0;
    for (int i = 0;; ++i) {
        const float erb = kErbZero + static_cast<float>(i) * erbPerBand;
        const float f = (std::pow(10.0f, erb / kErbDivisor) - 1.0f) * kErbFreqScale;
        const float centre = f / kCentreDivisor;
        if (!(centre <= maxFreqHz_)) {
            break;
        }
        if (centre >= nyquist) {
            VLX_LOG_WARN("band %d at %f Hz reaches half the sample rate; the bank stops at %d bands", i, centre, i);
            break;
        }
        if (i >= kMaxBands) {
            VLX_LOG_WARN("layout of %f bands per step of %f up to %f Hz needs more than %d bands; cut at %d",
                         bandsPerStep, stepNumerator, maxFreqHz_, kMaxBands, kMaxBands);
            break;
        }
        PitchBand& band = bank[static_cast<std::size_t>(i)];
        band.filter.setFreq(centre);
        band.filter.setQ(f * (bandsPerStep / 2.0f) / (24.7f + 0.108f * f));
        band.centreHz = centre;
        count = i + 1;
        if (!(erbPerBand > 0.0f)) {
            break; // a zero or negative spacing would repeat the first band forever
        }
    }
    return count;
}

int ComplexFilterBank::sumEnd(int count, int reduction) {
    const int end = count - reduction;
    return end < 0 ? 0 : (end > count ? count : end);
}

void ComplexFilterBank::setType(int type) {
    if (type == type_ || type < 0 || type > 2) {
        return;
    }
    type_ = type;
    selectedCount_ = type == 0 ? countA_ : (type == 1 ? countB_ : countC_);
}

void ComplexFilterBank::writeRatio() {
    const float ratio = semitoneRatio(static_cast<float>(transposeSemitones_) + fineSemitones_);
    setRatio(ratio);
}

void ComplexFilterBank::setTranspose(int semitones) {
    if (semitones == transposeSemitones_) {
        return;
    }
    transposeSemitones_ = semitones;
    writeRatio();
}

void ComplexFilterBank::setFineTune(float cents) {
    if (static_cast<int>(10.0f * fineSemitones_) == static_cast<int>(cents / 10.0f)) {
        return;
    }
    fineSemitones_ = cents / 100.0f;
    writeRatio();
}

void ComplexFilterBank::setRatio(float ratio) {
    for (auto* bank : {&bankA_, &bankB_, &bankC_, &bankD_}) {
        for (PitchBand& band : *bank) {
            band.ratio = ratio;
        }
    }
    for (Lanes* lanes : {lanesA_.get(), lanesB_.get(), lanesC_.get(), lanesD_.get()}) {
        if (lanes == nullptr) {
            continue;
        }
        std::fill(lanes->ratio, lanes->ratio + kMaxBands, ratio);
    }
}

void ComplexFilterBank::setRatioD(float ratio) {
    for (int i = 0; i < countD_; ++i) {
        bankD_[static_cast<std::size_t>(i)].ratio = ratio;
        lanesD_->ratio[i] = ratio;
    }
}

void ComplexFilterBank::setChordA(int semitones) {
    if (semitones == chordA_) {
        return;
    }
    chordA_ = semitones;
    const float r = semitoneRatio(static_cast<float>(semitones));
    for (auto* bank : {&bankA_, &bankB_, &bankC_}) {
        for (PitchBand& band : *bank) {
            band.chordRatioA = r;
        }
    }
}

void ComplexFilterBank::setChordB(int semitones) {
    if (semitones == chordB_) {
        return;
    }
    chordB_ = semitones;
    const float r = semitoneRatio(static_cast<float>(semitones));
    for (auto* bank : {&bankA_, &bankB_, &bankC_}) {
        for (PitchBand& band : *bank) {
            band.chordRatioB = r;
        }
    }
}

void ComplexFilterBank::setChordC(int semitones) {
    if (semitones == chordC_) {
        return;
    }
    chordC_ = semitones;
    const float r = semitoneRatio(static_cast<float>(semitones));
    for (auto* bank : {&bankA_, &bankB_, &bankC_}) {
        for (PitchBand& band : *bank) {
            band.chordRatioC = r;
        }
    }
}

void ComplexFilterBank::setAll(float attackSec) {
    const float attack = attackReleaseCoefficient(attackSec > 0.001f ? attackSec : 0.001f, sampleRate_);
    // The first countD_ bands of every bank, as the bank has always done.
    for (Lanes* lanes : {lanesA_.get(), lanesB_.get(), lanesC_.get(), lanesD_.get()}) {
        if (lanes == nullptr) {
            continue;
        }
        std::fill(lanes->envAttack, lanes->envAttack + countD_, attack);
    }
    gatedGain_ = 4.0f * attackSec + 2.0f;
}

void ComplexFilterBank::setOutputBank(float timeSec) {
    OnePoleLpf glide(kGlideCutoffHz, sampleRate_);
    glide.setFreqFast(onepole::cutoffForTimeConstant(timeSec));
    std::fill(lanesD_->glideInput, lanesD_->glideInput + countD_, glide.getInputWeight());
    std::fill(lanesD_->glideFeedback, lanesD_->glideFeedback + countD_, glide.getFeedbackWeight());
}

void ComplexFilterBank::setBankParameter(int updateInterval) {
    for (Lanes* lanes : {lanesA_.get(), lanesB_.get(), lanesC_.get(), lanesD_.get()}) {
        if (lanes == nullptr) {
            continue;
        }
        std::fill(lanes->updateInterval, lanes->updateInterval + kMaxBands, updateInterval);
    }
}

void ComplexFilterBank::setHoldEnabled(bool flag) {
    std::fill(lanesD_->holdEnabled, lanesD_->holdEnabled + countD_, flag ? 1 : 0);
}

void ComplexFilterBank::setDecayMode(bool flag) {
    for (int i = 0; i < countD_; ++i) {
        bankD_[static_cast<std::size_t>(i)].decayMode = flag;
    }
}

void ComplexFilterBank::setDecayFactor(float factor) {
    for (int i = 0; i < countD_; ++i) {
        bankD_[static_cast<std::size_t>(i)].decayFactor = factor;
    }
}

void ComplexFilterBank::clearHeld() {
    for (int i = 0; i < countD_; ++i) {
        bankD_[static_cast<std::size_t>(i)].heldAmp = 0.0f;
    }
    publishHeld();
}

void ComplexFilterBank::publishHeld() {
    for (int i = 0; i < countD_; ++i) {
        const PitchBand& band = bankD_[static_cast<std::size_t>(i)];
        lanesD_->heldAmp[i] = band.heldAmp;
        lanesD_->heldStep[i] = band.heldStep;
    }
}

void ComplexFilterBank::update(bool group) {
    for (int i = 0; i < countD_; ++i) {
        PitchBand& band = bankD_[static_cast<std::size_t>(i)];
        if (!band.decayMode) {
            band.heldStep = band.liveStep;
            band.heldAmp = band.liveAmp;
        } else if (band.decaying) {
            band.heldAmp *= band.decayFactor;
            if (band.heldAmp <= kDecayFloor) {
                band.decaying = false;
            }
        } else if (band.heldAmp <= kDecayFloor && !(band.decayFactor >= 0.99f && band.liveAmp < kSilentLive)) {
            band.heldStep = band.liveStep;
            band.heldAmp = band.liveAmp;
            band.decaying = true;
        }
    }
    if (group) {
        groupPeaks();
    }
    publishHeld();
}

void ComplexFilterBank::capture(bool group) {
    std::fill(lanesD_->holdFixed, lanesD_->holdFixed + countD_, 1);
    std::fill(lanesD_->captureOnce, lanesD_->captureOnce + countD_, 1);
    if (group) {
        groupPeaks();
    }
    publishHeld();
}

void ComplexFilterBank::setHoldFixed(bool flag, bool group) {
    std::fill(lanesD_->holdFixed, lanesD_->holdFixed + countD_, flag ? 1 : 0);
    if (flag && group) {
        groupPeaks();
    }
    publishHeld();
}

void ComplexFilterBank::groupPeaks() {
    if (countD_ <= kFirstPeakBand) {
        return;
    }
    const float hzPerStep = sampleRate_ / kTwoPi;
    // The list holds at most 50 entries, the lowest qualifying bands; the rest are not grouped.
    peakCount_ = 0;
    for (int j = kFirstPeakBand; j < countD_ && peakCount_ < kMaxPeaks; ++j) {
        const PitchBand& band = bankD_[static_cast<std::size_t>(j)];
        if (band.heldAmp >= kPeakThreshold) {
            peaks_[static_cast<std::size_t>(peakCount_++)] = {band.heldStep * hzPerStep, band.heldAmp, j};
        }
    }
    for (int j = kFirstPeakBand; j < countD_; ++j) {
        const PitchBand& band = bankD_[static_cast<std::size_t>(j)];
        const float f = band.heldStep * hzPerStep;
        float bestHz = f;
        float bestAmp = band.heldAmp;
        for (int k = 0; k < peakCount_; ++k) {
            const Peak& peak = peaks_[static_cast<std::size_t>(k)];
            if (within(peak.freqHz, f) && peak.amplitude > bestAmp) {
                bestHz = peak.freqHz;
                bestAmp = peak.amplitude;
            }
        }
        const float step = bestHz / hzPerStep;
        for (int k = 0; k < peakCount_; ++k) {
            const Peak& peak = peaks_[static_cast<std::size_t>(k)];
            if (within(peak.freqHz, f)) {
                bankD_[static_cast<std::size_t>(peak.band)].heldStep = step;
            }
        }
    }
}

void ComplexFilterBank::setFreezeSwitch(int t) {
    switchState_ = t;
    if (freezeMode_ == 1) {
        if (t == 1) {
            retrigger_ = true;
        } else if (t == 2) {
            retrigger_ = false;
        }
    }
    if (t != 0 && t != 1 && t != 2) {
        return;
    }
    for (int i = 0; i < countD_; ++i) {
        PitchBand& band = bankD_[static_cast<std::size_t>(i)];
        band.latch.setSwitch(t, LaneGlide{lanesD_->ampGlide[i]});
        lanesD_->hold[i] = band.latch.hold;
    }
}

void ComplexFilterBank::setFreezeMode(int mode) {
    freezeMode_ = mode;
    for (int i = 0; i < countD_; ++i) {
        PitchBand& band = bankD_[static_cast<std::size_t>(i)];
        band.latch.setMode(mode, lanesD_->envSnapshot[i]);
        lanesD_->hold[i] = band.latch.hold;
    }
    setFreezeSwitch(switchState_);
}

float ComplexFilterBank::processShift(float x) {
    if (!hasSelectableBanks()) {
        return 0.0f;
    }
    Lanes& lanes = selectedLanes();
    return shiftAfter(lanes, analyse(selectedBank(), lanes, x, selectedCount_, selectedCount_, !noDelay_), nullptr);
}

void ComplexFilterBank::processShiftBlock(const float* in, float* out, int samples) {
    if (!hasSelectableBanks()) {
        std::fill(out, out + std::max(samples, 0), 0.0f);
        return;
    }
    Lanes& lanes = selectedLanes();
    runSummedBlock(selectedBank(), lanes, in, out, samples, selectedCount_, selectedCount_, !noDelay_, kShiftGain,
                   [&](int, LaneRange range, float* deferred) { return shiftAfter(lanes, range, deferred); });
}

float ComplexFilterBank::shiftAfter(Lanes& lanes, LaneRange range, float* deferred) {
    std::vector<PitchBand>& bank = selectedBank();
    if (countUpdates(lanes, 1, selectedCount_)) {
        advanceLanes(lanes, range.first, range.last);
    }
    for (int b = 1; b < selectedCount_; ++b) {
        PitchBand& band = bank[static_cast<std::size_t>(b)];
        if (lanes.updateNow[b] != 0) {
            band.phaseStep = lanes.advance[b] * lanes.ratio[b];
            lanes.updateNow[b] = 0;
        }
        lanes.step[b] = band.phaseStep;
        lanes.level[b] = lanes.magnitude[b];
    }
    return resynthesise(lanes, lanes.phase, lanes.step, range, selectedCount_, deferred) * kShiftGain;
}

template <bool Deferred, typename Sum, typename Finish>
void ComplexFilterBank::runBlock(std::vector<PitchBand>& bank, Lanes& lanes, const float* in, int samples, int end,
                                 int count, bool delayed, Sum&& sum, Finish&& finish) {
    GroupRows& rows = *rows_;
    const int last = (end + 7) / 8 * 8;
    int start = 0;
    while (start < samples) {
        if (end != count || (delayed && !lanes.historyShared)) {
            sum(start, analyse(bank, lanes, in[start], end, count, delayed), nullptr);
            ++start;
            continue;
        }
        const int group = std::min(kGroupSamples, samples - start);
        const float* x = in + start;
        if (!delayed) {
            fillGroupInputs(rows, x, group, end, last);
        } else {
            // The group's inputs go into the shared history first; a delay of at least one
            // sample reads only what was written before its own sample.
            float* history = lanes.history.data();
            const int mask = lanes.historyMask;
            const int position = lanes.historyPosition;
            for (int s = 0; s < group; ++s) {
                const int at = (position + s) & mask;
                history[at] = x[s];
                history[at + mask + 1] = x[s];
            }
            gatherGroup(rows, lanes, history, position, end, last);
            lanes.historyPosition = (position + group) & mask;
            lanes.historyCalls += group;
        }
        analyseGroup(lanes, rows, group, last);
        for (int s = 0; s < group; ++s) {
            installRow(lanes, rows, s, last);
            sum(start + s, LaneRange{0, last}, Deferred ? rows.terms[s] : nullptr);
        }
        if (Deferred) {
            float totals[kGroupSamples];
            sumRows(rows, end, totals);
            for (int s = 0; s < group; ++s) {
                finish(start + s, totals[s]);
            }
        }
        start += group;
    }
}

template <typename After>
void ComplexFilterBank::runSummedBlock(std::vector<PitchBand>& bank, Lanes& lanes, const float* in, float* out,
                                       int samples, int end, int count, bool delayed, float gain, After&& after) {
    runBlock<true>(
        bank, lanes, in, samples, end, count, delayed,
        [&](int i, LaneRange range, float* deferred) {
            const float y = after(i, range, deferred);
            if (deferred == nullptr) {
                out[i] = y;
            }
        },
        [&](int i, float sum) { out[i] = sum * gain; });
}

ComplexFilterBank::LaneRange ComplexFilterBank::analyse(std::vector<PitchBand>& bank, Lanes& lanes, float x, int end,
                                                        int count, bool delayed) {
    if (delayed) {
        readDelays(bank, lanes, x, end, count);
    } else {
        std::fill(lanes.input + 1, lanes.input + std::max(end, 1), x);
    }
    // Bands in [end, count) are left out of a reduced sum and keep their state.
    const LaneRange range = end == count ? LaneRange{0, (end + 7) / 8 * 8} : LaneRange{1, end};
    analyseLanes(lanes, range.first, range.last);
    if (end != count) {
        keepLanes(lanes, std::max(end, 1), count);
    }
    lanes.parity = 1 - lanes.parity;
    return range;
}

void ComplexFilterBank::readDelays(std::vector<PitchBand>& bank, Lanes& lanes, float x, int end, int count) {
    for (int b = 1; b < end && b <= 2; ++b) {
        lanes.input[b] = x;
    }
    ZeroedArray<float>& history = lanes.history;
    const int mask = lanes.historyMask;
    if (lanes.historyShared && end == count) {
        const int position = lanes.historyPosition;
        gatherDelayedInto(lanes.input, lanes, history.data(), position, mask, end);
        history[static_cast<std::size_t>(position)] = x;
        history[static_cast<std::size_t>(position + mask + 1)] = x;
        lanes.historyPosition = (position + 1) & mask;
        ++lanes.historyCalls;
        return;
    }
    if (lanes.historyShared) {
        // Each band's ring as PitchBand::delayed would have filled it over the calls so far.
        lanes.historyShared = false;
        for (int b = 3; b < count; ++b) {
            PitchBand& band = bank[static_cast<std::size_t>(b)];
            const int length = band.delayLength;
            for (int k = 1; k <= length; ++k) {
                const long long call = lanes.historyCalls - k;
                const auto slot = static_cast<std::size_t>(((call % length) + length) % length);
                band.delayLine[slot] = history[static_cast<std::size_t>((lanes.historyPosition - k) & mask)];
            }
            band.writeIndex = static_cast<int>(lanes.historyCalls % length);
        }
    }
    for (int b = 3; b < end; ++b) {
        lanes.input[b] = bank[static_cast<std::size_t>(b)].delayed(x);
    }
}

std::array<float, 6> ComplexFilterBank::processOctaves(float x) {
    if (!hasSelectableBanks()) {
        return {};
    }
    Lanes& lanes = selectedLanes();
    return octavesAfter(lanes, analyse(selectedBank(), lanes, x, selectedCount_, selectedCount_, true));
}

void ComplexFilterBank::processOctavesBlock(const float* in, std::array<float, 6>* out, int samples) {
    if (!hasSelectableBanks()) {
        std::fill(out, out + std::max(samples, 0), std::array<float, 6>{});
        return;
    }
    Lanes& lanes = selectedLanes();
    runBlock<false>(
        selectedBank(), lanes, in, samples, selectedCount_, selectedCount_, true,
        [&](int i, LaneRange range, float*) { out[i] = octavesAfter(lanes, range); }, [](int, float) {});
}

std::array<float, 6> ComplexFilterBank::octavesAfter(Lanes& lanes, LaneRange range) {
    const int end = selectedCount_;
    advanceLanes(lanes, range.first, range.last);
    followLanes(lanes.env1, lanes, lanes.level, range.first, range.last);
    alignas(32) float sums[8];
    std::array<float, 6> out{};
    if (!octaveSums(lanes, end, sums)) {
        std::copy(sums, sums + Lanes::kOctaves, out.begin());
        return out;
    }
    for (int b = 1; b < end; ++b) {
        for (int k = 0; k < Lanes::kOctaves; ++k) {
            const float p = lfo::wrapPi(lanes.octavePhases[b][k]);
            lanes.octavePhases[b][k] = p;
            out[static_cast<std::size_t>(k)] += lanes.level[b] * parabolicSine(p);
        }
    }
    return out;
}

std::array<float, 3> ComplexFilterBank::processChord(float x) {
    if (!hasSelectableBanks()) {
        return {};
    }
    Lanes& lanes = selectedLanes();
    const int end = sumEnd(selectedCount_, chordReduction_);
    return chordAfter(lanes, analyse(selectedBank(), lanes, x, end, selectedCount_, true), end);
}

void ComplexFilterBank::processChordBlock(const float* in, std::array<float, 3>* out, int samples) {
    if (!hasSelectableBanks()) {
        std::fill(out, out + std::max(samples, 0), std::array<float, 3>{});
        return;
    }
    Lanes& lanes = selectedLanes();
    const int end = sumEnd(selectedCount_, chordReduction_);
    runBlock<false>(
        selectedBank(), lanes, in, samples, end, selectedCount_, true,
        [&](int i, LaneRange range, float*) { out[i] = chordAfter(lanes, range, end); }, [](int, float) {});
}

std::array<float, 3> ComplexFilterBank::chordAfter(Lanes& lanes, LaneRange range, int end) {
    std::vector<PitchBand>& bank = selectedBank();
    if (countUpdates(lanes, 1, end)) {
        advanceLanes(lanes, range.first, range.last);
        for (int b = 1; b < end; ++b) {
            PitchBand& band = bank[static_cast<std::size_t>(b)];
            if (lanes.updateNow[b] != 0) {
                const float advance = lanes.advance[b];
                lanes.chordSteps[0][b] = advance * band.chordRatioA;
                lanes.chordSteps[1][b] = advance * band.chordRatioB;
                lanes.chordSteps[2][b] = advance * band.chordRatioC;
                lanes.updateNow[b] = 0;
            }
        }
    }
    std::array<float, 3> out{};
    if (range.first == 0) {
        const int wrap = chordSums(lanes, end, out.data());
        for (int k = 0; k < 3; ++k) {
            if ((wrap & (1 << k)) != 0) {
                out[static_cast<std::size_t>(k)] = wrapAndSum(lanes, lanes.chordPhases[k], range, end);
            }
        }
        return out;
    }
    followLanes(lanes.env1, lanes, lanes.level, range.first, range.last);
    for (int k = 0; k < 3; ++k) {
        out[static_cast<std::size_t>(k)] = resynthesise(lanes, lanes.chordPhases[k], lanes.chordSteps[k], range, end);
    }
    return out;
}

std::array<float, 2> ComplexFilterBank::processDual(float x) {
    const int end = sumEnd(selectedCount_, dualReduction_);
    if (end < 2) {
        return {};
    }
    Lanes& lanes = selectedLanes();
    return dualAfter(lanes, analyse(selectedBank(), lanes, x, end, selectedCount_, true), end);
}

void ComplexFilterBank::processDualBlock(const float* in, std::array<float, 2>* out, int samples) {
    const int end = sumEnd(selectedCount_, dualReduction_);
    if (end < 2) {
        std::fill(out, out + std::max(samples, 0), std::array<float, 2>{});
        return;
    }
    Lanes& lanes = selectedLanes();
    runBlock<false>(
        selectedBank(), lanes, in, samples, end, selectedCount_, true,
        [&](int i, LaneRange range, float*) { out[i] = dualAfter(lanes, range, end); }, [](int, float) {});
}

std::array<float, 2> ComplexFilterBank::dualAfter(Lanes& lanes, LaneRange range, int end) {
    std::vector<PitchBand>& bank = selectedBank();
    std::array<float, 2> out{};
    if (countUpdates(lanes, 1, end)) {
        advanceLanes(lanes, range.first, range.last);
        for (int b = 1; b < end; ++b) {
            PitchBand& band = bank[static_cast<std::size_t>(b)];
            if (lanes.updateNow[b] != 0) {
                const float advance = lanes.advance[b];
                lanes.chordSteps[0][b] = advance * band.chordRatioA;
                lanes.chordSteps[1][b] = advance * band.chordRatioB;
                lanes.updateNow[b] = 0;
            }
        }
    }
    if (range.first == 0) {
        const int wrap = dualSums(lanes, end, out.data());
        for (int k = 0; k < 2; ++k) {
            if ((wrap & (1 << k)) != 0) {
                out[static_cast<std::size_t>(k)] = wrapAndSum(lanes, lanes.chordPhases[k], range, end);
            }
        }
        return out;
    }
    followLanes(lanes.env1, lanes, lanes.level, range.first, range.last);
    for (int k = 0; k < 2; ++k) {
        out[static_cast<std::size_t>(k)] = resynthesise(lanes, lanes.chordPhases[k], lanes.chordSteps[k], range, end);
    }
    return out;
}

float ComplexFilterBank::processTrack(float x) {
    return trackAfter(analyse(bankD_, *lanesD_, x, countD_, countD_, false), nullptr);
}

void ComplexFilterBank::processTrackBlock(const float* in, float* out, int samples) {
    runSummedBlock(bankD_, *lanesD_, in, out, samples, countD_, countD_, false, kTrackGain,
                   [&](int, LaneRange range, float* deferred) { return trackAfter(range, deferred); });
}

float ComplexFilterBank::trackAfter(LaneRange range, float* deferred) {
    Lanes& lanes = *lanesD_;
    advanceLanes(lanes, range.first, range.last);
    float sum = 0.0f;
    if (trackPhasesAndSum(lanes, countD_, deferred != nullptr ? deferred : lanes.terms, deferred == nullptr, sum)) {
        sum = wrapFullSum(lanes, lanes.phase, range, countD_, deferred);
    }
    return sum * kTrackGain;
}

float ComplexFilterBank::processFreeze(float x) {
    return freezeAfter(analyse(bankD_, *lanesD_, x, countD_, countD_, false), nullptr);
}

void ComplexFilterBank::processFreezeBlock(const float* in, float* out, int samples) {
    runSummedBlock(bankD_, *lanesD_, in, out, samples, countD_, countD_, false, 1.0f,
                   [&](int, LaneRange range, float* deferred) { return freezeAfter(range, deferred); });
}

float ComplexFilterBank::freezeAfter(LaneRange range, float* deferred) {
    Lanes& lanes = *lanesD_;
    // The phase advance is read only by the bands that take their live partial now (those whose
    // counter restarted).
    if (countFreezeHolds(lanes, 1, countD_)) {
        advanceLanes(lanes, range.first, range.last);
        for (int b = 1; b < countD_; ++b) {
            if (lanes.holdCounter[b] == 0) {
                PitchBand& band = bankD_[static_cast<std::size_t>(b)];
                band.liveAmp = lanes.magnitude[b];
                band.liveStep = lanes.advance[b];
            }
        }
    }
    float sum = 0.0f;
    if (freezePhasesAndSum(lanes, countD_, deferred != nullptr ? deferred : lanes.terms, deferred == nullptr, sum)) {
        sum = wrapFullSum(lanes, lanes.holdPhase, range, countD_, deferred);
    }
    return sum;
}

float ComplexFilterBank::processDeepFreeze(float x) {
    return deepFreezeAfter(analyse(bankD_, *lanesD_, x, countD_, countD_, false), nullptr);
}

void ComplexFilterBank::processDeepFreezeBlock(const float* in, float* out, int samples) {
    runSummedBlock(bankD_, *lanesD_, in, out, samples, countD_, countD_, false, 1.0f,
                   [&](int, LaneRange range, float* deferred) { return deepFreezeAfter(range, deferred); });
}

float ComplexFilterBank::deepFreezeAfter(LaneRange range, float* deferred) {
    Lanes& lanes = *lanesD_;
    // The counters stop at the interval while a fixed hold waits for a capture; the phase
    // advance is read only on the samples where a band takes a partial.
    if (countDeepFreezeHolds(lanes, 1, countD_)) {
        advanceLanes(lanes, range.first, range.last);
        for (int b = 1; b < countD_; ++b) {
            PitchBand& band = bankD_[static_cast<std::size_t>(b)];
            const bool due = lanes.holdCounter[b] >= kHoldInterval;
            if (lanes.holdEnabled[b] != 0) {
                if (lanes.captureOnce[b] != 0 || (due && lanes.holdFixed[b] == 0)) {
                    lanes.captureOnce[b] = 0;
                    band.heldAmp = lanes.magnitude[b];
                    band.heldStep = lanes.advance[b];
                    lanes.heldAmp[b] = band.heldAmp;
                    lanes.heldStep[b] = band.heldStep;
                    lanes.holdCounter[b] = 0;
                }
            } else if (due) {
                band.liveAmp = lanes.magnitude[b];
                band.liveStep = lanes.advance[b];
                lanes.holdCounter[b] = 0;
            }
        }
    }
    float sum = 0.0f;
    if (deepFreezePhasesAndSum(lanes, countD_, deferred != nullptr ? deferred : lanes.terms, deferred == nullptr,
                               sum)) {
        sum = wrapFullSum(lanes, lanes.holdPhase, range, countD_, deferred);
    }
    return sum;
}

void ComplexFilterBank::detectOnset(float x) {
    const float delayed = onsetRing_.step(x);

    const float fastDb = 20.0f * std::log10(fastFollower_.process(delayed));
    const float slowDb = 20.0f * std::log10(slowFollower_.process(delayed));
    if (slowDb < kOnsetFloorDb) {
        above_ = false;
        armed_ = true;
    } else if (fastDb > slowDb + kOnsetRiseDb) {
        if (!above_ && armed_) {
            armed_ = false;
            if (retrigger_) {
                for (int i = 0; i < countD_; ++i) {
                    bankD_[static_cast<std::size_t>(i)].latch.clearFrozen();
                    lanesD_->hold[i] = 0;
                }
            }
        }
        above_ = true;
    } else {
        above_ = false;
        if (fastDb < slowDb - kOnsetRearmDb) {
            armed_ = true;
        }
    }
}

// The onset detector and the update counters do not touch the analysis, so the analysis may
// run first (as the block form runs it for a group of samples).
float ComplexFilterBank::processGatedFreeze(float x) {
    const int end = sumEnd(countD_, gatedReduction_);
    return gatedFreezeAfter(x, analyse(bankD_, *lanesD_, x, end, countD_, false), end, nullptr);
}

void ComplexFilterBank::processGatedFreezeBlock(const float* in, float* out, int samples) {
    const int end = sumEnd(countD_, gatedReduction_);
    runSummedBlock(
        bankD_, *lanesD_, in, out, samples, end, countD_, false, gatedGain_,
        [&](int i, LaneRange range, float* deferred) { return gatedFreezeAfter(in[i], range, end, deferred); });
}

float ComplexFilterBank::gatedFreezeAfter(float x, LaneRange range, int end, float* deferred) {
    if (freezeMode_ == 1 && switchState_ != 0) {
        detectOnset(x);
    }
    Lanes& lanes = *lanesD_;
    const bool update = countUpdates(lanes, 1, end);
    if (!update && range.first == 0) {
        float sum = 0.0f;
        if (gatedPhasesAndSum(lanes, end, deferred != nullptr ? deferred : lanes.terms, deferred == nullptr, sum)) {
            sum = wrapFullSum(lanes, lanes.phase, range, end, deferred);
        }
        return sum * gatedGain_;
    }
    followLanes(lanes.env2, lanes, lanes.level, range.first, range.last);
    // At an update a live band latches its |advance| and may freeze; then every band plays.
    if (update) {
        advanceLanes(lanes, range.first, range.last);
        for (int b = 1; b < end; ++b) {
            PitchBand& band = bankD_[static_cast<std::size_t>(b)];
            if (lanes.updateNow[b] != 0) {
                if (!band.latch.hold) {
                    lanes.latchStep[b] = std::fabs(lanes.advance[b]);
                    band.latch.trigger(lanes.level[b], lanes.latchStep[b], LaneGlide{lanes.ampGlide[b]},
                                       LaneGlide{lanes.stepGlide[b]});
                    lanes.hold[b] = band.latch.hold;
                }
                lanes.updateNow[b] = 0;
            }
        }
    }
    gatedLanes(lanes, range.first, range.last);
    return resynthesise(lanes, lanes.phase, lanes.step, range, end, deferred) * gatedGain_;
}
