#pragma once

// Odd-symmetric rational transfer curve y = sign(x)·P(|x|)/Q(|x|), numerator and denominator of
// the same order N. The table (owned by the caller, 2·(N + 1) floats) holds the numerator's
// coefficients from the highest power down to the constant, then the denominator's in the same
// order; its denominator must have no zero on the input range. Stateless; nothing allocates,
// locks or logs.
class PolyShaper {
public:
    PolyShaper(int order, const float* table) : order_(order), table_(table) {}

    float process(float x) const {
        const float u = x < 0.0f ? -x : x;
        const float ratio = horner(table_, u) / horner(table_ + order_ + 1, u);
        return x >= 0.0f ? ratio : -ratio;
    }

    // The caller's table this curve reads.
    const float* table() const { return table_; }

    // in and out may be the same buffer.
    void processBlock(const float* in, float* out, int count) const {
        for (int i = 0; i < count; ++i) {
            out[i] = process(in[i]);
        }
    }

private:
    // Horner's rule over order_ + 1 coefficients, four steps per loop turn.
    float horner(const float* c, float u) const {
        float acc = c[0];
        int i = 1;
        for (; i + 4 <= order_ + 1; i += 4) {
            acc = acc * u + c[i];
            acc = acc * u + c[i + 1];
            acc = acc * u + c[i + 2];
            acc = acc * u + c[i + 3];
        }
        for (; i <= order_; ++i) {
            acc = acc * u + c[i];
        }
        return acc;
    }

    int order_;
    const float* table_;
};
