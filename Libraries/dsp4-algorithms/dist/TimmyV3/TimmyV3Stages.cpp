/*
 * Turns pot positions into filter coefficients and runs samples in place through a gain stage, an
 * oversampled clipping curve and a passive tone network. Both filters take the same path: a setter
 * moves a smoother's target, process steps the smoothers, design multiplies out the circuit as
 * polynomials in s, the bilinear transform makes them digital, and run filters the samples. The
 * gain stage steps its smoothers every sample and redesigns only when a position has changed; the
 * tone stage does both once per process call. Filter history carries over from call to call and
 * through a redesign, and is cleared by an immediate setting.
 */
#include "dist/TimmyV3/TimmyV3Stages.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "tables/TimmyV3Tapers.h"
#include "tables/fitted/TimmyV3Curves.h"

namespace {

// A polynomial in s, ascending powers, of degree at most 5: the stages' networks stay within it.
using Polynomial = std::array<double, 6>;

// Terms above s^5 are dropped without notice, so the result is exact only while the true degree
// stays within 5. The gain stage's denominator reaches that limit: degree 2 from the feedback path
// times degree 3 from the ground legs.
Polynomial product(const Polynomial& a, const Polynomial& b) {
    Polynomial out{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; i + j < out.size(); ++j) {
            out[i + j] += a[i] * b[j];
        }
    }
    return out;
}

Polynomial sum(const Polynomial& a, const Polynomial& b) {
    Polynomial out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = a[i] + b[i];
    }
    return out;
}

// c0 + c1 s.
Polynomial linear(double c0, double c1) {
    return Polynomial{c0, c1, 0.0, 0.0, 0.0, 0.0};
}

// Keeps the coefficients up to s^Order and discards the rest, so the caller must know that the
// higher ones are zero.
template <int Order> std::array<double, Order + 1> truncated(const Polynomial& p) {
    std::array<double, Order + 1> out{};
    std::copy(p.begin(), p.begin() + Order + 1, out.begin());
    return out;
}

// count samples in place through b / a in double, direct form I:
// y = (b0 x + b1 x1 + ... + bn xn - (a1 y1 + ... + an yn)) / a0, each output stored as float.
template <int Order>
void run(const std::array<double, Order + 1>& b, const std::array<double, Order + 1>& a, std::array<double, Order>& xh,
         std::array<double, Order>& yh, float* buffer, int count) {
    std::array<double, Order> x = xh;
    std::array<double, Order> y = yh;
    for (int i = 0; i < count; ++i) {
        // The input is read first because the output overwrites the same buffer slot.
        const double in = buffer[i];
        double sum = b[0] * in;
#pragma GCC unroll 8
        for (int j = 0; j < Order; ++j) {
            sum += b[j + 1] * x[j];
        }
        double feedback = a[1] * y[0];
#pragma GCC unroll 8
        for (int j = 1; j < Order; ++j) {
            feedback += a[j + 1] * y[j];
        }
        const double out = (sum - feedback) / a[0];
#pragma GCC unroll 8
        // Shifts from the oldest entry down, so that each value is moved before its slot is
        // overwritten.
        for (int j = Order - 1; j > 0; --j) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[0] = in;
        // The feedback history keeps the double, so the rounding to float in the buffer never
        // feeds back into the filter.
        y[0] = out;
        buffer[i] = static_cast<float>(out);
    }
    xh = x;
    yh = y;
}

// The gain stage's fixed parts: farads and ohms.
constexpr double kGainPot = 1e6;
constexpr double kGainPotSeries = 1000.0;
constexpr double kFeedbackCap = 1e-10;
constexpr double kTrebleLegCap = 1e-9;
constexpr double kTrebleLegMin = 2200.0;
constexpr double kTrebleLegPot = 100000.0;
constexpr double kBassLegCap = 1e-7;
constexpr double kBassLegMin = 10000.0;
constexpr double kBassLegPot = 100000.0;
constexpr double kPresenceLegCap = 4.7e-9;
constexpr double kPresenceLegResistor = 22000.0;

} // namespace

TimmyV3FirstStage::TimmyV3FirstStage(int blockSize, float sampleRate, MainLeg mainLeg)
    : blockSize(blockSize), sampleRate(sampleRate), k1(2.0 * static_cast<double>(sampleRate)), k2(k1 * k1), k3(k2 * k1),
      k4(k3 * k1), k5(k4 * k1), gain(sampleRate), bass(sampleRate), treble(sampleRate) {
    gain.setImmediate(0.5f);
    bass.setImmediate(0.5f);
    treble.setImmediate(0.5f);
    // The variant's coefficients at the starting positions (its computeCoefficients cannot be reached
    // from here), so the first sample, still at 0.5, finds them worked out.
    design(0.5, 0.5, 0.5, mainLeg);
    // Must name the positions that b and a were designed for: process skips the redesign on an
    // exact match.
    designedFor = {0.5f, 0.5f, 0.5f};
}

// An immediate change of one pot clears the history of the whole stage, while the other two
// smoothers keep gliding. The clamp lets a NaN through.
void TimmyV3FirstStage::setGain(float position, bool immediate) {
    gain.setTarget(std::clamp(position, 0.001f, 0.9999999f), immediate);
    if (immediate) {
        reset();
    }
}

void TimmyV3FirstStage::setBass(float position, bool immediate) {
    bass.setTarget(std::clamp(position, 0.00001f, 0.99999f), immediate);
    if (immediate) {
        reset();
    }
}

void TimmyV3FirstStage::setTreble(float position, bool immediate) {
    treble.setTarget(std::clamp(position, 0.00001f, 0.99999f), immediate);
    if (immediate) {
        reset();
    }
}

void TimmyV3FirstStage::process(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        const std::array<float, 3> positions{gain.process(), bass.process(), treble.process()};
        // An exact comparison: once all three glides have settled, no further design is done.
        if (positions != designedFor) {
            computeCoefficients(positions[0], positions[1], positions[2]);
            designedFor = positions;
        }
        // Runs one sample at a time, since the coefficients may differ at the next one; x and y
        // carry the history between these calls.
        run<5>(b, a, x, y, buffer + i, 1);
    }
}

// Clears the signal history only; the smoothers, the coefficients and designedFor stay as they
// are.
void TimmyV3FirstStage::reset() {
    x = {};
    y = {};
}

// The main leg is handed to the base constructor because a virtual call made there would not reach
// this class. It is a static constant, so it is usable before this object is built.
TimmyV3FirstStageBoostOff::TimmyV3FirstStageBoostOff(int blockSize, float sampleRate)
    : TimmyV3FirstStage(blockSize, sampleRate, kMainLeg) {}

void TimmyV3FirstStageBoostOff::computeCoefficients(double g, double b, double t) {
    design(g, b, t, kMainLeg);
}

TimmyV3FirstStageBoostOn::TimmyV3FirstStageBoostOn(int blockSize, float sampleRate)
    : TimmyV3FirstStage(blockSize, sampleRate, kMainLeg) {}

void TimmyV3FirstStageBoostOn::computeCoefficients(double g, double b, double t) {
    design(g, b, t, kMainLeg);
}

// H = 1 + Zf Yg for the feedback impedance Zf = Qf / Pf and the ground-leg admittance Yg = Pg / Qg:
// (Pf Qg + Qf Pg) / (Pf Qg). Every ground leg holds a capacitor, so Pg has no constant term.
void TimmyV3FirstStage::design(double g, double b, double t, MainLeg mainLeg) {
    // At positions of 0.5 this gives rg = 501000, rt = 52200 and rb = 60000 ohms.
    const double rg = kGainPotSeries + g * kGainPot;
    const double rt = kTrebleLegMin + t * kTrebleLegPot;
    // The bass pot works in reverse: a higher position lowers the leg's resistance, which raises
    // the gain at low frequencies.
    const double rb = kBassLegMin + (1.0 - b) * kBassLegPot;
    const Polynomial trebleLeg = linear(1.0, rt * kTrebleLegCap);
    const Polynomial qf = product(linear(rg, 0.0), trebleLeg);
    // Zf is rg, the feedback capacitor and the treble leg in parallel. Their admittances are added
    // over the common denominator rg (1 + s rt C), which is qf.
    const Polynomial pf = sum(product(trebleLeg, linear(1.0, rg * kFeedbackCap)), linear(0.0, rg * kTrebleLegCap));
    const Polynomial main = linear(1.0, mainLeg.resistance * mainLeg.capacitance);
    const Polynomial bassLeg = linear(1.0, rb * kBassLegCap);
    const Polynomial presence = linear(1.0, kPresenceLegResistor * kPresenceLegCap);
    const Polynomial qg = product(product(main, bassLeg), presence);
    // The three leg admittances, each sC / (1 + sRC), over the common denominator qg: each term is
    // one leg's sC times the other two legs' denominators.
    const Polynomial pg = sum(sum(product(linear(0.0, mainLeg.capacitance), product(bassLeg, presence)),
                                  product(linear(0.0, kBassLegCap), product(main, presence))),
                              product(linear(0.0, kPresenceLegCap), product(main, bassLeg)));
    const Polynomial denominator = product(pf, qg);
    const Polynomial numerator = sum(denominator, product(qf, pg));
    const std::array<double, 6> kPowers{1.0, k1, k2, k3, k4, k5};
    // The bass parameter hides the member b, hence the explicit this.
    this->b = bilinear_transform::transform<5>(truncated<5>(numerator), kPowers);
    this->a = bilinear_transform::transform<5>(truncated<5>(denominator), kPowers);
}

TimmyV3Clipper::CurveSet::CurveSet(const tables::FittedSpline<254>& lower, const tables::FittedSpline<254>& middle,
                                   const tables::FittedSpline<254>& upper, float lowerThreshold, float upperThreshold)
    : lower(lower.rows, lower.scale, lower.lo, lower.hi), middle(middle.rows, middle.scale, middle.lo, middle.hi),
      upper(upper.rows, upper.scale, upper.lo, upper.hi), lowerThreshold(lowerThreshold),
      upperThreshold(upperThreshold) {}

// A NaN fails both comparisons and so goes to the upper piece.
float TimmyV3Clipper::CurveSet::calc(float x) {
    if (x < lowerThreshold) {
        return -lower.calc(x);
    }
    if (x < upperThreshold) {
        return -middle.calc(x);
    }
    return -upper.calc(x);
}

// A negative block size is kept as 0: the oversampler and the work buffer are sized from it.
TimmyV3Clipper::TimmyV3Clipper(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      oversampler(this->blockSize, oversamplingFactor, filterChoice),
      workBuffer(drive_controls::lengthOf(this->blockSize * oversamplingFactor), 0.0f),
      first(tables::kTimmyV3ClipSet1Lower, tables::kTimmyV3ClipSet1Middle, tables::kTimmyV3ClipSet1Upper,
            kSet1LowerThreshold, kSet1UpperThreshold),
      second(tables::kTimmyV3ClipSet2Lower, tables::kTimmyV3ClipSet2Middle, tables::kTimmyV3ClipSet2Upper,
             kSet2LowerThreshold, kSet2UpperThreshold),
      active(&first) {}

// Only the pointer moves, so the oversampler's filters run on undisturbed. It points into this
// object, so a plain member-wise copy would refer to the original's curves.
void TimmyV3Clipper::selectCurves(bool useSecond) {
    active = useSecond ? &second : &first;
}

// The work buffer holds one construction block at five times the rate, so a larger count would
// overrun it; 64 samples become 320.
void TimmyV3Clipper::process(float* buffer, int count) {
    const int length = count * oversamplingFactor;
    float* work = workBuffer.data();
    oversampler.getUpsampler().upsample(buffer, work, count, oversamplingFactor);
    // Removes the spectral images left by upsampling before they reach the curve.
    oversampler.getUpFilter()->process(work, work + length, work);
    for (int i = 0; i < length; ++i) {
        work[i] = active->calc(work[i]);
    }
    // Must come before the downsampling: harmonics made by the curve above the original band would
    // otherwise fold back into it.
    oversampler.getDownFilter()->process(work, work + length, work);
    oversampler.getDownsampler().downsample(work, buffer, count, oversamplingFactor);
}

TimmyV3ToneStage::TimmyV3ToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), k1(2.0 * static_cast<double>(sampleRate)), k2(k1 * k1), k3(k2 * k1),
      treble(drive_controls::blockRate(blockSize, sampleRate)),
      volume(drive_controls::blockRate(blockSize, sampleRate)) {
    treble.setImmediate(0.5f);
    volume.setImmediate(0.5f);
    design(0.5, 0.5);
}

void TimmyV3ToneStage::setTreble(float position, bool immediate) {
    treble.setTarget(std::clamp(position, 0.00001f, 0.99999f), immediate);
    if (immediate) {
        reset();
    }
}

// The lower limit of 0.0000001 leaves a gain factor of -140 dB, so the numerator never becomes
// exactly zero.
void TimmyV3ToneStage::setVolume(float position, bool immediate) {
    volume.setTarget(std::clamp(position, 0.0000001f, 0.999999f), immediate);
    if (immediate) {
        reset();
    }
}

// Each call is one smoother step whatever the count, so splitting a block into several calls would
// shorten the glide. The design is redone even when neither position has moved.
void TimmyV3ToneStage::process(float* buffer, int count) {
    const float t = treble.process();
    const float v = volume.process();
    design(t, v);
    run<3>(b, a, x, y, buffer, count);
}

void TimmyV3ToneStage::reset() {
    x = {};
    y = {};
}

// The ladder from the volume pot back to the input, its voltage and current as polynomials over a
// common denominator q (output voltage 1, no load): a shunt admittance n/d adds n V to the current, a
// series impedance n/d adds n I to the voltage, each multiplying the rest by d. H = volume x q / V.
void TimmyV3ToneStage::design(double t, double v) {
    Polynomial voltage = linear(1.0, 0.0);
    Polynomial current{};
    Polynomial q = linear(1.0, 0.0);
    // The current is updated first because it needs the voltage from before the multiplication by
    // d; in the other order n V would carry d twice.
    const auto shunt = [&](const Polynomial& n, const Polynomial& d) {
        current = sum(product(current, d), product(n, voltage));
        voltage = product(voltage, d);
        q = product(q, d);
    };
    // The mirror case: the voltage needs the current from before its multiplication by d.
    const auto series = [&](const Polynomial& n, const Polynomial& d) {
        voltage = sum(product(voltage, d), product(n, current));
        current = product(current, d);
        q = product(q, d);
    };
    const Polynomial one = linear(1.0, 0.0);
    // With output voltage 1 the pot draws 1 / 50000 = 0.00002 A, so the 3260 ohm series step next
    // raises the voltage to 1.0652.
    shunt(linear(1.0 / volumePot, 0.0), one);
    series(linear(volumeSeries, 0.0), one);
    shunt(linear(0.0, shuntCap), one);
    series(linear(middleResistor, 0.0), one);
    // At t = 0.5 the leg has 15754 ohms in series with its capacitor. A lower position shunts more
    // of the highs to ground.
    shunt(linear(0.0, trebleCap), linear(1.0, (trebleMin + t * treblePot) * trebleCap));
    series(linear(seriesResistor, 0.0), one);
    shunt(linear(1.0 / biasResistor, 0.0), one);
    // The impedance 1 / (sC) has a denominator with no constant term, which leaves q without one
    // too: this is what blocks DC.
    series(one, linear(0.0, couplingCap));
    const std::array<double, 4> kPowers{1.0, k1, k2, k3};
    // The volume scales the numerator alone, so it is a plain gain that leaves the frequency
    // response's shape unchanged.
    b = bilinear_transform::transform<3>(truncated<3>(product(linear(v, 0.0), q)), kPowers);
    a = bilinear_transform::transform<3>(truncated<3>(voltage), kPowers);
}
