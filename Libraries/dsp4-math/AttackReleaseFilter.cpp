#include "dsp4-math/AttackReleaseFilter.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"

float attackReleaseCoefficient(float timeSec, float sampleRate) {
    const double samples = static_cast<double>(timeSec) * static_cast<double>(sampleRate);
    if (!(samples > 0.0)) {
        return 1.0f;
    }
    // In double and rounded once: in float a 100 ms follower stood 3804 float steps off at 96000 Hz,
    // a 1 s one about 15600.
    return onepole::oneMinusExp(1.0 / samples);
}

float attackReleaseTime(float coefficient, float sampleRate) {
    return 1.0f / (-std::log(1.0f - coefficient) * sampleRate);
}

AttackReleaseFilter::AttackReleaseFilter(float attackSec, float releaseSec, float sampleRate)
    : sampleRate_(sampleRate), attackCoef_(attackReleaseCoefficient(attackSec, sampleRate)),
      releaseCoef_(attackReleaseCoefficient(releaseSec, sampleRate)) {
    vlx::VelmarLogger::log("AttackReleaseFilter", "atk=%f, rel=%f, fs=%f", attackSec, releaseSec, sampleRate_);
}
