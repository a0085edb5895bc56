#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BandAnalysisLanes.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kGlideCutoffHz = 15.915494f; // 10 ms
constexpr int kControlInterval = 32;
constexpr float kMinCutoffHz = 100.0f;
constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kFirstLowpassHz = 440.0f;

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
      env1_(1.0f, 0.00001f, sampleRate), env2_(1.0f, 0.00001f, sampleRate),
      lowpass1_(0.0f, kFirstLowpassHz, 0.707f, sampleRate), lowpass2_(0.0f, kFirstLowpassHz, 0.707f, sampleRate),
      lowpassHz_(kFirstLowpassHz), filterLfo_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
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
    track(e1, e2, pitchMul, allOscillators);
    return e2;
}

inline __attribute__((always_inline)) void SynthVoice::track(float e1, float e2, float pitchMul, bool allOscillators,
                                                           const float* laneStep) {
    if (!latch_.hold) {
        envSnapshot_ = e1;
        env2Snapshot_ = e2;
        if (updateNow_) {
            step_ = laneStep != nullptr
                        ? *laneStep
                        : std::fabs(tracking::phaseAdvance(re_, im_, prevRe_, prevImNeg_)) / tracking::kTwoPi;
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
}

inline __attribute__((always_inline)) float SynthVoice::source(float x, float pitchMul, float& level) {
    countSamples();
    analyse(x, pitchMul, true);
    return play(pitchMul, level);
}

inline __attribute__((always_inline)) float SynthVoice::play(float pitchMul, float& level) {
    controlStep(pitchMul);
    const float y = osc_[0].process() + osc_[1].process() + osc_[2].process();
    level = glidedLevel();
    return y;
}

inline __attribute__((always_inline)) void SynthVoice::controlStep(float pitchMul) {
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
        // A design is a function of the frequency, Q and rate alone, so a cutoff the low-passes
        // already hold redesigns them to the coefficients they have. The cutoff lies in
        // [100, 20000] Hz (never a NaN or -0), so == compares its bits.
        if (cutoff != lowpassHz_) {
            lowpass1_.setFreq(cutoff);
            lowpass2_.setFreqLike(lowpass1_, cutoff);
            lowpassHz_ = cutoff;
        }
        controlTick_ = false;
    }

    prevRe_ = re_;
    prevImNeg_ = -im_;
}

// The level glide does not touch the filters or the oscillators: computing it before the
// low-passes, or apart from the oscillators, changes no value.
inline __attribute__((always_inline)) float SynthVoice::glidedLevel() {
    return latch_.hold ? ampGlide_.process(envSnapshot_) : envSnapshot_;
}

inline __attribute__((always_inline)) float SynthVoice::step(float x, float pitchMul) {
    float level;
    float y = source(x, pitchMul, level);
    lowpass1_.process(&y, &y + 1, &y);
    lowpass2_.process(&y, &y + 1, &y);
    return y * lfoGain_ * level;
}

DSP4_TARGET_CLONES float SynthVoice::process(float x, float pitchMul) {
    return step(x, pitchMul);
}

// One voice through a whole block: the next sample's band-pass and oscillators do not wait for
// this sample's low-passes, so the processor overlaps consecutive samples, which it cannot do
// when the owner interleaves the voices sample by sample.
DSP4_TARGET_CLONES void SynthVoice::processBlockAdd(const float* in, float* sum, int count, float pitchMul) {
    for (int i = 0; i < count; ++i) {
        sum[i] += step(in[i], pitchMul);
    }
}

namespace {

using bandlanes::AnalysisLanes;
using bandlanes::kLaneCount;
using bandlanes::Lanes;
using StepMask = std::int32_t __attribute__((vector_size(32)));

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

inline void SynthVoice::endQuietRun(const float (&analysedLast)[4][8], int lane, int quiet) {
    analysisCounter_ += quiet;
    controlCounter_ += quiet;
    re_ = analysedLast[0][lane];
    im_ = analysedLast[1][lane];
    envSnapshot_ = analysedLast[2][lane];
    env2Snapshot_ = analysedLast[3][lane];
    prevRe_ = re_;
    prevImNeg_ = -im_;
}

// A voice's update falls where countSamples raises updateNow_ (or at the stretch's first sample
// when one is pending), and track consumes it there unless the voice holds; a hold only starts
// within a stretch, so the marked rows cover every update. Lanes whose counters run alike share
// their rows. The rows are few (one in every analysis interval), and each takes both of its
// divisions for all lanes at once.
inline __attribute__((always_inline)) void SynthVoice::stepsInLanes(const SynthVoice* group, int lanes,
                                                                  const float (*analysed)[4][8], int length,
                                                                  bool* due, float (*steps)[8]) {
    for (int j = 0; j < length; ++j) {
        due[j] = false;
    }
    for (int v = 0; v < lanes; ++v) {
        const SynthVoice& voice = group[v];
        if (v > 0 && voice.analysisCounter_ == group[0].analysisCounter_ &&
            voice.analysisInterval_ == group[0].analysisInterval_ && voice.updateNow_ == group[0].updateNow_) {
            continue;
        }
        // The counter reaches the interval first after interval - counter steps, then every
        // interval steps.
        const int interval = voice.analysisInterval_ > 1 ? voice.analysisInterval_ : 1;
        const int first = voice.analysisInterval_ - 1 - voice.analysisCounter_;
        if (voice.updateNow_ && length > 0) {
            due[0] = true;
        }
        for (int j = first > 0 ? first : 0; j < length; j += interval) {
            due[j] = true;
        }
    }
    Lanes prevRe = {};
    Lanes prevImNeg = {};
    for (int v = 0; v < lanes; ++v) {
        prevRe[v] = group[v].prevRe_;
        prevImNeg[v] = group[v].prevImNeg_;
    }
    for (int j = 0; j < length; ++j) {
        if (!due[j]) {
            continue;
        }
        Lanes re;
        Lanes im;
        std::memcpy(&re, analysed[j][0], sizeof re);
        std::memcpy(&im, analysed[j][1], sizeof im);
        if (j > 0) {
            std::memcpy(&prevRe, analysed[j - 1][0], sizeof prevRe);
            std::memcpy(&prevImNeg, analysed[j - 1][1], sizeof prevImNeg);
            prevImNeg = -prevImNeg;
        }
        Lanes advance;
        bandlanes::phaseAdvanceLanes(re, im, prevRe, prevImNeg, advance);
        bandlanes::absLanes(advance);
        const Lanes step = advance / tracking::kTwoPi;
        std::memcpy(steps[j], &step, sizeof step);
    }
}

// Up to eight voices at a time as the lanes of one vector, over stretches of samples that end
// before the next control tick: first the band-passes and followers of all lanes over the
// stretch, then each voice's frequency tracking, control step and oscillators scalar, then the
// low-passes of all lanes and the sum in voice order. The tick retunes the low-passes, so within
// a stretch their coefficients hold. Voices whose control counters differ cannot share
// stretches and run one after another instead.
DSP4_TARGET_CLONES void SynthVoice::processVoicesBlockAdd(SynthVoice* voices, int voiceCount, const float* in,
                                                          float* sum, int count, float pitchMul) {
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
        BqBandPassComplex* bandPasses[kLaneCount];
        AttackReleaseFilter* envs1[kLaneCount];
        AttackReleaseFilter* envs2[kLaneCount];
        for (int v = 0; v < lanes; ++v) {
            lowpass1[v] = &group[v].lowpass1_;
            lowpass2[v] = &group[v].lowpass2_;
            bandPasses[v] = &group[v].filter_;
            envs1[v] = &group[v].env1_;
            envs2[v] = &group[v].env2_;
        }
        AnalysisLanes analysis{};
        // Per sample of a stretch: re, im, env1 and env2 of each lane.
        alignas(32) float analysed[kControlInterval][4][kLaneCount] = {};
        alignas(32) float sources[kControlInterval][kLaneCount] = {};
        alignas(32) float levels[kControlInterval][kLaneCount] = {};
        // Per oscillator and sample of a stretch: each lane's increment and output.
        alignas(32) float increments[3][kControlInterval][kLaneCount] = {};
        alignas(32) float oscillated[3][kControlInterval][kLaneCount] = {};
        Lanes gain = {};
        int start = 0;
        while (start < count) {
            // The sample at which the counter next reaches the interval ticks; a stretch starts
            // at a tick (or at the block's start) and ends before the next one.
            const int untilTick = group[0].controlInterval_ - 1 - group[0].controlCounter_;
            int length = untilTick > 0 ? untilTick : group[0].controlInterval_;
            length = length < count - start ? length : count - start;
            length = length < kControlInterval ? length : kControlInterval;
            analysis.load(bandPasses, envs1, envs2, lanes);
            analysis.processStretch(in + start, length, analysed);
            analysis.store(bandPasses, envs1, envs2, lanes);
            bool due[kControlInterval];
            alignas(32) float steps[kControlInterval][kLaneCount];
            stepsInLanes(group, lanes, analysed, length, due, steps);
            // Nothing else reads or moves an oscillator, so oscillator k of every lane, when all
            // of them play the rising sawtooth, runs after the stretch side by side at the
            // increments it had at each sample; any other waveform plays in its sample's turn.
            bool sawLanes[3];
            SynthOsc* oscillators[3][kLaneCount];
            for (int k = 0; k < 3; ++k) {
                sawLanes[k] = true;
                for (int v = 0; v < lanes; ++v) {
                    oscillators[k][v] = &group[v].osc_[k];
                    sawLanes[k] = sawLanes[k] && oscillators[k][v]->playsRisingSaw();
                }
            }
            const bool anySawLanes = sawLanes[0] || sawLanes[1] || sawLanes[2];
            const bool allSawLanes = sawLanes[0] && sawLanes[1] && sawLanes[2];
            // A voice's level is env1 over its quiet runs and a sawtooth's increment stands still
            // there: the level rows start as env1, the samples through the full steps overwrite
            // their lanes and mark them in `stepped`, and after the voices each sawtooth's
            // increments are carried forward row by row from the stretch's start over the
            // unmarked lanes.
            alignas(32) std::int32_t stepped[kControlInterval][kLaneCount];
            alignas(32) float startIncrements[3][kLaneCount] = {};
            for (int j = 0; j < length; ++j) {
                std::memcpy(levels[j], analysed[j][2], sizeof levels[j]);
            }
            if (anySawLanes) {
                std::memset(stepped, 0, sizeof stepped[0] * static_cast<std::size_t>(length));
                for (int k = 0; k < 3; ++k) {
                    for (int v = 0; v < lanes && sawLanes[k]; ++v) {
                        startIncrements[k][v] = oscillators[k][v]->getNormFreq();
                    }
                }
            }
            for (int v = 0; v < lanes; ++v) {
                SynthVoice& voice = group[v];
                for (int j = 0; j < length; ++j) {
                    const int quiet = voice.quietSteps(length - j);
                    if (quiet > 0) {
                        // The steps below over a quiet run: the sawtooths' increments hold and
                        // the level is env1 (both left to the rows), the other oscillators play,
                        // and the voice keeps the run's last analysis.
                        for (int k = 0; k < 3 && !allSawLanes; ++k) {
                            if (!sawLanes[k]) {
                                for (int t = j; t < j + quiet; ++t) {
                                    oscillated[k][t][v] = voice.osc_[k].process();
                                }
                            }
                        }
                        const int last = j + quiet - 1;
                        voice.endQuietRun(analysed[last], v, quiet);
                        j = last;
                        continue;
                    }
                    voice.countSamples();
                    voice.re_ = analysed[j][0][v];
                    voice.im_ = analysed[j][1][v];
                    voice.track(analysed[j][2][v], analysed[j][3][v], pitchMul, true, due[j] ? steps[j] + v : nullptr);
                    voice.controlStep(pitchMul);
                    for (int k = 0; k < 3; ++k) {
                        if (sawLanes[k]) {
                            increments[k][j][v] = voice.osc_[k].getNormFreq();
                        } else {
                            oscillated[k][j][v] = voice.osc_[k].process();
                        }
                    }
                    levels[j][v] = voice.glidedLevel();
                    stepped[j][v] = -1;
                }
                gain[v] = voice.lfoGain_;
            }
            SynthOsc* const* sawSets[3];
            const float* sawIncrements[3];
            float* sawOut[3];
            int sawSetCount = 0;
            for (int k = 0; k < 3; ++k) {
                if (sawLanes[k]) {
                    Lanes carried;
                    std::memcpy(&carried, startIncrements[k], sizeof carried);
                    for (int j = 0; j < length; ++j) {
                        Lanes row;
                        StepMask mask;
                        std::memcpy(&row, increments[k][j], sizeof row);
                        std::memcpy(&mask, stepped[j], sizeof mask);
                        carried = mask != 0 ? row : carried;
                        std::memcpy(increments[k][j], &carried, sizeof carried);
                    }
                    sawSets[sawSetCount] = oscillators[k];
                    sawIncrements[sawSetCount] = increments[k][0];
                    sawOut[sawSetCount] = oscillated[k][0];
                    ++sawSetCount;
                }
            }
            if (sawSetCount > 0) {
                SynthOsc::processRisingSawLaneSets(sawSetCount, sawSets, lanes, sawIncrements, sawOut, length);
            }
            // Whole rows: the lanes past the group's voices are never summed.
            for (int j = 0; j < length; ++j) {
                Lanes o0;
                Lanes o1;
                Lanes o2;
                std::memcpy(&o0, oscillated[0][j], sizeof o0);
                std::memcpy(&o1, oscillated[1][j], sizeof o1);
                std::memcpy(&o2, oscillated[2][j], sizeof o2);
                const Lanes source = o0 + o1 + o2;
                std::memcpy(sources[j], &source, sizeof source);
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
                if (lanes == kLaneCount) {
                    s = s + out[0] + out[1] + out[2] + out[3] + out[4] + out[5] + out[6] + out[7];
                } else {
                    for (int v = 0; v < lanes; ++v) {
                        s += out[v];
                    }
                }
                sum[start + j] = s;
            }
            lanes1.store(lowpass1, lanes);
            lanes2.store(lowpass2, lanes);
            start += length;
        }
    }
}

// processSingle's steps for up to eight voices at a time: the band-passes and followers of all
// lanes over a stretch, then each voice's tracking, control step, oscillator (unless rising
// sawtooths in every lane, which run side by side after the stretch) and level scalar, then the
// sum in voice order. processSingle has no
// low-pass, so the stretches need not end at the control ticks.
DSP4_TARGET_CLONES void SynthVoice::processSinglesBlockAdd(SynthVoice* voices, int voiceCount, const float* in,
                                                           float* sum, int count, float pitchMul, float& env2Max) {
    float e = 0.0f;
    for (int first = 0; first < voiceCount; first += kLaneCount) {
        SynthVoice* group = voices + first;
        const int lanes = voiceCount - first < kLaneCount ? voiceCount - first : kLaneCount;
        BqBandPassComplex* bandPasses[kLaneCount];
        AttackReleaseFilter* envs1[kLaneCount];
        AttackReleaseFilter* envs2[kLaneCount];
        SynthOsc* oscillators[kLaneCount];
        bool sawLanes = true;
        for (int v = 0; v < lanes; ++v) {
            bandPasses[v] = &group[v].filter_;
            envs1[v] = &group[v].env1_;
            envs2[v] = &group[v].env2_;
            oscillators[v] = &group[v].osc_[0];
            sawLanes = sawLanes && oscillators[v]->playsRisingSaw();
        }
        AnalysisLanes analysis{};
        alignas(32) float analysed[kControlInterval][4][kLaneCount] = {};
        alignas(32) float levels[kControlInterval][kLaneCount] = {};
        alignas(32) float increments[kControlInterval][kLaneCount] = {};
        alignas(32) float oscillated[kControlInterval][kLaneCount] = {};
        int start = 0;
        while (start < count) {
            const int length = count - start < kControlInterval ? count - start : kControlInterval;
            analysis.load(bandPasses, envs1, envs2, lanes);
            analysis.processStretch(in + start, length, analysed);
            analysis.store(bandPasses, envs1, envs2, lanes);
            bool due[kControlInterval];
            alignas(32) float steps[kControlInterval][kLaneCount];
            stepsInLanes(group, lanes, analysed, length, due, steps);
            for (int v = 0; v < lanes; ++v) {
                SynthVoice& voice = group[v];
                for (int j = 0; j < length; ++j) {
                    const int quiet = voice.quietSteps(length - j);
                    if (quiet > 0) {
                        // The steps below over a quiet run: the oscillator's increment holds, the
                        // level is env1, and the voice keeps the run's last analysis.
                        const int end = j + quiet;
                        if (sawLanes) {
                            const float increment = voice.osc_[0].getNormFreq();
                            for (int t = j; t < end; ++t) {
                                increments[t][v] = increment;
                            }
                        } else {
                            for (int t = j; t < end; ++t) {
                                oscillated[t][v] = voice.osc_[0].process();
                            }
                        }
                        for (int t = j; t < end; ++t) {
                            levels[t][v] = analysed[t][2][v];
                        }
                        const int last = end - 1;
                        voice.endQuietRun(analysed[last], v, quiet);
                        j = last;
                        continue;
                    }
                    voice.countSamples();
                    voice.re_ = analysed[j][0][v];
                    voice.im_ = analysed[j][1][v];
                    voice.track(analysed[j][2][v], analysed[j][3][v], pitchMul, false, due[j] ? steps[j] + v : nullptr);
                    voice.singleControlStep(pitchMul);
                    if (sawLanes) {
                        increments[j][v] = voice.osc_[0].getNormFreq();
                    } else {
                        oscillated[j][v] = voice.osc_[0].process();
                    }
                    levels[j][v] = voice.glidedLevel();
                }
            }
            if (sawLanes) {
                SynthOsc::processRisingSawLanes(oscillators, lanes, increments[0], oscillated[0], length);
            }
            for (int j = 0; j < length; ++j) {
                // Each lane's product as one vector; the lanes past the group's voices are
                // never added.
                Lanes played;
                Lanes level;
                std::memcpy(&played, oscillated[j], sizeof played);
                std::memcpy(&level, levels[j], sizeof level);
                const Lanes product = played * level;
                float total = sum[start + j];
                if (lanes == kLaneCount) {
                    total = total + product[0] + product[1] + product[2] + product[3] + product[4] + product[5] +
                            product[6] + product[7];
                } else {
                    for (int v = 0; v < lanes; ++v) {
                        total += product[v];
                    }
                }
                sum[start + j] = total;
            }
            start += length;
        }
        if (count > 0) {
            for (int v = 0; v < lanes; ++v) {
                const float e2 = analysed[(count - 1) % kControlInterval][3][v];
                e = e < e2 ? e2 : e;
            }
        }
    }
    env2Max = e;
}

inline __attribute__((always_inline)) void SynthVoice::singleControlStep(float pitchMul) {
    if (controlTick_) {
        if (latch_.hold) {
            osc_[0].setNormFreq(stepGlide_.process(step_) * pitchRatio_[0] * pitchMul);
        }
        controlTick_ = false;
    }

    prevRe_ = re_;
    prevImNeg_ = -im_;
}

DSP4_TARGET_CLONES float SynthVoice::processSingle(float x, float pitchMul, float& env2Out) {
    countSamples();
    const float e2 = analyse(x, pitchMul, false);
    singleControlStep(pitchMul);
    env2Out = e2;
    const float level = glidedLevel();
    return osc_[0].process() * level;
}

// processSimple's steps for up to eight voices at a time: the band-passes and env1 followers of
// all lanes over a stretch, then each voice's tracking and oscillator (rising sawtooths in every
// lane run side by side after the stretch), then the sum in voice order. processSimple leaves
// env2 alone, so each stretch puts back the state the lanes' second followers moved.
DSP4_TARGET_CLONES void SynthVoice::processSimplesBlockAdd(SynthVoice* voices, int voiceCount, const float* in,
                                                           float* sum, int count) {
    for (int first = 0; first < voiceCount; first += kLaneCount) {
        SynthVoice* group = voices + first;
        const int lanes = voiceCount - first < kLaneCount ? voiceCount - first : kLaneCount;
        BqBandPassComplex* bandPasses[kLaneCount];
        AttackReleaseFilter* envs1[kLaneCount];
        AttackReleaseFilter* envs2[kLaneCount];
        SynthOsc* oscillators[kLaneCount];
        float unheard[kLaneCount];
        bool sawLanes = true;
        for (int v = 0; v < lanes; ++v) {
            bandPasses[v] = &group[v].filter_;
            envs1[v] = &group[v].env1_;
            envs2[v] = &group[v].env2_;
            unheard[v] = group[v].env2_.getState();
            oscillators[v] = &group[v].osc_[0];
            sawLanes = sawLanes && oscillators[v]->playsRisingSaw();
        }
        AnalysisLanes analysis{};
        alignas(32) float analysed[kControlInterval][4][kLaneCount] = {};
        alignas(32) float increments[kControlInterval][kLaneCount] = {};
        alignas(32) float oscillated[kControlInterval][kLaneCount] = {};
        int start = 0;
        while (start < count) {
            const int length = count - start < kControlInterval ? count - start : kControlInterval;
            analysis.load(bandPasses, envs1, envs2, lanes);
            analysis.processStretch(in + start, length, analysed);
            analysis.store(bandPasses, envs1, envs2, lanes);
            for (int v = 0; v < lanes; ++v) {
                group[v].env2_.setState(unheard[v]);
            }
            for (int v = 0; v < lanes; ++v) {
                SynthVoice& voice = group[v];
                // Between frequency updates the oscillator's rate stands still: a run of such
                // samples only counts them, and the band-pass history the next update reads is
                // the stretch's own previous sample (the voice's for the stretch's first).
                int j = 0;
                while (j < length) {
                    int quiet = voice.updateNow_ ? 0 : voice.analysisInterval_ - 1 - voice.analysisCounter_;
                    quiet = quiet < 0 ? 0 : (quiet < length - j ? quiet : length - j);
                    voice.analysisCounter_ += quiet;
                    const int runEnd = j + quiet;
                    if (sawLanes) {
                        const float increment = voice.osc_[0].getNormFreq();
                        for (; j < runEnd; ++j) {
                            increments[j][v] = increment;
                        }
                    } else {
                        for (; j < runEnd; ++j) {
                            oscillated[j][v] = voice.osc_[0].process();
                        }
                    }
                    if (j == length) {
                        break;
                    }
                    if (++voice.analysisCounter_ >= voice.analysisInterval_) {
                        voice.analysisCounter_ = 0;
                        voice.updateNow_ = true;
                    }
                    if (voice.updateNow_) {
                        const float prevRe = j > 0 ? analysed[j - 1][0][v] : voice.prevRe_;
                        const float prevImNeg = j > 0 ? -analysed[j - 1][1][v] : voice.prevImNeg_;
                        const float advance =
                            std::fabs(tracking::phaseAdvance(analysed[j][0][v], analysed[j][1][v], prevRe, prevImNeg)) /
                            tracking::kTwoPi;
                        voice.osc_[0].setNormFreq(advance * voice.pitchRatio_[0]);
                        voice.updateNow_ = false;
                    }
                    if (sawLanes) {
                        increments[j][v] = voice.osc_[0].getNormFreq();
                    } else {
                        oscillated[j][v] = voice.osc_[0].process();
                    }
                    ++j;
                }
                voice.re_ = analysed[length - 1][0][v];
                voice.im_ = analysed[length - 1][1][v];
                voice.prevRe_ = voice.re_;
                voice.prevImNeg_ = -voice.im_;
            }
            if (sawLanes) {
                SynthOsc::processRisingSawLanes(oscillators, lanes, increments[0], oscillated[0], length);
            }
            for (int j = 0; j < length; ++j) {
                float total = sum[start + j];
                for (int v = 0; v < lanes; ++v) {
                    total += oscillated[j][v] * analysed[j][2][v];
                }
                sum[start + j] = total;
            }
            start += length;
        }
    }
}

DSP4_TARGET_CLONES float SynthVoice::processSimple(float x) {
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
