#include "dsp4-math/CurveStage.h"

namespace {

// 1 - exp(-1 / (time * rate)); a time of 0 gives exp(-inf) = 0 and so exactly 1.
float followCoef(float seconds, float rate) {
    return 1.0f - std::exp(-1.0f / (seconds * rate));
}

} // namespace

CurveStageSettings::CurveStageSettings(float threshold_, float attackSec, float releaseSec, float gainDb, float rate,
                                       float levelA_, float levelB_)
    : gain(std::pow(10.0f, 0.05f * gainDb)), attackCoef(followCoef(attackSec, rate)),
      releaseCoef(followCoef(releaseSec, rate)), levelA(levelA_), levelB(levelB_), recoveryLevel(threshold_),
      threshold(threshold_) {}
