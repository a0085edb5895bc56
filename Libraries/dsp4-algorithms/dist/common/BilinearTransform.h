#pragma once

#include <array>
#include <cstddef>

// The bilinear transform without prewarping, s = k (1 - z^-1) / (1 + z^-1), of an analog polynomial
// for the drives' circuit stages that hold their own coefficients.
namespace bilinear_transform {

// The z^-j coefficients of (1 - z^-1)^power (1 + z^-1)^(Order - power), by power of s.
template <int Order> constexpr std::array<std::array<double, Order + 1>, Order + 1> expansion() {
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

// p (ascending powers of s) multiplied through by (1 + z^-1)^Order: each z^-j coefficient the sum,
// from s^0 up, of (p_power k^power) times its expansion integer, kPowers holding 1, k, k^2, ...
template <int Order>
std::array<double, Order + 1> transform(const std::array<double, Order + 1>& p,
                                        const std::array<double, Order + 1>& kPowers) {
    static constexpr auto rows = expansion<Order>();
    std::array<double, Order + 1> out{};
    for (std::size_t power = 0; power <= Order; ++power) {
        const double scaled = p[power] * kPowers[power];
        for (std::size_t j = 0; j <= Order; ++j) {
            out[j] += scaled * rows[power][j];
        }
    }
    return out;
}

} // namespace bilinear_transform
