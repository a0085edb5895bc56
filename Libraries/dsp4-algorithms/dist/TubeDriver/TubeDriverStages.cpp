#include "dist/TubeDriver/TubeDriverStages.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dist/TubeDriver/TubeDriverLevelTerms.h"
#include "dist/common/DriveControls.h"

namespace {

// The drive stage's parts, farads and ohms.
constexpr double kFeedbackCap = 1.2e-10;
constexpr double kCouplingCap = 4.7e-8;
constexpr double kInputCap = 2.2e-5;
constexpr double kBiasResistor = 1e6;
constexpr double kInputResistor = 680.0;
constexpr double kDrivePot = 5e5;
constexpr double kUpperBiasLeg = 10000.0;
constexpr double kLowerBiasLeg = 10000.0;

// 1, 2 fs, (2 fs)^2, ...: each the running product of 2 fs, in double.
template <std::size_t N> std::array<double, N> powersOfTwoFs(float sampleRate) {
    const double twoFs = 2.0 * static_cast<double>(sampleRate);
    std::array<double, N> powers{};
    double power = 1.0;
    for (double& entry : powers) {
        entry = power;
        power *= twoFs;
    }
    return powers;
}

} // namespace

TubeDriverDriveStage::TubeDriverDriveStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), twoFsPowers(powersOfTwoFs<4>(sampleRate)),
      drive(drive_controls::blockRate(this->blockSize, this->sampleRate)), section(0.5) {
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

// -s^2 Ci C2 R2 Rf / ((1 + s Ci Ri)(1 + s C2 R2)(1 + s Cf Rf)) with Rf = position x 500 kΩ and R2
// the bias node's resistance: the two 10 kΩ legs of the bias divider (each held at AC ground by the
// supply) and the 1 MΩ bias resistor, in parallel.
void TubeDriverDriveStage::updateCoefficients(double position) {
    const double rf = position * kDrivePot;
    const double r2 = 1.0 / (1.0 / kUpperBiasLeg + 1.0 / kLowerBiasLeg + 1.0 / kBiasResistor);
    CircuitSection<3>::Polynomial denominator{1.0};
    denominator = timesLinear(denominator, 1.0, kInputCap * kInputResistor);
    denominator = timesLinear(denominator, 1.0, kCouplingCap * r2);
    denominator = timesLinear(denominator, 1.0, kFeedbackCap * rf);
    CircuitSection<3>::Polynomial numerator{0.0, 0.0, -kInputCap * kCouplingCap * r2 * rf, 0.0};
    for (std::size_t power = 0; power < twoFsPowers.size(); ++power) {
        numerator[power] *= twoFsPowers[power];
        denominator[power] *= twoFsPowers[power];
    }
    section.setAnalog(numerator, denominator);
}

// Each sample's feedforward sum less its feedback sum, divided by a0.
void TubeDriverDriveStage::process(float* buffer, int count) {
    updateCoefficients(drive.process());
    for (int i = 0; i < count; ++i) {
        buffer[i] = static_cast<float>(section.processSample<SumOrder::FeedbackGrouped>(buffer[i]));
    }
}

TubeDriverToneStage::TubeDriverToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), low(drive_controls::blockRate(this->blockSize, this->sampleRate)),
      high(drive_controls::blockRate(this->blockSize, this->sampleRate)), twoFsPowers(powersOfTwoFs<5>(sampleRate)),
      section(0.5) {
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
    using tube_driver::kLevelNetworkTerms;
    const double ls[3] = {1.0, l, l * l};
    const double hs[3] = {1.0, h, h * h};
    std::array<double, tube_driver::kPositionTerms> positions{};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            positions[static_cast<std::size_t>(3 * a + b)] = ls[a] * hs[b];
        }
    }
    const auto row = [&positions](std::size_t index) {
        double sum = 0.0;
        for (std::size_t term = 0; term < positions.size(); ++term) {
            sum += kLevelNetworkTerms[index][term] * positions[term];
        }
        return sum;
    };
    CircuitSection<4>::Polynomial numerator{};
    CircuitSection<4>::Polynomial denominator{};
    for (std::size_t power = 1; power <= 4; ++power) {
        numerator[power] = row(power - 1) * twoFsPowers[power];
    }
    for (std::size_t power = 0; power <= 4; ++power) {
        denominator[power] = row(tube_driver::kNumeratorRows + power) * twoFsPowers[power];
    }
    section.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(numerator, denominator);
}

void TubeDriverToneStage::process(float* buffer, int count) {
    updateCoefficients(low.process(), high.process());
    section.processTransposed(buffer, count);
}
