#include "common/CubicSplineDistortionMinMax.h"

#include "dsp4-utility/VelmarLogger.h"

CubicSplineDistortionMinMax::CubicSplineDistortionMinMax(int sampleCount, float inputScale, float minimum,
                                                         float maximum, const std::array<Row, 8>& coefficients,
                                                         const std::array<float, 7>& breakpoints, float outputFactor)
    : sampleCount_(sampleCount > 0 ? sampleCount : 0), inputScale_(inputScale), minimum_(minimum), maximum_(maximum),
      coefficients_(coefficients), breakpoints_(breakpoints), outputFactor_(outputFactor), zeroOffset_(map(0.0f)) {
    vlx::VelmarLogger::log("CubicSplineDistortionMinMax", "ziOutput is %f", static_cast<double>(zeroOffset_));
}

float CubicSplineDistortionMinMax::map(float sample) const {
    float x = sample / inputScale_;
    // Clipped to [-1, 1]; a NaN takes the lower end.
    x = x > -1.0f ? (x < 1.0f ? x : 1.0f) : -1.0f;
    const auto& b = breakpoints_;
    int k;
    if (x > b[3]) {
        k = x > b[5] ? (x > b[6] ? 7 : 6) : (x > b[4] ? 5 : 4);
    } else {
        k = x > b[1] ? (x > b[2] ? 3 : 2) : (x > b[0] ? 1 : 0);
    }
    const Row& c = coefficients_[static_cast<std::size_t>(k)];
    const double v = x;
    const auto y = static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * static_cast<double>(outputFactor_));
    return (0.5f * y + 0.5f) * (maximum_ - minimum_) + minimum_;
}

void CubicSplineDistortionMinMax::process(float* buffer, int samples) const {
    for (int i = 0; i < samples; ++i) {
        buffer[i] = map(buffer[i]);
    }
}

void CubicSplineDistortionMinMax::processCentred(float* buffer, int samples) const {
    for (int i = 0; i < samples; ++i) {
        buffer[i] = map(buffer[i]) - zeroOffset_;
    }
}
