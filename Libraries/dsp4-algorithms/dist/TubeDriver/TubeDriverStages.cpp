#include "dist/TubeDriver/TubeDriverStages.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/CircuitSection.h"
#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"

namespace {

// The polynomials come already scaled by the powers of 2 fs: the expansion then runs with k = 1.
constexpr std::array<double, 4> kUnitPowers3{1.0, 1.0, 1.0, 1.0};
constexpr std::array<double, 5> kUnitPowers4{1.0, 1.0, 1.0, 1.0, 1.0};

// 2 fs, (2 fs)^2, ...: each the running product of 2 fs, in double.
template <std::size_t N> std::array<double, N> powersOfTwoFs(float sampleRate) {
    const double twoFs = 2.0 * static_cast<double>(sampleRate);
    std::array<double, N> powers{};
    double power = 1.0;
    for (double& entry : powers) {
        power *= twoFs;
        entry = power;
    }
    return powers;
}

} // namespace

TubeDriverDriveStage::TubeDriverDriveStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), twoFsPowers(powersOfTwoFs<3>(sampleRate)),
      drive(drive_controls::blockRate(this->blockSize, this->sampleRate)) {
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
    x.fill(0.0);
    y.fill(0.0);
}

// -s^2 Ci C2 R2 Rf / ((1 + s Ci Ri)(1 + s C2 R2)(1 + s Cf Rf)) with Rf = position x 500 kΩ and R2
// the bias node's resistance: the two 10 kΩ legs of the bias divider (each held at AC ground by the
// supply) and the 1 MΩ bias resistor, in parallel.
void TubeDriverDriveStage::updateCoefficients(double position) {
    const double rf = position * drivePot;
    const double r2 = 1.0 / (1.0 / upperBiasLeg + 1.0 / lowerBiasLeg + 1.0 / biasResistor);
    std::array<double, 4> denominator{1.0};
    denominator = timesLinear(denominator, 1.0, inputCap * inputResistor);
    denominator = timesLinear(denominator, 1.0, couplingCap * r2);
    denominator = timesLinear(denominator, 1.0, feedbackCap * rf);
    std::array<double, 4> numerator{0.0, 0.0, -inputCap * couplingCap * r2 * rf, 0.0};
    for (std::size_t power = 1; power <= twoFsPowers.size(); ++power) {
        numerator[power] *= twoFsPowers[power - 1];
        denominator[power] *= twoFsPowers[power - 1];
    }
    b = bilinear_transform::transform<3>(numerator, kUnitPowers3);
    a = bilinear_transform::transform<3>(denominator, kUnitPowers3);
}

// Each sample's feedforward sum less its feedback sum, divided by a0.
void TubeDriverDriveStage::process(float* buffer, int count) {
    updateCoefficients(drive.process());
    for (int i = 0; i < count; ++i) {
        const double in = buffer[i];
        const double sum = b[0] * in + b[1] * x[0] + b[2] * x[1] + b[3] * x[2];
        const double feedback = a[1] * y[0] + a[2] * y[1] + a[3] * y[2];
        const double out = (sum - feedback) / a[0];
        x = {in, x[0], x[1]};
        y = {out, y[0], y[1]};
        buffer[i] = static_cast<float>(out);
    }
}

TubeDriverToneStage::TubeDriverToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), twoFsPowers(powersOfTwoFs<4>(sampleRate)),
      low(drive_controls::blockRate(this->blockSize, this->sampleRate)),
      high(drive_controls::blockRate(this->blockSize, this->sampleRate)) {
    low.setImmediate(0.5f);
    high.setImmediate(0.5f);
    updateCoefficients(0.5, 0.5);
}

void TubeDriverToneStage::setLow(float position, bool immediate) {
    low.setTarget(std::clamp(position, 0.01f, 0.99f), immediate);
    if (immediate) {
        s.fill(0.0);
    }
}

void TubeDriverToneStage::setHigh(float position, bool immediate) {
    const float held = position >= 0.99f ? 0.999f : std::max(position, 0.01f);
    high.setTarget(held, immediate);
    if (immediate) {
        s.fill(0.0);
    }
}

void TubeDriverToneStage::reset() {
    low.setImmediate(low.getTarget());
    high.setImmediate(high.getTarget());
    s.fill(0.0);
}

void TubeDriverToneStage::updateCoefficients(double l, double h) {
    // The closed form's polynomial terms in the two positions, from the parts (once a block).
    const tube_driver::LevelNetworkTerms terms = tube_driver::levelNetworkTerms(
        {trebleCap, outputCap, upperBassCap, lowerBassCap, highPot, lowPot, bassFoot, trebleReturn, load, bassFeed,
         bassWiper});
    const double ls[3] = {1.0, l, l * l};
    const double hs[3] = {1.0, h, h * h};
    std::array<double, tube_driver::kPositionTerms> positions{};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            positions[static_cast<std::size_t>(3 * a + b)] = ls[a] * hs[b];
        }
    }
    const auto row = [&terms, &positions](std::size_t index) {
        double sum = 0.0;
        for (std::size_t term = 0; term < positions.size(); ++term) {
            sum += terms[index][term] * positions[term];
        }
        return sum;
    };
    std::array<double, 5> numerator{};
    std::array<double, 5> denominator{};
    for (std::size_t power = 1; power <= 4; ++power) {
        numerator[power] = row(power - 1) * twoFsPowers[power - 1];
    }
    denominator[0] = row(tube_driver::kNumeratorRows);
    for (std::size_t power = 1; power <= 4; ++power) {
        denominator[power] = row(tube_driver::kNumeratorRows + power) * twoFsPowers[power - 1];
    }
    b = bilinear_transform::transform<4>(numerator, kUnitPowers4);
    const std::array<double, 5> full = bilinear_transform::transform<4>(denominator, kUnitPowers4);
    const double a0 = full[0];
    for (std::size_t j = 0; j < b.size(); ++j) {
        b[j] = b[j] / a0;
    }
    for (std::size_t j = 0; j < a.size(); ++j) {
        a[j] = full[j + 1] / a0;
    }
}

void TubeDriverToneStage::process(float* buffer, int count) {
    updateCoefficients(low.process(), high.process());
    // Transposed direct form II in double: y = b0 x + z1; z1 = b1 x - a1 y + z2; ...; z4 = b4 x - a4 y.
    for (int i = 0; i < count; ++i) {
        const double in = buffer[i];
        const double out = b[0] * in + s[0];
        s[0] = b[1] * in - a[0] * out + s[1];
        s[1] = b[2] * in - a[1] * out + s[2];
        s[2] = b[3] * in - a[2] * out + s[3];
        s[3] = b[4] * in - a[3] * out;
        buffer[i] = static_cast<float>(out);
    }
}
