#include "dsp4-math/WaveMorphVoice.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kGlideCutoffHz = 15.915494f; // 10 ms
constexpr int kControlInterval = 32;
constexpr float kMinCutoffHz = 100.0f;
constexpr float kMaxCutoffHz = 20000.0f;

} // namespace

WaveMorphVoice::WaveMorphVoice(float sampleRate)
    : sampleRate_(sampleRate), filter_(0.0f, 1000.0f, 10.0f, sampleRate), ampGlide_(kGlideCutoffHz, sampleRate),
      stepGlide_(kGlideCutoffHz, sampleRate / kControlInterval), osc_(sampleRate, 0, 440.0f),
      env1_(1.0f, 0.00001f, sampleRate), env2_(1.0f, 0.00001f, sampleRate),
      mod_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloSmoother_(10.0f, sampleRate / kControlInterval, kControlInterval) {
    osc_.tables = waveMorphTables();
}

void WaveMorphVoice::setCentre(float hz) {
    centreHz_ = hz;
    filter_.setFreq(hz);
}

void WaveMorphVoice::setGlideTime(float sec) {
    const float cutoff = onepole::cutoffForTimeConstant(sec);
    ampGlide_.setFreqFast(cutoff);
    stepGlide_.setFreqFast(cutoff);
}

void WaveMorphVoice::setMorphBase(float m) {
    base_ = m;
    envBase_ = m;
    top_ = (kTopPosition - m) * envAmount_ + m;
}

void WaveMorphVoice::setEnvAmount(float amount) {
    envAmount_ = amount;
    if (amount >= 0.0f) {
        envBase_ = base_;
        top_ = (kTopPosition - base_) * amount + base_;
        sweptCutoff_ = (kMaxCutoffHz - baseCutoff_) * amount + baseCutoff_;
    } else {
        sweptCutoff_ = (baseCutoff_ - kMinCutoffHz) * (amount + 1.0f) + kMinCutoffHz;
    }
    storedBaseCutoff_ = baseCutoff_;
}

void WaveMorphVoice::setEnvSensitivity(float s) {
    envThreshold_ = trackingEnvThreshold(s, centreHz_);
}

float WaveMorphVoice::process(float x, float& env2Out, float pitchMul) {
    float re = 0.0f;
    float im = 0.0f;
    filter_.process(x, re, im);
    const float m = std::sqrt(re * re + im * im);
    const float e1 = env1_.process(m);
    const float e2 = env2_.process(m);
    return processAnalysed(re, im, e1, e2, env2Out, pitchMul);
}

float WaveMorphVoice::processAnalysed(float re, float im, float e1, float e2, float& env2Out, float pitchMul) {
    if (++analysisCounter_ >= analysisInterval_) {
        analysisCounter_ = 0;
        updateNow_ = true;
    }
    if (++controlCounter_ >= controlInterval_) {
        controlCounter_ = 0;
        controlTick_ = true;
    }
    re_ = re;
    im_ = im;
    if (!latch_.hold) {
        envSnapshot_ = e1;
        env2Snapshot_ = e2;
        if (updateNow_) {
            step_ = std::fabs(tracking::phaseAdvance(re_, im_, prevRe_, prevImNeg_)) / tracking::kTwoPi;
            latch_.trigger(e1, step_, ampGlide_, stepGlide_);
            tracked_ = step_ * pitchRatio_;
            if (!latch_.hold) {
                osc_.setNormFreq(tracked_ * pitchMul);
            }
            updateNow_ = false;
        }
    }

    if (controlTick_) {
        position_ = base_;
        if (envDestination_ == 0 || envDestination_ == 2) {
            const float env = env2Snapshot_ < envThreshold_ ? env2Snapshot_ : envThreshold_;
            position_ = envBase_ + (env - envLow_) / (envThreshold_ - envLow_) * (top_ - envBase_);
        }
        lfoGain_ = 1.0f;
        const float v = mod_.processSelected() * lfoDepth_;
        if (lfoDestination_ == 0 || lfoDestination_ == 2) {
            const float moved = position_ + kTopPosition * v;
            position_ = moved < kTopPosition ? moved : kTopPosition;
        } else if (lfoDestination_ == 4 && lfoDepth_ > 0.001f) {
            lfoGain_ = tremoloSmoother_.process(1.0f - v);
        }
        if (latch_.hold) {
            osc_.setNormFreq(stepGlide_.process(step_) * pitchRatio_ * pitchMul);
        }
        controlTick_ = false;
    }

    prevRe_ = re_;
    prevImNeg_ = -im_;
    env2Out = e2;

    const float level = latch_.hold ? ampGlide_.process(envSnapshot_) : e1;
    return level * lfoGain_ * osc_.process(position_);
}

namespace {

using Lanes = float __attribute__((vector_size(32)));
constexpr int kLaneCount = 8;

// Lane v of each variable is voice v's; the arithmetic is BqBandPassComplex::process's and
// AttackReleaseFilter::process's, operation for operation.
struct AnalysisLanes {
    Lanes b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, gainSquared;
    Lanes x1, x2, s1r, s1i, s2r, s2i, o1r, o1i, o2r, o2i;
    Lanes env1, attack1, release1, env2, attack2, release2;

    static void follow(Lanes& state, const Lanes& value, const Lanes& attack, const Lanes& release) {
        const Lanes delta = value - state;
        const Lanes attacked = state + delta * attack;
        const Lanes released = state + delta * release;
        state = value > attacked ? attacked : released;
    }
    __attribute__((always_inline)) void process(float input, Lanes& re, Lanes& im) {
        const Lanes x = Lanes{} + input;
        const Lanes n = b0 * x + b1 * x1 + b2 * x2;
        const Lanes sr = n - (a1 * s1r - minusTwoIm * s1i) - (squareRe * s2r - squareIm * s2i);
        const Lanes si = -minusTwoIm * s1r - a1 * s1i - (squareIm * s2r + squareRe * s2i);
        const Lanes m = b0 * sr + b1 * s1r + b2 * s2r;
        x2 = x1;
        x1 = x;
        s2r = s1r;
        s2i = s1i;
        s1r = sr;
        s1i = si;
        const Lanes outRe = m - (a1 * o1r - minusTwoIm * o1i) - (squareRe * o2r - squareIm * o2i);
        const Lanes outIm = -minusTwoIm * o1r - a1 * o1i - (squareIm * o2r + squareRe * o2i);
        o2r = o1r;
        o2i = o1i;
        o1r = outRe;
        o1i = outIm;
        re = gainSquared * outRe;
        im = gainSquared * outIm;
        Lanes magnitude;
        const Lanes squares = re * re + im * im;
#pragma GCC unroll 8
        for (int v = 0; v < kLaneCount; ++v) {
            magnitude[v] = std::sqrt(squares[v]);
        }
        follow(env1, magnitude, attack1, release1);
        follow(env2, magnitude, attack2, release2);
    }
};

} // namespace

DSP4_TARGET_CLONES void WaveMorphVoice::analyse(WaveMorphVoice* voices, int count, const float* in, int length,
                                                AnalysedLanes* out) {
    static_assert(sizeof(AnalysedLanes) == 4 * sizeof(Lanes), "four vectors a sample");
    for (int first = 0; first < count; first += kLaneCount) {
        const int lanes = count - first < kLaneCount ? count - first : kLaneCount;
        AnalysisLanes l{};
        for (int v = 0; v < lanes; ++v) {
            const WaveMorphVoice& voice = voices[first + v];
            const BqBandPassComplex::PoleForm f = voice.filter_.getPoleForm();
            const BqBandPassComplex::History h = voice.filter_.getHistory();
            l.b0[v] = f.b0;
            l.b1[v] = f.b1;
            l.b2[v] = f.b2;
            l.a1[v] = f.a1;
            l.minusTwoIm[v] = f.minusTwoIm;
            l.squareRe[v] = f.squareRe;
            l.squareIm[v] = f.squareIm;
            l.gainSquared[v] = f.gainSquared;
            l.x1[v] = h.x1;
            l.x2[v] = h.x2;
            l.s1r[v] = h.s1r;
            l.s1i[v] = h.s1i;
            l.s2r[v] = h.s2r;
            l.s2i[v] = h.s2i;
            l.o1r[v] = h.o1r;
            l.o1i[v] = h.o1i;
            l.o2r[v] = h.o2r;
            l.o2i[v] = h.o2i;
            l.env1[v] = voice.env1_.getState();
            l.attack1[v] = voice.env1_.getAttackCoefficient();
            l.release1[v] = voice.env1_.getReleaseCoefficient();
            l.env2[v] = voice.env2_.getState();
            l.attack2[v] = voice.env2_.getAttackCoefficient();
            l.release2[v] = voice.env2_.getReleaseCoefficient();
        }
        AnalysedLanes* group = out + static_cast<std::size_t>(first / kLaneCount) * static_cast<std::size_t>(length);
        for (int j = 0; j < length; ++j) {
            Lanes r;
            Lanes i;
            l.process(in[j], r, i);
            std::memcpy(group[j].re, &r, sizeof r);
            std::memcpy(group[j].im, &i, sizeof i);
            std::memcpy(group[j].e1, &l.env1, sizeof l.env1);
            std::memcpy(group[j].e2, &l.env2, sizeof l.env2);
        }
        for (int v = 0; v < lanes; ++v) {
            WaveMorphVoice& voice = voices[first + v];
            voice.filter_.setHistory(
                {l.x1[v], l.x2[v], l.s1r[v], l.s1i[v], l.s2r[v], l.s2i[v], l.o1r[v], l.o1i[v], l.o2r[v], l.o2i[v]});
            voice.env1_.setState(l.env1[v]);
            voice.env2_.setState(l.env2[v]);
        }
    }
}
