/*
 * Turns three control positions into five tone-stack parameters by table lookup and passes them to
 * the filter that runs the audio. Setters store clamped values, then repeat the lookup over all
 * three controls, so moving one can shift every parameter. The process calls only run the filter
 * and never touch the table.
 */
#include "dsp4-math/ThreeDliBiquad.h"

#include <algorithm>

ThreeDliBiquad::ThreeDliBiquad(const float* table, int blockSize, float sampleRate)
    : table_(table), blockSize_(blockSize), stack_(-60.0f, -60.0f, -60.0f, 100.0f, 500.0f, sampleRate) {
    // The controls still hold 0.5 here, which is grid index 2 exactly, so the first target is
    // entry (2, 2, 2).
    interpolate(false);
}

void ThreeDliBiquad::setControl1(float value, bool immediate) {
    control1_ = tonestack::clampControl(value);
    interpolate(immediate);
}

void ThreeDliBiquad::setControl2(float value, bool immediate) {
    control2_ = tonestack::clampControl(value);
    interpolate(immediate);
}

void ThreeDliBiquad::setControl3(float value, bool immediate) {
    control3_ = tonestack::clampControl(value);
    interpolate(immediate);
}

void ThreeDliBiquad::setControls(float control1, float control2, float control3, bool immediate) {
    control1_ = tonestack::clampControl(control1);
    control2_ = tonestack::clampControl(control2);
    control3_ = tonestack::clampControl(control3);
    interpolate(immediate);
}

// The tone stack redesigned only on the samples at which a smoothed value has moved.
void ThreeDliBiquad::process(float* inOut) {
    stack_.processBlockHeld(inOut, blockSize_);
}

void ThreeDliBiquad::process(const float* src, float* dst) {
    // A negative size would give std::copy an invalid range.
    if (blockSize_ <= 0) {
        return;
    }
    // std::copy forbids a destination that starts inside its source, so in-place calls skip it.
    if (src != dst) {
        std::copy(src, src + blockSize_, dst);
    }
    stack_.processBlockHeld(dst, blockSize_);
}

void ThreeDliBiquad::reset() {
    stack_.reset();
}

void ThreeDliBiquad::interpolate(bool immediate) {
    const tonestack::Entry e = tonestack::interpolate(table_, control1_, control2_, control3_);
    gl_ = e[0];
    gm_ = e[1];
    gh_ = e[2];
    f1_ = e[3];
    f2_ = e[4];
    stack_.setParameters(gl_, gm_, gh_, f1_, f2_, immediate);
}
