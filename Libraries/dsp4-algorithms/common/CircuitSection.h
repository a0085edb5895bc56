#pragma once

#include <array>
#include <cstddef>

// A linear circuit stage of order m (1 to 6), given as its analog transfer function
//     H(s) = (p0 + p1 s + ... + pm s^m) / (d0 + d1 s + ... + dm s^m),
// whose coefficients the owning stage works out from its component values and control positions,
// and run as the bilinear transform without prewarping, s = K (1 - z^-1) / (1 + z^-1) with K = 2 fs:
// the z^-j coefficient is the sum over k of p_k K^k times the z^-j coefficient of
// (1 - z^-1)^k (1 + z^-1)^(m - k). The owner re-tunes it once per block from its smoothed controls;
// the filter runs in double (direct form I, or transposed direct form II) and stores float. clear()
// zeroes the history (a control applied at once). One owner thread; nothing allocates.
template <int Order> class CircuitSection {
    static_assert(Order >= 1 && Order <= 6, "a circuit section is of order 1 to 6");

public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers of s

    explicit CircuitSection(double sampleRate) : k(2.0 * sampleRate) {}

    void setAnalog(const Polynomial& numerator, const Polynomial& denominator) {
        b = digital(numerator);
        a = digital(denominator);
        inverseA0 = 1.0 / a[0];
    }

    // block[i] = H(block[i]) for count samples, in place.
    void process(float* block, int count) {
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            double y = b[0] * x;
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xHistory[j] - a[j + 1] * yHistory[j];
            }
            y *= inverseA0;
            for (int j = Order - 1; j > 0; --j) {
                xHistory[j] = xHistory[j - 1];
                yHistory[j] = yHistory[j - 1];
            }
            xHistory[0] = x;
            yHistory[0] = y;
            block[i] = static_cast<float>(y);
        }
    }

    // The same filter in transposed direct form II: y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1).
    void processTransposed(float* block, int count) {
        const double inverse = inverseA0;
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            const double y = (b[0] * x) * inverse + xHistory[0];
            for (int j = 0; j + 1 < Order; ++j) {
                xHistory[j] = (b[j + 1] * x - a[j + 1] * y) * inverse + xHistory[j + 1];
            }
            xHistory[Order - 1] = (b[Order] * x - a[Order] * y) * inverse;
            block[i] = static_cast<float>(y);
        }
    }

    void clear() {
        xHistory.fill(0.0);
        yHistory.fill(0.0);
    }

    // The digital coefficients (z^0 first), for the tests of a stage's tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

private:
    // (1 - z^-1)^k (1 + z^-1)^(m - k), z^0 first, for every k: the bilinear expansion.
    static constexpr std::array<std::array<double, Order + 1>, Order + 1> expansion() {
        std::array<std::array<double, Order + 1>, Order + 1> rows{};
        for (int power = 0; power <= Order; ++power) {
            std::array<double, Order + 1> row{};
            row[0] = 1.0;
            for (int factor = 0; factor < Order; ++factor) {
                const double sign = factor < power ? -1.0 : 1.0;
                for (int j = Order; j > 0; --j) {
                    row[static_cast<std::size_t>(j)] += sign * row[static_cast<std::size_t>(j - 1)];
                }
            }
            rows[static_cast<std::size_t>(power)] = row;
        }
        return rows;
    }

    Polynomial digital(const Polynomial& p) const {
        static constexpr auto rows = expansion();
        Polynomial out{};
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            const double scaled = p[power] * kPower;
            for (std::size_t j = 0; j <= Order; ++j) {
                out[j] += scaled * rows[power][j];
            }
            kPower *= k;
        }
        return out;
    }

    double k;
    Polynomial b{};
    Polynomial a{1.0};
    double inverseA0 = 1.0;
    std::array<double, Order> xHistory{};
    std::array<double, Order> yHistory{};
};

// p (c0 + c1 s) for a polynomial p in ascending powers of s, its top power dropped: how the stages
// build a network's polynomials from its first-order factors.
template <std::size_t N> std::array<double, N> timesLinear(const std::array<double, N>& p, double c0, double c1) {
    std::array<double, N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        out[k] = c0 * p[k] + (k > 0 ? c1 * p[k - 1] : 0.0);
    }
    return out;
}
