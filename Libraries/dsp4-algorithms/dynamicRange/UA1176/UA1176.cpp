/*
 * Turns each control change except attack into one log line under a shared tag and stores nothing
 * from it, so the object's state is fixed at construction and the setters may be called in any
 * order.
 */
#include "dynamicRange/UA1176/UA1176.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "UA1176";
}

UA1176::UA1176(std::int32_t blockSize, float sampleRate)
    : ratioModes{"none", "4", "8", "12", "20", "4+8", "8+12", "12+20", "4+8+12", "8+12+20", "all"},
      sampleRate(sampleRate), blockSize(blockSize) {}

void UA1176::setInput(const float& value) {
    // %f takes a double, so the float is widened first.
    vlx::VelmarLogger::log(kTag, "input = %f", static_cast<double>(value));
}

void UA1176::setOutput(const float& value) {
    vlx::VelmarLogger::log(kTag, "output = %f", static_cast<double>(value));
}

void UA1176::setAttack(const float&) {}

void UA1176::setRelease(const float& value) {
    vlx::VelmarLogger::log(kTag, "release = %f", static_cast<double>(value));
}

void UA1176::setBlend(const float& value) {
    vlx::VelmarLogger::log(kTag, "blend = %f", static_cast<double>(value));
}

void UA1176::setRatio(const std::string& name) {
    vlx::VelmarLogger::log(kTag, "ratio = %s", name.c_str());
}

void UA1176::setGainReductionActive(bool active) {
    vlx::VelmarLogger::log(kTag, "gainReductionActive = %s", active ? "true" : "false");
}

void UA1176::setMeterMode(bool outputLevel) {
    vlx::VelmarLogger::log(kTag, "meterMode = %s", outputLevel ? "output level" : "gain reduction");
}

// outL and outR keep what they held before; with separate buffers that is not a copy of the input.
void UA1176::process(const float*, const float*, float*, float*) {}
