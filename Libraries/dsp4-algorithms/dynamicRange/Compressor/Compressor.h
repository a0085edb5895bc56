#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// A sample-by-sample feed-forward compressor for use inside amp algorithms. The detector runs
// on a 1 kHz low-pass of the signal: h = max(threshold, |lowpass(x)|) feeds an attack and a
// release one-pole side by side, the larger wins and both take its value, so the fast one
// follows rising levels and the slow one decides the fall. The gain
//
//   (threshold / envelope + k) / (k + 1),   k = 1 / (ratio - 1)
//
// is 1 at or below the threshold and tends to 1 / ratio far above it; threshold and make-up
// glide with 8 ms smoothers (both start at 0, so a make-up set without the immediate flag rises
// from silence). Presets are named settings rows chosen by id; the ratio is kept in 2..1000.
//
// Setters, addPreset and setPreset run on the owner's control path (addPreset allocates);
// process() allocates, locks and throws nothing. One thread at a time.
class Compressor {
public:
    // One settings row: threshold and make-up linear, the ratio as its coefficient
    // k = 1 / (ratio - 1) and the multiplier 1 / (k + 1) = (ratio - 1) / ratio, times in seconds.
    struct Settings {
        float threshold;
        float ratioCoefficient;
        float multiplier;
        float makeup;
        float attackTimeSec;
        float releaseTimeSec;
    };

    Compressor(int blockSize, float sampleRate);

    float process(float x) { return step(x, threshold_.process(), makeup_.process()); }
    // As process(), with the threshold and make-up at their targets (no glide step).
    float processAtTarget(float x) { return step(x, threshold_.getTarget(), makeup_.getTarget()); }

    void reset();

    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    // Writes the ratio's coefficient and multiplier into the row. Below 2 (or NaN) acts as 2;
    // above 1000 logs "max ratio exceeded" and acts as 1000.
    static void applyRatio(float ratio, Settings& settings);
    void setRatio(float ratio) { applyRatio(ratio, active_); }
    // Ratio = knob x 998 + 2: knob 0 gives 2, knob 1 gives 1000.
    void setRatioKnob(float knob) { setRatio(knob * 998.0f + 2.0f); }
    // The threshold glides to the new value; mode 1 jumps to it. A non-finite level is ignored.
    void setThreshold(float linear, std::int32_t mode);
    void setThresholdDB(float db, std::int32_t mode);
    void setMakeupGain(float gain, int immediate);
    void setMakeupGainDb(float db, int immediate);

    const Settings& addPreset(const std::string& id, float thresholdDb, float ratio, float attackSec, float releaseSec,
                            float makeupDb);
    // An unknown id logs "invalid presetId=<id>" and changes nothing.
    void setPreset(const std::string& id);

    const Settings& activeSettings() const { return active_; }
    float makeupGain() const { return makeup_.getCurrent(); }

    static constexpr float kMinRatio = 2.0f;
    static constexpr float kMaxRatio = 1000.0f;

private:
    float step(float x, float threshold, float makeup) {
        const float p = preFilter_.process(x);
        const float level = p < 0.0f ? -p : p;
        const float h = level > threshold ? level : threshold;
        const float ra = attackFilter_.process(h);
        const float rr = releaseFilter_.process(h);
        const float env = ra > rr ? ra : rr;
        attackFilter_.setState(env);
        releaseFilter_.setState(env);
        // An envelope of 0 (threshold 0 on silence) is at the threshold: gain 1.
        const float ratio = env > 0.0f ? threshold / env : 1.0f;
        const float gain = (ratio + active_.ratioCoefficient) * active_.multiplier;
        return makeup * gain * x;
    }

    OnePoleLpf preFilter_;
    OnePoleLpf attackFilter_;
    OnePoleLpf releaseFilter_;
    std::map<std::string, Settings> presets_;
    // The current settings, which the setters change in place. No pointer to it is kept beside
    // it: the compressor is copied with its owners, and a copied pointer would still name the
    // record of the original (read after that one is gone, or changed by the wrong setters).
    Settings active_;
    SmoothedValue makeup_;
    SmoothedValue threshold_;
};
