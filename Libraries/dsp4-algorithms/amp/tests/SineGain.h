#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

// The gain in dB of run(block), which processes one block of blockSize samples in place, for a sine
// of `hz` at `level`, measured over the second half of a third of a second.
inline double sineGainDb(const std::function<void(float*)>& run, int blockSize, float rate, double hz, float level) {
    constexpr double kPi = 3.14159265358979323846;
    const int blocks = static_cast<int>(rate / 3.0f) / blockSize;
    double in = 0.0, out = 0.0;
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < blockSize; ++i) {
            const int n = b * blockSize + i;
            block[static_cast<std::size_t>(i)] = level * static_cast<float>(std::sin(2.0 * kPi * hz * n / rate));
        }
        const std::vector<float> x = block;
        run(block.data());
        if (b >= blocks / 2) {
            for (int i = 0; i < blockSize; ++i) {
                in += static_cast<double>(x[static_cast<std::size_t>(i)]) * x[static_cast<std::size_t>(i)];
                out += static_cast<double>(block[static_cast<std::size_t>(i)]) * block[static_cast<std::size_t>(i)];
            }
        }
    }
    return 10.0 * std::log10(out / in);
}
