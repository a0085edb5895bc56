#include "dsp4-math/AttackReleaseFilter.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

float attackReleaseCoefficient(float timeSec, float sampleRate) {
    const float samples = timeSec * sampleRate;
    if (!(samples > 0.0f)) {
        return 1.0f;
    }
    return 1.0f - std::exp(-1.0f / samples);
}

float attackReleaseTime(float coefficient, float sampleRate) {
    return 1.0f / (-std::log(1.0f - coefficient) * sampleRate);
}

AttackReleaseFilter::AttackReleaseFilter(float attackSec, float releaseSec, float sampleRate)
    : sampleRate_(sampleRate), attackCoef_(attackReleaseCoefficient(attackSec, sampleRate)),
      releaseCoef_(attackReleaseCoefficient(releaseSec, sampleRate)) {
    vlx::VelmarLogger::log("AttackReleaseFilter", "atk=%f, rel=%f, fs=%f", attackSec, releaseSec, sampleRate_);
}
