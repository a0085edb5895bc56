#pragma once

#include "dsp4-math/BiQuadDesign.h"
#include "dsp4-math/BiQuadDouble.h"

// Common fields of the double-precision designed sections: stored gain, w0 (radians per
// sample), stored Q, sample rate and the last design, which is always equal to the active set.
// How w0 is formed (which value of π) is up to each member.
class BqDesignedSectionDouble : public BiQuadDouble {
public:
    void getCoefficients(double out[kNumCoefficients]) const {
        for (int i = 0; i < kNumCoefficients; ++i) {
            out[i] = design_[i];
        }
    }

protected:
    explicit BqDesignedSectionDouble(double sampleRate) : sampleRate_(sampleRate) {}
    ~BqDesignedSectionDouble() = default;

    void publish(const bqdesign::Coefficients<double>& coefficients) {
        design_ = coefficients;
        setCoefficients(design_.data());
    }

    double gain_ = 0.0;
    double w0_ = 0.0;
    double q_ = 0.0;
    double sampleRate_;
    bqdesign::Coefficients<double> design_{};
};

namespace bqdesign {
// π of the float members widened to double, used by most double members so that they design
// the same filters as their float namesakes.
constexpr double kPiFloatAsDouble = static_cast<double>(kPiF);
} // namespace bqdesign
