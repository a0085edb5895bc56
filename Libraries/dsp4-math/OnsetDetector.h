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
        : sampleRate_(sampleRate), blockSize_(blockSize), fastAttackSec_(fastAttackSec),
          fastReleaseSec_(fastReleaseSec), slowAttackSec_(slowAttackSec), slowReleaseSec_(slowReleaseSec),
          thresholdDb_(thresholdDb), floorDb_(floorDb), hysteresisDb_(hysteresisDb),
          inputGain_(std::pow(10.0f, inputGainDb / 20.0f)),
          fast_(fastAttackSec, fastReleaseSec, inputGain_, sampleRate),
          slow_(slowAttackSec, slowReleaseSec, inputGain_, sampleRate), floorLow_(linearLine(floorDb - kLineMarginDb)),
          floorHigh_(linearLine(floorDb + kLineMarginDb)), onsetLow_(linearLine(thresholdDb - kLineMarginDb)),
          onsetHigh_(linearLine(thresholdDb + kLineMarginDb)),
          rearmLow_(linearLine(thresholdDb - hysteresisDb - kLineMarginDb)),
          rearmHigh_(linearLine(thresholdDb - hysteresisDb + kLineMarginDb)) {
        // The bounds hold where no product below leaves the normal range (ratios within 1e±6,
        // the floor within 1e±30, both levels at most kLinearCeiling) and the dB sums round
        // finely (the hysteresis within 240 dB; the ratios bound the threshold).
        const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
        bounded_ = within(floorLow_, 1e-30f, 1e30f) && within(floorHigh_, 1e-30f, 1e30f) &&
                   within(onsetLow_, 1e-6f, 1e6f) && within(onsetHigh_, 1e-6f, 1e6f) &&
                   within(rearmLow_, 1e-6f, 1e6f) && within(rearmHigh_, 1e-6f, 1e6f) &&
                   within(hysteresisDb, -240.0f, 240.0f);
    }

    // True on the sample at which an onset is recognised.
    bool process(float x) {
        const float fast = fast_.process(x);
        const float slow = slow_.process(x);
        // Each compare is first tried on the linear levels against its line widened by
        // kLineMarginDb either way; only a level inside that band (or a level out of the bounds'
        // range: NaN, infinite, negative or huge) takes the dB values from log10.
        const bool bounded =
            bounded_ && fast >= 0.0f && fast <= kLinearCeiling && slow >= 0.0f && slow <= kLinearCeiling;
        LevelDb fastDb{fast};
        LevelDb slowDb{slow};
        if (underFloor(slowDb, bounded)) {
            above_ = false;
            armed_ = true;
            return false;
        }
        if (clearsOnsetLine(fastDb, slowDb, bounded)) {
            const bool onset = !above_ && armed_;
            if (onset) {
                armed_ = false;
            }
            above_ = true;
            return onset;
        }
        above_ = false;
        if (!armed_ && underRearmLine(fastDb, slowDb, bounded)) {
            armed_ = true;
        }
        return false;
    }

    float getSampleRate() const { return sampleRate_; }
    int getBlockSize() const { return blockSize_; }
    float getFastAttackSec() const { return fastAttackSec_; }
    float getFastReleaseSec() const { return fastReleaseSec_; }
    float getSlowAttackSec() const { return slowAttackSec_; }
    float getSlowReleaseSec() const { return slowReleaseSec_; }
    // The onset margin over the slow level, the floor below which it only arms, the re-arm
    // hysteresis below the margin (dB) and the input gain.
    float getThresholdDb() const { return thresholdDb_; }
    float getFloorDb() const { return floorDb_; }
    float getHysteresisDb() const { return hysteresisDb_; }
    // The followers' input gain, linear.
    float getInputGain() const { return inputGain_; }
    float getFastLevel() const { return fast_.getState(); }
    float getSlowLevel() const { return slow_.getState(); }

private:
    // Why a compare of a linear level against a widened line decides as the dB compare does:
    // over every positive float, 20·log10f(x) lies within 7e-5 dB of the exact 20·log10(x)
    // (checked over all of them; the C library's 2 ulp error bound alone gives under 2e-4 dB), and
    // with the threshold and hysteresis within 240 dB the sums and differences of the dB lines
    // round by under 2e-4 dB more, so a dB compare is off from the exact one by under 1e-3 dB. A line's own rounding (a
    // float power of 10) and the rounding of the product level·ratio add under 1e-5 dB. A level that clears the line by
    // the margin, or falls short of it by the margin, thus lies on the same side in dB too.
    static constexpr float kLineMarginDb = 0.01f;
    static constexpr float kLinearCeiling = 1e30f;

    static float linearLine(float db) { return std::pow(10.0f, db / 20.0f); }

    // A level and its dB value, taken from log10 only when first asked for.
    struct LevelDb {
        float level;
        float db = 0.0f;
        bool haveDb = false;

        float inDb() {
            if (!haveDb) {
                db = 20.0f * std::log10(level);
                haveDb = true;
            }
            return db;
        }
    };

    // Written so that a NaN level (a NaN input) counts as under the floor.
    bool underFloor(LevelDb& slow, bool bounded) const {
        if (bounded && slow.level < floorLow_) {
            return true;
        }
        if (bounded && slow.level > floorHigh_) {
            return false;
        }
        return !(slow.inDb() >= floorDb_);
    }

    // The fast level more than the threshold above the slow one.
    bool clearsOnsetLine(LevelDb& fast, LevelDb& slow, bool bounded) const {
        if (bounded && fast.level > slow.level * onsetHigh_) {
            return true;
        }
        if (bounded && fast.level < slow.level * onsetLow_) {
            return false;
        }
        return fast.inDb() > slow.inDb() + thresholdDb_;
    }

    // The fast level less than (threshold - hysteresis) above the slow one.
    bool underRearmLine(LevelDb& fast, LevelDb& slow, bool bounded) const {
        if (bounded && fast.level < slow.level * rearmLow_) {
            return true;
        }
        if (bounded && fast.level > slow.level * rearmHigh_) {
            return false;
        }
        return fast.inDb() < slow.inDb() + thresholdDb_ - hysteresisDb_;
    }

    float sampleRate_;
    int blockSize_; // kept for the owners' records; the detector runs per sample
    // The followers' times, as built (the followers hold the coefficients they give).
    float fastAttackSec_;
    float fastReleaseSec_;
    float slowAttackSec_;
    float slowReleaseSec_;
    float thresholdDb_;
    float floorDb_;
    float hysteresisDb_;
    float inputGain_;
    bool above_ = false;
    bool armed_ = true;
    AttackReleaseGain fast_;
    AttackReleaseGain slow_;
    // The floor and the level ratios of the onset and re-arm lines, each widened by the margin
    // down (Low) and up (High), and whether they are in the bounds' range. Held, though each is
    // formed from the constructor's values, because they spare the per-sample logarithms: deciding
    // every sample in dB (two log10 a sample) costs the doubler and the granular arpeggiator units
    // some 31 % more instructions a block (the guitar synth 4 %), and forming the lines per sample
    // would take six powers a sample. The decisions are those of the dB compares (see above).
    float floorLow_;
    float floorHigh_;
    float onsetLow_;
    float onsetHigh_;
    float rearmLow_;
    float rearmHigh_;
    bool bounded_ = false;
};
