#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"

// The amp's fixed analog input (fifth-order) and output (seventh-order) filters around the
// bucket-brigade line. Each is its analog transfer function made digital by the bilinear transform
// without prewarping, s = K (1 - z^-1) / (1 + z^-1) with K = 2 fs, in double once at construction,
// and runs in double from the float input:
//     y = (b0 x0 + b1 x1 + ... + bM xM - (a1 y1 + ... + aM yM)) (1 / a0),
// x0 the latest input; the output is rounded to float where it is stored, while the history keeps
// the double. One owner thread; nothing allocates.
//
// The two block helpers that go with these filters, scaleBlock and scaleAddBlock (dst, src, gain,
// count), are the math library's (dsp4-math/VectorOps.h), where the reverbs and the amps take them
// too; they are not written a second time here.
namespace jc120 {

// The bucket-brigade clock (Hz) for an LFO value v, the fourth-order polynomial
//     32680 + 0.703 v - 6.615e-6 v^2 + 4.385e-11 v^3 - 6.414e-17 v^4:
// the powers in single precision, the products and the sum in double from the constant term up,
// rounded to float once. The same sum taken in another order (from the highest power down, or the
// cubic and quartic terms first, then the square, the linear and the constant term) rounds to the
// same floats for every float v of 60000..281000, which holds both LFOs' whole range. The chorus
// triangle's centre 170342.3 gives 123222.38, its ends 60415.7 and 280268.9 about 59822 and 279711.
inline float bbdClockHz(float v) {
    const float v2 = v * v;
    const float v3 = v2 * v;
    const float v4 = v3 * v;
    return static_cast<float>(32680.0 + 0.703 * static_cast<double>(v) - 6.615e-6 * static_cast<double>(v2) +
                              4.385e-11 * static_cast<double>(v3) - 6.414e-17 * static_cast<double>(v4));
}

// One filter's step on local copies of its coefficients and history (so they stay in registers
// inside the core's loop), the filter's own arithmetic; store() hands the history back.
template <int M> class FilterSteps {
public:
    using Coefficients = std::array<double, M + 1>;

    FilterSteps(const Coefficients& b, const Coefficients& a, const Coefficients& x, const std::array<double, M>& y)
        : b_(b), a_(a), x_(x), y_(y) {}

    float operator()(float input) {
        x_[0] = input;
        double numerator = b_[0] * x_[0];
#pragma GCC unroll 8
        for (std::size_t j = 1; j <= M; ++j) {
            numerator += b_[j] * x_[j];
        }
        double feedback = a_[1] * y_[0];
#pragma GCC unroll 8
        for (std::size_t j = 2; j <= M; ++j) {
            feedback += a_[j] * y_[j - 1];
        }
        const double y = (numerator - feedback) * (1.0 / a_[0]);
#pragma GCC unroll 8
        for (std::size_t j = M; j > 0; --j) {
            x_[j] = x_[j - 1];
        }
#pragma GCC unroll 8
        for (std::size_t j = M - 1; j > 0; --j) {
            y_[j] = y_[j - 1];
        }
        y_[0] = y;
        return static_cast<float>(y);
    }

    void store(Coefficients& x, std::array<double, M>& y) const {
        x = x_;
        y = y_;
    }

private:
    Coefficients b_;
    Coefficients a_;
    Coefficients x_;
    std::array<double, M> y_;
};

} // namespace jc120

class JC120PreFilter {
public:
    static constexpr int kOrder = 5;
    // The analog prototype, coefficients of s^0 up to s^5 (neither side has a constant term).
    static constexpr std::array<double, kOrder + 1> kPrototypeNumerator{
        0.0, 0.011609, 3.334338296e-6, -3.2960704448e-12, -1.266387347456e-16, 0.0};
    static constexpr std::array<double, kOrder + 1> kPrototypeDenominator{
        0.0, 0.012232612, 3.8931633496e-6, 1.1149869273984e-10, 1.01101339184384e-15, 2.83674760742912e-21};
    using Steps = jc120::FilterSteps<kOrder>;

    JC120PreFilter(int blockSize, float sampleRate);

    // blockSize samples of buffer, each replaced with the output.
    void processInPlace(float* buffer);
    // The samples of [first, last) into out.
    void process(const float* first, const float* last, float* out);
    // Every history value (x0..x5, y1..y5) to 0.
    void reset();

    // The core's loop runs the filter through these; store() hands the history back.
    Steps steps() const { return Steps(b, a, x, y); }
    void store(const Steps& s) { s.store(x, y); }

    // The digital coefficients, z^0 first.
    const std::array<double, kOrder + 1>& numerator() const { return b; }
    const std::array<double, kOrder + 1>& denominator() const { return a; }

private:
    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    std::array<double, kOrder> kPowers; // K, K^2 ... K^5
    std::array<double, kOrder + 1> x{}; // x0 (the latest input) .. x5
    std::array<double, kOrder> y{};     // y1 .. y5
    std::array<double, kOrder + 1> b{};
    std::array<double, kOrder + 1> a{};
};

class JC120PostFilter {
public:
    static constexpr int kOrder = 7;
    // The analog prototype, coefficients of s^0 up to s^7.
    static constexpr std::array<double, kOrder + 1> kPrototypeNumerator{
        -8.827967808e19,   -1.68392201886103e18, 9.65699331097364e15, -1.81406724896726e15,
        -827962162089.134, 262348.00013999,      7.40784318337402,    2.53210336411748e-5};
    static constexpr std::array<double, kOrder + 1> kPrototypeDenominator{
        -1.178811172e19,   -6.1421286114716e18, -1.27786718935475e17, -7.12587123083755e14,
        -410137289045.376, -14811626.3192102,   -271.245133087596,    -0.00247044683909736};
    using Steps = jc120::FilterSteps<kOrder>;

    JC120PostFilter(int blockSize, float sampleRate);

    void processInPlace(float* buffer);
    void process(const float* first, const float* last, float* out);
    // Every history value (x0..x7, y1..y7) to 0.
    void reset();

    Steps steps() const { return Steps(b, a, x, y); }
    void store(const Steps& s) { s.store(x, y); }

    const std::array<double, kOrder + 1>& numerator() const { return b; }
    const std::array<double, kOrder + 1>& denominator() const { return a; }

private:
    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    std::array<double, kOrder> kPowers; // K, K^2 ... K^7
    std::array<double, kOrder + 1> x{};
    std::array<double, kOrder> y{};
    // The analog prototype as stored: numerator N7 down to N0, then denominator D7 down to D0.
    std::array<double, kOrder + 1> prototypeNumerator;
    std::array<double, kOrder + 1> prototypeDenominator;
    std::array<double, kOrder + 1> b{};
    std::array<double, kOrder + 1> a{};
};

// The chorus and vibrato circuit of the JC120 amp: a mono block through the input filter, an 8 Hz
// DC blocker and a +0.7 dB high shelf, a 512-stage bucket-brigade line whose clock follows an LFO
// through a fourth-order polynomial and a one-pole smoother (2.5 Hz chorus, 10 Hz vibrato),
// a 20 Hz DC blocker and the output filter. Chorus mode sweeps with a fixed 0.627 Hz triangle;
// vibrato mode with a sine whose rate (0.62695..8.26 Hz; a faster rate swings the clock less)
// and depth (0..1) glide once per block with 0.1 s. The clock is held within 5000..256000 Hz.
//
// The JC120 chorus and vibrato effects hold it as their engine, under their name for it
// (JC120ModulationCore): they only build it, set its mode, forward their controls and mix its output.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class JC120ChorusVibrato {
public:
    static constexpr float kMinRateHz = 0.62695f;
    static constexpr float kMaxRateHz = 8.26f;
    static constexpr float kMaxClockHz = 256000.0f;

    JC120ChorusVibrato(int blockSize, float sampleRate);

    // blockSize samples from [first, ...) into out.
    void process(const float* first, const float* last, float* out);
    void reset();
    // apply: also give the clock smoother the mode's cutoff and starting clock.
    void setVibratoMode(bool vibrato, bool apply);
    // Limited to the range; NaN is the lowest rate.
    void setRate(float hz, bool immediate);
    // Limited to 0..1; NaN is 0.
    void setDepth(float depth, bool immediate);

    // Which build of the line and the stages around it runs: the best this processor has (AVX-512,
    // AVX2 or the baseline; the default), at most AVX2, or the baseline. All give the same bits;
    // tests reach each build through setBuild.
    enum class Build { best, avx2, baseline };
    void setBuild(Build b) { build = b; }

    float getClock() const { return clockSmoother.getState(); }
    const LfoTriangle& getChorusLfo() const { return chorusLfo; }
    const LfoSine& getVibratoLfo() const { return vibratoLfo; }
    bool getVibratoMode() const { return vibratoMode; }
    const OnePoleLpf& getClockSmoother() const { return clockSmoother; }
    const BbdDelay& getBbd() const { return bbd; }
    // The fixed stages around the line (their designs read back; their states are the block's).
    const OnePoleLag& getInputDcBlocker() const { return inputDcBlocker; }
    const SVHighShelf& getHighShelf() const { return highShelf; }
    const OnePoleLag& getOutputDcBlocker() const { return outputDcBlocker; }

private:
    struct JC120Stages;
    static void runStagesBaseline(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);
    static void runStagesAvx2(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);
    static void runStagesAvx512(JC120Stages& stages, const float* clocks, const float* first, float* out, int count);

    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate;
    LfoTriangle chorusLfo;
    LfoSine vibratoLfo;
    OnePoleLpf clockSmoother;
    JC120PreFilter preFilter;
    OnePoleLag inputDcBlocker;
    SVHighShelf highShelf;
    BbdDelay bbd;
    OnePoleLag outputDcBlocker;
    JC120PostFilter postFilter;
    bool vibratoMode = false;
    SmoothedValue rate;
    SmoothedValue depth;
    // The block's work buffer: the clock path (LFO, polynomial, smoother) runs over the block
    // first and leaves the smoothed clock of each sample here for the line's loop.
    std::vector<float> work;
    Build build = Build::best;
};
