/*
 * Runs a one-pole, one-zero filter whose coefficients come from three stored values: two linear
 * gains and a normalised centre frequency. Each setter converts its arguments, stores them and
 * calls design, which recomputes all the coefficients from the stored values, so the setters may
 * be called in any order. The filter state carries over from one block to the next until reset
 * clears it.
 */
#include "dsp4-math/FirstOrderShelf.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "FirstOrderShelf";
constexpr float kPi = 3.1415927f;

// Amplitude decibels: 20 dB gives 10, and -20 dB gives 0.1.
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
} // namespace

FirstOrderShelf::FirstOrderShelf(int blockSize, float sampleRate, float gainDcDb, float gainPiDb, float centreFreqHz)
    : blockSize_(blockSize), sampleRate_(sampleRate), gainDc_(dbToGain(gainDcDb)), gainPi_(dbToGain(gainPiDb)),
      w_(2.0f * centreFreqHz / sampleRate) {
    vlx::VelmarLogger::log(kTag, "setAllParameters(%0.1f, %0.1f, %0.1f)", gainDcDb, gainPiDb, centreFreqHz);
    // The b coefficients start at 0, so the filter would output silence without this first design.
    design();
}

void FirstOrderShelf::setAllParameters(float gainDcDb, float gainPiDb, float centreFreqHz) {
    vlx::VelmarLogger::log(kTag, "setAllParameters(%0.1f, %0.1f, %0.1f)", gainDcDb, gainPiDb, centreFreqHz);
    gainDc_ = dbToGain(gainDcDb);
    gainPi_ = dbToGain(gainPiDb);
    w_ = 2.0f * centreFreqHz / sampleRate_;
    design();
}

void FirstOrderShelf::setGainDcDB(float gainDb) {
    vlx::VelmarLogger::log(kTag, "setGainDcDB(%0.1f)", gainDb);
    gainDc_ = dbToGain(gainDb);
    design();
}

void FirstOrderShelf::setGainPiDB(float gainDb) {
    vlx::VelmarLogger::log(kTag, "setGainPiDB(%0.1f)", gainDb);
    gainPi_ = dbToGain(gainDb);
    design();
}

void FirstOrderShelf::setCenterFreqHz(float centreFreqHz) {
    vlx::VelmarLogger::log(kTag, "setCenterFreqHz(%0.1f)", centreFreqHz);
    // 1 kHz at 48 kHz gives about 0.0417. The centre must stay below half the sample rate, where
    // w_ reaches 1 and the tangent in design has its pole.
    w_ = 2.0f * centreFreqHz / sampleRate_;
    design();
}

void FirstOrderShelf::processBlock(float* inOut) {
    // Working in place is fine because each sample is read before its slot is written.
    processBlock(inOut, inOut);
}

void FirstOrderShelf::processBlock(const float* src, float* dst) {
    for (int n = 0; n < blockSize_; ++n) {
        dst[n] = process(src[n]);
    }
}

void FirstOrderShelf::reset() {
    x1_ = 0.0f;
    y1_ = 0.0f;
}

void FirstOrderShelf::design() {
    // Bilinear first-order shelf: pole and zero placed about the pre-warped centre
    // d = tan(π·fc/fs) with ratio ρ = √(gainPi/gainDc), scaled to the geometric-mean gain.
    const float rho = std::sqrt(gainPi_ / gainDc_);
    // The factors reduce to w_ * π / 2, which equals π·fc/fs.
    const float d = std::tan(w_ * 0.5f * 2.0f * kPi * 0.5f);
    const float g = std::sqrt(gainPi_ * gainDc_);
    a0_ = 1.0f;
    a1_ = -(1.0f - rho * d) / (rho * d + 1.0f);
    b0_ = g * (rho + d) / (rho * d + 1.0f);
    // With equal gains rho is 1 and b1_ becomes a1_ * b0_, so zero and pole cancel and leave a
    // flat gain g. With 0 dB at DC and 12 dB at the top, rho and g are both about 2, giving 6 dB
    // at the centre.
    b1_ = -((1.0f - d / rho) / (d / rho + 1.0f)) * b0_;
    vlx::VelmarLogger::log(kTag, "b0,b1=%f %f, a0 a1=%f %f", b0_, b1_, a0_, a1_);
}
