/*
 * Runs the drive's fixed and knob-controlled filters, most of the work being done by two
 * templates: design turns an analogue transfer function into digital coefficients, and run applies
 * them in double precision while carrying the histories from call to call. The resonance and gain
 * stages redesign sample by sample while their resistance glides, then finish the block with fixed
 * coefficients. The boost does the same with five gliding settings over a chain of ready-made
 * filters. A setter clears settled, which is what makes the next process call follow the glide
 * again.
 */
#include "dist/Palladium/PalladiumStages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dist/common/BilinearTransform.h"

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "tables/EndpointList.h"
#include "tables/PalladiumTables.h"

namespace {

// The bilinear transform of H(s) = (N0 + N1 s + ... + Nn s^n) / (D0 + D1 s + ... + Dn s^n): each
// z^-j coefficient the sum, from s^0 up, of (Ni k^i) times the z^-j coefficient of
// (1 - z^-1)^i (1 + z^-1)^(n - i); then every coefficient divided by the denominator's z^0 one,
// A = D0 + D1 k + ... + Dn k^n. a1..an land in a.
template <int Order>
void design(const std::array<double, Order + 1>& n, const std::array<double, Order + 1>& d, double k,
            std::array<double, Order + 1>& b, std::array<double, Order>& a) {
    // kPowers becomes 1, k, k^2 and so on, with k twice the sample rate. For Order 1, H = 1 / (1 +
    // s) and k = 2, the denominator comes to 3 and -1 and the numerator to 1 and 1, so b is {1/3,
    // 1/3} and a is {-1/3}, a gain of 1 at DC.
    std::array<double, Order + 1> kPowers{};
    double kPower = 1.0;
    for (double& power : kPowers) {
        power = kPower;
        kPower *= k;
    }
    b = bilinear_transform::transform<Order>(n, kPowers);
    const std::array<double, Order + 1> den = bilinear_transform::transform<Order>(d, kPowers);
    const double a0 = den[0];
    for (std::size_t j = 0; j <= Order; ++j) {
        b[j] = b[j] / a0;
    }
    // The denominator's first coefficient is 1 after the division and is not stored, so a[0]
    // belongs to the previous output, which run keeps in y[0].
    for (std::size_t j = 0; j < Order; ++j) {
        a[j] = den[j + 1] / a0;
    }
}

// count samples in place: y = b0 x + b1 x1 + ... + bn xn - (a1 y1 + ... + an yn), each output
// written as gain y (rounded to float), the histories carried on.
template <int Order>
void run(const std::array<double, Order + 1>& b, const std::array<double, Order>& a, std::array<double, Order>& xh,
         std::array<double, Order>& yh, float* buffer, int count, double gain) {
    // The histories are loaded here and stored at the end, so many calls of one sample give the
    // same output as one long call, and a count of 0 changes nothing.
    std::array<double, Order> x = xh;
    std::array<double, Order> y = yh;
    for (int i = 0; i < count; ++i) {
        const double in = buffer[i];
        double sum = b[0] * in;
#pragma GCC unroll 8
        for (int j = 0; j < Order; ++j) {
            sum += b[j + 1] * x[j];
        }
        double feedback = a[0] * y[0];
#pragma GCC unroll 8
        for (int j = 1; j < Order; ++j) {
            feedback += a[j] * y[j];
        }
        const double out = sum - feedback;
#pragma GCC unroll 8
        // Shifts from the oldest entry down. In the other direction x[0] would be copied into
        // every slot and the older samples lost.
        for (int j = Order - 1; j > 0; --j) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[0] = in;
        y[0] = out;
        // The history keeps the output before the gain and before rounding, so neither enters the
        // feedback.
        buffer[i] = static_cast<float>(gain * out);
    }
    xh = x;
    yh = y;
}

// One step of a pot's glide; settled tells whether it left the glide where it was, bit for bit.
float stepOf(SmoothedValue& glide, bool& settled) {
    const float before = glide.getCurrent();
    const float value = glide.process();
    // Comparing bits lets a glide resting on a NaN count as settled, where == would be false on
    // each step and the loops would not leave their slow path.
    settled = std::memcmp(&value, &before, sizeof value) == 0;
    return value;
}

// in copied to out when they differ, so that a stage then runs in place over out.
void carry(const float* in, float* out, int length) {
    if (in != out) {
        std::copy_n(in, length, out);
    }
}

} // namespace

PalladiumInputFilter::PalladiumInputFilter(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)) {
    // With s^3 alone on top this is a high-pass: the gain is 0 at DC and nears 8.5662e-9 /
    // 8.5989e-9, about 0.996, at the top of the band.
    design<3>({0.0, 0.0, 0.0, 8.5662472231e-9}, {1.0, 0.0041111, 8.37927391e-6, 8.598885173382e-9}, k, b, a);
}

void PalladiumInputFilter::process(const float* in, float* out) {
    carry(in, out, length);
    run<3>(b, a, x, y, out, length, 1.0);
}

PalladiumPostFilter::PalladiumPostFilter(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)) {
    // Both constants are 1, so DC passes unchanged. The denominator is two orders higher than the
    // numerator, so the highs fall away, with a zero at 1 / 5e-5 rad/s, about 3183 Hz, easing the
    // slope.
    design<3>({1.0, 5e-5, 0.0, 0.0}, {1.0, 4.0218e-4, 3.790728e-8, 4.914e-15}, k, b, a);
}

void PalladiumPostFilter::process(const float* in, float* out) {
    carry(in, out, length);
    run<3>(b, a, x, y, out, length, 1.0);
}

PalladiumOutputFilter::PalladiumOutputFilter(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)) {
    // s^2 over a fifth-order denominator is a band-pass, falling to 0 at DC and again at the top.
    // Palladium builds this one with the plain block size and sample rate, as it runs after the
    // downsampling.
    design<5>({0.0, 0.0, 0.00968, 0.0, 0.0, 0.0},
              {1.0, 0.521911598, 0.0111276066323358, 5.44097592769944e-7, 1.35914697321389e-11, 1.38764806879788e-16},
              k, b, a);
}

void PalladiumOutputFilter::process(const float* in, float* out) {
    carry(in, out, length);
    run<5>(b, a, x, y, out, length, 1.0);
}

PalladiumResonanceStage::PalladiumResonanceStage(int length, float rate, float outputGainDb)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), outputGain(std::pow(10.0, outputGainDb / 20.0)),
      resistance(rate) {
    law.init(tables::endpoints(tables::kPalladiumResonanceLaw));
}

void PalladiumResonanceStage::setResonance(float knob, bool immediate) {
    // A law value of 0.25 becomes 2500 ohms, which design turns into c = 7500.
    setResistance(static_cast<float>(law.calc(drive_controls::cleanKnob(knob)) * 10000.0), immediate);
}

void PalladiumResonanceStage::setResistance(float ohms, bool immediate) {
    // Without this, process would skip its glide loop and keep the old coefficients.
    settled = false;
    resistance.setTarget(ohms, immediate);
    // A jump swaps the coefficients at once, and outputs remembered from the old filter could ring
    // through the new one as a click, so the history starts from zero.
    if (immediate) {
        x = {};
        y = {};
    }
}

// c = 10000 - R.
void PalladiumResonanceStage::design(double r) {
    const double c = 10000.0 - r;
    // The same s^3 coefficient above and below brings the gain to 1 at the top of the band for
    // each R, before outputGain. The leading :: reaches the template, which this member's name
    // hides.
    const double d3 = 3.28328e-12 * c + 9.193184e-10;
    ::design<3>({0.0, 0.01, 2.2e-7 * c + 0.00406574924, d3},
                {1.0, 2.2e-5 * c + 0.016174924, 2.20328328e-7 * c + 6.184117184e-5, d3}, k, b, a);
}

void PalladiumResonanceStage::process(const float* in, float* out) {
    carry(in, out, length);
    float* buffer = out;
    const int count = length;
    int i = 0;
    // The sample on which the glide settles is still handled here. If that is the 100th of 1536,
    // the loop ends with i at 100 and the last call runs the other 1436 in one go; if the glide
    // outlasts the block, that call gets a count of 0.
    for (; i < count && !settled; ++i) {
        const float r = stepOf(resistance, settled);
        // The design is costly next to one filter step, so it is redone just when the resistance
        // has moved.
        if (r != designedFor) {
            design(r);
            designedFor = r;
        }
        run<3>(b, a, x, y, buffer + i, 1, outputGain);
    }
    run<3>(b, a, x, y, buffer + i, count - i, outputGain);
}

PalladiumGainStage::PalladiumGainStage(int length, float rate, float outputGainDb)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), outputGain(std::pow(10.0, outputGainDb / 20.0)),
      resistance(rate) {
    law.init(tables::endpoints(tables::kPalladiumGainLaw));
}

void PalladiumGainStage::setGain(float knob, bool immediate) {
    // A law value of 0.5 becomes 500 ohms, a tenth of the resonance stage's scale.
    setResistance(static_cast<float>(law.calc(drive_controls::cleanKnob(knob)) * 1000.0), immediate);
}

void PalladiumGainStage::setResistance(float ohms, bool immediate) {
    settled = false;
    resistance.setTarget(ohms, immediate);
    if (immediate) {
        x = {};
        y = {};
    }
}

// c = 1000 - R.
void PalladiumGainStage::design(double r) {
    // At R = 1000, c is 0 and the fixed terms alone remain; at R = 500 the denominator's s term is
    // 1e-5 * 500 + 6.173e-4, or 0.0056173. The s^3 terms keep a ratio of about 0.999 for each R.
    const double c = 1000.0 - r;
    ::design<3>({0.0, 3e-4, 3e-9 * c + 6.00951e-5, 9e-14 * c + 2.583e-12},
                {1.0, 1e-5 * c + 6.173e-4, 3.303e-9 * c + 1.038051e-7, 9.009e-14 * c + 2.585583e-12}, k, b, a);
}

void PalladiumGainStage::process(const float* in, float* out) {
    carry(in, out, length);
    float* buffer = out;
    const int count = length;
    int i = 0;
    for (; i < count && !settled; ++i) {
        const float r = stepOf(resistance, settled);
        if (r != designedFor) {
            design(r);
            designedFor = r;
        }
        run<3>(b, a, x, y, buffer + i, 1, outputGain);
    }
    run<3>(b, a, x, y, buffer + i, count - i, outputGain);
}

PalladiumBoost::PalladiumBoost(int length, float rate)
    : highPass(352.0f, rate, 0.0f), lowPass(9600.0f, rate), outputLowPass(1128.0f, rate),
      lowShelf(-2.0f, 40.0f, 0.6f, rate), highShelf(-1.5f, 12000.0f, 0.3f, rate), midShelf(-0.6f, 130.0f, 0.6f, rate),
      lowPassCutoff(rate), lowShelfGain(rate), highShelfGain(rate), midShelfGain(rate), highPassCutoff(rate),
      work(drive_controls::lengthOf(length), 0.0f) {
    lowPassLaw.init(tables::endpoints(tables::kPalladiumBoostLowPassLaw));
    lowShelfLaw.init(tables::endpoints(tables::kPalladiumBoostLowShelfLaw));
    highShelfLaw.init(tables::endpoints(tables::kPalladiumBoostHighShelfLaw));
    midShelfLaw.init(tables::endpoints(tables::kPalladiumBoostMidShelfLaw));
    highPassLaw.init(tables::endpoints(tables::kPalladiumBoostHighPassLaw));
}

void PalladiumBoost::setBoost(float knob, bool immediate) {
    // The laws read the knob as it comes, so the caller holds it to 0..1 first, as
    // Palladium::setBoost does. An immediate change leaves the filters' histories alone, unlike in
    // the resonance and gain stages.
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
        // The order matters twice: it has to match before for the comparison, and the indices
        // below pick the filter that each value tunes.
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
        // Taking the lag's output from its own input leaves the high-pass.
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
        // The shelves keep the loop's order of low, high, mid, so their histories carry on
        // unbroken from the samples done one by one.
        processSVChain<3>({&lowShelf, &highShelf, &midShelf}, rest, count - i);
    }
    // This cutoff stays at 1128 Hz whatever the knob does, so one pass covers both the gliding and
    // the settled part of the block.
    outputLowPass.processBlock(buffer, buffer + count, buffer);
}
