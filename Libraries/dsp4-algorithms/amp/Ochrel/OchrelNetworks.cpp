/*
 * Runs four recursive filters: three follow smoothed controls, while the coupling filter keeps the
 * coefficients it got at construction. A setter only moves a smoother; the sound changes at the
 * next block, when the smoothers advance one step, the analogue polynomials are evaluated at the
 * new values and turned into digital coefficients, and the samples run with those held constant.
 * The gain and enhancer filters also offer these two halves separately, so a caller that splits a
 * block must step once first and then pass the parts in order. Filter memory carries over from
 * block to block, also across coefficient changes.
 */
#include "amp/Ochrel/OchrelNetworks.h"

#include <cmath>

#include "amp/common/StageHelpers.h"

namespace {

// Time constants of smoothers that advance once a block. The turbo resistance, which gets the
// longer one, spans thirteen decades between its two switch positions.
constexpr float kKnobTimeSec = 0.0032f;
constexpr float kTurboTimeSec = 0.05f;

float knobValue(float value) {
    const float v = value < 1.0f ? value : 1.0f;
    return v > 1e-6f ? v : 1e-6f; // a NaN lands here too
}

// Passes the value on unclamped. Knob setters apply knobValue() first, but the switches send
// farads and ohms, which that clamp would ruin: 1e10 would become 1 and 1.32e-8 would become 1e-6.
void setKnob(SmoothedValue& control, float value, bool jump) {
    control.setTarget(value, jump);
}

// The smoother gets the block rate, not the sample rate, because its process() is called once a
// block.
SmoothedValue blockSmoother(float initial, float timeSec, float sampleRate, int blockLength) {
    return SmoothedValue(initial, TimeConstantSec{timeSec}, ampstage::blockRate(sampleRate, blockLength));
}

} // namespace

OchrelGainFilter::OchrelGainFilter(int blockLength, float sampleRate)
    : blockLength_(ampstage::validBlock(blockLength)), k_(2.0 * static_cast<double>(sampleRate)),
      control_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)) {
    // Gives c_ real values before the first stepControl(). With the zeros it is declared with, the
    // counted process() would divide by k[4] = 0.
    c_ = coefficients(control_.process());
}

void OchrelGainFilter::setControl(float value, bool jump) {
    setKnob(control_, knobValue(value), jump);
}

// B1, B2 and A0..A3 are the analogue polynomials in s. In the middle of the band the gain is close
// to B1 / A1: at g = 0.5 that is -28017 / 59198.69 = -0.473, about -6.5 dB.
std::array<double, 8> OchrelGainFilter::coefficients(double g) const {
    const double B1 = -(55000.0 * g + 517.0), B2 = -0.100815 * g;
    const double A0 = 500000.0, A1 = 2.5 * g + 59197.44, A2 = 0.2959870825 * g + 0.11128942, A3 = 5.425359225e-7 * g;
    const double c = k_, c2 = c * c, c3 = c2 * c;
    // These are the products with s = c (1 - z^-1) / (1 + z^-1), multiplied through by (1 +
    // z^-1)^3. The four numerator entries add up to zero, so a constant input decays to silence.
    return {B1 * c + B2 * c2,
            B1 * c - B2 * c2,
            -B1 * c - B2 * c2,
            -B1 * c + B2 * c2,
            A0 + A1 * c + A2 * c2 + A3 * c3,
            3.0 * A0 + A1 * c - A2 * c2 - 3.0 * A3 * c3,
            3.0 * A0 - A1 * c - A2 * c2 + 3.0 * A3 * c3,
            A0 - A1 * c + A2 * c2 - A3 * c3};
}

void OchrelGainFilter::process(const float* in, float* out) {
    stepControl();
    process(in, out, blockLength_);
}

// Call it once per block, however many parts the block is run in: a second call would advance the
// smoother twice and make the knob move too fast.
void OchrelGainFilter::stepControl() {
    c_ = coefficients(control_.process());
}

void OchrelGainFilter::process(const float* in, float* out, int count) {
    const std::array<double, 8>& k = c_;
    // Only the upper end is limited; a zero or negative count runs no samples and leaves the
    // history as it was.
    count = count < blockLength_ ? count : blockLength_;
    for (int i = 0; i < count; ++i) {
        const double x = in[i];
        // Direct form I: the history holds plain past inputs and outputs, not products with old
        // coefficients. The division by k[4] is needed because the coefficients are not
        // normalised.
        const double y =
            (k[0] * x + k[1] * x_[0] + k[2] * x_[1] + k[3] * x_[2] - k[5] * y_[0] - k[6] * y_[1] - k[7] * y_[2]) / k[4];
        // The oldest entry is overwritten first; in the opposite order the newest sample would
        // fill the whole history.
        x_[2] = x_[1];
        x_[1] = x_[0];
        x_[0] = x;
        y_[2] = y_[1];
        y_[1] = y_[0];
        y_[0] = y;
        out[i] = static_cast<float>(y);
    }
}

OchrelAuralEnhancerFilter::OchrelAuralEnhancerFilter(int blockLength, float sampleRate)
    : blockLength_(ampstage::validBlock(blockLength)), k_(2.0 * static_cast<double>(sampleRate)),
      control_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)) {
    c_ = coefficients(control_.process());
}

void OchrelAuralEnhancerFilter::setControl(float value, bool jump) {
    setKnob(control_, knobValue(value), jump);
}

std::array<double, 9> OchrelAuralEnhancerFilter::coefficients(double x) const {
    const double x2 = x * x;
    const double N1 = 83043510.0 * x - 73235250.0 * x2 + 19538112.0;
    const double N2 = 536003.5188 * x - 507895.27 * x2 + 127516.51456;
    const double N3 = 660.545942 * x - 762.36805 * x2 + 162.6039104;
    const double N4 = 0.28308049 * x - 0.26886475 * x2 + 0.067370688;
    const double D0 = 2e9 * x - 2.5e9 * x2 + 2.304e9;
    const double D1 = 1.186182e8 * x - 148272750.0 * x2 + 120490310.4;
    const double D2 = 1003950.056 * x - 1254937.57 * x2 + 961474.303232;
    const double D3 = 2373.74004 * x - 2967.17505 * x2 + 2142.18441088;
    const double D4 = 0.3472238 * x - 0.43402975 * x2 + 0.2953532736;
    const double c = k_, c2 = c * c, c3 = c2 * c, c4 = c3 * c;
    // a0 cannot reach zero for a knob in 0..1: each D is a downward parabola in x that is positive
    // at both ends (D0 is 2.304e9 at 0 and 1.804e9 at 1), and c is positive.
    const double a0 = D0 + D1 * c + D2 * c2 + D3 * c3 + D4 * c4;
    return {
        (N1 * c + N2 * c2 + N3 * c3 + N4 * c4) / a0,     (2.0 * N1 * c - 2.0 * N3 * c3 - 4.0 * N4 * c4) / a0,
        (-2.0 * N2 * c2 + 6.0 * N4 * c4) / a0,           (-2.0 * N1 * c + 2.0 * N3 * c3 - 4.0 * N4 * c4) / a0,
        (-N1 * c + N2 * c2 - N3 * c3 + N4 * c4) / a0,    (4.0 * D0 + 2.0 * D1 * c - 2.0 * D3 * c3 - 4.0 * D4 * c4) / a0,
        (6.0 * D0 - 2.0 * D2 * c2 + 6.0 * D4 * c4) / a0, (4.0 * D0 - 2.0 * D1 * c + 2.0 * D3 * c3 - 4.0 * D4 * c4) / a0,
        (D0 - D1 * c + D2 * c2 - D3 * c3 + D4 * c4) / a0};
}

void OchrelAuralEnhancerFilter::process(const float* in, float* out) {
    stepControl();
    process(in, out, blockLength_);
}

void OchrelAuralEnhancerFilter::stepControl() {
    c_ = coefficients(control_.process());
}

void OchrelAuralEnhancerFilter::process(const float* in, float* out, int count) {
    const std::array<double, 9>& k = c_;
    count = count < blockLength_ ? count : blockLength_;
    for (int i = 0; i < count; ++i) {
        const double x = in[i];
        const double y = k[0] * x + s_[0];
        // The states are updated in ascending order, so that each one reads its successor's value
        // from the previous sample. Going downwards would lose one sample of delay per state.
        s_[0] = k[1] * x - k[5] * y + s_[1];
        s_[1] = k[2] * x - k[6] * y + s_[2];
        s_[2] = k[3] * x - k[7] * y + s_[3];
        s_[3] = k[4] * x - k[8] * y;
        out[i] = static_cast<float>(y);
    }
}

OchrelCouplingFilter::OchrelCouplingFilter(int blockLength, float sampleRate)
    : blockLength_(ampstage::validBlock(blockLength)) {
    const double c = 2.0 * static_cast<double>(sampleRate), c2 = c * c;
    const double a0 = 1.0 + 0.01449862 * c + 1.449762e-8 * c2;
    // The analogue form is -0.0047 s / (1 + 0.01449862 s + 1.449762e-8 s^2), so the mid-band gain
    // is 0.0047 / 0.01449862 = 0.324. The z^-1 term of the numerator cancels, which is why there
    // is no b1_.
    b0_ = -0.0047 * c / a0;
    b2_ = 0.0047 * c / a0;
    a1_ = (2.0 - 2.0 * 1.449762e-8 * c2) / a0;
    a2_ = (1.0 - 0.01449862 * c + 1.449762e-8 * c2) / a0;
}

void OchrelCouplingFilter::process(const float* in, float* out) {
    for (int i = 0; i < blockLength_; ++i) {
        const double x = in[i];
        const double y = b0_ * x + b2_ * x_[1] - a1_ * y_[0] - a2_ * y_[1];
        // x_[0] does not enter the sum above, but it must be kept as the delay that feeds x_[1].
        x_[1] = x_[0];
        x_[0] = x;
        y_[1] = y_[0];
        y_[0] = y;
        out[i] = static_cast<float>(y);
    }
}

// Starts with both switches off, at the same 1e10 ohms and 3.3e-8 farads their setters use.
// midFreq_ starts at 0.5 after the taper, not at the tapered value of a centred knob.
OchrelTonestack::OchrelTonestack(int blockLength, float sampleRate)
    : blockLength_(ampstage::validBlock(blockLength)), k_(2.0 * static_cast<double>(sampleRate)),
      treble_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)),
      mid_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)),
      midFreq_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)),
      bass_(blockSmoother(0.5f, kKnobTimeSec, sampleRate, blockLength_)),
      turbo_(blockSmoother(1e10f, kTurboTimeSec, sampleRate, blockLength_)),
      transparency_(blockSmoother(3.3e-8f, kKnobTimeSec, sampleRate, blockLength_)), midFreqTaper_("t15r") {
    c_ = coefficients(bass_.process(), mid_.process(), treble_.process(), midFreq_.process(), turbo_.process(),
                      transparency_.process());
}

void OchrelTonestack::setBass(float value, bool jump) {
    setKnob(bass_, knobValue(value), jump);
}

void OchrelTonestack::setMid(float value, bool jump) {
    setKnob(mid_, knobValue(value), jump);
}

void OchrelTonestack::setTreble(float value, bool jump) {
    setKnob(treble_, knobValue(value), jump);
}

// The clamp comes before the taper and the smoothing after it, so the glide runs in tapered units.
void OchrelTonestack::setMidFreq(float value, bool jump) {
    setKnob(midFreq_, midFreqTaper_.calc(knobValue(value)), jump);
}

void OchrelTonestack::setTransparency(bool on, bool jump) {
    setKnob(transparency_, on ? 1.32e-8f : 3.3e-8f, jump);
}

// On is practically a short circuit, off is ten thousand times the 1 MOhm leg and so practically
// open.
void OchrelTonestack::setTurbo(bool on, bool jump) {
    setKnob(turbo_, on ? 0.001f : 1e10f, jump);
}

void OchrelTonestack::analogue(double bass, double mid, double treble, double midFreq, double turboOhm,
                               double transparencyFarad, std::array<double, 8>& numerator,
                               std::array<double, 8>& denominator) {
    // Entry 0 of each table is 1, so an exponent of 0 drops that control from the product.
    // Exponents in kTerms must stay within 0..2, the size of these tables.
    const double b[3] = {1.0, bass, bass * bass};
    const double m[3] = {1.0, mid, mid * mid};
    const double t[3] = {1.0, treble, treble * treble};
    const double f[3] = {1.0, midFreq, midFreq * midFreq};
    const double r[3] = {1.0, turboOhm, turboOhm * turboOhm};
    const double c[3] = {1.0, transparencyFarad, transparencyFarad * transparencyFarad};
    double analog[16] = {};
    for (int i = 0; i < kTermCount; ++i) {
        const Term& term = kTerms[i];
        analog[term.coefficient] += term.constant * b[term.bass] * m[term.mid] * t[term.treble] * f[term.midFreq] *
                                    r[term.turbo] * c[term.transparency];
    }
    for (std::size_t k = 0; k < 8; ++k) {
        numerator[k] = analog[k];
        denominator[k] = analog[8 + k];
    }
}

std::array<double, 15> OchrelTonestack::coefficients(double bass, double mid, double treble, double midFreq,
                                                     double turboOhm, double transparencyFarad) const {
    std::array<double, 8> num{}, den{};
    analogue(bass, mid, treble, midFreq, turboOhm, transparencyFarad, num, den);
    // b_j = sum_k B_k c^k M_jk, M_jk the z^-j coefficient of (1 - z^-1)^k (1 + z^-1)^(7 - k).
    std::array<double, 8> b{}, a{};
    // ck holds c^k, and each pass adds the k-th power of s to both polynomials. The rows for k of
    // 1 and above sum to zero, so the DC gain depends only on num[0] / den[0].
    double ck = 1.0;
    for (int k = 0; k < 8; ++k) {
        std::array<double, 8> m{};
        m[0] = 1.0;
        for (int f = 0; f < 7; ++f) {
            const double sign = f < k ? -1.0 : 1.0;
            // Multiplies m in place by (1 + sign z^-1), from the top down so that m[j - 1] is
            // still the old value. For k = 1 the row grows as {1}, {1, -1}, {1, 0, -1}, {1, 1, -1,
            // -1}.
            for (int j = 7; j > 0; --j) {
                m[static_cast<std::size_t>(j)] += sign * m[static_cast<std::size_t>(j - 1)];
            }
        }
        for (int j = 0; j < 8; ++j) {
            b[static_cast<std::size_t>(j)] += num[static_cast<std::size_t>(k)] * ck * m[static_cast<std::size_t>(j)];
            a[static_cast<std::size_t>(j)] += den[static_cast<std::size_t>(k)] * ck * m[static_cast<std::size_t>(j)];
        }
        ck *= k_;
    }
    std::array<double, 15> c{};
    for (int j = 0; j < 8; ++j) {
        c[static_cast<std::size_t>(j)] = b[static_cast<std::size_t>(j)] / a[0];
    }
    // a_j lands at index 7 + j, so a1 is at 8 and a7 at 14; a0 is 1 after the division and is not
    // stored. process() relies on this layout.
    for (int j = 1; j < 8; ++j) {
        c[static_cast<std::size_t>(7 + j)] = a[static_cast<std::size_t>(j)] / a[0];
    }
    return c;
}

void OchrelTonestack::process(const float* in, float* out) {
    // Every smoother must step here exactly once a block, even while its control is at rest.
    c_ = coefficients(bass_.process(), mid_.process(), treble_.process(), midFreq_.process(), turbo_.process(),
                      transparency_.process());
    const std::array<double, 15>& k = c_;
    for (int i = 0; i < blockLength_; ++i) {
        const double x = in[i];
        const double y = k[0] * x + s_[0];
        // State j takes b_(j+1) and a_(j+1), the latter at index j + 8. The last state has no
        // successor to add and is written after the loop.
        for (int j = 0; j < 6; ++j) {
            s_[j] = k[static_cast<std::size_t>(j + 1)] * x - k[static_cast<std::size_t>(j + 8)] * y + s_[j + 1];
        }
        s_[6] = k[7] * x - k[14] * y;
        out[i] = static_cast<float>(y);
    }
}
