#include "dsp4-math/SynthVoice.h"

#include <cmath>
#include <cstring>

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

inline __attribute__((always_inline)) float SynthVoice::source(float x, float pitchMul, float& level) {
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

    const float y = osc_[0].process() + osc_[1].process() + osc_[2].process();
    // The level glide does not touch the filters: computing it here instead of after them
    // changes no value.
    level = latch_.hold ? ampGlide_.process(envSnapshot_) : envSnapshot_;
    return y;
}

inline __attribute__((always_inline)) float SynthVoice::step(float x, float pitchMul) {
    float level;
    float y = source(x, pitchMul, level);
    lowpass1_.process(&y, &y + 1, &y);
    lowpass2_.process(&y, &y + 1, &y);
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

namespace {

using Lanes = float __attribute__((vector_size(32)));
constexpr int kLaneCount = 8;

// Lane v of each variable is voice v's; the arithmetic is SVCore::process's, operation for
// operation, so every lane rounds as the scalar filter does.
struct FilterLanes {
    Lanes a1, a2, a3, m0, m1, m2, ic1eq, ic2eq;

    void load(const SVCore* const* filters, int count) {
        for (int v = 0; v < count; ++v) {
            const SVCore::LaneForm f = filters[v]->getLaneForm();
            a1[v] = f.a1;
            a2[v] = f.a2;
            a3[v] = f.a3;
            m0[v] = f.m0;
            m1[v] = f.m1;
            m2[v] = f.m2;
            ic1eq[v] = f.ic1eq;
            ic2eq[v] = f.ic2eq;
        }
    }
    void store(SVCore* const* filters, int count) const {
        for (int v = 0; v < count; ++v) {
            filters[v]->setStates(ic1eq[v], ic2eq[v]);
        }
    }
    // In place: a vector passed or returned by value would change the ABI between the built forms.
    void process(Lanes& x) {
        const Lanes u = x - ic2eq;
        const Lanes band = a1 * ic1eq + a2 * u;
        const Lanes low = ic2eq + a2 * ic1eq + a3 * u;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        x = m0 * x + m1 * band + m2 * low;
    }
};

} // namespace

// Up to eight voices at a time as the lanes of one vector for their low-passes, the rest of
// each voice (analysis, oscillators, control step) scalar over a stretch of samples that ends
// before the next control tick: the tick retunes the low-passes, so within a stretch their
// coefficients hold. Voices whose control counters differ cannot share stretches and run
// one after another instead.
__attribute__((target_clones("avx2", "default"))) void SynthVoice::processVoicesBlockAdd(SynthVoice* voices,
                                                                                         int voiceCount,
                                                                                         const float* in, float* sum,
                                                                                         int count, float pitchMul) {
    for (int first = 0; first < voiceCount; first += kLaneCount) {
        SynthVoice* group = voices + first;
        const int lanes = voiceCount - first < kLaneCount ? voiceCount - first : kLaneCount;
        bool aligned = true;
        for (int v = 1; v < lanes; ++v) {
            aligned = aligned && group[v].controlCounter_ == group[0].controlCounter_ &&
                      group[v].controlInterval_ == group[0].controlInterval_;
        }
        if (!aligned) {
            for (int v = 0; v < lanes; ++v) {
                group[v].processBlockAdd(in, sum, count, pitchMul);
            }
            continue;
        }
        SVCore* lowpass1[kLaneCount];
        SVCore* lowpass2[kLaneCount];
        for (int v = 0; v < lanes; ++v) {
            lowpass1[v] = &group[v].lowpass1_;
            lowpass2[v] = &group[v].lowpass2_;
        }
        alignas(32) float sources[kControlInterval][kLaneCount] = {};
        alignas(32) float levels[kControlInterval][kLaneCount] = {};
        Lanes gain = {};
        int start = 0;
        while (start < count) {
            // The sample at which the counter next reaches the interval ticks; a stretch starts
            // at a tick (or at the block's start) and ends before the next one.
            const int untilTick = group[0].controlInterval_ - 1 - group[0].controlCounter_;
            int length = untilTick > 0 ? untilTick : group[0].controlInterval_;
            length = length < count - start ? length : count - start;
            length = length < kControlInterval ? length : kControlInterval;
            for (int v = 0; v < lanes; ++v) {
                SynthVoice& voice = group[v];
                for (int j = 0; j < length; ++j) {
                    sources[j][v] = voice.source(in[start + j], pitchMul, levels[j][v]);
                }
                gain[v] = voice.lfoGain_;
            }
            FilterLanes lanes1;
            FilterLanes lanes2;
            lanes1.load(lowpass1, lanes);
            lanes2.load(lowpass2, lanes);
            for (int j = 0; j < length; ++j) {
                Lanes y;
                Lanes l;
                std::memcpy(&y, sources[j], sizeof y);
                std::memcpy(&l, levels[j], sizeof l);
                lanes1.process(y);
                lanes2.process(y);
                const Lanes out = y * gain * l;
                float s = sum[start + j];
                for (int v = 0; v < lanes; ++v) {
                    s += out[v];
                }
                sum[start + j] = s;
            }
            lanes1.store(lowpass1, lanes);
            lanes2.store(lowpass2, lanes);
            start += length;
        }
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
