#pragma once

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/FreezeLatch.h"
#include "dsp4-math/OnePoleLpf.h"

// The front of the tracking synth voice (SynthVoice): the complex band-pass
// that listens to one band of the guitar, its two followers (env1 for the level, env2 for the
// sweeps), the frequency estimate every analysisInterval_ samples, the control tick every
// controlInterval_ samples, and the freeze latch with its two glides (level at the sample rate,
// frequency at the control rate). The voice derives from it and plays what the front tracks.
//
// Copies are independent. Nothing here allocates after construction; the inline steps lock and
// log nothing.
namespace bandlanes {
class BandGroup;
}

class TrackingVoiceFront {
public:
    static constexpr int kControlInterval = 32;

    explicit TrackingVoiceFront(float sampleRate);

    void setCentre(float hz);
    float getCentre() const { return centreHz_; }
    void setQ(float q) { filter_.setQ(q); }
    float getQ() const { return filter_.getQ(); }
    void setAttack(float sec) { env1_.setAttack(sec, sampleRate_); }
    float getAttack() const { return attackReleaseTime(env1_.getAttackCoefficient(), sampleRate_); }
    void setGlideTime(float sec);
    // The frozen level's glide: its one-pole's weight of the target, a sample.
    float getGlideWeight() const { return ampGlide_.getInputWeight(); }
    void setEnvSensitivity(float s);

    void setFreezeSwitch(int t) { latch_.setSwitch(t, ampGlide_); }
    void setFreezeMode(int mode) { latch_.setMode(mode, envSnapshot_); }
    void clearFrozen() { latch_.clearFrozen(); }

    float getEnvThreshold() const { return envThreshold_; }
    // The second follower's level as the last sample left it (the lite form's cutoff sweep reads it).
    float getEnv2() const { return env2_.getState(); }
    float getStep() const { return step_; }
    const FreezeLatch& getLatch() const { return latch_; }

protected:
    // The lane forms run the band analysis of a group of voices side by side.
    friend class bandlanes::BandGroup;

    // Both counters move one sample on; each raises its flag as it wraps.
    inline __attribute__((always_inline)) void countSamples() {
        if (++analysisCounter_ >= analysisInterval_) {
            analysisCounter_ = 0;
            updateNow_ = true;
        }
        if (++controlCounter_ >= controlInterval_) {
            controlCounter_ = 0;
            controlTick_ = true;
        }
    }
    // How many of the next samples (at most limit) pass without a tick of either counter, a
    // pending frequency update or a freeze's hold: on each of them the voice only keeps the
    // analysis, and its oscillators' frequencies and its level's source stand still.
    int quietSteps(int limit) const {
        if (latch_.hold || updateNow_ || controlTick_) {
            return 0;
        }
        int n = analysisInterval_ - 1 - analysisCounter_;
        n = controlInterval_ - 1 - controlCounter_ < n ? controlInterval_ - 1 - controlCounter_ : n;
        return n < limit ? n : limit;
    }
    // The end of a run of quiet samples written in one go: the counters moved over it and the
    // front left with the run's last analysis (band-pass output re, im; followers e1, e2).
    void endQuietRun(int quiet, float re, float im, float e1, float e2) {
        analysisCounter_ += quiet;
        controlCounter_ += quiet;
        re_ = re;
        im_ = im;
        envSnapshot_ = e1;
        env2Snapshot_ = e2;
        prevRe_ = re_;
        prevImNeg_ = -im_;
    }
    // The level the voice plays at: env1, or its glide towards the frozen level while a freeze
    // holds. It touches neither filters nor oscillators, so where it is taken changes no value.
    inline __attribute__((always_inline)) float glidedLevel() {
        return latch_.hold ? ampGlide_.process(envSnapshot_) : envSnapshot_;
    }

    float sampleRate_;
    float centreHz_ = 1000.0f;
    BqBandPassComplex filter_;
    float prevRe_ = 0.0f;
    float prevImNeg_ = 0.0f;
    float re_ = 0.0f;
    float im_ = 0.0f;
    int analysisCounter_ = 0;
    int analysisInterval_ = 12;
    bool updateNow_ = true;
    OnePoleLpf ampGlide_;
    OnePoleLpf stepGlide_; // at the control rate
    AttackReleaseFilter env1_;
    AttackReleaseFilter env2_;
    float envThreshold_ = 0.5f;
    bool controlTick_ = false;
    int controlCounter_ = 0;
    int controlInterval_ = kControlInterval;
    FreezeLatch latch_;
    float step_ = 0.0f; // tracked frequency, cycles per sample
    float envSnapshot_ = 0.0f;
    float env2Snapshot_ = 0.0f;
};

// envThreshold for a sensitivity s at a band centre: k = s·(1.03 + (centre - 550)·0.01999998/1050)
// above 550 Hz, else s; threshold 0.5 - min(k, 0.999)·0.4999999.
float trackingEnvThreshold(float sensitivity, float centreHz);
