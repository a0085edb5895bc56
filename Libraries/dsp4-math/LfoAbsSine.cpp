/*
 * Computes a run of rectified sine samples in two passes over one buffer. The inner sine first
 * fills the output with its running phases, which depend on one another and so are stepped in
 * turn. Each phase is then replaced by its finished sample, eight at a time.
 */
#include "dsp4-math/LfoAbsSine.h"

#include <cstring>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/TargetClones.h"

namespace {

// out[i] = amplitude·(2·|innerAmplitude·parabolicSine(out[i]) + innerOffset| - 1) + offset, in place.
DSP4_TARGET_CLONES void rectifiedSines(float* out, int count, float innerAmplitude, float innerOffset,
                                       float amplitude, float offset) {
    const lanes::Vec ia = lanes::Vec{} + innerAmplitude;
    const lanes::Vec io = lanes::Vec{} + innerOffset;
    const lanes::Vec a = lanes::Vec{} + amplitude;
    const lanes::Vec o = lanes::Vec{} + offset;
    for (int i = 0; i < count; i += 8) {
        lanes::Vec phase{};
        const bool whole = count - i >= 8;
        // A count of 11 takes one full pass and one of 3 floats (12 bytes), so nothing past
        // out[10] is read or written.
        const std::size_t bytes = whole ? sizeof phase : static_cast<std::size_t>(count - i) * sizeof(float);
        if (whole) {
            std::memcpy(&phase, out + i, sizeof phase);
        } else {
            std::memcpy(&phase, out + i, bytes);
        }
        lanes::Vec magnitude;
        lanes::absVec(magnitude, phase);
        // Same operations in the same order as parabolicSine() and scaled(); the bit-for-bit match
        // with process() rests on it.
        const lanes::Vec y = phase * 1.2732395f - phase * 0.40528473f * magnitude;
        lanes::Vec yMagnitude;
        lanes::absVec(yMagnitude, y);
        const lanes::Vec sine = ia * (0.77633023f * y + 0.2230851f * y * yMagnitude) + io;
        lanes::Vec sineMagnitude;
        lanes::absVec(sineMagnitude, sine);
        const lanes::Vec v = a * (2.0f * sineMagnitude - 1.0f) + o;
        if (whole) {
            std::memcpy(out + i, &v, sizeof v);
        } else {
            std::memcpy(out + i, &v, bytes);
        }
    }
}

} // namespace

void LfoAbsSine::processRun(float* out, int count) {
    inner_.advanceRun(out, count);
    rectifiedSines(out, count, inner_.getAmplitude(), inner_.getOffset(), amplitude_, offset_);
}
