#pragma once

#include <array>
#include <cstddef>

// Analog networks of order M, N(s) / D(s) with coefficients by ascending power of s, made digital by
// the bilinear transform s = K (1 - z^-1) / (1 + z^-1) without prewarping (K = 2 x the rate): once
// both sides are multiplied through by (1 + z^-1)^M, b[k] and a[k] multiply z^-k, and a[0] stays
// unnormalised. The filters run as direct form I in double, one sample at a time. The amps whose
// tone networks follow their pots recompute the coefficients every sample; nothing here allocates.
namespace analognetwork {

template <std::size_t M> struct Analog {
    std::array<double, M + 1> n{};
    std::array<double, M + 1> d{};
};

template <std::size_t M> struct Digital {
    std::array<double, M + 1> b{};
    std::array<double, M + 1> a{};
};

// weights[j][k]: the coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(M - j), what s^j / K^j becomes.
template <std::size_t M> struct BilinearWeights {
    double weights[M + 1][M + 1] = {};
    constexpr BilinearWeights() {
        for (std::size_t j = 0; j <= M; ++j) {
            double poly[M + 1] = {1.0};
            for (std::size_t f = 0; f < M; ++f) {
                const double sign = f < j ? -1.0 : 1.0;
                for (std::size_t k = M; k > 0; --k) {
                    poly[k] += sign * poly[k - 1];
                }
            }
            for (std::size_t k = 0; k <= M; ++k) {
                weights[j][k] = poly[k];
            }
        }
    }
};

template <std::size_t M>
void bilinearSide(const std::array<double, M + 1>& analog, double k, std::array<double, M + 1>& digital) {
    static constexpr BilinearWeights<M> w{};
    digital.fill(0.0);
    double kj = 1.0;
    for (std::size_t j = 0; j <= M; ++j) {
        const double c = analog[j] * kj;
        for (std::size_t i = 0; i <= M; ++i) {
            digital[i] += c * w.weights[j][i];
        }
        kj *= k;
    }
}

// A fourth-order network whose numerator has no constant term, c = {n1, n2, n3, d0, d1, d2, d3, d4}
// by ascending power of s, made digital with K = k: {b0..b4, a0..a4} (a0 unnormalised), each sum
// written out in a fixed order.
inline std::array<double, 10> bilinearNoConstantNumerator4(const std::array<double, 8>& c, double k) {
    const double n1 = c[0] * k, n2 = c[1] * k * k, n3 = c[2] * k * k * k;
    const double d0 = c[3], d1 = c[4] * k, d2 = c[5] * k * k, d3 = c[6] * k * k * k, d4 = c[7] * k * k * k * k;
    return {n1 + n2 + n3,
            2.0 * n1 - 2.0 * n3,
            -2.0 * n2,
            2.0 * n3 - 2.0 * n1,
            n2 - n1 - n3,
            d0 + d1 + d2 + d3 + d4,
            4.0 * d0 + 2.0 * d1 - 2.0 * d3 - 4.0 * d4,
            6.0 * d0 - 2.0 * d2 + 6.0 * d4,
            4.0 * d0 - 2.0 * d1 + 2.0 * d3 - 4.0 * d4,
            d0 - d1 + d2 - d3 + d4};
}

template <std::size_t M> Digital<M> bilinear(const Analog<M>& h, double k) {
    Digital<M> out;
    bilinearSide<M>(h.n, k, out.b);
    bilinearSide<M>(h.d, k, out.a);
    return out;
}

// c = a x b by ascending powers of s; terms past s^(C - 1) are dropped.
template <std::size_t C, std::size_t A, std::size_t B>
std::array<double, C> times(const std::array<double, A>& a, const std::array<double, B>& b) {
    std::array<double, C> c{};
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B && i + j < C; ++j) {
            c[i + j] += a[i] * b[j];
        }
    }
    return c;
}

// y = (b0 u + b1 x[n-1] + ... - a1 y[n-1] - ...) / a0 over histories of M samples.
template <std::size_t M> class DirectFormI {
public:
    double process(double u, const Digital<M>& c) {
        double acc = c.b[0] * u;
        for (std::size_t i = 0; i < M; ++i) {
            acc += c.b[i + 1] * x_[i] - c.a[i + 1] * y_[i];
        }
        const double y = acc / c.a[0];
        for (std::size_t i = M - 1; i > 0; --i) {
            x_[i] = x_[i - 1];
            y_[i] = y_[i - 1];
        }
        x_[0] = u;
        y_[0] = y;
        return y;
    }
    void reset() {
        x_.fill(0.0);
        y_.fill(0.0);
    }

private:
    std::array<double, M> x_{};
    std::array<double, M> y_{};
};

} // namespace analognetwork
