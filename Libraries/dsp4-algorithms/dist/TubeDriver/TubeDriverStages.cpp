#include "dist/TubeDriver/TubeDriverStages.h"

#include <algorithm>
#include <array>

#include "dist/common/DriveControls.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The drive stage's parts, farads and ohms.
constexpr double kFeedbackCap = 1.2e-10;
constexpr double kCouplingCap = 4.7e-8;
constexpr double kInputCap = 2.2e-5;
constexpr double kBiasResistor = 1e6;
constexpr double kInputResistor = 680.0;
constexpr double kDrivePot = 5e5;
constexpr double kCouplingResistor = 10000.0;

// The level network's corners, as time constants.
constexpr double kCoupling = 1.0 / (kTwoPi * 20.0);
constexpr double kBass = 1.0 / (kTwoPi * 200.0);
constexpr double kTreble = 1.0 / (kTwoPi * 2000.0);
constexpr double kRollPole = 1.0 / (kTwoPi * 6000.0);
constexpr double kRollZero = 1.0 / (kTwoPi * 12000.0);

} // namespace

TubeDriverDriveStage::TubeDriverDriveStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), drive(drive_controls::blockRate(this->blockSize, this->sampleRate)),
      section(this->sampleRate) {
    drive.setImmediate(0.5f);
    updateCoefficients(0.5);
}

void TubeDriverDriveStage::setDrive(float position, bool immediate) {
    drive.setTarget(std::clamp(position, 0.01f, 0.99f), immediate);
    if (immediate) {
        reset();
    }
}

void TubeDriverDriveStage::reset() {
    drive.setImmediate(drive.getTarget());
    section.clear();
}

// -s^2 Ci C2 R2 Rf / ((1 + s Ci Ri)(1 + s C2 R2)(1 + s Cf Rf)) with Rf = position x 500 kΩ.
void TubeDriverDriveStage::updateCoefficients(double position) {
    const double rf = position * kDrivePot;
    const double r2 = kCouplingResistor * kBiasResistor / (kCouplingResistor + kBiasResistor);
    CircuitSection<3>::Polynomial denominator{1.0};
    denominator = timesLinear(denominator, 1.0, kInputCap * kInputResistor);
    denominator = timesLinear(denominator, 1.0, kCouplingCap * r2);
    denominator = timesLinear(denominator, 1.0, kFeedbackCap * rf);
    section.setAnalog({0.0, 0.0, -kInputCap * kCouplingCap * r2 * rf, 0.0}, denominator);
}

void TubeDriverDriveStage::process(float* buffer, int count) {
    updateCoefficients(drive.process());
    section.process(buffer, count);
}

TubeDriverToneStage::TubeDriverToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), low(drive_controls::blockRate(this->blockSize, this->sampleRate)),
      high(drive_controls::blockRate(this->blockSize, this->sampleRate)), section(this->sampleRate) {
    low.setImmediate(0.5f);
    high.setImmediate(0.5f);
    updateCoefficients(0.5, 0.5);
}

void TubeDriverToneStage::setLow(float position, bool immediate) {
    low.setTarget(std::clamp(position, 0.01f, 0.99f), immediate);
    if (immediate) {
        section.clear();
    }
}

void TubeDriverToneStage::setHigh(float position, bool immediate) {
    const float held = position >= 0.99f ? 0.999f : std::max(position, 0.01f);
    high.setTarget(held, immediate);
    if (immediate) {
        section.clear();
    }
}

void TubeDriverToneStage::reset() {
    low.setImmediate(low.getTarget());
    high.setImmediate(high.getTarget());
    section.clear();
}

void TubeDriverToneStage::updateCoefficients(double l, double h) {
    CircuitSection<4>::Polynomial numerator{0.0, kCoupling};
    numerator = timesLinear(numerator, 1.0, kBass * (1.0 - 0.75 * l));
    numerator = timesLinear(numerator, 1.0, kTreble * (0.25 + 3.75 * h));
    numerator = timesLinear(numerator, 1.0, kRollZero);
    CircuitSection<4>::Polynomial denominator{1.0};
    for (double tau : {kCoupling, kBass, kTreble, kRollPole}) {
        denominator = timesLinear(denominator, 1.0, tau);
    }
    section.setAnalog(numerator, denominator);
}

void TubeDriverToneStage::process(float* buffer, int count) {
    updateCoefficients(low.process(), high.process());
    section.processTransposed(buffer, count);
}
