#pragma once

#include <array>

// An analog-modelled filter of order M: H(s) = N(s)/D(s) (s in radians per second, coefficients
// given from s^0 up) turned into a digital filter by the bilinear transform s = K(1 - z^-1)/(1 +
// z^-1), K = 2 x sampleRate, without pre-warping: b_k = sum_j n_j K^j c(j, k), with c(j, k) the
// coefficient of z^-k in (1 - z^-1)^j (1 + z^-1)^(M - j), and a_k likewise. Each sample is
// y = (sum b_k x[n-k] - sum_{k>=1} a_k y[n-k]) / a0 in double precision from the float input;
// the output is rounded to float, the history keeps the double values.
//
// Coefficients are computed once by the constructor; processing allocates, locks and logs
// nothing; one owner thread.
template <int M> class AnalogModelFilter {
public:
    using Polynomial = std::array<double, M + 1>;

    AnalogModelFilter(int blockSize, float sampleRate, const Polynomial& numerator, const Polynomial& denominator)
        : blockSize(blockSize), k(2.0 * static_cast<double>(sampleRate)) {
        design(numerator, denominator);
    }

    // New prototype coefficients; the history stays (a control-rate redesign between blocks).
    void design(const Polynomial& numerator, const Polynomial& denominator) {
        double kPower = 1.0;
        b.fill(0.0);
        a.fill(0.0);
        for (int j = 0; j <= M; ++j) {
            // (1 - z^-1)^j (1 + z^-1)^(M - j)
            Polynomial c{};
            c[0] = 1.0;
            for (int f = 0; f < M; ++f) {
                const double sign = f < j ? -1.0 : 1.0;
                for (int i = f + 1; i > 0; --i) {
                    c[static_cast<std::size_t>(i)] += sign * c[static_cast<std::size_t>(i - 1)];
                }
            }
            for (int i = 0; i <= M; ++i) {
                b[static_cast<std::size_t>(i)] +=
                    numerator[static_cast<std::size_t>(j)] * kPower * c[static_cast<std::size_t>(i)];
                a[static_cast<std::size_t>(i)] +=
                    denominator[static_cast<std::size_t>(j)] * kPower * c[static_cast<std::size_t>(i)];
            }
            kPower *= k;
        }
        inverseA0 = 1.0 / a[0];
    }

    float processSample(float input) {
        const double x0 = static_cast<double>(input);
        double sum = b[0] * x0;
        for (int i = 1; i <= M; ++i) {
            sum += b[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)] -
                   a[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
        }
        const double out = sum * inverseA0;
        for (int i = M; i > 1; --i) {
            x[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i - 1)];
            y[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i - 1)];
        }
        x[1] = x0;
        y[1] = out;
        return static_cast<float>(out);
    }
    // blockSize samples from [first, ...) into out (may be the same).
    void process(const float* first, const float* /*last*/, float* out) {
        for (int i = 0; i < blockSize; ++i) {
            out[i] = processSample(first[i]);
        }
    }
    void processInPlace(float* buffer) { process(buffer, buffer + blockSize, buffer); }
    void reset() {
        x.fill(0.0);
        y.fill(0.0);
    }

    // The digital coefficients, b from z^0 up, then a.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

private:
    int blockSize;
    double k; // 2 x sampleRate
    Polynomial b;
    Polynomial a;
    double inverseA0 = 1.0;
    Polynomial x{}; // x[k] is the input k samples ago (x[0] unused)
    Polynomial y{};
};
