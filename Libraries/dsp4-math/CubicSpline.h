#pragma once

// Memoryless transfer curves of uniformly spaced cubic segments, for T = float or double.
template <typename T> class ICubicSpline {
public:
    virtual ~ICubicSpline() = default;
    // dst[i] = calc(src[i]); dst may equal src.
    virtual void processBlock(const T* src, T* dst, int count) = 0;
    virtual T calc(T x) = 0;
};

// N - 1 interior segments evenly spread over [lo, hi], plus an end row below lo (row N - 1) and
// one above hi (row N). Row r holds the cubic, quadratic, linear and constant coefficient of a
// polynomial in the input x itself. The row of an input is found with one multiply and one
// truncation; x = hi lands in the last interior segment.
//
// Stateless; the table of N + 1 rows belongs to the algorithm and must outlive this object.
template <int N, typename T> class CubicSpline : public ICubicSpline<T> {
    static_assert(N >= 2, "a spline needs at least one interior segment");

public:
    using Row = T[4];

    CubicSpline(const Row* coefficients, T scale, T lo, T hi)
        : coefficients_(coefficients), scale_(scale), lo_(lo), hi_(hi), range_(hi - lo) {}

    void processBlock(const T* src, T* dst, int count) override {
        for (int i = 0; i < count; ++i) {
            dst[i] = this->calc(src[i]);
        }
    }

    T calc(T x) override {
        const Row& r = coefficients_[rowFor(x)];
        return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * scale_;
    }

    int rowFor(T x) const {
        if (x > hi_) {
            return kAboveRow;
        }
        if (x < lo_) {
            return kBelowRow;
        }
        const T position = (static_cast<T>(kInteriorSegments) / range_) * (x - lo_);
        if (position >= static_cast<T>(kInteriorSegments)) {
            return kInteriorSegments - 1;
        }
        // NaN compares false everywhere above; it takes row 0 rather than an undefined index.
        return position >= T(0) ? static_cast<int>(position) : 0;
    }

    static constexpr int kInteriorSegments = N - 1;
    static constexpr int kBelowRow = N - 1;
    static constexpr int kAboveRow = N;

private:
    const Row* coefficients_;
    T scale_;
    T lo_;
    T hi_;
    T range_;
};
