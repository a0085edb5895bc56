#include "dsp4-math/WaveMorphVoice.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BandAnalysisLanes.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kMinCutoffHz = 100.0f;
constexpr float kMaxCutoffHz = 20000.0f;

} // namespace

WaveMorphVoice::WaveMorphVoice(float sampleRate)
    : TrackingVoiceFront(sampleRate), osc_(sampleRate, 0, 440.0f),
      mod_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloSmoother_(10.0f, sampleRate / kControlInterval, kControlInterval) {
    osc_.tables = waveMorphTables();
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
    countSamples();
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
            // The envelope's share of the range, then divided by the threshold's: an envelope at
            // or above the threshold gives about the top position (the oscillator wraps a position
            // a rounding past it).
            const float env = env2Snapshot_ < envThreshold_ ? env2Snapshot_ : envThreshold_;
            position_ = envBase_ + (env - envLow_) * (top_ - envBase_) / (envThreshold_ - envLow_);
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

    const float level = glidedLevel();
    return level * lfoGain_ * osc_.process(position_);
}

void WaveMorphVoice::addAnalysed(const AnalysedLanes* group, int lane, int begin, int end, const float* bases,
                                 float pitchMul, float* sum, float& env2Out) {
    int j = begin;
    while (j < end) {
        // On a quiet sample the voice only keeps the analysis and plays the oscillator at the
        // held position.
        const int quiet = quietSteps(end - j);
        if (quiet <= 0) {
            if (bases != nullptr) {
                setMorphBase(bases[j]);
            }
            const AnalysedLanes& a = group[j];
            sum[j] += processAnalysed(a.re[lane], a.im[lane], a.e1[lane], a.e2[lane], env2Out, pitchMul);
            ++j;
            continue;
        }
        if (bases != nullptr) {
            setMorphBase(bases[j + quiet - 1]);
        }
        const float gain = lfoGain_;
        float* const s = sum + j;
        const AnalysedLanes* const g = group + j;
        osc_.processHeld(position_, quiet, [s, g, lane, gain](int k, float y) { s[k] += g[k].e1[lane] * gain * y; });
        const AnalysedLanes& last = group[j + quiet - 1];
        endQuietRun(quiet, last.re[lane], last.im[lane], last.e1[lane], last.e2[lane]);
        env2Out = last.e2[lane];
        j += quiet;
    }
}

namespace {

using bandlanes::BandGroup;
using bandlanes::kLaneCount;
using bandlanes::Lanes;

} // namespace

DSP4_TARGET_CLONES void WaveMorphVoice::analyse(WaveMorphVoice* voices, int count, const float* in, int length,
                                                AnalysedLanes* out) {
    static_assert(sizeof(AnalysedLanes) == 4 * sizeof(Lanes), "four vectors a sample");
    for (int first = 0; first < count; first += kLaneCount) {
        const int lanes = count - first < kLaneCount ? count - first : kLaneCount;
        BandGroup bands(voices + first, lanes);
        AnalysedLanes* group = out + static_cast<std::size_t>(first / kLaneCount) * static_cast<std::size_t>(length);
        bands.analyse(in, length,
                      [group](int j, const Lanes& re, const Lanes& im, const Lanes& e1, const Lanes& e2)
                          __attribute__((always_inline)) {
                              std::memcpy(group[j].re, &re, sizeof re);
                              std::memcpy(group[j].im, &im, sizeof im);
                              std::memcpy(group[j].e1, &e1, sizeof e1);
                              std::memcpy(group[j].e2, &e2, sizeof e2);
                          });
    }
}
