#pragma once

#include <cmath>

#include "dsp4-math/AttackReleaseGain.h"

// Pick-attack detector: a fast and a slow attack/release follower of |x| compared in dB. An
// onset is reported on the one sample at which the fast level climbs more than the threshold
// above the slow level; the detector re-arms once the fast level has fallen below
// (threshold - hysteresis) above the slow one, or when the slow level drops under the floor.
// Silence (both levels at -inf dB) sits under the floor and reports nothing.
//
// Plain value class for one owner's per-sample loop: nothing here allocates, locks or logs.
class OnsetDetector {
public:
    OnsetDetector(int blockSize, float sampleRate, float fastAttackSec, float fastReleaseSec, float slowAttackSec,
                  float slowReleaseSec, float thresholdDb, float floorDb, float hysteresisDb, float inputGainDb)
        : sampleRate_(sampleRate), blockSize_(blockSize), thresholdDb_(thresholdDb), floorDb_(floorDb),
          hysteresisDb_(hysteresisDb), inputGain_(std::pow(10.0f, inputGainDb / 20.0f)),
          fast_(fastAttackSec, fastReleaseSec, inputGain_, sampleRate),
          slow_(slowAttackSec, slowReleaseSec, inputGain_, sampleRate) {}

    // True on the sample at which an onset is recognised.
    bool process(float x) {
        const float fastDb = 20.0f * std::log10(fast_.process(x));
        const float slowDb = 20.0f * std::log10(slow_.process(x));
        // Written so that a NaN level (a NaN input) counts as under the floor.
        if (!(slowDb >= floorDb_)) {
            above_ = false;
            armed_ = true;
            return false;
        }
        if (fastDb > slowDb + thresholdDb_) {
            const bool onset = !above_ && armed_;
            if (onset) {
                armed_ = false;
            }
            above_ = true;
            return onset;
        }
        above_ = false;
        if (!armed_ && fastDb < slowDb + thresholdDb_ - hysteresisDb_) {
            armed_ = true;
        }
        return false;
    }

    float getSampleRate() const { return sampleRate_; }
    int getBlockSize() const { return blockSize_; }
    float getFastLevel() const { return fast_.getState(); }
    float getSlowLevel() const { return slow_.getState(); }

private:
    float sampleRate_;
    int blockSize_; // kept for the owners' records; the detector runs per sample
    float thresholdDb_;
    float floorDb_;
    float hysteresisDb_;
    float inputGain_;
    bool above_ = false;
    bool armed_ = true;
    AttackReleaseGain fast_;
    AttackReleaseGain slow_;
};
