#include "dsp4-math/SynthVoice.h"

#include <cmath>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kGlideCutoffHz = 15.915494f; // 10 ms
constexpr int kControlInterval = 32;
constexpr float kMinCutoffHz = 100.0f;
constexpr float kMaxCutoffHz = 20000.0f;

} // namespace

float trackingEnvThreshold(float sensitivity, float centreHz) {
    const float k =
        centreHz > 550.0f ? sensitivity * (1.03f + (centreHz - 550.0f) * 0.01999998f / 1050.0f) : sensitivity;
    return 0.5f - (k < 0.999f ? k : 0.999f) * 0.4999999f;
}

SynthVoice::SynthVoice(float sampleRate)
    : sampleRate_(sampleRate), filter_(0.0f, 1000.0f, 10.0f, sampleRate), ampGlide_(kGlideCutoffHz, sampleRate),
      stepGlide_(kGlideCutoffHz, sampleRate / kControlInterval), osc_{{sampleRate, 1, 440.0f},
                                                                      {sampleRate, 1, 440.0f},
                                                                      {sampleRate, 1, 440.0f}},
      env1_(1.0f, 0.00001f, sampleRate), env2_(1.0f, 0.00001f, sampleRate), lowpass1_(0.0f, 440.0f, 0.707f, sampleRate),
      lowpass2_(0.0f, 440.0f, 0.707f, sampleRate), filterLfo_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloLfo_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloSmoother_(10.0f, sampleRate / kControlInterval, kControlInterval) {
    const float* tables = synthOscWavetables();
    for (SynthOsc& osc : osc_) {
        osc.tables = tables;
    }
}

void SynthVoice::setCentre(float hz) {
    centreHz_ = hz;
    filter_.setFreq(hz);
}

void SynthVoice::setGlideTime(float sec) {
    const float cutoff = onepole::cutoffForTimeConstant(sec);
    ampGlide_.setFreqFast(cutoff);
    stepGlide_.setFreqFast(cutoff);
}

void SynthVoice::updateCutoffSweep() {
    sweepLow_ = baseCutoff_;
    sweptCutoff_ = envAmount_ >= 0.0f ? (kMaxCutoffHz - baseCutoff_) * envAmount_ + baseCutoff_
                                      : (baseCutoff_ - kMinCutoffHz) * (envAmount_ + 1.0f) + kMinCutoffHz;
}

void SynthVoice::setEnvAmount(float amount) {
    envAmount_ = amount;
    updateCutoffSweep();
}

void SynthVoice::setBaseCutoff(float hz) {
    baseCutoff_ = hz;
    updateCutoffSweep();
}

void SynthVoice::setEnvSensitivity(float s) {
    envThreshold_ = trackingEnvThreshold(s, centreHz_);
}

void SynthVoice::setFilterQ(float q) {
    lowpass1_.setQ(q);
    lowpass2_.setQ(q);
}

inline __attribute__((always_inline)) void SynthVoice::countSamples() {
    if (++analysisCounter_ >= analysisInterval_) {
        analysisCounter_ = 0;
        updateNow_ = true;
    }
    if (++controlCounter_ >= controlInterval_) {
        controlCounter_ = 0;
        controlTick_ = true;
    }
}

inline __attribute__((always_inline)) float SynthVoice::analyse(float x, float pitchMul, bool allOscillators) {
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
            if (allOscillators) {
                for (int k = 0; k < 3; ++k) {
                    tracked_[k] = step_ * pitchRatio_[k];
                }
                if (!latch_.hold) {
                    for (int k = 0; k < 3; ++k) {
                        osc_[k].setNormFreq(tracked_[k] * pitchMul * fineTune_[k]);
                    }
                }
            } else if (!latch_.hold) {
                osc_[0].setNormFreq(step_ * pitchRatio_[0] * pitchMul);
            }
            updateNow_ = false;
        }
    }
    return e2;
}

inline __attribute__((always_inline)) float SynthVoice::step(float x, float pitchMul) {
    countSamples();
    analyse(x, pitchMul, true);

    if (controlTick_) {
        const float lfo = filterLfo_.processSelected();
        const float sweep = (env2Snapshot_ < envThreshold_ ? env2Snapshot_ : envThreshold_) / envThreshold_ *
                                (sweptCutoff_ - sweepLow_) +
                            sweepLow_;
        float cutoff = (1.0f - lfo * filterLfoDepth_) * sweep;
        cutoff = cutoff < kMaxCutoffHz ? cutoff : kMaxCutoffHz;
        if (latch_.hold) {
            const float g = stepGlide_.process(step_);
            for (int k = 0; k < 3; ++k) {
                osc_[k].setNormFreq(g * pitchRatio_[k] * pitchMul * fineTune_[k]);
            }
        }
        lfoGain_ = tremoloDepth_ > 0.001f
                       ? tremoloSmoother_.process(1.0f - tremoloLfo_.processSelected() * tremoloDepth_)
                       : 1.0f;
        cutoff = cutoff > kMinCutoffHz ? cutoff : kMinCutoffHz;
        cutoffHz_ = cutoff;
        lowpass1_.setFreq(cutoff);
        lowpass2_.setFreq(cutoff);
        controlTick_ = false;
    }

    prevRe_ = re_;
    prevImNeg_ = -im_;

    float y = osc_[0].process() + osc_[1].process() + osc_[2].process();
    lowpass1_.process(&y, &y + 1, &y);
    lowpass2_.process(&y, &y + 1, &y);
    const float level = latch_.hold ? ampGlide_.process(envSnapshot_) : envSnapshot_;
    return y * lfoGain_ * level;
}

__attribute__((target_clones("avx2", "default"))) float SynthVoice::process(float x, float pitchMul) {
    return step(x, pitchMul);
}

// One voice through a whole block: the next sample's band-pass and oscillators do not wait for
// this sample's low-passes, so the processor overlaps consecutive samples, which it cannot do
// when the owner interleaves the voices sample by sample.
__attribute__((target_clones("avx2", "default"))) void SynthVoice::processBlockAdd(const float* in, float* sum,
                                                                                   int count, float pitchMul) {
    for (int i = 0; i < count; ++i) {
        sum[i] += step(in[i], pitchMul);
    }
}

__attribute__((target_clones("avx2", "default"))) float SynthVoice::processSingle(float x, float pitchMul,
                                                                                  float& env2Out) {
    countSamples();
    const float e2 = analyse(x, pitchMul, false);

    if (controlTick_) {
        if (latch_.hold) {
            osc_[0].setNormFreq(stepGlide_.process(step_) * pitchRatio_[0] * pitchMul);
        }
        controlTick_ = false;
    }

    prevRe_ = re_;
    prevImNeg_ = -im_;

    env2Out = e2;
    const float level = latch_.hold ? ampGlide_.process(envSnapshot_) : envSnapshot_;
    return osc_[0].process() * level;
}

__attribute__((target_clones("avx2", "default"))) float SynthVoice::processSimple(float x) {
    if (++analysisCounter_ >= analysisInterval_) {
        analysisCounter_ = 0;
        updateNow_ = true;
    }
    filter_.process(x, re_, im_);
    const float e1 = env1_.process(std::sqrt(re_ * re_ + im_ * im_));
    if (updateNow_) {
        const float advance = std::fabs(tracking::phaseAdvance(re_, im_, prevRe_, prevImNeg_)) / tracking::kTwoPi;
        osc_[0].setNormFreq(advance * pitchRatio_[0]);
        updateNow_ = false;
    }
    prevRe_ = re_;
    prevImNeg_ = -im_;
    return osc_[0].process() * e1;
}
