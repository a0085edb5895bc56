#pragma once

#include <array>
#include <cstddef>

// A circuit section given as an s-domain transfer function N(s)/D(s) of order M (coefficients in
// ascending powers of s), digitised by the bilinear transform s = k (1 - z^-1)/(1 + z^-1) with k
// twice the rate it runs at (no pre-warping), divided through by the z^0 coefficient of the
// denominator, and run in direct form I in double precision. setAnalog may run every sample (the
// history stays); process allocates, locks and logs nothing. One owner thread.
template <int M> class AnalogSection {
public:
    using Poly = std::array<double, M + 1>;

    explicit AnalogSection(double rate) : k_(2.0 * rate) {
        // basis_[p][j]: the z^-j coefficient of k^p (1 - z^-1)^p (1 + z^-1)^(M - p).
        for (int p = 0; p <= M; ++p) {
            Poly poly{};
            poly[0] = 1.0;
            int degree = 0;
            for (int f = 0; f < M; ++f) {
                const double sign = f < p ? -1.0 : 1.0; // (1 - z^-1) for the first p factors
                for (int j = degree + 1; j >= 1; --j) {
                    poly[static_cast<std::size_t>(j)] += sign * poly[static_cast<std::size_t>(j - 1)];
                }
                ++degree;
            }
            double kp = 1.0;
            for (int i = 0; i < p; ++i) {
                kp *= k_;
            }
            for (int j = 0; j <= M; ++j) {
                basis_[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)] =
                    kp * poly[static_cast<std::size_t>(j)];
            }
        }
    }

    void setAnalog(const Poly& numerator, const Poly& denominator) {
        Poly b{};
        Poly a{};
        for (std::size_t p = 0; p <= M; ++p) {
            for (std::size_t j = 0; j <= M; ++j) {
                b[j] += numerator[p] * basis_[p][j];
                a[j] += denominator[p] * basis_[p][j];
            }
        }
        const double norm = a[0] != 0.0 ? 1.0 / a[0] : 0.0;
        for (std::size_t j = 0; j <= M; ++j) {
            b_[j] = b[j] * norm;
            a_[j] = a[j] * norm;
        }
    }

    float process(float input) {
        const double x = input;
        double y = b_[0] * x;
        for (std::size_t j = 1; j <= M; ++j) {
            y += b_[j] * x_[j - 1] - a_[j] * y_[j - 1];
        }
        for (std::size_t j = M - 1; j > 0; --j) {
            x_[j] = x_[j - 1];
            y_[j] = y_[j - 1];
        }
        x_[0] = x;
        y_[0] = y;
        return static_cast<float>(y);
    }

    void reset() {
        x_.fill(0.0);
        y_.fill(0.0);
    }

private:
    double k_;
    std::array<Poly, M + 1> basis_{};
    Poly b_{};
    Poly a_{};
    std::array<double, M> x_{};
    std::array<double, M> y_{};
};
