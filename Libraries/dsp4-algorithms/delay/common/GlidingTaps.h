#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Read taps on one delay line, each gliding toward its target delay (in samples) through a
// one-pole (2 Hz unless given) once a sample, and read through its own first-order allpass interpolator. The
// vectors are sized once, at construction.
class GlidingTaps {
public:
    GlidingTaps(std::size_t count, float sampleRate, float glideHz = 2.0f)
        : glide(1.0f - std::exp(-2.0f * 3.14159265358979f * glideHz / sampleRate)), fraction(count, 0.0f),
          allpass(count, 0.0f), readPosition(count, 0), target(count, 0.0f), current(count, 0.0f) {}

    std::size_t size() const { return target.size(); }

    // Target and current delay both, the read position placed for it.
    void place(std::size_t k, float samples, int writePosition) {
        target[k] = current[k] = samples;
        const float c = std::ceil(samples);
        readPosition[k] = writePosition - static_cast<int>(c);
        fraction[k] = c - samples;
    }

    void setTarget(std::size_t k, float samples) { target[k] = samples; }
    void setCurrent(std::size_t k, float samples) { current[k] = samples; }
    float getTarget(std::size_t k) const { return target[k]; }
    float getCurrent(std::size_t k) const { return current[k]; }

    // One glide step of every tap, and its read position ceil(d) behind the write position.
    void update(int writePosition, int length) {
        for (std::size_t k = 0; k < target.size(); ++k) {
            float& d = current[k];
            d += (target[k] - d) * glide;
            const float c = std::ceil(d);
            int r = d > static_cast<float>(writePosition)
                        ? writePosition + static_cast<int>(static_cast<float>(length) - c)
                        : writePosition - static_cast<int>(c);
            if (r >= length) {
                r -= length;
            }
            readPosition[k] = r;
            fraction[k] = c - d;
        }
    }

    float read(std::size_t k, const std::vector<float>& line) {
        const int r = readPosition[k];
        const int next = r + 1 == static_cast<int>(line.size()) ? 0 : r + 1;
        const float f = fraction[k];
        const float y = f * line[static_cast<std::size_t>(next)] + line[static_cast<std::size_t>(r)] - f * allpass[k];
        allpass[k] = y;
        return y;
    }

    // Current delays onto their targets; interpolator memories cleared.
    void reset() {
        std::copy(target.begin(), target.end(), current.begin());
        std::fill(allpass.begin(), allpass.end(), 0.0f);
    }

    void clearInterpolators() { std::fill(allpass.begin(), allpass.end(), 0.0f); }

private:
    float glide;
    std::vector<float> fraction;
    std::vector<float> allpass;
    std::vector<int> readPosition;
    std::vector<float> target;
    std::vector<float> current;
};
