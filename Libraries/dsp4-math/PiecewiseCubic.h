#pragma once

// Memoryless transfer curve of eight cubic segments over seven ascending breakpoints. Each
// segment is ((a·x + b)·x + c)·x + d in the input x itself (not relative to the segment start),
// times an output scale. calc() clamps the input to [lo, hi]; the end-row form evaluates two
// extra rows (8 below lo, 9 above hi) at the unclamped input instead.
//
// Stateless after construction; the tables belong to the algorithm and must outlive this object.
class PiecewiseCubic {
public:
    using Row = float[4];
    static constexpr int kBreakpoints = 7;
    static constexpr int kSegments = 8;

    // Tag for the constructors whose coefficient table has the two end rows (10 rows in all).
    struct WithEndRows {};
    static constexpr WithEndRows kWithEndRows{};

    PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float limit);
    PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float lo, float hi);
    PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float limit);
    PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float lo, float hi);

    // The factor every segment's value is multiplied by.
    float getScale() const { return scale_; }

    float calc(float x) const {
        x = x > lo_ ? x : lo_;
        x = x < hi_ ? x : hi_;
        return evaluate(coefficients_[segment(x)], x);
    }

    // calc() with the cubic evaluated in double precision (for curves whose segments cancel
    // large terms), times the scale, rounded once to float.
    float calcPrecise(float x) const {
        x = x > lo_ ? x : lo_;
        x = x < hi_ ? x : hi_;
        const Row& r = coefficients_[segment(x)];
        const double v = x;
        return static_cast<float>((((r[0] * v + r[1]) * v + r[2]) * v + r[3]) * static_cast<double>(scale_));
    }

    // Outside [lo, hi] the end rows at x itself. A curve built without end rows has no table
    // entries there and behaves as calc().
    float calcWithEnds(float x) const {
        if (belowRow_ < 0) {
            return calc(x);
        }
        if (x > hi_) {
            return evaluate(coefficients_[aboveRow_], x);
        }
        if (x < lo_) {
            return evaluate(coefficients_[belowRow_], x);
        }
        return evaluate(coefficients_[segment(x)], x);
    }

    // calcWithEnds over [first, last); out may be first itself. The row's cubic could be summed
    // expanded, c3·x³ + c2·x² + c1·x + c0, which rounds elsewhere; the curve evaluates it in the
    // nested form used here, and the block form must give calcWithEnds's bits sample for sample,
    // so the nested form holds for both.
    // Run through the lane forms (eight samples a vector where the machine has them), which give
    // calcWithEnds's bits sample for sample.
    void processBlockWithEnds(const float* first, const float* last, float* out) const {
        calcBlockWithEndsWide(first, out, static_cast<int>(last - first));
    }

    void processBlock(const float* in, float* out, int count) const {
        for (int i = 0; i < count; ++i) {
            out[i] = calc(in[i]);
        }
    }

    // Block forms, four inputs per vector where the machine has SSE2: every lane does the scalar
    // form's comparisons, row choice and cubic in the same order, so out[i] is calc(in[i]) (or
    // calcWithEnds(in[i])) bit for bit. The NaNAsZero forms first read a NaN input as 0 (as the
    // curve stages' flushNaN does). out may be in.
    void calcBlock(const float* in, float* out, int count) const;
    void calcBlockNaNAsZero(const float* in, float* out, int count) const;
    void calcBlockWithEnds(const float* in, float* out, int count) const;
    void calcBlockWithEndsNaNAsZero(const float* in, float* out, int count) const;
    // calcPrecise over a block, two doubles a vector; the same bits. in and out may be one buffer.
    void calcPreciseBlock(const float* in, float* out, int count) const;
    // calcBlock eight inputs a vector where the processor has AVX2 (asked once): each lane the
    // same clamp, comparison tree and cubic in the same order, the row's coefficients taken from
    // the eight segments' columns by a lane permute rather than stored rows read back, so out[i]
    // is calc(in[i]) bit for bit. Elsewhere it is calcBlock. out may be in.
    void calcBlockWide(const float* in, float* out, int count) const;
    // calcBlockWithEnds eight inputs a vector the same way, the end rows' coefficients blended in
    // for the lanes outside [lo, hi], so out[i] is calcWithEnds(in[i]) bit for bit (a curve built
    // without end rows: calcBlockWide). out may be in.
    void calcBlockWithEndsWide(const float* in, float* out, int count) const;
    // calcPreciseBlock the same way: the clamp, the comparison tree and the permuted coefficients in
    // eight float lanes, then the cubic in double four lanes a vector, so out[i] is calcPrecise(in[i])
    // bit for bit. out may be in.
    void calcPreciseBlockWide(const float* in, float* out, int count) const;

private:
    template <bool Ends, bool NaNAsZero> void calcLanes(const float* in, float* out, int count) const;

    // Number of breakpoints strictly below x, by a fixed three-level comparison tree; a value on
    // a breakpoint belongs to the lower segment. NaN falls into segment 0.
    int segment(float x) const {
        const float* bp = breakpoints_;
        if (x > bp[3]) {
            return x > bp[5] ? 6 + (x > bp[6]) : 4 + (x > bp[4]);
        }
        return x > bp[1] ? 2 + (x > bp[2]) : (x > bp[0]);
    }

    float evaluate(const Row& r, float x) const { return (((r[0] * x + r[1]) * x + r[2]) * x + r[3]) * scale_; }

    const Row* coefficients_;
    const float* breakpoints_;
    float scale_;
    float lo_;
    float hi_;
    int belowRow_ = -1;
    int aboveRow_ = -1;
};

// Evaluates two curves (the two channels of a stereo stage) at the same input.
class PiecewiseCubicPair {
public:
    PiecewiseCubicPair(const PiecewiseCubic* first, const PiecewiseCubic* second) : first_(first), second_(second) {}

    void calc(float x, float& outFirst, float& outSecond) const {
        outFirst = first_->calc(x);
        outSecond = second_->calc(x);
    }

private:
    const PiecewiseCubic* first_;
    const PiecewiseCubic* second_;
};
