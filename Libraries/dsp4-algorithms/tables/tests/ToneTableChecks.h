#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/ThreeDli.h"

// Checks of the 5 x 5 x 5 three-band tone tables (record (25 c1 + 5 c2 + c3) x 5: low, mid and high
// gain, lower and upper crossover Hz) shared by the amps' and drives' tests.
namespace tonetable {

using Record = std::array<float, 5>;

inline std::size_t offsetOf(int step1, int step2, int step3) {
    return static_cast<std::size_t>((25 * step1 + 5 * step2 + step3) * 5);
}

// The record at the grid steps, each value to the digits it is given with (relative 1e-6).
inline void expectRecord(const float* table, int step1, int step2, int step3, const Record& stated,
                         const std::string& name) {
    const std::size_t start = offsetOf(step1, step2, step3);
    for (std::size_t c = 0; c < 5; ++c) {
        EXPECT_NEAR(table[start + c], stated[c], 1e-6f * std::max(1.0f, std::fabs(stated[c])))
            << name << " record " << step1 << step2 << step3 << " column " << c;
    }
}

// The lowest and highest value of a column over the whole table, each met to its own digits.
struct Extent {
    int column;
    float lowest;
    float highest;
    float halfDigit; // half a unit of the extent's last digit
};

inline void expectExtents(const float* table, const std::vector<Extent>& extents, const std::string& name) {
    for (const Extent& e : extents) {
        float lowest = table[e.column];
        float highest = table[e.column];
        for (std::size_t r = 0; r < 125; ++r) {
            lowest = std::min(lowest, table[r * 5 + static_cast<std::size_t>(e.column)]);
            highest = std::max(highest, table[r * 5 + static_cast<std::size_t>(e.column)]);
        }
        EXPECT_NEAR(lowest, e.lowest, e.halfDigit) << name << " column " << e.column << " lowest";
        EXPECT_NEAR(highest, e.highest, e.halfDigit) << name << " column " << e.column << " highest";
    }
    for (std::size_t r = 0; r < 125; ++r) {
        EXPECT_LT(table[r * 5 + 3], table[r * 5 + 4]) << name << " record " << r << ": crossovers out of order";
    }
}

// The gain in dB at hz of the two-one-pole band splitter holding `record` at rate fs.
inline double splitterGainDb(const Record& record, double hz, double fs) {
    const std::complex<double> zInverse = std::polar(1.0, -2.0 * 3.14159265358979 * hz / fs);
    auto onePole = [&](double cornerHz) {
        const double p = std::exp(-2.0 * 3.14159265358979 * cornerHz / fs);
        return (1.0 - p) / (1.0 - p * zInverse);
    };
    const std::complex<double> upper = onePole(record[4]);
    const std::complex<double> lower = onePole(record[3]) * upper;
    const std::complex<double> h =
        static_cast<double>(record[0]) * lower + static_cast<double>(record[1]) * (upper - lower) +
        static_cast<double>(record[2]) * (1.0 - upper);
    return 20.0 * std::log10(std::abs(h));
}

// A settled sine of hz through the interpolator (gains snapped), its gain in dB.
inline double measuredGainDb(ThreeDli& tone, double hz, double fs) {
    tone.reset();
    const int settle = static_cast<int>(fs / 4.0);
    const double cycles = std::max(4.0, std::floor(hz * 0.25));
    const int count = static_cast<int>(std::lround(cycles * fs / hz));
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < settle + count; ++i) {
        const double phase = 2.0 * 3.14159265358979 * hz * static_cast<double>(i) / fs;
        const double y = tone.process(static_cast<float>(std::sin(phase)));
        if (i >= settle) {
            re += y * std::sin(phase);
            im += y * std::cos(phase);
        }
    }
    return 20.0 * std::log10(2.0 * std::sqrt(re * re + im * im) / count);
}

} // namespace tonetable
