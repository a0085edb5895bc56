#include "dynamicRange/Compressor/Compressor.h"

#include <cmath>
#include <limits>

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPreFilterHz = 1000.0f;
constexpr float kInitialAttackHz = 181.41f;
constexpr float kInitialReleaseHz = 2.7411f;
constexpr float kGlideSec = 0.008f;
constexpr float kInitialAttackSec = 1.0f / (kTwoPi * kInitialAttackHz);
constexpr float kInitialReleaseSec = 1.0f / (kTwoPi * kInitialReleaseHz);
// About -28.8 dB at ratio 252 (k = 1 / 251), unity make-up.
constexpr Compressor::Settings kDefaultRow{0.036174f, 0.0039881f, 0.99603f, 1.0f, kInitialAttackSec, kInitialReleaseSec};

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// The one-pole cutoff 1 / (2 pi t). A time of 0, of either sign, is the instant follower the law
// gives (an infinite cutoff, pole 0); -0 would otherwise give a cutoff of minus infinity.
float cutoffForTime(float seconds) {
    return seconds > 0.0f ? 1.0f / (kTwoPi * seconds) : std::numeric_limits<float>::infinity();
}

// Every time from 0 up is used as given: 0 follows at once and an infinite time holds the
// follower where it is (cutoff 0). A negative time would put the pole above 1, so that the
// envelope grows without bound, and a NaN would stay in the follower for good: such a time is
// ignored and the last setting stays.
bool isUsableTime(float seconds) {
    return seconds >= 0.0f;
}

// The ratio kept in 2..1000. NaN takes the lower end too: it would make both ratio terms NaN, and
// with them every sample the compressor puts out from then on.
float limitedRatio(float ratio) {
    if (ratio > Compressor::kMaxRatio) {
        VLX_LOG_WARN_AT(VLX_SOURCE_PATH, "max ratio exceeded");
        return Compressor::kMaxRatio;
    }
    return ratio >= Compressor::kMinRatio ? ratio : Compressor::kMinRatio;
}

void setRatioTerms(Compressor::Settings& row, float ratio) {
    row.ratioCoefficient = 1.0f / (limitedRatio(ratio) - 1.0f);
    row.multiplier = 1.0f / (row.ratioCoefficient + 1.0f);
}

} // namespace

Compressor::Compressor(int /*blockSize*/, float sampleRate)
    : preFilter_(kPreFilterHz, sampleRate), attackFilter_(kInitialAttackHz, sampleRate),
      releaseFilter_(kInitialReleaseHz, sampleRate), active_(kDefaultRow),
      makeup_(0.0f, TimeConstantSec{kGlideSec}, sampleRate), threshold_(0.0f, TimeConstantSec{kGlideSec}, sampleRate) {}

void Compressor::reset() {
    preFilter_.setState(0.0f);
    attackFilter_.setState(0.0f);
    releaseFilter_.setState(0.0f);
    makeup_.setImmediate(makeup_.getTarget());
    threshold_.setImmediate(threshold_.getTarget());
}

void Compressor::setAttackTime(float seconds) {
    if (isUsableTime(seconds)) {
        active_.attackTimeSec = seconds;
        attackFilter_.setFreq(cutoffForTime(seconds));
    }
}

void Compressor::setReleaseTime(float seconds) {
    if (isUsableTime(seconds)) {
        active_.releaseTimeSec = seconds;
        releaseFilter_.setFreq(cutoffForTime(seconds));
    }
}

void Compressor::applyRatio(float ratio, Settings& settings) {
    setRatioTerms(settings, ratio);
    vlx::VelmarLogger::log("Compressor", "ratio internal set to %f", static_cast<double>(settings.ratioCoefficient));
    vlx::VelmarLogger::log("Compressor", "multi internal set to %f", static_cast<double>(settings.multiplier));
}

// Non-finite levels are ignored: the gain law would turn them into NaN or infinite output.
void Compressor::setThreshold(float linear, std::int32_t mode) {
    if (!std::isfinite(linear)) {
        return;
    }
    active_.threshold = linear;
    threshold_.setTarget(linear);
    if (mode == 1) {
        threshold_.setImmediate(linear);
    }
}

void Compressor::setThresholdDB(float db, std::int32_t mode) {
    setThreshold(dbToGain(db), mode);
}

void Compressor::setMakeupGain(float gain, int immediate) {
    if (!std::isfinite(gain)) {
        return;
    }
    active_.makeup = gain;
    makeup_.setTarget(gain, immediate == 1);
}

void Compressor::setMakeupGainDb(float db, int immediate) {
    setMakeupGain(dbToGain(db), immediate);
}

const Compressor::Settings& Compressor::addPreset(const std::string& id, float thresholdDb, float ratio,
                                                  float attackSec, float releaseSec, float makeupDb) {
    Settings& preset = presets_[id];
    preset.threshold = dbToGain(thresholdDb);
    setRatioTerms(preset, ratio);
    preset.makeup = dbToGain(makeupDb);
    preset.attackTimeSec = attackSec;
    preset.releaseTimeSec = releaseSec;
    return preset;
}

void Compressor::setPreset(const std::string& id) {
    const auto found = presets_.find(id);
    if (found == presets_.end()) {
        VLX_LOG_WARN_AT(VLX_SOURCE_PATH, "invalid presetId=%s", id.c_str());
        return;
    }
    const Settings& preset = found->second;
    active_ = preset;
    setAttackTime(preset.attackTimeSec);
    setReleaseTime(preset.releaseTimeSec);
    threshold_.setTarget(preset.threshold);
    makeup_.setTarget(preset.makeup);
}
