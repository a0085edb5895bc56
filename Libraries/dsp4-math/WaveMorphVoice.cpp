#include "dsp4-math/WaveMorphVoice.h"

#include <cmath>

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
    if (++analysisCounter_ >= analysisInterval_) {
        analysisCounter_ = 0;
        updateNow_ = true;
    }
    if (++controlCounter_ >= controlInterval_) {
        controlCounter_ = 0;
        controlTick_ = true;
    }

    filter_.process(x, re_, im_);
    const float m = std::sqrt(re_ * re_ + im_ * im_);
    const float e1 = env1_.process(m);
    const float e2 = env2_.process(m);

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
