#include "dist/VariFuzz/VariFuzz.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "RUVO_VariFuzz";
constexpr float kInputReference = 4.2426f;
constexpr float kBiasDepth = 0.16f;
constexpr float kInputCorners[] = {3948.0f, 1874.0f, 567.0f, 274.0f, 154.5f};
constexpr float kFallbackCorner = 10.0f;

} // namespace

VariFuzz::VariFuzz(int blockSize, float sampleRate) : VariFuzz(blockSize, sampleRate, 1.0f) {}

VariFuzz::VariFuzz(int blockSize, float sampleRate, float inputLevel)
    : blockSize(std::max(blockSize, 0)), core(blockSize, sampleRate, inputLevel / kInputReference, kBiasDepth),
      inputBuffer(drive_controls::lengthOf(blockSize), 0.0f) {
    vlx::VelmarLogger::log(kTag, "made it constructor....");
    setSourceImpedance(0.1f);
}

void VariFuzz::setGain(float knob, bool immediate) {
    const float value = StandardTaper("t10").calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "gain is = %f", static_cast<double>(value));
    core.setGain(value, immediate);
}

void VariFuzz::setLevel(float knob, bool immediate) {
    core.setLevel(StandardTaper("t30").calc(drive_controls::cleanKnob(knob)), immediate);
}

void VariFuzz::setInputFilterMode(int mode) {
    core.setInputCorner(mode >= 0 && mode < 5 ? kInputCorners[mode] : kFallbackCorner);
}

void VariFuzz::setSourceImpedance(float setting) {
    vlx::VelmarLogger::log(kTag, "Src Impedance Gain, %f", static_cast<double>(core.setSourceImpedance(setting)));
}

void VariFuzz::reset() {
    core.reset();
}

void VariFuzz::process(const float* first, const float* last, float* out) {
    drive_controls::inPieces(first, last, out, blockSize,
                             [this](const float* in, float* o, int count) { core.process(in, o, count); });
}
