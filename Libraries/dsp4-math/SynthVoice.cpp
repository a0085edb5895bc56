#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BandAnalysisLanes.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kMinCutoffHz = 100.0f;
constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kFirstLowpassHz = 440.0f;

} // namespace

SynthVoice::SynthVoice(float sampleRate)
    : TrackingVoiceFront(sampleRate),
      osc_{{sampleRate, 1, 440.0f}, {sampleRate, 1, 440.0f}, {sampleRate, 1, 440.0f}},
      lowpass1_(0.0f, kFirstLowpassHz, 0.707f, sampleRate), lowpass2_(0.0f, kFirstLowpassHz, 0.707f, sampleRate),
      lowpassHz_(kFirstLowpassHz), filterLfo_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloLfo_(1.0f, 0.0f, sampleRate / kControlInterval, 0.5f, 0.5f),
      tremoloSmoother_(10.0f, sampleRate / kControlInterval, kControlInterval) {
    const float* tables = synthOscWavetables();
    for (SynthOsc& osc : osc_) {
        osc.tables = tables;
    }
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

void SynthVoice::setFilterQ(float q) {
    lowpass1_.setQ(q);
    lowpass2_.setQ(q);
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

using bandlanes::BandGroup;
using bandlanes::kLaneCount;
using bandlanes::Lanes;
using lanes::addLanes;
using StepMask = std::int32_t __attribute__((vector_size(32)));

// Lane v of each variable is voice v's, stepped by svStep (SVCore::process's arithmetic, operation
// for operation), so every lane rounds as the scalar filter does.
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
    void process(Lanes& x) { svStep(x, *this, ic1eq, ic2eq, x); }
};

// How many voices, from the first, the group of the lanes starting there holds.
inline int groupLanes(int voiceCount, int first) {
    return voiceCount - first < kLaneCount ? voiceCount - first : kLaneCount;
}

// An oscillator's turn in a sample of the lane forms: a rising sawtooth that runs in lanes after
// the stretch leaves its increment (it stands still while the sample's steps run), any other
// waveform plays now.
inline __attribute__((always_inline)) void keepOscillator(SynthOsc& osc, bool sawLanes, float& increment,
                                                          float& played) {
    if (sawLanes) {
        increment = osc.getNormFreq();
    } else {
        played = osc.process();
    }
}

// keepOscillator over the samples [from, to) of a quiet run, lane `lane` of the rows: the
// increment holds over the run.
inline __attribute__((always_inline)) void keepOscillatorOverRun(SynthOsc& osc, bool sawLanes,
                                                                 float (*increments)[kLaneCount],
                                                                 float (*played)[kLaneCount], int lane, int from,
                                                                 int to) {
    if (sawLanes) {
        const float increment = osc.getNormFreq();
        for (int t = from; t < to; ++t) {
            increments[t][lane] = increment;
        }
    } else {
        for (int t = from; t < to; ++t) {
            played[t][lane] = osc.process();
        }
    }
}

} // namespace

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
        lanes::absVec(advance, advance);
        const Lanes step = advance / tracking::kTwoPi;
        std::memcpy(steps[j], &step, sizeof step);
    }
}


// The rows of one stretch of processVoicesBlockAdd for a group of voices, lane v voice v's.
struct SynthVoice::VoicesStretch {
    // Per sample: re, im, env1 and env2 of each lane.
    alignas(32) float analysed[kControlInterval][4][kLaneCount] = {};
    alignas(32) float sources[kControlInterval][kLaneCount] = {};
    alignas(32) float levels[kControlInterval][kLaneCount] = {};
    // Per oscillator and sample: each lane's increment and output.
    alignas(32) float increments[3][kControlInterval][kLaneCount] = {};
    alignas(32) float oscillated[3][kControlInterval][kLaneCount] = {};
    // The samples a lane ran through the full steps (all bits set), and each sawtooth's
    // increment at the stretch's start: a quiet run's increments are carried from them.
    alignas(32) std::int32_t stepped[kControlInterval][kLaneCount];
    alignas(32) float startIncrements[3][kLaneCount];
    // The frequency updates (stepsInLanes).
    bool due[kControlInterval];
    alignas(32) float steps[kControlInterval][kLaneCount];
    SynthOsc* oscillators[3][kLaneCount];
    bool sawLanes[3];
    bool anySawLanes;
    bool allSawLanes;
    Lanes gain = {};

    void prepare(SynthVoice* group, int lanes, int length);
    void playSawtooths(int lanes, int length);
    void filterAndAdd(SVCore* const* lowpass1, SVCore* const* lowpass2, int lanes, int length, float* sum);
};

inline bool SynthVoice::oscillatorsOf(SynthVoice* group, int lanes, int k, SynthOsc** oscillators) {
    bool sawLanes = true;
    for (int v = 0; v < lanes; ++v) {
        oscillators[v] = &group[v].osc_[k];
        sawLanes = sawLanes && oscillators[v]->playsRisingSaw();
    }
    return sawLanes;
}

inline bool SynthVoice::controlAligned(const SynthVoice* group, int lanes) {
    bool aligned = true;
    for (int v = 1; v < lanes; ++v) {
        aligned = aligned && group[v].controlCounter_ == group[0].controlCounter_ &&
                  group[v].controlInterval_ == group[0].controlInterval_;
    }
    return aligned;
}

// The sample at which the counter next reaches the interval ticks; a stretch starts at a tick (or
// at the block's start) and ends before the next one.
inline int SynthVoice::samplesBeforeTick(int remaining) const {
    const int untilTick = controlInterval_ - 1 - controlCounter_;
    int length = untilTick > 0 ? untilTick : controlInterval_;
    length = length < remaining ? length : remaining;
    return length < kControlInterval ? length : kControlInterval;
}

// Nothing else reads or moves an oscillator, so oscillator k of every lane, when all of them play
// the rising sawtooth, runs after the stretch side by side at the increments it had at each sample;
// any other waveform plays in its sample's turn. A voice's level is env1 over its quiet runs and a
// sawtooth's increment stands still there: the level rows start as env1, the samples through the
// full steps overwrite their lanes and mark them in `stepped`, and after the voices each sawtooth's
// increments are carried forward row by row from the stretch's start over the unmarked lanes.
inline __attribute__((always_inline)) void SynthVoice::VoicesStretch::prepare(SynthVoice* group, int lanes,
                                                                             int length) {
    for (int k = 0; k < 3; ++k) {
        sawLanes[k] = oscillatorsOf(group, lanes, k, oscillators[k]);
    }
    anySawLanes = sawLanes[0] || sawLanes[1] || sawLanes[2];
    allSawLanes = sawLanes[0] && sawLanes[1] && sawLanes[2];
    std::memset(startIncrements, 0, sizeof startIncrements);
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
}

// The steps of a quiet run of lane v from sample j: the sawtooths' increments hold and the level
// is env1 (both left to the rows), the other oscillators play, and the voice keeps the run's last
// analysis.
inline __attribute__((always_inline)) void SynthVoice::playQuietRun(VoicesStretch& w, int v, int j, int quiet) {
    if (!w.allSawLanes) {
        for (int k = 0; k < 3; ++k) {
            if (!w.sawLanes[k]) {
                for (int t = j; t < j + quiet; ++t) {
                    w.oscillated[k][t][v] = osc_[k].process();
                }
            }
        }
    }
    const float(&last)[4][kLaneCount] = w.analysed[j + quiet - 1];
    endQuietRun(quiet, last[0][v], last[1][v], last[2][v], last[3][v]);
}

// process's steps before the low-passes for sample j of lane v.
inline __attribute__((always_inline)) void SynthVoice::playFullStep(VoicesStretch& w, int v, int j, float pitchMul) {
    countSamples();
    re_ = w.analysed[j][0][v];
    im_ = w.analysed[j][1][v];
    track(w.analysed[j][2][v], w.analysed[j][3][v], pitchMul, true, w.due[j] ? w.steps[j] + v : nullptr);
    controlStep(pitchMul);
    for (int k = 0; k < 3; ++k) {
        keepOscillator(osc_[k], w.sawLanes[k], w.increments[k][j][v], w.oscillated[k][j][v]);
    }
    w.levels[j][v] = glidedLevel();
    w.stepped[j][v] = -1;
}

inline __attribute__((always_inline)) void SynthVoice::playStretch(VoicesStretch& w, int v, int length,
                                                                 float pitchMul) {
    for (int j = 0; j < length; ++j) {
        const int quiet = quietSteps(length - j);
        if (quiet > 0) {
            playQuietRun(w, v, j, quiet);
            j += quiet - 1;
            continue;
        }
        playFullStep(w, v, j, pitchMul);
    }
    w.gain[v] = lfoGain_;
}

inline __attribute__((always_inline)) void SynthVoice::VoicesStretch::playSawtooths(int lanes, int length) {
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
}

// Whole rows: the lanes past the group's voices are never summed.
inline __attribute__((always_inline)) void SynthVoice::VoicesStretch::filterAndAdd(SVCore* const* lowpass1,
                                                                                  SVCore* const* lowpass2, int lanes,
                                                                                  int length, float* sum) {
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
        sum[j] = addLanes(sum[j], out, lanes);
    }
    lanes1.store(lowpass1, lanes);
    lanes2.store(lowpass2, lanes);
}

// processVoicesBlockAdd for one group whose control counters run alike.
inline __attribute__((always_inline)) void SynthVoice::processGroupBlockAdd(SynthVoice* group, int lanes,
                                                                          const float* in, float* sum, int count,
                                                                          float pitchMul) {
    SVCore* lowpass1[kLaneCount];
    SVCore* lowpass2[kLaneCount];
    for (int v = 0; v < lanes; ++v) {
        lowpass1[v] = &group[v].lowpass1_;
        lowpass2[v] = &group[v].lowpass2_;
    }
    BandGroup bands(group, lanes);
    VoicesStretch w;
    int start = 0;
    while (start < count) {
        const int length = group[0].samplesBeforeTick(count - start);
        bands.analyse(in + start, length, w.analysed);
        stepsInLanes(group, lanes, w.analysed, length, w.due, w.steps);
        w.prepare(group, lanes, length);
        for (int v = 0; v < lanes; ++v) {
            group[v].playStretch(w, v, length, pitchMul);
        }
        w.playSawtooths(lanes, length);
        w.filterAndAdd(lowpass1, lowpass2, lanes, length, sum + start);
        start += length;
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
        const int lanes = groupLanes(voiceCount, first);
        if (controlAligned(group, lanes)) {
            processGroupBlockAdd(group, lanes, in, sum, count, pitchMul);
        } else {
            for (int v = 0; v < lanes; ++v) {
                group[v].processBlockAdd(in, sum, count, pitchMul);
            }
        }
    }
}

// The band analysis and the rows of one stretch of processSimplesBlockAdd for a group of voices,
// lane v voice v's: oscillator 1 of each lane, its increments or outputs.
struct SynthVoice::SimplesStretch {
    BandGroup bands;
    alignas(32) float analysed[kControlInterval][4][kLaneCount] = {};
    alignas(32) float increments[kControlInterval][kLaneCount] = {};
    alignas(32) float oscillated[kControlInterval][kLaneCount] = {};
    SynthOsc* oscillators[kLaneCount];
    bool sawLanes;

    SimplesStretch(SynthVoice* group, int lanes) : bands(group, lanes) {
        sawLanes = oscillatorsOf(group, lanes, 0, oscillators);
    }
};

// processSinglesBlockAdd's: the simple form's with the levels and the frequency updates.
struct SynthVoice::SinglesStretch : SimplesStretch {
    alignas(32) float levels[kControlInterval][kLaneCount] = {};
    bool due[kControlInterval];
    alignas(32) float steps[kControlInterval][kLaneCount];

    using SimplesStretch::SimplesStretch;
    void addProducts(int lanes, int length, float* sum) const;
};

// processSingle's steps over the stretch for lane v: a quiet run's oscillator increment holds, its
// level is env1, and the voice keeps the run's last analysis.
inline __attribute__((always_inline)) void SynthVoice::playSingleStretch(SinglesStretch& w, int v, int length,
                                                                       float pitchMul) {
    for (int j = 0; j < length; ++j) {
        const int quiet = quietSteps(length - j);
        if (quiet > 0) {
            const int end = j + quiet;
            keepOscillatorOverRun(osc_[0], w.sawLanes, w.increments, w.oscillated, v, j, end);
            for (int t = j; t < end; ++t) {
                w.levels[t][v] = w.analysed[t][2][v];
            }
            const int last = end - 1;
            endQuietRun(quiet, w.analysed[last][0][v], w.analysed[last][1][v], w.analysed[last][2][v],
                        w.analysed[last][3][v]);
            j = last;
            continue;
        }
        countSamples();
        re_ = w.analysed[j][0][v];
        im_ = w.analysed[j][1][v];
        track(w.analysed[j][2][v], w.analysed[j][3][v], pitchMul, false, w.due[j] ? w.steps[j] + v : nullptr);
        singleControlStep(pitchMul);
        keepOscillator(osc_[0], w.sawLanes, w.increments[j][v], w.oscillated[j][v]);
        w.levels[j][v] = glidedLevel();
    }
}

// Each lane's product as one vector; the lanes past the group's voices are never added.
inline __attribute__((always_inline)) void SynthVoice::SinglesStretch::addProducts(int lanes, int length,
                                                                                  float* sum) const {
    for (int j = 0; j < length; ++j) {
        Lanes played;
        Lanes level;
        std::memcpy(&played, oscillated[j], sizeof played);
        std::memcpy(&level, levels[j], sizeof level);
        const Lanes product = played * level;
        sum[j] = addLanes(sum[j], product, lanes);
    }
}

// processSingle's steps for up to eight voices at a time: the band-passes and followers of all
// lanes over a stretch, then each voice's tracking, control step, oscillator (unless rising
// sawtooths in every lane, which run side by side after the stretch) and level scalar, then the
// sum in voice order. processSingle has no low-pass, so the stretches need not end at the control
// ticks.
DSP4_TARGET_CLONES void SynthVoice::processSinglesBlockAdd(SynthVoice* voices, int voiceCount, const float* in,
                                                           float* sum, int count, float pitchMul, float& env2Max) {
    float e = 0.0f;
    for (int first = 0; first < voiceCount; first += kLaneCount) {
        SynthVoice* group = voices + first;
        const int lanes = groupLanes(voiceCount, first);
        SinglesStretch w(group, lanes);
        int start = 0;
        while (start < count) {
            const int length = count - start < kControlInterval ? count - start : kControlInterval;
            w.bands.analyse(in + start, length, w.analysed);
            stepsInLanes(group, lanes, w.analysed, length, w.due, w.steps);
            for (int v = 0; v < lanes; ++v) {
                group[v].playSingleStretch(w, v, length, pitchMul);
            }
            if (w.sawLanes) {
                SynthOsc::processRisingSawLanes(w.oscillators, lanes, w.increments[0], w.oscillated[0], length);
            }
            w.addProducts(lanes, length, sum + start);
            start += length;
        }
        if (count > 0) {
            for (int v = 0; v < lanes; ++v) {
                const float e2 = w.analysed[(count - 1) % kControlInterval][3][v];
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

// processSimple's steps over the stretch for lane v. Between frequency updates the oscillator's
// rate stands still: a run of such samples only counts them, and the band-pass history the next
// update reads is the stretch's own previous sample (the voice's for the stretch's first).
inline __attribute__((always_inline)) void SynthVoice::playSimpleStretch(SimplesStretch& w, int v, int length) {
    int j = 0;
    while (j < length) {
        int quiet = updateNow_ ? 0 : analysisInterval_ - 1 - analysisCounter_;
        quiet = quiet < 0 ? 0 : (quiet < length - j ? quiet : length - j);
        analysisCounter_ += quiet;
        keepOscillatorOverRun(osc_[0], w.sawLanes, w.increments, w.oscillated, v, j, j + quiet);
        j += quiet;
        if (j == length) {
            break;
        }
        playSimpleStep(w, v, j);
        ++j;
    }
    re_ = w.analysed[length - 1][0][v];
    im_ = w.analysed[length - 1][1][v];
    prevRe_ = re_;
    prevImNeg_ = -im_;
}

// processSimple's steps for sample j of lane v, past the band-pass and follower.
inline __attribute__((always_inline)) void SynthVoice::playSimpleStep(SimplesStretch& w, int v, int j) {
    if (++analysisCounter_ >= analysisInterval_) {
        analysisCounter_ = 0;
        updateNow_ = true;
    }
    if (updateNow_) {
        const float prevRe = j > 0 ? w.analysed[j - 1][0][v] : prevRe_;
        const float prevImNeg = j > 0 ? -w.analysed[j - 1][1][v] : prevImNeg_;
        const float advance =
            std::fabs(tracking::phaseAdvance(w.analysed[j][0][v], w.analysed[j][1][v], prevRe, prevImNeg)) /
            tracking::kTwoPi;
        osc_[0].setNormFreq(advance * pitchRatio_[0]);
        updateNow_ = false;
    }
    keepOscillator(osc_[0], w.sawLanes, w.increments[j][v], w.oscillated[j][v]);
}

// processSimple's steps for up to eight voices at a time: the band-passes and env1 followers of
// all lanes over a stretch, then each voice's tracking and oscillator (rising sawtooths in every
// lane run side by side after the stretch), then the sum in voice order. processSimple leaves
// env2 alone, so each stretch puts back the state the lanes' second followers moved.
DSP4_TARGET_CLONES void SynthVoice::processSimplesBlockAdd(SynthVoice* voices, int voiceCount, const float* in,
                                                           float* sum, int count) {
    for (int first = 0; first < voiceCount; first += kLaneCount) {
        SynthVoice* group = voices + first;
        const int lanes = groupLanes(voiceCount, first);
        SimplesStretch w(group, lanes);
        float unheard[kLaneCount];
        for (int v = 0; v < lanes; ++v) {
            unheard[v] = group[v].env2_.getState();
        }
        int start = 0;
        while (start < count) {
            const int length = count - start < kControlInterval ? count - start : kControlInterval;
            w.bands.analyse(in + start, length, w.analysed);
            for (int v = 0; v < lanes; ++v) {
                group[v].env2_.setState(unheard[v]);
            }
            for (int v = 0; v < lanes; ++v) {
                group[v].playSimpleStretch(w, v, length);
            }
            if (w.sawLanes) {
                SynthOsc::processRisingSawLanes(w.oscillators, lanes, w.increments[0], w.oscillated[0], length);
            }
            for (int j = 0; j < length; ++j) {
                float total = sum[start + j];
                for (int v = 0; v < lanes; ++v) {
                    total += w.oscillated[j][v] * w.analysed[j][2][v];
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
