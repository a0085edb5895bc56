#include "dist/RoundFuzz/RoundFuzz.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "RUVO_VariFuzz";
constexpr float kBiasDepth = 0.01f;

} // namespace

RoundFuzz::RoundFuzz(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), core(blockSize, sampleRate, 1.0f, kBiasDepth),
      inputBuffer(drive_controls::lengthOf(blockSize), 0.0f), outputBuffer(drive_controls::lengthOf(blockSize), 0.0f) {
    setSourceImpedance(0.1f);
}

void RoundFuzz::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "gain is = %f", static_cast<double>(knob));
    core.setGain(drive_controls::cleanKnob(knob), immediate);
}

void RoundFuzz::setLevel(float knob, bool immediate) {
    core.setLevel(drive_controls::cleanKnob(knob), immediate);
}

void RoundFuzz::setSourceImpedance(float setting) {
    vlx::VelmarLogger::log(kTag, "Src Impedance Gain, %f", static_cast<double>(core.setSourceImpedance(setting)));
}

void RoundFuzz::reset() {
    core.reset();
}

void RoundFuzz::process(const float* in, float* out) {
    core.process(in, out, blockSize);
}

void RoundFuzz::process(const float* first, const float* last, float* out) {
    core.process(first, out, static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize)));
}
