#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kTwoOverPi = 0.63661975f;
constexpr float kFourOverPi = 1.2732395f;
constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kTableLengthF = static_cast<float>(SynthOsc::kTableLength);

// The helpers below are inlined into each built form of the per-sample functions (see
// SYNTH_OSC_PER_SAMPLE), so that their floor is the rounding instruction there too and a sample
// makes no call besides the one to its waveform.
#define SYNTH_OSC_HELPER inline __attribute__((always_inline))

// x - floor(x), in [0, 1). For the non-negative arguments of the waveforms this is x - trunc(x);
// a width outside [0, 1] can make an argument negative, and the floor keeps it in the cycle.
SYNTH_OSC_HELPER float frac(float x) {
    const float f = x - std::floor(x);
    return f < 1.0f ? f : 0.0f;
}

// Two-sample polyBLEP residual of a unit step at t = 0 (t in [0, 1)).
SYNTH_OSC_HELPER float blep(float t, float dt) {
    if (t < dt) {
        const float u = t / dt - 1.0f;
        return -(u * u);
    }
    if (t > 1.0f - dt) {
        const float u = (t - 1.0f) / dt + 1.0f;
        return u * u;
    }
    return 0.0f;
}

// Two-sample polyBLAMP residual of a unit slope change at t = 0.
SYNTH_OSC_HELPER float blamp(float t, float dt) {
    if (t < dt) {
        const float u = t / dt - 1.0f;
        return -(u * u * u) * kOneThird;
    }
    if (t > 1.0f - dt) {
        const float u = (t - 1.0f) / dt + 1.0f;
        return u * u * u * kOneThird;
    }
    return 0.0f;
}

// Band-limited square: +1 for the first half cycle, -1 for the second.
SYNTH_OSC_HELPER float squarePart(float t, float dt) {
    return (t < 0.5f ? 1.0f : -1.0f) + blep(t, dt) - blep(frac(t + 0.5f), dt);
}

// Triangle folded from 4p: 0 at p = 0, +1 at 0.25, -1 at 0.75.
SYNTH_OSC_HELPER float foldedTriangle(float p) {
    const float v = 4.0f * p;
    if (v >= 3.0f) {
        return v - 4.0f;
    }
    if (v > 1.0f) {
        return 2.0f - v;
    }
    return v;
}

SYNTH_OSC_HELPER float limit(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// frac(x) for x in [0, 2): one subtraction instead of the floor, exact there (x - 1 is
// representable for x in [1, 2)). Phases and increments are held to [0, 1) and [0, 0.5], so
// every phase step and half-cycle offset lands in that range.
SYNTH_OSC_HELPER float wrapOnce(float x) {
    return x >= 1.0f ? x - 1.0f : x;
}

// Adds dt to the phase and keeps the fractional part; returns the integer part removed. On
// every oscillator's phase chain, hence wrapOnce.
SYNTH_OSC_HELPER float stepPhase(float& phase, float dt) {
    const float next = phase + dt;
    phase = wrapOnce(next);
    return next >= 1.0f ? 1.0f : 0.0f;
}

} // namespace

// The per-sample functions are built for AVX2 as well and chosen at load time: there floor is one
// rounding instruction (exact either way) instead of a sequence of conversions and fix-ups, and
// it sits on every oscillator's phase chain. Clang (the fuzz build) cannot clone a member function
// that the class body already used, so there they stay single versions.
#if defined(__clang__)
#define SYNTH_OSC_PER_SAMPLE
#else
#define SYNTH_OSC_PER_SAMPLE DSP4_TARGET_CLONES
#endif

SynthOsc::SynthOsc(float sampleRate, int waveform, float freqHz)
    : waveform_(waveform), sampleRate_(sampleRate), noise_(-1.0f, 1.0f) {
    setFreq(freqHz);
    setWaveform(waveform);
}

void SynthOsc::setFreq(float freqHz) {
    setIncrement(freqHz / sampleRate_);
}

void SynthOsc::setSampleRate(float fs) {
    const float dt = sampleRate_ * increment_ / fs;
    sampleRate_ = fs;
    setIncrement(dt);
}

void SynthOsc::setAmplitude(float amplitude) {
    amplitude_ = amplitude;
    amplitude10_ = 10.0f * amplitude;
    amplitude2_ = 2.0f * amplitude;
    amplitude027_ = 0.27f * amplitude;
}

void SynthOsc::setPhase(float x) {
    const float whole = std::trunc(x);
    phase_ = x >= 0.0f ? x - whole : 1.0f - whole + x;
    // -1.25 gives 1 - (-1) - 1.25 = 0.75; only whole negative values land on 1.
    phase_ = frac(phase_);
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::advancePhase() {
    return stepPhase(phase_, increment_);
}

void SynthOsc::setWaveform(int type) {
    waveform_ = type;
    switch (type) {
    case 1:
        waveFunction_ = &SynthOsc::square;
        break;
    case 2:
        waveFunction_ = &SynthOsc::smoothedSquare;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        tableIndex_ = type - 3;
        waveFunction_ = &SynthOsc::wavetable;
        break;
    case 11:
        waveFunction_ = &SynthOsc::noise;
        break;
    case 12:
        waveFunction_ = &SynthOsc::triangle;
        break;
    case 13:
        waveFunction_ = &SynthOsc::skewedTriangle;
        break;
    case 14:
        waveFunction_ = &SynthOsc::threeLevelStep;
        break;
    case 15:
        waveFunction_ = &SynthOsc::halfRectifiedSine;
        break;
    case 16:
        waveFunction_ = &SynthOsc::fullRectifiedSine;
        break;
    case 17:
        waveFunction_ = &SynthOsc::triangularPulse;
        break;
    case 18:
        waveFunction_ = &SynthOsc::fallingSaw;
        break;
    case 19:
        waveFunction_ = &SynthOsc::trapezoid;
        break;
    case 20:
        waveFunction_ = &SynthOsc::variableTrapezoid;
        break;
    default:
        waveFunction_ = &SynthOsc::risingSaw;
        break;
    }
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::square() {
    const float y = squarePart(phase_, increment_) * amplitude_;
    stepPhase(phase_, increment_);
    return y;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::smoothedSquare() {
    // A leaky integrator of the square rounds its edges; 10·A restores the level.
    integrator_ = squarePart(phase_, increment_) * increment_ + (1.0f - increment_) * integrator_;
    stepPhase(phase_, increment_);
    return integrator_ * amplitude10_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::wavetable() {
    if (tables == nullptr) {
        return 0.0f;
    }
    const float* table = tables + tableIndex_ * kTableLength;
    // tablePhase stays in [0, 2048): the increment is at most 1024.
    const int i = static_cast<int>(tablePhase_);
    const int next = (i + 1) & (kTableLength - 1);
    const float y = table[i] + (table[next] - table[i]) * (tablePhase_ - static_cast<float>(i));
    tablePhase_ += tableIncrement_;
    if (tablePhase_ >= kTableLengthF) {
        tablePhase_ -= kTableLengthF;
    }
    return y * amplitude2_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::noise() {
    return noise_.next() * amplitude027_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::triangle() {
    const float p = phase_;
    const float dt = increment_;
    const float y = foldedTriangle(p) + 4.0f * dt * (blamp(frac(p + 0.25f), dt) - blamp(frac(p + 0.75f), dt));
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::skewedTriangle() {
    const float p = phase_;
    const float dt = increment_;
    const float w = limit(width_, 0.0001f, 0.9999f);
    const float c = 2.0f * p;
    float v;
    if (c >= 2.0f - w) {
        v = (c - 2.0f) / w;
    } else if (c >= w) {
        v = 1.0f - (c - w) / (1.0f - w);
    } else {
        v = c / w;
    }
    const float y = v + dt / (w - w * w) * (blamp(frac(p + w / 2.0f), dt) - blamp(frac(p + 1.0f - w / 2.0f), dt));
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::threeLevelStep() {
    const float dt = increment_;
    const float q = frac(phase_ + 0.875f + (width_ - 0.5f) / 4.0f);
    const float y = 0.5f * amplitude_ * (squarePart(q, dt) + squarePart(frac(q + (1.0f - width_) / 2.0f), dt));
    stepPhase(phase_, increment_);
    return y;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::halfRectifiedSine() {
    const float p = phase_;
    const float dt = increment_;
    // The next phase does not wait for the sine's call.
    stepPhase(phase_, increment_);
    const float h = p < 0.5f ? 2.0f * std::sin(kTwoPi * p) - kTwoOverPi : -kTwoOverPi;
    const float y = h + kTwoPi * dt * (blamp(p, dt) + blamp(frac(p + 0.5f), dt));
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::fullRectifiedSine() {
    const float dt = increment_;
    const float q = frac(phase_ + 0.25f);
    // The next phase does not wait for the sine's call.
    stepPhase(phase_, increment_);
    const float y = 2.0f * std::sin(kPi * q) - kFourOverPi + kTwoPi * dt * blamp(q, dt);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::triangularPulse() {
    const float dt = increment_;
    const float w = width_;
    const float c = frac(phase_ + 0.75f + w / 2.0f);
    float v;
    if (c >= w) {
        v = -w;
    } else {
        v = (4.0f * c < 2.0f * w ? 4.0f * c / w : 4.0f - 4.0f * c / w) - w;
    }
    if (w > 0.0f) {
        v += (2.0f * dt / w) *
             (blamp(c, dt) - 2.0f * blamp(frac(c + 1.0f - w / 2.0f), dt) + blamp(frac(c + 1.0f - w), dt));
    }
    stepPhase(phase_, increment_);
    return v * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::fallingSaw() {
    const float p = phase_;
    const float y = 1.0f - 2.0f * p + blep(p, increment_);
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::trapezoid() {
    const float p = phase_;
    const float dt = increment_;
    const float v = limit(2.0f * foldedTriangle(p), -1.0f, 1.0f);
    const float y = v + 4.0f * dt * (blamp(frac(p + 0.125f), dt) - blamp(frac(p + 0.625f), dt)) +
                    4.0f * dt * (blamp(frac(p + 0.375f), dt) - blamp(frac(p + 0.875f), dt));
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::variableTrapezoid() {
    const float p = phase_;
    const float dt = increment_;
    const float w = width_ < 0.9999f ? width_ : 0.9999f;
    const float k = 1.0f / (1.0f - w);
    const float v = limit(k * foldedTriangle(p), -1.0f, 1.0f);
    const float h = frac(p + 0.25f - w / 4.0f);
    const float t = frac(p + 0.25f + w / 4.0f);
    const float y = v + 2.0f * k * dt * (blamp(h, dt) - blamp(frac(h + 0.5f), dt)) +
                    2.0f * k * dt * (blamp(t, dt) - blamp(frac(t + 0.5f), dt));
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

SYNTH_OSC_PER_SAMPLE float SynthOsc::risingSaw() {
    const float q = wrapOnce(phase_ + 0.5f);
    const float y = 2.0f * q - 1.0f - blep(q, increment_);
    stepPhase(phase_, increment_);
    return y * amplitude_;
}

namespace {

using OscLanes = float __attribute__((vector_size(32)));
constexpr int kOscLaneCount = 8;

} // namespace

namespace {

// One set of rising sawtooths in lanes: risingSaw, blep and stepPhase lane by lane, operation for
// operation; each branch of blep is computed in every lane and the taken one selected, which
// changes no lane's value.
struct SawLanes {
    OscLanes phase = {};
    OscLanes amplitude = {};
    const float* increments = nullptr;
    float* out = nullptr;

    SYNTH_OSC_HELPER void step(int j) {
        const OscLanes one = OscLanes{} + 1.0f;
        const OscLanes zero = {};
        OscLanes dt;
        std::memcpy(&dt, increments + kOscLaneCount * j, sizeof dt);
        const OscLanes shifted = phase + 0.5f;
        const OscLanes q = shifted >= 1.0f ? shifted - 1.0f : shifted;
        // A lane takes at most one of blep's two quotients, q/dt right after the jump or
        // (q - 1)/dt right before it: one division of the numerator it takes serves both.
        const auto justAfter = q < dt;
        const OscLanes ratio = (justAfter ? q : q - 1.0f) / dt;
        const OscLanes early = ratio - 1.0f;
        const OscLanes late = ratio + 1.0f;
        const OscLanes blepped = justAfter ? -(early * early) : (q > one - dt ? late * late : zero);
        const OscLanes y = (2.0f * q - 1.0f - blepped) * amplitude;
        std::memcpy(out + kOscLaneCount * j, &y, sizeof y);
        const OscLanes next = phase + dt;
        phase = next >= 1.0f ? next - 1.0f : next;
    }
};

// Each set's phase is a serial chain; stepping the sets in one loop overlaps their chains.
template <int kSets> SYNTH_OSC_HELPER void runSawSets(SawLanes* sets, int length) {
    for (int j = 0; j < length; ++j) {
        for (int s = 0; s < kSets; ++s) {
            sets[s].step(j);
        }
    }
}

} // namespace

SYNTH_OSC_PER_SAMPLE bool SynthOsc::processRisingSawLanes(SynthOsc* const* oscs, int count, const float* increments,
                                                          float* out, int length) {
    SynthOsc* const* sets[1] = {oscs};
    const float* setIncrements[1] = {increments};
    float* setOut[1] = {out};
    return processRisingSawLaneSets(1, sets, count, setIncrements, setOut, length);
}

SYNTH_OSC_PER_SAMPLE bool SynthOsc::processRisingSawLaneSets(int sets, SynthOsc* const* const* oscs, int count,
                                                             const float* const* increments, float* const* out,
                                                             int length) {
    if (sets < 1 || sets > kMaxSawSets) {
        return false;
    }
    for (int s = 0; s < sets; ++s) {
        for (int v = 0; v < count; ++v) {
            if (oscs[s][v]->waveFunction_ != &SynthOsc::risingSaw) {
                return false;
            }
        }
    }
    SawLanes lanes[kMaxSawSets];
    for (int s = 0; s < sets; ++s) {
        for (int v = 0; v < count; ++v) {
            lanes[s].phase[v] = oscs[s][v]->phase_;
            lanes[s].amplitude[v] = oscs[s][v]->amplitude_;
        }
        lanes[s].increments = increments[s];
        lanes[s].out = out[s];
    }
    if (sets == 3) {
        runSawSets<3>(lanes, length);
    } else if (sets == 2) {
        runSawSets<2>(lanes, length);
    } else {
        runSawSets<1>(lanes, length);
    }
    for (int s = 0; s < sets; ++s) {
        for (int v = 0; v < count; ++v) {
            oscs[s][v]->phase_ = lanes[s].phase[v];
        }
    }
    return true;
}

#undef SYNTH_OSC_PER_SAMPLE
#undef SYNTH_OSC_HELPER
