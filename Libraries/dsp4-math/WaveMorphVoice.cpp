/*
 * Turns a band's analysis into oscillator sound, either sample by sample or in stretches. Each
 * sample is first reduced to a complex band output and two follower levels, by process() for one
 * voice or analyse() for many, and then passes through processAnalysed or addAnalysed. Two
 * counters schedule the slower work: the frequency tick measures pitch and performs captures, and
 * the control tick moves the morph position, the volume and, while frozen, the held pitch. A
 * freeze request arms the voice, and the next frequency tick decides whether it captures.
 */
#include "dsp4-math/WaveMorphVoice.h"
#include "dsp4-math/TargetClones.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BandAnalysisLanes.h"
#include "dsp4-math/SynthWavetables.h"

namespace {

constexpr float kGlideCutoffHz = 15.915494f; // a 10 ms time constant

} // namespace

// The pitch glide, the LFO and the volume smoother step once per control tick, so they are built
// at sampleRate / 32. The factor 0.03125 has to match controlPeriod, or their times and rates
// shift.
WaveMorphVoice::WaveMorphVoice(float sampleRate)
    : sampleRate(sampleRate), bandPass(0.0f, 1000.0f, 10.0f, sampleRate), levelGlide(kGlideCutoffHz, sampleRate),
      pitchGlide(kGlideCutoffHz, sampleRate * 0.03125f), osc(sampleRate, 0, 440.0f),
      ampFollower(1.0f, 0.00001f, sampleRate), modFollower(1.0f, 0.00001f, sampleRate),
      lfo(1.0f, 0.0f, sampleRate * 0.03125f, 0.5f, 0.5f), volumeSmoother(10.0f, sampleRate * 0.03125f, 32) {
    osc.tables = waveMorphTables();
}

void WaveMorphVoice::setMorphBase(float m) {
    morphBase = m;
    // The ceiling lies the fraction envAmount of the way from the base to the top: base 10 and
    // amount 0.5 give 10 + 21 * 0.5 = 20.5.
    morphCeiling = m + (kTopPosition - m) * envAmount;
}

void WaveMorphVoice::setBandFreq(float hz) {
    bandFreq = hz;
    bandPass.setFreq(hz);
}

void WaveMorphVoice::setEnvAmount(float x) {
    envAmount = x;
    if (x >= 0.0f) {
        morphCeiling = morphBase + (kTopPosition - morphBase) * x;
    }
}

void WaveMorphVoice::setEnvSensitivity(float x) {
    const float k = bandFreq <= 550.0f ? 1.0f : 1.03f + (bandFreq - 550.0f) * 0.01999998f / 1050.0f;
    const float kx = k * x;
    envThreshold = 0.5f - 0.4999999f * (kx < 0.999f ? kx : 0.999f);
}

void WaveMorphVoice::setGlissando(float seconds) {
    // Converts a time constant to a cutoff: 0.01 s gives about 15.9 Hz, the constructor's value.
    const float c = 1.0f / (onepole::kTwoPi * seconds);
    pitchGlide.setFreqFast(c);
    levelGlide.setFreqFast(c);
}

void WaveMorphVoice::release() {
    firstCapture = true;
    lastFreezeType = 0;
    armed = false;
    frozen = false;
    latched = false;
    levelGlide.setState(0.0f);
}

void WaveMorphVoice::setFreeze(std::int32_t type) {
    switch (freezeMode) {
    case 0: // "Standard"
        captureThreshold = 0.0f;
        if (type == 0) {
            // Only a change of type counts: 1 followed by 1 requests one capture, 1 followed by 2
            // requests another. Clearing latched is what lets the next frequency tick capture
            // again.
            release();
        } else if ((type == 1 || type == 2) && type != lastFreezeType) {
            armed = true;
            frozen = false;
            latched = false;
            lastFreezeType = type;
        }
        break;
    case 1: // "Auto"
        captureThreshold = 0.0f;
        if (type == 0) {
            release();
        } else {
            // With firstCapture cleared even the first capture glides: the level starts from the 0
            // that release() left, the pitch from the glide's last state.
            firstCapture = false;
            armed = true;
        }
        break;
    case 2: // "Layer"
        captureThreshold = kLayerThreshold;
        if (type == 0) {
            release();
        } else if ((type == 1 || type == 2) && type != lastFreezeType) {
            armed = true;
            lastFreezeType = type;
            // A band that has already captured keeps its held note; one that was too quiet gets
            // another try.
            if (!latched) {
                frozen = false;
            }
        }
        break;
    default:
        if (type == 0) {
            levelGlide.setState(0.0f);
        }
        break;
    }
}

void WaveMorphVoice::setFreezeMode(std::int32_t mode) {
    if (mode == freezeMode) {
        return;
    }
    freezeMode = mode;
    armed = false;
    if (mode == 2) {
        // While frozen, level still holds the captured value, so this lets go of bands held at or
        // below the layer threshold.
        if (level <= kLayerThreshold) {
            latched = false;
        }
        if (!latched) {
            frozen = false;
        }
    }
}

float WaveMorphVoice::process(float x, float& env, float pitchMultiplier) {
    float outRe = 0.0f;
    float outIm = 0.0f;
    bandPass.process(x, outRe, outIm);
    const float mag = std::sqrt(outRe * outRe + outIm * outIm);
    const float m = ampFollower.process(mag);
    const float r = modFollower.process(mag);
    return processAnalysed(outRe, outIm, m, r, env, pitchMultiplier);
}

DSP4_ALWAYS_INLINE inline void WaveMorphVoice::frequencyTick(float m, float pitchMultiplier) {
    // The current output times the conjugate of the previous one; its angle is the phase turn.
    trackedFreq = std::fabs(tracking::phaseAdvance(re, im, prevRe, prevImNeg)) / tracking::kTwoPi;
    // A request lasts for one tick: if the band is too quiet, the else branch disarms it. After a
    // capture armed stays set, so unfreeze() makes the next frequency tick capture afresh.
    if (armed && !latched && m >= captureThreshold) {
        frozen = true;
        latched = true;
        if (firstCapture) {
            firstCapture = false;
            levelGlide.setState(m);
            pitchGlide.setState(trackedFreq);
        }
    } else {
        armed = false;
    }
    // Once frozen, the oscillator's frequency is left to the control tick, which glides towards
    // trackedFreq.
    if (!frozen) {
        osc.setNormFreq(trackedFreq * pitchRatio * pitchMultiplier);
    }
}

DSP4_ALWAYS_INLINE inline void WaveMorphVoice::controlTickStep(float pitchMultiplier) {
    morph = morphBase;
    if (envDestination == 0 || envDestination == 2) {
        // Clamping at the threshold stops the morph at the ceiling. With base 10, ceiling 20.5,
        // threshold 0.2 and modLevel 0.1, the morph is 10 + 0.1 * 10.5 / 0.2 = 15.25.
        const float mod = modLevel < envThreshold ? modLevel : envThreshold;
        morph = morphBase + (mod - envFloor) * (morphCeiling - morphBase) / (envThreshold - envFloor);
    }
    volume = 1.0f;
    const float v = lfo.processSelected() * lfoDepth;
    if (lfoDestination == 0 || lfoDestination == 2) {
        const float moved = morph + kTopPosition * v;
        // Stopping at 31 plays the last table alone; between 31 and 32 the oscillator would blend
        // it into the first.
        morph = moved < kTopPosition ? moved : kTopPosition;
    } else if (lfoDestination == 4 && lfoDepth > 0.001f) {
        volume = volumeSmoother.process(1.0f - v);
    }
    if (frozen) {
        osc.setNormFreq(pitchGlide.process(trackedFreq) * pitchRatio * pitchMultiplier);
    }
}

float WaveMorphVoice::processAnalysed(float outRe, float outIm, float m, float r, float& env,
                                      float pitchMultiplier) {
    ++freqTickCounter;
    ++controlCounter;
    if (freqTickCounter >= freqTickPeriod) {
        freqTick = true;
        freqTickCounter = 0;
    }
    if (controlCounter >= controlPeriod) {
        controlTick = true;
        controlCounter = 0;
    }
    re = outRe;
    im = outIm;
    // While the band is frozen a due frequency tick waits; the first sample after release runs it.
    if (!frozen) {
        level = m;
        modLevel = r;
        if (freqTick) {
            frequencyTick(m, pitchMultiplier);
            freqTick = false;
        }
    }
    if (controlTick) {
        controlTickStep(pitchMultiplier);
        controlTick = false;
    }
    // Kept up to date on frozen samples too, so the tick after a release measures the turn over
    // one sample.
    prevRe = re;
    prevImNeg = -im;
    env = r;

    if (frozen) {
        return levelGlide.process(level) * volume * osc.process(morph);
    }
    return level * volume * osc.process(morph);
}

// With counters at 4 of 12 and 30 of 32, the distances are 7 and 1, so one sample is quiet and the
// next one ticks. A frozen voice returns 0 because its level glide must step on each sample.
DSP4_ALWAYS_INLINE inline int WaveMorphVoice::quietSteps(int limit) const {
    if (frozen || freqTick || controlTick) {
        return 0;
    }
    int n = freqTickPeriod - 1 - freqTickCounter;
    n = controlPeriod - 1 - controlCounter < n ? controlPeriod - 1 - controlCounter : n;
    return n < limit ? n : limit;
}

void WaveMorphVoice::addAnalysed(const AnalysedLanes* group, int lane, int begin, int end, const float* bases,
                                 float pitchMultiplier, float* sum, float& env) {
    int j = begin;
    while (j < end) {
        // On a quiet sample the band only keeps the analysis and plays the oscillator at the
        // held morph position.
        const int quiet = quietSteps(end - j);
        if (quiet <= 0) {
            if (bases != nullptr) {
                setMorphBase(bases[j]);
            }
            const AnalysedLanes& a = group[j];
            sum[j] += processAnalysed(a.re[lane], a.im[lane], a.e1[lane], a.e2[lane], env, pitchMultiplier);
            ++j;
            continue;
        }
        // Only the run's last morph base is set: the base and its ceiling are read at control
        // ticks alone, none falls inside the run, so each earlier base would be overwritten unread.
        if (bases != nullptr) {
            setMorphBase(bases[j + quiet - 1]);
        }
        // Volume, morph and increment change only at ticks, so they are constant across the run;
        // the level still follows e1 sample by sample.
        const float gain = volume;
        float* const s = sum + j;
        const AnalysedLanes* const g = group + j;
        osc.processHeld(morph, quiet, [s, g, lane, gain](int k, float y) { s[k] += g[k].e1[lane] * gain * y; });
        // The run's last analysis is the band's state, as quiet calls of processAnalysed leave it.
        const AnalysedLanes& last = group[j + quiet - 1];
        // Neither counter can reach its period here, as quietSteps stops one short of it.
        freqTickCounter += quiet;
        controlCounter += quiet;
        re = last.re[lane];
        im = last.im[lane];
        level = last.e1[lane];
        modLevel = last.e2[lane];
        prevRe = re;
        prevImNeg = -im;
        env = last.e2[lane];
        j += quiet;
    }
}

namespace {

using bandlanes::BandGroup;
using bandlanes::kLaneCount;
using bandlanes::Lanes;

} // namespace

// Advances the filters but not the tick counters, so the same samples must then go through
// processAnalysed or addAnalysed; process() would filter them a second time.
DSP4_TARGET_CLONES void WaveMorphVoice::analyse(WaveMorphVoice* voices, int count, const float* in, int length,
                                                AnalysedLanes* out) {
    static_assert(sizeof(AnalysedLanes) == 4 * sizeof(Lanes), "four vectors a sample");
    for (int first = 0; first < count; first += kLaneCount) {
        // The last group may be partial: 19 voices run as 8, 8 and 3.
        const int lanes = count - first < kLaneCount ? count - first : kLaneCount;
        BqBandPassComplex* bandPasses[kLaneCount];
        AttackReleaseFilter* ampFollowers[kLaneCount];
        AttackReleaseFilter* modFollowers[kLaneCount];
        for (int v = 0; v < lanes; ++v) {
            bandPasses[v] = &voices[first + v].bandPass;
            ampFollowers[v] = &voices[first + v].ampFollower;
            modFollowers[v] = &voices[first + v].modFollower;
        }
        BandGroup bands(bandPasses, ampFollowers, modFollowers, lanes);
        // With length 64, voice 10 at sample 5 lands in out[69], lane 2.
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
