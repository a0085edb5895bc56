#include "modulation/TremoloHarmonic/TrisoletNetworks.h"

#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"

TrisoletAllpassA::TrisoletAllpassA(int blockSize, float sampleRate) : TrisoletNetwork<2>(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletAllpassA::updateCoefficients() {
    setAnalog({47000.0, -7951.36177, 0.0}, {47000.0, 7953.43823, 0.17566851602});
}

TrisoletAllpassB::TrisoletAllpassB(int blockSize, float sampleRate) : TrisoletNetwork<2>(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletAllpassB::updateCoefficients() {
    setAnalog({47000.0, -484.94177, 0.0}, {47000.0, 487.01823, 0.0107352982});
}

TrisoletBandPass2::TrisoletBandPass2(int blockSize, float sampleRate) : TrisoletNetwork<2>(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletBandPass2::updateCoefficients() {
    setAnalog({0.0, 0.1, 0.0}, {1.0, 0.2022, 0.00022});
}

TrisoletBandPass3::TrisoletBandPass3(int blockSize, float sampleRate) : TrisoletNetwork<3>(blockSize, sampleRate) {
    updateCoefficients();
}

void TrisoletBandPass3::updateCoefficients() {
    setAnalog({0.0, -4700.0, 0.0, 0.0}, {48000.0, 9697.06032, 9.81418464, 0.0002120646});
}

TrisoletIntensityFilter::TrisoletIntensityFilter(int blockSize, float sampleRate)
    : CircuitSection<2>(sampleRate), blockSize(blockSize), sampleRate(sampleRate), taper("t30r"),
      intensity(0.0f, TimeConstantSec{0.0032f}, this->sampleRate / static_cast<float>(blockSize)) {
    setAnalog({0.0, 0.0, 0.0}, {127000.0, 596.9, 0.0});
}

void TrisoletIntensityFilter::process(float* buffer) {
    design();
    GroupedSteps steps(*this);
    for (int i = 0; i < blockSize; ++i) {
        buffer[i] = steps(buffer[i]);
    }
    steps.store(*this);
}

void TrisoletIntensityFilter::design() {
    const float d = intensity.process();
    const float d2 = d * d;
    const double dd = static_cast<double>(d);
    const double dd2 = static_cast<double>(d2);
    setAnalog({100000.0 * dd, 0.0, 0.0}, {127000.0, 29210.0 * dd - 23000.0 * dd2 + 596.9, 131.318 * dd - 103.4 * dd2});
}

void TrisoletIntensityFilter::setIntensity(float knob, bool immediate) {
    const float v = modulation::guardedControl(knob, 0.0f, 1.0f);
    intensity.setTarget(taper.calc(v), immediate);
    vlx::VelmarLogger::log("TrisoletIntensityFilter", "Intensity: knob=%0.3f, value=%0.3f, panel=%0.2f",
                           static_cast<double>(knob), static_cast<double>(v), static_cast<double>(knob * 9.0f + 1.0f));
}
