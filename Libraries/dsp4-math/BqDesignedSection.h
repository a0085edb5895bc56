#pragma once

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BiQuadDesign.h"

// Common fields of the single-precision sections designed from (gain, frequency, Q): the
// stored gain (linear, in the form each member documents), w0 in radians per sample, the
// stored Q, the sample rate and the last designed coefficients. Every design step writes
// the design set and copies it into the active set, so the two are always equal.
class BqDesignedSection : public BiQuad {
protected:
    explicit BqDesignedSection(float sampleRate) : sampleRate_(sampleRate) {}

    float w0ForFreq(float freqHz) const { return 2.0f * bqdesign::kPiF * freqHz / sampleRate_; }
    float freqForW0() const { return sampleRate_ * w0_ * 0.5f / bqdesign::kPiF; }

    void publish(const bqdesign::Coefficients<float>& coefficients) {
        design_ = coefficients;
        setCoefficients(design_.data());
    }

    void copyDesign(float out[kNumCoefficients]) const {
        for (int i = 0; i < kNumCoefficients; ++i) {
            out[i] = design_[i];
        }
    }

    float gain_ = 0.0f;
    float w0_ = 0.0f;
    float q_ = 0.0f;
    float sampleRate_;
    bqdesign::Coefficients<float> design_{};
};
