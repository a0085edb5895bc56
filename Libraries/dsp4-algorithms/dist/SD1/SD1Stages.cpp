#include "dist/SD1/SD1Stages.h"

#include <cstring>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/SD1Tables.h"

namespace {

constexpr double kDriveOutputScale = 0.00453361628243487;
constexpr double kLevelOutputScale = 0.925;

// One step of a control's glide; settled tells whether it left the glide where it was, bit for bit
// (then no step moves it until the control does, and the rest of the block runs as one).
float stepOf(SmoothedValue& glide, bool& settled) {
    const float before = glide.getCurrent();
    const float value = glide.process();
    settled = std::memcmp(&value, &before, sizeof value) == 0;
    return value;
}

// The drive and tone networks: each z^-j sum from the highest power of s down, every coefficient
// divided through by a0, and the step's sum with the numerator's terms first; the level network keeps
// a0 (its sums from s^0 up) and divides the step's sum by it.
template <int Order>
void designDividedThrough(CircuitSection<Order>& section, const typename CircuitSection<Order>::Polynomial& n,
                          const typename CircuitSection<Order>::Polynomial& d) {
    section.template setAnalogHighestFirst<LeadingA0::DividedThrough>(n, d);
}

} // namespace

SD1DriveStage::SD1DriveStage(float rate) : drive(rate), section(rate) {
    potTaper.init(tables::endpoints(tables::kSD1DrivePotTaper));
    gainTaper.init(tables::endpoints(tables::kSD1DriveGainTaper));
}

void SD1DriveStage::setDrive(float knob, bool immediate) {
    drive.setTarget(knob, immediate);
    settled = false;
}

void SD1DriveStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float u = stepOf(drive, settled);
        if (u != designedFor) {
            const double p = potTaper.calc(u);
            designDividedThrough(section, {0.0, 3618.0, 7.443378252 + 180.24876 * p, 0.001217082672 + 0.03228336 * p},
                                 {2010000.0, 4448.64954, 1.579464612, 0.000151731792});
            outputGain = gainTaper.calc(u) * kDriveOutputScale;
            designedFor = u;
        }
        section.processInOrder<SumOrder::NumeratorFirst, false>(buffer + i, 1, outputGain);
    }
    section.processInOrder<SumOrder::NumeratorFirst, false>(buffer + i, count - i, outputGain);
}

SD1ToneStage::SD1ToneStage(float rate) : tone(rate), section(rate) {
    taper.init(tables::endpoints(tables::kSD1ToneTaper));
    design(0.0);
    designedFor = 0.0f;
}

void SD1ToneStage::setTone(float knob, bool immediate) {
    tone.setTarget(taper.calc(knob), immediate);
    settled = false;
}

void SD1ToneStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float t = stepOf(tone, settled);
        if (t != designedFor) {
            design(t);
            designedFor = t;
        }
        section.processInOrder<SumOrder::NumeratorFirst, false>(buffer + i, 1, 1.0);
    }
    section.processInOrder<SumOrder::NumeratorFirst, false>(buffer + i, count - i, 1.0);
}

void SD1ToneStage::design(double t) {
    const double t2 = t * t;
    designDividedThrough(section, {2.94e8, 33130.86 + 238140.0 * t - 158760.0 * t2, 0.373086 + 15.876 * t - 15.876 * t2, 0.0},
                         {2.94e8, 165430.86 + 79380.0 * t - 158760.0 * t2, 14.2746408 + 36.5148 * t - 44.4528 * t2,
                          6.715548e-5 + 0.00285768 * t - 0.00285768 * t2});
}

SD1LevelStage::SD1LevelStage(float rate) : level(rate), section(rate) {
    taper.init(tables::endpoints(tables::kSD1LevelTaper));
}

void SD1LevelStage::setLevel(float knob, bool immediate) {
    level.setTarget(taper.calc(knob), immediate);
    settled = false;
}

void SD1LevelStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float c = stepOf(level, settled);
        if (c != designedFor) {
            designedFor = c;
            section.setAnalog({0.0, 0.01 * c, 0.00048034 * c},
                              {1.0, 0.060034 + 0.00047 * c, 5.76408e-4 + 5.64e-6 * c - 4.7e-6 * c * c});
        }
        section.processInOrder<SumOrder::NumeratorFirst, true>(buffer + i, 1, kLevelOutputScale);
    }
    section.processInOrder<SumOrder::NumeratorFirst, true>(buffer + i, count - i, kLevelOutputScale);
}
