#pragma once

#include <cmath>

#include "dsp4-math/ITaper.h"

// The curve shapes behind the named tapers. calc runs per sample in some algorithms, so the
// reciprocals are computed once: each evaluation is one powf or logf, a multiply-add and a
// multiply. Every curve maps 0 to 0 and 1 to 1.

class TaperLinear : public ITaper {
public:
    float calc(float position) const override { return position; }
    float calcInverse(float value) const override { return value; }
};

// (b^x - 1)/(b - 1): slow start, fast finish; at mid-travel 1/(√b + 1).
class TaperExponential : public ITaper {
public:
    explicit TaperExponential(float base);

    float calc(float position) const override { return (std::pow(base_, position) - 1.0f) * invBaseMinusOne_; }
    float calcInverse(float value) const override {
        return std::log((base_ - 1.0f) * value + 1.0f) * invLogBase_;
    }

private:
    float base_;
    float invLogBase_;       // 1/ln b
    float invBaseMinusOne_;  // 1/(b - 1)
};

// ln((b - 1)·x + 1)/ln b: the exact inverse of TaperExponential with the same base.
class TaperLogarithmic : public ITaper {
public:
    explicit TaperLogarithmic(float base);

    float calc(float position) const override { return std::log((base_ - 1.0f) * position + 1.0f) * invLogBase_; }
    float calcInverse(float value) const override {
        return (std::pow(base_, value) - 1.0f) * invBaseMinusOne_;
    }

private:
    float base_;
    float invLogBase_;
    float invBaseMinusOne_;
};

// The inner curve drawn twice, point-mirrored about (0.5, 0.5): the upper half of the travel
// follows the curve from 0.5 to 1, the lower half its mirror image.
template <typename Curve>
class TaperSCurve : public ITaper {
public:
    explicit TaperSCurve(float base) : inner_(base), base_(base) {}

    float calc(float position) const override {
        if (position >= 0.5f) {
            return (inner_.calc((position - 0.5f) * 2.0f) + 1.0f) * 0.5f;
        }
        return (1.0f - inner_.calc(1.0f - 2.0f * position)) * 0.5f;
    }

    float calcInverse(float value) const override {
        if (value >= 0.5f) {
            return (inner_.calcInverse((value - 0.5f) * 2.0f) + 1.0f) * 0.5f;
        }
        return (1.0f - inner_.calcInverse(1.0f - 2.0f * value)) * 0.5f;
    }

private:
    Curve inner_;
    float base_;
};
