#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/fitted/FittedCurve.h"

// How the curve tests hold a family's stated values: one list of rows, values and slopes, each as a decimal
// text with its own digits, checked against the generated tables as the evaluators read them. A stated row
// must be in the table as given (rounded to float); a stated value or slope must be met to half a unit in
// its last digit.
namespace tables::curvetest {

// A fitted curve as its stage evaluates it, by name.
struct Curve {
    const char* name;
    std::function<double(float)> value;
    std::function<const float*(int)> row;
    std::function<int(float)> rowFor;
    float scale;
    // For a table of double rows: its rows as stored (row is then empty).
    std::function<const double*(int)> doubleRow = nullptr;
};

template <int N> Curve curveOf(const char* name, const FittedSpline<N>& c) {
    auto spline = std::make_shared<CubicSpline<N, float>>(c.rows, c.scale, c.lo, c.hi);
    return {name, [spline](float x) { return spline->calc(x); }, [&c](int k) { return c.rows[k]; },
            [spline](float x) { return spline->rowFor(x); }, c.scale};
}

// A spline as the stages that widen its float rows to double evaluate it (WideSpline): the float input
// widened, the row found and evaluated in double.
template <int N> Curve wideCurveOf(const char* name, const FittedSpline<N>& c) {
    using Rows = std::vector<typename CubicSpline<N, double>::Row>;
    auto rows = std::make_shared<Rows>(static_cast<std::size_t>(N + 1));
    for (std::size_t r = 0; r < rows->size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            (*rows)[r][k] = static_cast<double>(c.rows[r][k]);
        }
    }
    auto spline = std::make_shared<CubicSpline<N, double>>(rows->data(), static_cast<double>(c.scale),
                                                           static_cast<double>(c.lo), static_cast<double>(c.hi));
    return {name, [rows, spline](float x) { return spline->calc(static_cast<double>(x)); },
            [&c](int k) { return c.rows[k]; }, [spline](float x) { return spline->rowFor(static_cast<double>(x)); },
            c.scale};
}

// A spline of double rows as its stage evaluates it (WideSpline): the float input widened, the row
// found and evaluated in double on the rows as stored.
template <int N> Curve wideCurveOf(const char* name, const FittedSplineDouble<N>& c) {
    auto spline = std::make_shared<CubicSpline<N, double>>(c.rows,
                                                           static_cast<double>(c.scale), static_cast<double>(c.lo),
                                                           static_cast<double>(c.hi));
    return {name, [spline](float x) { return spline->calc(static_cast<double>(x)); }, nullptr,
            [spline](float x) { return spline->rowFor(static_cast<double>(x)); }, c.scale,
            [&c](int k) { return c.rows[k]; }};
}

// An 8-row piecewise curve, the input clamped to its range as calc() does.
inline Curve curveOf(const char* name, const FittedPiecewiseCubic<8>& c) {
    auto curve = std::make_shared<PiecewiseCubic>(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    auto rowFor = [&c](float x) {
        x = std::fmin(std::fmax(x, c.lo), c.hi);
        int k = 0;
        while (k < 7 && x > c.breakpoints[k]) {
            ++k;
        }
        return k;
    };
    return {name, [curve](float x) { return curve->calc(x); }, [&c](int k) { return c.rows[k]; }, rowFor, c.scale};
}

// An 8-row piecewise curve that its stage evaluates with calcPrecise() (the cubic in double).
inline Curve preciseCurveOf(const char* name, const FittedPiecewiseCubic<8>& c) {
    Curve curve = curveOf(name, c);
    auto evaluator = std::make_shared<PiecewiseCubic>(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    curve.value = [evaluator](float x) { return static_cast<double>(evaluator->calcPrecise(x)); };
    return curve;
}

// A piecewise curve with its end rows, evaluated at the unclamped input as calcWithEnds() does.
inline Curve curveOf(const char* name, const FittedPiecewiseCubic<10>& c) {
    auto curve = std::make_shared<PiecewiseCubic>(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo,
                                                  c.hi);
    auto rowFor = [&c](float x) {
        if (x < c.lo) {
            return 8;
        }
        if (x > c.hi) {
            return 9;
        }
        int k = 0;
        while (k < 7 && x > c.breakpoints[k]) {
            ++k;
        }
        return k;
    };
    return {name, [curve](float x) { return curve->calcWithEnds(x); }, [&c](int k) { return c.rows[k]; }, rowFor,
            c.scale};
}

// A piecewise curve whose rows are constant data rather than fitted, at the output scale its stage gives
// it: 8 rows clamped to [lo, hi], or 10 with the end rows (row 8 below lo, row 9 above hi).
inline Curve rowsCurveOf(const char* name, const float (*rows)[4], const float* breakpoints, float scale, float lo,
                         float hi, bool withEndRows = false) {
    auto curve = withEndRows
                     ? std::make_shared<PiecewiseCubic>(PiecewiseCubic::kWithEndRows, rows, breakpoints, scale, lo, hi)
                     : std::make_shared<PiecewiseCubic>(rows, breakpoints, scale, lo, hi);
    auto rowFor = [breakpoints, lo, hi, withEndRows](float x) {
        if (withEndRows && (x < lo || x > hi)) {
            return x < lo ? 8 : 9;
        }
        x = std::fmin(std::fmax(x, lo), hi);
        int k = 0;
        while (k < 7 && x > breakpoints[k]) {
            ++k;
        }
        return k;
    };
    auto value = [curve, withEndRows](float x) {
        return static_cast<double>(withEndRows ? curve->calcWithEnds(x) : curve->calc(x));
    };
    return {name, value, [rows](int k) { return rows[k]; }, rowFor, scale};
}

// Half a unit in the last digit of a number in decimal text: "-0.1427" gives 0.00005, "-2.2e-5" gives 5e-7.
inline double halfUnitOf(const char* figure) {
    const char* exponent = std::strpbrk(figure, "eE");
    const char* end = exponent ? exponent : figure + std::strlen(figure);
    const char* point = std::strchr(figure, '.');
    const int decimals = (point && point < end) ? static_cast<int>(end - point - 1) : 0;
    const int power = (exponent ? std::atoi(exponent + 1) : 0) - decimals;
    return 0.5 * std::pow(10.0, power);
}

// Half a unit in the last digit of a float written as the shortest decimal that gives it back: the
// digits a figure of a stored or looked-up float is given with (0.795f gives 0.0005, 0.98005396f 5e-9).
inline double halfUnitOfShortest(float figure) {
    char text[32] = {};
    std::to_chars(text, text + sizeof text - 1, figure);
    return halfUnitOf(text);
}

enum class Kind { Row, Value, Slope };

struct Stated {
    const char* curve;
    Kind kind;
    double at;            // the row index, or the input
    const char* figure;  // the value or slope in decimal, with its digits (nullptr for a row)
    double coefficients[4];
};

inline Stated row(const char* curve, int k, double a, double b, double c, double d) {
    return {curve, Kind::Row, static_cast<double>(k), nullptr, {a, b, c, d}};
}
inline Stated value(const char* curve, double x, const char* figure) {
    return {curve, Kind::Value, x, figure, {}};
}
inline Stated slope(const char* curve, double x, const char* figure) {
    return {curve, Kind::Slope, x, figure, {}};
}

inline void expectStatedValues(const std::vector<Curve>& curves, const std::vector<Stated>& stated) {
    for (const Stated& s : stated) {
        const Curve* curve = nullptr;
        for (const Curve& c : curves) {
            curve = std::strcmp(c.name, s.curve) == 0 ? &c : curve;
        }
        ASSERT_NE(curve, nullptr) << s.curve;
        const std::string what = std::string(s.curve) + (s.kind == Kind::Row ? " row " : " at ") + std::to_string(s.at);
        if (s.kind == Kind::Row && curve->doubleRow) {
            // Double rows hold a stated row as the double nearest each decimal coefficient.
            const double* r = curve->doubleRow(static_cast<int>(s.at));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(r[i], s.coefficients[i]) << what << ", coefficient " << i;
            }
            continue;
        }
        if (s.kind == Kind::Row) {
            const float* r = curve->row(static_cast<int>(s.at));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(r[i], static_cast<float>(s.coefficients[i])) << what << ", coefficient " << i;
            }
            continue;
        }
        const float x = static_cast<float>(s.at);
        const double expected = std::strtod(s.figure, nullptr);
        const double bound = halfUnitOf(s.figure) * (1.0 + 1e-9);
        if (s.kind == Kind::Value) {
            EXPECT_NEAR(curve->value(x), expected, bound) << what << ", stated " << s.figure;
        } else {
            const int k = curve->rowFor(x);
            const double xd = x;
            const auto derivativeOf = [&](const auto* r) {
                return ((3.0 * r[0] * xd + 2.0 * r[1]) * xd + r[2]) * curve->scale;
            };
            const double derivative = curve->doubleRow ? derivativeOf(curve->doubleRow(k)) : derivativeOf(curve->row(k));
            EXPECT_NEAR(derivative, expected, bound) << what << ", stated slope " << s.figure;
        }
    }
}

} // namespace tables::curvetest
