#include "dsp4-math/CurveStage.h"

#include "dsp4-math/OnePoleMath.h"

namespace {

// 1 - exp(-1 / (time * rate)), formed in double and rounded once: in float a 28.8 ms time at five
// times 96000 Hz stood 3393 float steps off. A time of 0 gives exp(-inf) = 0 and so exactly 1.
float followCoef(float seconds, float rate) {
    return onepole::oneMinusExp(1.0 / (static_cast<double>(seconds) * static_cast<double>(rate)));
}

} // namespace

CurveStageSettings::CurveStageSettings(float threshold_, float attackSec, float releaseSec, float gainDb, float rate,
                                       float levelA_, float levelB_)
    : gain(std::pow(10.0f, 0.05f * gainDb)), attackCoef(followCoef(attackSec, rate)),
      releaseCoef(followCoef(releaseSec, rate)), levelA(levelA_), levelB(levelB_), recoveryLevel(threshold_),
      threshold(threshold_) {}
