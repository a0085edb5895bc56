#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/kernels/WideSplineLanes.h"

// A fitted spline table evaluated in double precision: the float rows of the table, widened once at
// construction into rows this object owns, behind a CubicSpline<N, double>, so a curve whose terms
// cancel near its steep middle keeps its precision. The drives and the amp stages share it.
// The span forms run whole vectors through the lanes of wide_spline (kernels/WideSplineLanes.h) and
// the rest through the Plain forms, which are the reference: every form gives their bits.
// It spans the table's float range, which is the curve's for curves whose ranges are known only to a
// float's precision.
// Not copyable (the evaluator points into the rows). Stateless after construction.
template <int N> class WideSpline {
public:
    // From a fitted table: anything with float or double rows[N + 1][4], scale, lo and hi
    // (tables::FittedSpline<N>, tables::FittedSplineDouble<N>).
    template <class Fitted>
    explicit WideSpline(const Fitted& curve) : WideSpline(curve.rows, curve.scale, curve.lo, curve.hi) {}
    WideSpline(const float (&tableRows)[N + 1][4], float scale, float lo, float hi)
        : WideSpline(widen(tableRows), scale, lo, hi) {}
    // From double rows, taken as they are (tables::FittedSplineDouble<N>).
    WideSpline(const double (&tableRows)[N + 1][4], float scale, float lo, float hi)
        : WideSpline(widen(tableRows), scale, lo, hi) {}
    WideSpline(const WideSpline&) = delete;
    WideSpline& operator=(const WideSpline&) = delete;

    // The curve at x; a NaN input gives NaN (for stages that keep NaN out before the curve).
    double calc(double x) { return spline.calc(x); }
    // The curve at x, rounded to float; a NaN input reads the curve at 0.
    float operator()(float x) { return static_cast<float>(spline.calc(x == x ? static_cast<double>(x) : 0.0)); }
    // The same in double throughout, for stages that chain curves without rounding between them.
    double inDouble(double x) { return spline.calc(x == x ? x : 0.0); }

    // span[i] = float(calc(span[i])) over samples samples in place, sample by sample: the reference.
    void processSpanPlain(float* span, int samples) {
        for (int i = 0; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i]));
        }
    }
    // span[i] = float(calc(span[i] * inputScale)) * outputScale, the two scalings in float.
    void processSpanScaledPlain(float* span, int samples, float inputScale, float outputScale) {
        for (int i = 0; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
        }
    }

    // processSpanPlain, two samples at a time in vector lanes where the machine has them.
    void processSpan(float* span, int samples) {
        const int done = wide_spline::spanTwo(constants(), span, samples);
        processSpanPlain(span + done, samples - done);
    }
    // processSpanScaledPlain the same way.
    void processSpanScaled(float* span, int samples, float inputScale, float outputScale) {
        const int done = wide_spline::spanTwoScaled(constants(), span, samples, inputScale, outputScale);
        processSpanScaledPlain(span + done, samples - done, inputScale, outputScale);
    }

    // processSpan, four samples at a time in AVX2 lanes where the machine has them (the rest as
    // processSpan runs it).
    void processSpanWide(float* span, int samples) {
        const int done = wide_spline::spanFour(constants(), span, samples);
        processSpan(span + done, samples - done);
    }
    // processSpanScaled the same way.
    void processSpanScaledWide(float* span, int samples, float inputScale, float outputScale) {
        const int done = wide_spline::spanFourScaled(constants(), span, samples, inputScale, outputScale);
        processSpanScaled(span + done, samples - done, inputScale, outputScale);
    }

    // processSpanWide and processSpanScaledWide with each four samples' rows fetched while the four
    // before them are evaluated, so a long span's loads overlap its arithmetic.
    void processSpanWideAhead(float* span, int samples) {
        const int done = wide_spline::spanFourAhead(constants(), span, samples);
        processSpan(span + done, samples - done);
    }
    void processSpanScaledWideAhead(float* span, int samples, float inputScale, float outputScale) {
        const int done = wide_spline::spanFourScaledAhead(constants(), span, samples, inputScale, outputScale);
        processSpanScaled(span + done, samples - done, inputScale, outputScale);
    }

    // processSpanWideAhead and processSpanScaledWideAhead, eight samples at a time in AVX-512 lanes
    // where the machine has them (the rest as the four-lane forms run it).
    void processSpanEight(float* span, int samples) {
        const int done = wide_spline::spanEight(constants(), span, samples);
        processSpanWideAhead(span + done, samples - done);
    }
    void processSpanScaledEight(float* span, int samples, float inputScale, float outputScale) {
        const int done = wide_spline::spanEightScaled(constants(), span, samples, inputScale, outputScale);
        processSpanScaledWideAhead(span + done, samples - done, inputScale, outputScale);
    }

    // What the evaluator holds, for the lanes.
    wide_spline::CurveConstants constants() const {
        return {rows.data(),
                hi_,
                lo_,
                factor_,
                scale_,
                CubicSpline<N, double>::kInteriorSegments - 1,
                CubicSpline<N, double>::kAboveRow,
                CubicSpline<N, double>::kBelowRow};
    }

private:
    using Rows = std::array<double[4], N + 1>;

    WideSpline(const Rows& wideRows, float scale, float lo, float hi)
        : rows(wideRows), spline(rows.data(), static_cast<double>(scale), lo, hi), scale_(scale), lo_(lo),
          hi_(hi), factor_(static_cast<double>(CubicSpline<N, double>::kInteriorSegments) / (hi_ - lo_)) {}

    static Rows widen(const double (&tableRows)[N + 1][4]) {
        Rows wide{};
        for (std::size_t r = 0; r < wide.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                wide[r][c] = tableRows[r][c];
            }
        }
        return wide;
    }

    static Rows widen(const float (&tableRows)[N + 1][4]) {
        Rows wide{};
        for (std::size_t r = 0; r < wide.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                wide[r][c] = tableRows[r][c];
            }
        }
        return wide;
    }

    Rows rows;
    CubicSpline<N, double> spline;
    // The evaluator's scale, range and position factor, the last taken as the evaluator takes it,
    // (N - 1) / (hi - lo).
    double scale_;
    double lo_;
    double hi_;
    double factor_;
};

// The same span forms over a CubicSpline<N, double> that reads rows it does not own (rows widened
// once and kept by the algorithm): the evaluator's constants taken from the spline itself, the same
// lanes and the same plain forms, so every form gives calc's bits, as WideSpline's do.
template <int N> wide_spline::CurveConstants constantsOf(const CubicSpline<N, double>& curve) {
    return {curve.rows(),
            curve.upper(),
            curve.lower(),
            static_cast<double>(CubicSpline<N, double>::kInteriorSegments) / (curve.upper() - curve.lower()),
            curve.scale(),
            CubicSpline<N, double>::kInteriorSegments - 1,
            CubicSpline<N, double>::kAboveRow,
            CubicSpline<N, double>::kBelowRow};
}

// A CubicSpline<N, double> an algorithm holds over rows widened once, read the way WideSpline reads
// its own spline: each form below gives the bits of the WideSpline form it is named after, through
// the same lanes in the same order.
namespace double_curve {

// WideSpline::operator(): the curve at x, rounded to float; a NaN input reads the curve at 0.
template <int N> float at(const CubicSpline<N, double>& curve, float x) {
    return static_cast<float>(curve.evaluate(x == x ? static_cast<double>(x) : 0.0));
}

// WideSpline::inDouble: the same in double throughout.
template <int N> double inDouble(const CubicSpline<N, double>& curve, double x) {
    return curve.evaluate(x == x ? x : 0.0);
}

// WideSpline::processSpanWide: span[i] = float(evaluate(span[i])) in place, four samples at a time in
// AVX2 lanes, then two, then one by one (a NaN input gives NaN).
template <int N> void spanWide(const CubicSpline<N, double>& curve, float* span, int samples) {
    const wide_spline::CurveConstants constants = constantsOf(curve);
    int done = wide_spline::spanFour(constants, span, samples);
    done += wide_spline::spanTwo(constants, span + done, samples - done);
    for (int i = done; i < samples; ++i) {
        span[i] = static_cast<float>(curve.evaluate(span[i]));
    }
}

// processSpanAround: span[i] = float(second(middle(float(first(span[i]))))), middle (which may keep
// state) taken on the samples in their order, two samples a vector, then one by one.
template <int N, int M, class Middle>
void spanAround(const CubicSpline<N, double>& first, const CubicSpline<M, double>& second, float* span, int samples,
                Middle&& middle) {
    const int done = wide_spline::spanTwoAround(constantsOf(first), constantsOf(second), span, samples, middle);
    for (int i = done; i < samples; ++i) {
        span[i] = static_cast<float>(second.evaluate(middle(static_cast<float>(first.evaluate(span[i])))));
    }
}

} // namespace double_curve

// span[i] = float(curve.evaluate(span[i])) in place, four samples at a time in AVX2 lanes (each
// four's rows fetched while the four before them are evaluated), then two, then one by one.
template <int N> void processSpanWideAhead(const CubicSpline<N, double>& curve, float* span, int samples) {
    const wide_spline::CurveConstants constants = constantsOf(curve);
    int done = wide_spline::spanFourAhead(constants, span, samples);
    done += wide_spline::spanTwo(constants, span + done, samples - done);
    for (int i = done; i < samples; ++i) {
        span[i] = static_cast<float>(curve.evaluate(span[i]));
    }
}

// span[i] = float(second.evaluate(float(first.evaluate(span[i])))) in place, the first curve's value
// rounded to float before the second reads it, four samples at a time in AVX2 lanes, then one by one.
template <int N, int M>
void processSpanAfterWide(const CubicSpline<N, double>& first, const CubicSpline<M, double>& second, float* span,
                          int samples) {
    const int done = wide_spline::spanFourAfter(constantsOf(first), constantsOf(second), span, samples);
    for (int i = done; i < samples; ++i) {
        span[i] = static_cast<float>(second.evaluate(static_cast<float>(first.evaluate(span[i]))));
    }
}

// span[i] = float(second.calc(first.calc(span[i]))) over samples samples in place, the two curves
// chained in double as calc chains them, sample by sample: the reference.
template <int N, int M>
void processSpanThroughPlain(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(second.calc(first.calc(span[i])));
    }
}

// processSpanThroughPlain, two samples at a time in vector lanes where the machine has them.
template <int N, int M> void processSpanThrough(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    const int done = wide_spline::spanTwoThrough(first.constants(), second.constants(), span, samples);
    processSpanThroughPlain(first, second, span + done, samples - done);
}

// processSpanThrough, four samples at a time in AVX2 lanes where the machine has them.
template <int N, int M>
void processSpanThroughWide(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    const int done = wide_spline::spanFourThrough(first.constants(), second.constants(), span, samples);
    processSpanThrough(first, second, span + done, samples - done);
}

// span[i] = float(second.calc(float(first.calc(span[i])))) over samples samples in place, sample by
// sample: the two curves one after the other, the first one's value rounded to float before the
// second reads it (as a pass of each over the span gives it): the reference.
template <int N, int M>
void processSpanAfterPlain(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(second.calc(static_cast<float>(first.calc(span[i]))));
    }
}

// processSpanAfterPlain, four samples at a time in AVX2 lanes where the machine has them.
template <int N, int M> void processSpanAfterWide(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    const int done = wide_spline::spanFourAfter(first.constants(), second.constants(), span, samples);
    processSpanAfterPlain(first, second, span + done, samples - done);
}

// span[i] = float(second.calc(middle(float(first.calc(span[i]))))) sample by sample, middle (which
// may keep state) taken on the samples in their order: the reference.
template <int N, int M, class Middle>
void processSpanAroundPlain(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples, Middle&& middle) {
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(second.calc(middle(static_cast<float>(first.calc(span[i])))));
    }
}

// processSpanAroundPlain with each curve two samples a vector where the machine has them.
template <int N, int M, class Middle>
void processSpanAround(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples, Middle&& middle) {
    const int done = wide_spline::spanTwoAround(first.constants(), second.constants(), span, samples, middle);
    processSpanAroundPlain(first, second, span + done, samples - done, middle);
}
