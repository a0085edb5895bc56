#pragma once

#include <array>

// A linear circuit stage of order 2 or 3, given as its analog transfer function
//     H(s) = (p0 + p1 s + p2 s^2 + p3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3)
// (p3 = d3 = 0 for order 2), whose coefficients the owning stage works out from its component
// values and control positions, and run as the bilinear transform without prewarping,
// s = K (1 - z^-1) / (1 + z^-1) with K = 2 fs. The owner re-tunes it once per block from its
// smoothed controls; the filter itself runs in double and stores float. clear() zeroes the
// history (a control applied at once). One owner thread; nothing allocates.
template <int Order> class CircuitSection {
    static_assert(Order == 2 || Order == 3, "a circuit section is of order 2 or 3");

public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers of s

    explicit CircuitSection(double sampleRate) : k(2.0 * sampleRate), k2(k * k), k3(k2 * k) {}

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

    void clear() {
        xHistory.fill(0.0);
        yHistory.fill(0.0);
    }

    // The digital coefficients (z^0 first), for the tests of a stage's tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

private:
    Polynomial digital(const Polynomial& p) const {
        if constexpr (Order == 3) {
            return {p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
                    3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
        } else {
            return {p[0] + p[1] * k + p[2] * k2, 2.0 * p[0] - 2.0 * p[2] * k2, p[0] - p[1] * k + p[2] * k2};
        }
    }

    double k;
    double k2;
    double k3;
    Polynomial b{};
    Polynomial a{1.0};
    double inverseA0 = 1.0;
    std::array<double, Order> xHistory{};
    std::array<double, Order> yHistory{};
};
