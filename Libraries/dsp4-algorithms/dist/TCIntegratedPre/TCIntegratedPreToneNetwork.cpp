#include "dist/TCIntegratedPre/TCIntegratedPreToneNetwork.h"

#include <array>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TCIntegratedPreTables.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The constant term numerator and denominator share.
constexpr double kConstantTerm = 5.095e8;
// The steps' corners and the loading poles, as time constants.
constexpr double kBassLow = 1.0 / (kTwoPi * 100.0);
constexpr double kBassHigh = 1.0 / (kTwoPi * 200.0);
constexpr double kTrebleLow = 1.0 / (kTwoPi * 3000.0);
constexpr double kTrebleHigh = 1.0 / (kTwoPi * 6000.0);
constexpr double kLoading = 1.0 / (kTwoPi * 40000.0);

using Polynomial = std::array<double, 7>;

} // namespace

TCIntegratedPreToneNetwork::TCIntegratedPreToneNetwork(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), treblePot(drive_controls::blockRate(blockSize, sampleRate)),
      bassPot(drive_controls::blockRate(blockSize, sampleRate)), section(sampleRate) {
    trebleTaper.init(tables::endpoints(tables::kTCIntegratedPreTreblePotTaper));
    bassTaper.init(tables::endpoints(tables::kTCIntegratedPreBassPotTaper));
}

void TCIntegratedPreToneNetwork::setTreble(float knob, bool immediate) {
    treblePot.setTarget(trebleTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TCIntegratedPreToneNetwork::setTreblePot(float position, bool immediate) {
    treblePot.setTarget(drive_controls::cleanKnob(position), immediate);
}

void TCIntegratedPreToneNetwork::setBass(float knob, bool immediate) {
    bassPot.setTarget(bassTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void TCIntegratedPreToneNetwork::process(float* buffer, int count) {
    updateCoefficients(treblePot.process(), bassPot.process());
    section.processTransposed(buffer, count);
}

// Each step is (1 + s tz) / (1 + s tp): the bass steps' zeros move from their poles (flat) to half of
// them, the treble steps' zeros from half to twice their poles; the numerator is of degree 4, the
// denominator of degree 6, and every coefficient of degree at most two in each pot.
void TCIntegratedPreToneNetwork::updateCoefficients(double t, double b) {
    const double bassRatio = 1.0 - 0.5 * b;
    const double trebleRatio = 0.5 + 1.5 * t;
    Polynomial numerator{kConstantTerm};
    numerator = timesLinear(numerator, 1.0, kBassLow * bassRatio);
    numerator = timesLinear(numerator, 1.0, kBassHigh * bassRatio);
    numerator = timesLinear(numerator, 1.0, kTrebleLow * trebleRatio);
    numerator = timesLinear(numerator, 1.0, kTrebleHigh * trebleRatio);
    Polynomial denominator{kConstantTerm};
    for (double tau : {kBassLow, kBassHigh, kTrebleLow, kTrebleHigh, kLoading, kLoading}) {
        denominator = timesLinear(denominator, 1.0, tau);
    }
    section.setAnalog(numerator, denominator);
}
