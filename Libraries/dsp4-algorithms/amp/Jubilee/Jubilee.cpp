/*
 * Builds the three channels of the head on the shared JubileeChannel template, giving each its own
 * output scale and last base argument. The normal and clip channels log a gain position and pass
 * it on unchanged, while the lead channel uses the inherited setGain.
 */
#include "amp/Jubilee/Jubilee.h"

#include "amp/Jubilee/JubileeClip.h"
#include "amp/Jubilee/JubileeLead.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kLogName = "RUVO_Jubilee";
}

Jubilee::Jubilee(int blockSize, float sampleRate, float level)
    : JubileeChannel(blockSize, sampleRate, level, kOutputScale, 0.0f) {
    vlx::VelmarLogger::log(kLogName, "Gain = %f", 0.5);
}

void Jubilee::setGain(float value, bool immediate) {
    // Logged as received, so the log shows the caller's value.
    vlx::VelmarLogger::log(kLogName, "Gain = %f", static_cast<double>(value));
    JubileeChannel::setGain(value, immediate);
}

JubileeClip::JubileeClip(int blockSize, float sampleRate, float level)
    : JubileeChannel(blockSize, sampleRate, level, kOutputScale, 0.0f) {
    vlx::VelmarLogger::log(kLogName, "Gain = %f", 0.5);
}

void JubileeClip::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kLogName, "Gain = %f", static_cast<double>(value));
    JubileeChannel::setGain(value, immediate);
}

JubileeLead::JubileeLead(int blockSize, float sampleRate, float level)
    : JubileeChannel(blockSize, sampleRate, level, kOutputScale, 0.001f) {}
