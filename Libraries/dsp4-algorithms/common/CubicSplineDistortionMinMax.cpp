/*
 * Shapes samples in place through a piecewise cubic curve set at construction, leaving the
 * arithmetic to the breakpointcubic kernels. The constructor evaluates the curve once at 0, and
 * the centred methods hand that stored value to the kernel with each block.
 */
#include "common/CubicSplineDistortionMinMax.h"

#include "dsp4-math/kernels/BreakpointCubic.h"
#include "dsp4-utility/VelmarLogger.h"

// map(0.0f) runs while members are still being initialised, so those curve() reads must be
// declared before zeroOffset_. A negative sampleCount is stored as 0.
CubicSplineDistortionMinMax::CubicSplineDistortionMinMax(int sampleCount, float inputScale, float minimum,
                                                         float maximum, const std::array<Row, 8>& coefficients,
                                                         const std::array<float, 7>& breakpoints, float outputFactor)
    : sampleCount_(sampleCount > 0 ? sampleCount : 0), inputScale_(inputScale), minimum_(minimum), maximum_(maximum),
      coefficients_(coefficients), breakpoints_(breakpoints), outputFactor_(outputFactor), zeroOffset_(map(0.0f)) {
    vlx::VelmarLogger::log("CubicSplineDistortionMinMax", "ziOutput is %f", static_cast<double>(zeroOffset_));
}

float CubicSplineDistortionMinMax::map(float sample) const {
    return breakpointcubic::map(curve(), sample);
}

void CubicSplineDistortionMinMax::process(float* buffer, int samples) const {
    breakpointcubic::runPlain(curve(), false, 0.0f, buffer, samples);
}

void CubicSplineDistortionMinMax::processCentred(float* buffer, int samples) const {
    breakpointcubic::runPlain(curve(), true, zeroOffset_, buffer, samples);
}

// Passes the same arguments as process(), but to run instead of runPlain.
void CubicSplineDistortionMinMax::processLanes(float* buffer, int samples) const {
    breakpointcubic::run(curve(), false, 0.0f, buffer, samples);
}

void CubicSplineDistortionMinMax::processCentredLanes(float* buffer, int samples) const {
    breakpointcubic::run(curve(), true, zeroOffset_, buffer, samples);
}
