/*
 * Builds two sets of single-cycle wavetables by adding up harmonics. Each public function fills
 * its own static vector on the first call and returns a pointer into it, which stays valid because
 * the vector is not resized afterwards. For each table a lambda gives the amplitude of harmonic h,
 * and writeTable sums the shared sine cycle at those amplitudes and normalises the result. Because
 * of that last step, only the ratios between a table's amplitudes matter, not their absolute size.
 */
#include "dsp4-math/SynthWavetables.h"

#include <cmath>
#include <vector>

namespace {

using synthwavetables::kTableLength;

constexpr int kMaxHarmonic = 32;
constexpr double kPi = 3.141592653589793;

// One cycle of sin at table resolution; harmonic h at index i is sine[(h·i) mod 2048].
const std::vector<double>& sineCycle() {
    static const std::vector<double> cycle = [] {
        std::vector<double> s(kTableLength);
        for (int i = 0; i < kTableLength; ++i) {
            s[static_cast<std::size_t>(i)] = std::sin(2.0 * kPi * i / kTableLength);
        }
        return s;
    }();
    return cycle;
}

// Sums the harmonics 1..32 with the given amplitudes (sine phase) into out and scales the
// peak to 1.
template <typename Amplitude> void writeTable(float* out, Amplitude amplitude) {
    const std::vector<double>& sine = sineCycle();
    std::vector<double> sum(kTableLength, 0.0);
    for (int h = 1; h <= kMaxHarmonic; ++h) {
        const double a = amplitude(h);
        if (a == 0.0) {
            continue;
        }
        for (int i = 0; i < kTableLength; ++i) {
            // The mask stands for the modulo and needs a power-of-two length: for h = 3 and i =
            // 1000, 3000 & 2047 is 952. The largest product, 32·2047 = 65,504, fits an int.
            sum[static_cast<std::size_t>(i)] += a * sine[static_cast<std::size_t>((h * i) & (kTableLength - 1))];
        }
    }
    double peak = 0.0;
    for (double v : sum) {
        peak = std::fabs(v) > peak ? std::fabs(v) : peak;
    }
    // If all amplitudes are zero the table comes out silent instead of dividing by zero.
    const double scale = peak > 0.0 ? 1.0 / peak : 0.0;
    for (int i = 0; i < kTableLength; ++i) {
        out[i] = static_cast<float>(sum[static_cast<std::size_t>(i)] * scale);
    }
}

bool odd(int h) {
    return (h & 1) == 1;
}

double clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

} // namespace

const float* synthOscWavetables() {
    static const std::vector<float> tables = [] {
        std::vector<float> t(static_cast<std::size_t>(synthwavetables::kOscTableCount * kTableLength));
        const auto table = [&t](int k) { return t.data() + k * kTableLength; };
        writeTable(table(0), [](int h) { return h == 1 ? 1.0 : 0.0; });
        writeTable(table(1), [](int h) {
            switch (h) {
            case 1:
                return 1.0;
            case 2:
                return 0.5;
            case 3:
                return 0.5;
            case 4:
                return 0.25;
            case 6:
                return 0.25;
            case 8:
                return 0.125;
            default:
                return 0.0;
            }
        });
        writeTable(table(2), [](int h) { return h <= 24 ? 1.0 / h : 0.0; });
        writeTable(table(3), [](int h) { return odd(h) && h <= 23 ? 1.0 / h : 0.0; });
        // h / 2 counts the odd harmonics from 0, so the signs alternate: 1, -1/9, 1/25, -1/49 for
        // h = 1, 3, 5, 7.
        writeTable(table(4), [](int h) { return odd(h) && h <= 23 ? ((h / 2) % 2 == 0 ? 1.0 : -1.0) / (h * h) : 0.0; });
        writeTable(table(5), [](int h) { return h <= 24 ? std::sin(kPi * h * 0.25) / h : 0.0; });
        // A bell around harmonic 6 over a fixed fundamental: h = 6 gets 1/√6 = 0.41, h = 8 gets
        // e^-1/√8 = 0.13, and h = 1 gets about 0.5.
        writeTable(table(6), [](int h) {
            const double d = (h - 6.0) / 2.0;
            return (h == 1 ? 0.5 : 0.0) + std::exp(-d * d) / std::sqrt(static_cast<double>(h));
        });
        writeTable(table(7), [](int h) { return h == 1 ? 1.0 : (h == 3 ? 0.6 : (h == 5 ? 0.4 : 0.0)); });
        return t;
    }();
    return tables.data();
}

const float* waveMorphTables() {
    static const std::vector<float> tables = [] {
        constexpr int perBank = synthwavetables::kMorphTablesPerBank;
        std::vector<float> t(static_cast<std::size_t>(synthwavetables::kMorphBankCount * perBank * kTableLength));
        for (int b = 0; b < synthwavetables::kMorphBankCount; ++b) {
            for (int k = 0; k < perBank; ++k) {
                const double m = static_cast<double>(k) / (perBank - 1); // 0 .. 1 across the bank
                // Banks lie one after another: table 5 of bank 2 starts at (2·32 + 5)·2048 =
                // 141,312.
                float* out = t.data() + (b * perBank + k) * kTableLength;
                switch (b) {
                case 0: // sine to sawtooth: harmonics fade in one after another
                    // Harmonic h rises from m = (h - 2)/24 to full level at (h - 1)/24. For k =
                    // 16, m·24 is 12.39, so h = 13 is full, h = 14 is at 0.39 of its 1/h and h =
                    // 15 is still 0. At m = 1 the last one in is h = 25.
                    writeTable(out, [m](int h) { return h == 1 ? 1.0 : clamp01(m * 24.0 - (h - 2)) / h; });
                    break;
                case 1: // sine to square
                    // The same staggered fade in twelve steps over the odd harmonics 3 to 25.
                    writeTable(out, [m](int h) {
                        return h == 1 ? 1.0 : (odd(h) ? clamp01(m * 12.0 - (h - 3) / 2.0) / h : 0.0);
                    });
                    break;
                case 2: { // pulse width 50 % to 5 %
                    const double width = 0.5 - 0.45 * m;
                    writeTable(out, [width](int h) { return h <= 24 ? std::sin(kPi * h * width) / h : 0.0; });
                    break;
                }
                case 3: { // formant peak from the 1st to the 20th harmonic
                    const double centre = 1.0 + 19.0 * m;
                    writeTable(out, [centre](int h) {
                        const double d = (h - centre) / 1.5;
                        // The added 0.3 keeps a fundamental in the table once the peak has moved
                        // away from it.
                        return std::exp(-d * d) + (h == 1 ? 0.3 : 0.0);
                    });
                    break;
                }
                case 4: // triangle to square
                    writeTable(out, [m](int h) {
                        if (!odd(h) || h > 23) {
                            return 0.0;
                        }
                        const double triangle = ((h / 2) % 2 == 0 ? 1.0 : -1.0) / (h * h);
                        // The factors 8/π² and 4/π bring both series to waves of peak 1 before
                        // they are mixed, so m weighs them evenly. Harmonic 3 is -0.09 in the
                        // triangle and +0.42 in the square, so it passes through zero near m =
                        // 0.18.
                        return (1.0 - m) * triangle * 8.0 / (kPi * kPi) + m * 4.0 / (kPi * h);
                    });
                    break;
                case 5: { // dark to bright
                    const double r = 0.9 * m;
                    // At m = 0, pow(0, 0) is 1 and the higher powers are 0, which leaves a pure
                    // sine. At m = 1 each harmonic is 0.9 times the one before.
                    writeTable(out, [r](int h) { return std::pow(r, h - 1); });
                    break;
                }
                default: // a comb sweeping across the harmonics
                    // m = 0 is a plain 1/h sawtooth. At m = 0.5 the notches fall on h = 2, 6, 10
                    // and so on, and at m = 1 on the odd harmonics, leaving the even ones.
                    writeTable(out, [m](int h) { return h <= 24 ? std::fabs(std::cos(kPi * h * m * 0.5)) / h : 0.0; });
                    break;
                }
            }
        }
        return t;
    }();
    return tables.data();
}
