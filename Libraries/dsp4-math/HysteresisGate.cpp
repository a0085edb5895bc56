#include "dsp4-math/HysteresisGate.h"

#include <cmath>

namespace {
float dbToLinear(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}
} // namespace

HysteresisGate::HysteresisGate(float closeDb, float openDb)
    : closeLevel_(dbToLinear(closeDb)), openLevel_(dbToLinear(openDb)) {}

void HysteresisGate::setOpenDb(float dB) {
    openLevel_ = dbToLinear(dB);
}

void HysteresisGate::setCloseDb(float dB) {
    closeLevel_ = dbToLinear(dB);
}
