#include "dist/Palladium/PalladiumStages.h"

#include <cmath>
#include <cstring>

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EndpointList.h"
#include "tables/PalladiumTables.h"

namespace {

void resonanceDesign(double r, CircuitSection<3>::Polynomial& n, CircuitSection<3>::Polynomial& d) {
    const double c = 10000.0 - r;
    const double d3 = 3.28328e-12 * c + 9.193184e-10;
    n = {0.0, 0.01, 2.2e-7 * c + 0.00406574924, d3};
    d = {1.0, 2.2e-5 * c + 0.016174924, 2.20328328e-7 * c + 6.184117184e-5, d3};
}

void gainDesign(double r, CircuitSection<3>::Polynomial& n, CircuitSection<3>::Polynomial& d) {
    const double c = 1000.0 - r;
    n = {0.0, 3e-4, 3e-9 * c + 6.00951e-5, 9e-14 * c + 2.583e-12};
    d = {1.0, 1e-5 * c + 6.173e-4, 3.303e-9 * c + 1.038051e-7, 9.009e-14 * c + 2.585583e-12};
}

// The stages' design: the coefficients divided through by the z^0 coefficient of the denominator
// (which leaves it exactly 1), as the networks were specified.
template <int Order>
void design(CircuitSection<Order>& section, const typename CircuitSection<Order>::Polynomial& numerator,
            const typename CircuitSection<Order>::Polynomial& denominator) {
    section.template setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(numerator, denominator);
}

// One direct-form-I step in double with the feedback terms summed apart and then subtracted,
// b0 x + b1 x1 + ... - (a1 y1 + a2 y2 + ...), the stages' own order.
template <int Order> double step(CircuitSection<Order>& section, float x) {
    return section.template processSample<SumOrder::FeedbackGrouped>(static_cast<double>(x));
}

template <int Order> void run(CircuitSection<Order>& section, float* buffer, int count) {
    section.processFeedbackGrouped(buffer, count);
}

} // namespace

PalladiumInputFilter::PalladiumInputFilter(int /*length*/, float rate) : section(rate) {
    design(section, {0.0, 0.0, 0.0, 8.5662472231e-9}, {1.0, 0.0041111, 8.37927391e-6, 8.598885173382e-9});
}

void PalladiumInputFilter::process(float* buffer, int count) {
    run(section, buffer, count);
}

PalladiumPostFilter::PalladiumPostFilter(int /*length*/, float rate) : section(rate) {
    design(section, {1.0, 5e-5, 0.0, 0.0}, {1.0, 4.0218e-4, 3.790728e-8, 4.914e-15});
}

void PalladiumPostFilter::process(float* buffer, int count) {
    run(section, buffer, count);
}

PalladiumOutputFilter::PalladiumOutputFilter(int /*length*/, float rate) : section(rate) {
    design(section, {0.0, 0.0, 0.00968, 0.0, 0.0, 0.0},
           {1.0, 0.521911598, 0.0111276066323358, 5.44097592769944e-7, 1.35914697321389e-11, 1.38764806879788e-16});
}

void PalladiumOutputFilter::process(float* buffer, int count) {
    run(section, buffer, count);
}

PalladiumPotStage::PalladiumPotStage(float rate, float outputGainDb, const std::array<float, 9>& lawPoints,
                                     double potOhms, Design design)
    : outputGain(std::pow(10.0, outputGainDb / 20.0)), potOhms(potOhms), networkAt(design), resistance(rate),
      section(rate) {
    law.init(tables::endpoints(lawPoints));
}

void PalladiumPotStage::setKnob(float knob, bool immediate) {
    settled = false;
    resistance.setTarget(static_cast<float>(law.calc(drive_controls::cleanKnob(knob)) * potOhms), immediate);
    if (immediate) {
        section.clear();
    }
}

void PalladiumPotStage::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float before = resistance.getCurrent();
        const float r = resistance.process();
        // A step that leaves the glide where it was (bit for bit) leaves it there until the knob moves.
        settled = std::memcmp(&r, &before, sizeof r) == 0;
        if (r != designedFor) {
            networkAt(r, numerator, denominator);
            design(section, numerator, denominator);
            designedFor = r;
        }
        buffer[i] = static_cast<float>(outputGain * step(section, buffer[i]));
    }
    section.processFeedbackGrouped(buffer + i, count - i, outputGain);
}

PalladiumResonanceStage::PalladiumResonanceStage(int /*length*/, float rate, float outputGainDb)
    : PalladiumPotStage(rate, outputGainDb, tables::kPalladiumResonanceLaw, 10000.0, resonanceDesign) {}

PalladiumGainStage::PalladiumGainStage(int /*length*/, float rate, float outputGainDb)
    : PalladiumPotStage(rate, outputGainDb, tables::kPalladiumGainLaw, 1000.0, gainDesign) {}

PalladiumBoost::PalladiumBoost(int /*length*/, float rate)
    : highPass(352.0f, rate, 0.0f), lowPass(9600.0f, rate), outputLowPass(1128.0f, rate),
      lowShelf(-2.0f, 40.0f, 0.6f, rate), highShelf(-1.5f, 12000.0f, 0.3f, rate), midShelf(-0.6f, 130.0f, 0.6f, rate),
      lowPassCutoff(rate), lowShelfGain(rate), highShelfGain(rate), midShelfGain(rate), highPassCutoff(rate) {
    lowPassLaw.init(tables::endpoints(tables::kPalladiumBoostLowPassLaw));
    lowShelfLaw.init(tables::endpoints(tables::kPalladiumBoostLowShelfLaw));
    highShelfLaw.init(tables::endpoints(tables::kPalladiumBoostHighShelfLaw));
    midShelfLaw.init(tables::endpoints(tables::kPalladiumBoostMidShelfLaw));
    highPassLaw.init(tables::endpoints(tables::kPalladiumBoostHighPassLaw));
}

void PalladiumBoost::setBoost(float knob, bool immediate) {
    settled = false;
    lowPassCutoff.setTarget(lowPassLaw.calc(knob), immediate);
    lowShelfGain.setTarget(lowShelfLaw.calc(knob), immediate);
    highShelfGain.setTarget(highShelfLaw.calc(knob), immediate);
    midShelfGain.setTarget(midShelfLaw.calc(knob), immediate);
    highPassCutoff.setTarget(highPassLaw.calc(knob), immediate);
}

void PalladiumBoost::process(float* buffer, int count) {
    int i = 0;
    for (; i < count && !settled; ++i) {
        const std::array<float, 5> before{lowPassCutoff.getCurrent(), lowShelfGain.getCurrent(),
                                          highShelfGain.getCurrent(), midShelfGain.getCurrent(),
                                          highPassCutoff.getCurrent()};
        const std::array<float, 5> settings{lowPassCutoff.process(), lowShelfGain.process(), highShelfGain.process(),
                                            midShelfGain.process(), highPassCutoff.process()};
        // A step that leaves every glide where it was (bit for bit) leaves it there for good: from
        // then on the settings, and so the filters, hold until the knob moves.
        settled = std::memcmp(settings.data(), before.data(), sizeof settings) == 0;
        if (settings != applied) {
            lowPass.setFreqFast(settings[0]);
            lowShelf.setGainDB(settings[1]);
            highShelf.setGainDB(settings[2]);
            midShelf.setGainDB(settings[3]);
            highPass.setFreq(settings[4]);
            applied = settings;
        }
        float y = lowPass.process(buffer[i]);
        y -= highPass.process(y);
        lowShelf.processInPlace(&y, 1);
        highShelf.processInPlace(&y, 1);
        midShelf.processInPlace(&y, 1);
        buffer[i] = y;
    }
    // The rest of the block with the settings at rest: the same steps, filter by filter.
    if (i < count) {
        float* rest = buffer + i;
        lowPass.processBlock(rest, buffer + count, rest);
        highPass.processHighPass(rest, buffer + count, rest);
        processSVChain<3>({&lowShelf, &highShelf, &midShelf}, rest, count - i);
    }
    outputLowPass.processBlock(buffer, buffer + count, buffer);
}
