/*
 * Turns analog transfer functions into digital filter coefficients and runs them over blocks. The
 * fixed networks hand their prototype to the shared design once, in their constructors, while the
 * intensity filter designs again before each block from a gliding control. State carries over from
 * block to block, so blocks must arrive in signal order, and a redesign changes the coefficients
 * but keeps that state.
 */
#include "modulation/TremoloHarmonic/TrisoletNetworks.h"

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"

// k2 is worked out from k, so k must stay declared ahead of it in the class.
TrisoletSecondOrder::TrisoletSecondOrder(int blockSize, float sampleRate)
    : blockSize(blockSize), fs(sampleRate), k(2.0 * static_cast<double>(sampleRate)), k2(k * k) {}

void TrisoletSecondOrder::design(double B0, double B1, double B2, double A0, double A1, double A2) {
    // Both polynomials are multiplied through by (1 + 1/z)^2. The first-power term becomes k (1 -
    // 1/z^2), which is why B1 and A1 are absent from the middle coefficients.
    b0 = B0 + B1 * k + B2 * k2;
    b1 = 2.0 * B0 - 2.0 * B2 * k2;
    b2 = B0 - B1 * k + B2 * k2;
    a0 = A0 + A1 * k + A2 * k2;
    a1 = 2.0 * A0 - 2.0 * A2 * k2;
    a2 = A0 - A1 * k + A2 * k2;
}

void TrisoletSecondOrder::process(const float* source, float* destination) {
    Steps steps(*this);
    for (int i = 0; i < blockSize; ++i) {
        destination[i] = steps(source[i]);
    }
    // The loop advances only the copies; without this the next block would start from the old
    // history.
    steps.store(*this);
}

void TrisoletSecondOrder::reset() {
    x = x1 = x2 = 0.0;
    y1 = y2 = 0.0;
}

TrisoletThirdOrder::TrisoletThirdOrder(int blockSize, float sampleRate)
    : blockSize(blockSize), fs(sampleRate), k(2.0 * static_cast<double>(sampleRate)), k2(k * k), k3(k2 * k) {}

void TrisoletThirdOrder::design(double B0, double B1, double B2, double B3, double A0, double A1, double A2,
                                double A3) {
    b0 = B0 + B1 * k + B2 * k2 + B3 * k3;
    // Multiplying by (1 + 1/z)^3 gives B1 the signs + + - - and B2 the signs + - - + across
    // b0..b3.
    b1 = 3.0 * B0 + B1 * k - B2 * k2 - 3.0 * B3 * k3;
    b2 = 3.0 * B0 - B1 * k - B2 * k2 + 3.0 * B3 * k3;
    b3 = B0 - B1 * k + B2 * k2 - B3 * k3;
    a0 = A0 + A1 * k + A2 * k2 + A3 * k3;
    a1 = 3.0 * A0 + A1 * k - A2 * k2 - 3.0 * A3 * k3;
    a2 = 3.0 * A0 - A1 * k - A2 * k2 + 3.0 * A3 * k3;
    a3 = A0 - A1 * k + A2 * k2 - A3 * k3;
}

void TrisoletThirdOrder::process(const float* source, float* destination) {
    Steps steps(*this);
    for (int i = 0; i < blockSize; ++i) {
        destination[i] = steps(source[i]);
    }
    steps.store(*this);
}

void TrisoletThirdOrder::reset() {
    x = x1 = x2 = x3 = 0.0;
    y1 = y2 = y3 = 0.0;
}

TrisoletAllpassA::TrisoletAllpassA(int blockSize, float sampleRate) : TrisoletSecondOrder(blockSize, sampleRate) {
    // The base constructor has already set k and k2, which the design reads.
    updateCoefficients();
}

void TrisoletAllpassA::updateCoefficients() {
    // The equal constant terms give a gain of 1 at 0 Hz.
    design(47000.0, -7951.36177, 0.0, 47000.0, 7953.43823, 0.17566851602);
}

TrisoletAllpassB::TrisoletAllpassB(int blockSize, float sampleRate) : TrisoletSecondOrder(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletAllpassB::updateCoefficients() {
    design(47000.0, -484.94177, 0.0, 47000.0, 487.01823, 0.0107352982);
}

TrisoletBandPass2::TrisoletBandPass2(int blockSize, float sampleRate) : TrisoletSecondOrder(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletBandPass2::updateCoefficients() {
    // With B1 alone, b is 0.1 k, 0, -0.1 k; the sum is 0, so a constant input dies away.
    design(0.0, 0.1, 0.0, 1.0, 0.2022, 0.00022);
}

TrisoletBandPass3::TrisoletBandPass3(int blockSize, float sampleRate) : TrisoletThirdOrder(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletBandPass3::updateCoefficients() {
    // Here b is -4700 k times 1, 1, -1, -1, which also sums to 0.
    design(0.0, -4700.0, 0.0, 0.0, 48000.0, 9697.06032, 9.81418464, 0.0002120646);
}

// The coefficients wait for the first block's redesign; until then they pass nothing.
TrisoletIntensityFilter::TrisoletIntensityFilter(int blockSize, float sampleRate)
    : TrisoletSecondOrder(blockSize, sampleRate), taper("t30r"),
      intensity(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)) {}

void TrisoletIntensityFilter::process(float* buffer) {
    // Each call steps the intensity glide, so it must run once per block and before the samples.
    design();
    TrisoletSecondOrder::process(buffer, buffer);
}

// d and d^2 in single precision, the rest in double.
void TrisoletIntensityFilter::design() {
    const float d = intensity.process();
    const float d2 = d * d;
    const double dd = static_cast<double>(d);
    const double dd2 = static_cast<double>(d2);
    // At d = 1 the gain at 0 Hz is 100000 / 127000, about 0.787. At d = 0 every b is 0 but the
    // denominator stays 127000 + 596.9 s, so the stored output decays instead of stopping dead.
    TrisoletSecondOrder::design(100000.0 * dd, 0.0, 0.0, 127000.0, 29210.0 * dd - 23000.0 * dd2 + 596.9,
                                131.318 * dd - 103.4 * dd2);
}

void TrisoletIntensityFilter::setIntensity(float knob, bool immediate) {
    // A NaN knob is taken as 0: in the smoother it would leave the gain controls no number for good.
    const float v = modulation::guardedControl(knob, 0.0f, 1.0f);
    intensity.setTarget(taper.calc(v), immediate);
    // The record gives the knob as it came, as limited to 0..1 (before the taper) and as the panel
    // reads it.
    vlx::VelmarLogger::log("TrisoletIntensityFilter", "Intensity: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(v),
                           static_cast<double>(knob * 9.0f + 1.0f));
}
