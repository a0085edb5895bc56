#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/PiecewiseCubic.h"

// Curve stages: a memoryless tube or clipper transfer curve run over one (usually oversampled)
// block through a work buffer sized at construction, optionally with a grid-bias shift that
// follows the signal's overshoots above a threshold.
//
// Bias step, per sample x with bias b, threshold T, recovery level R, attack a and release r:
//   x - b > T:  b += (x - T - 2b) * a      (towards half the excess over T)
//   otherwise:  b += (T - R - b) * r       (towards T - R; towards 0 when R = T)
// and the curve sees x - b, formed in the curve's sample type (a double curve gets the difference of
// the two floats unrounded).
//
// The curves return NaN for a NaN input; a stage flushes a NaN sample to 0 before the lookup, so
// a NaN in gives the curve's value at 0 out and never reaches the bias state. A NaN passed on would
// stay for good in the recursive filters after the stage (resamplers, tone stacks) and reach every
// later unit of the chain; flushed, whatever the stage hands on stays finite.
//
// Every stage belongs to the audio thread of its owner; nothing here allocates after
// construction. Callers pass blocks of the work buffer's length; a longer block is cut to it,
// as copying it in whole would write past the buffer, and a shorter one maps only its own samples,
// as the rest of the buffer holds older samples and out has room only for the block.

// Attack and release times in seconds; 0 gives a coefficient of exactly 1 (the bias jumps).
// Eight floats, in this order: the constructor below and every owner that builds a record fills
// these fields. The routines here read only attack, release, bias, recovery level and threshold; a
// ninth, leading field would be read by nothing and would only move every field after it, so the
// record carries none.
struct CurveStageSettings {
    CurveStageSettings() = default;
    CurveStageSettings(float threshold, float attackSec, float releaseSec, float gainDb, float rate, float levelA,
                       float levelB);

    float gain = 1.0f; // carried for the owner; no stage operation applies it
    float attackCoef = 1.0f;
    float releaseCoef = 1.0f;
    float bias = 0.0f; // the running bias shift, the stage's only state
    float levelA = 0.0f;
    float levelB = 0.0f;
    float recoveryLevel = 0.0f;
    float threshold = 0.0f;
};

// One bias step on the settings' bias; returns x - bias with the new bias.
inline float biasShiftStep(CurveStageSettings& s, float x) {
    if (x - s.bias > s.threshold) {
        s.bias += (x - s.threshold - 2.0f * s.bias) * s.attackCoef;
    } else {
        s.bias += (s.threshold - s.recoveryLevel - s.bias) * s.releaseCoef;
    }
    return x - s.bias;
}

// biasShiftStep for a stage whose curve reads T: the step in float (the shift is a float), the
// difference x - bias formed in T, so a double stage keeps it unrounded.
template <typename T> T biasShifted(CurveStageSettings& s, float x) {
    biasShiftStep(s, x);
    return static_cast<T>(x) - static_cast<T>(s.bias);
}

// A NaN input sample is read as 0: through the curve it would come out NaN and hold every recursive
// filter after the stage (the resampling cascades, the couplings) at NaN for the unit's life.
inline float flushNaN(float x) {
    return x == x ? x : 0.0f;
}

// The transfer value of each curve kind. A PiecewiseCubic built with end rows continues beyond
// its range; one built without clamps to it.
inline float curveValue(const PiecewiseCubic& curve, float x) {
    return curve.calcWithEnds(x);
}
// A spline's calc without the virtual call (a stage over a spline it does not own reaches it through a
// pointer, where the call would not be resolved at compile time).
template <int N, typename T, typename X> T curveValue(CubicSpline<N, T>& curve, X x) {
    return curve.evaluate(static_cast<T>(x));
}
inline float curveValue(ICubicSpline<float>& curve, float x) {
    return curve.calc(x);
}

// curveValue over a block, into float: four values per vector for a PiecewiseCubic (its end-row
// form) and a float spline, the same values bit for bit.
inline void curveValues(PiecewiseCubic& curve, const float* in, float* out, std::size_t count) {
    curve.calcBlockWithEnds(in, out, static_cast<int>(count));
}
template <int N> void curveValues(CubicSpline<N, float>& curve, const float* in, float* out, std::size_t count) {
    curve.calcBlock(in, out, static_cast<int>(count));
}
template <typename Curve, typename V> void curveValues(Curve& curve, const V* in, float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(curveValue(curve, in[i]));
    }
}

template <typename Curve> struct isFloatSpline : std::false_type {};
template <int N> struct isFloatSpline<CubicSpline<N, float>> : std::true_type {};

// The output scale a 256-point float spline stage (the AC30 chains') carries beside its curve. No
// routine of the stage reads it: the curve applies its own scale to every value. Every other
// stage carries none (an empty field).
template <typename Curve> struct CurveStageScale {};
template <> struct CurveStageScale<CubicSpline<256, float>> {
    float value = 1.0f;
};

// A stage that owns a copy of its curve (the coefficient tables stay shared static data).
// Curve: PiecewiseCubic or CubicSpline<N, T>.
template <typename Curve> class CurveStage {
public:
    CurveStage(const CurveStageSettings& settings, const Curve& curve, int oversampling, int blockSize)
        : settings_(settings), curve_(curve),
          work_(static_cast<std::size_t>(oversampling > 0 && blockSize > 0 ? oversampling * blockSize : 0)) {}

    // Curve only; out may be first itself. A float spline runs over the work buffer in its lane
    // form (eight samples a vector where the machine has AVX2), calc's bits sample for sample.
    void process(const float* first, const float* last, float* out) {
        const std::size_t n = copyIn(first, last, [](float x) { return flushNaN(x); });
        if constexpr (isFloatSpline<Curve>::value) {
            curve_.calcBlockWide(work_.data(), out, static_cast<int>(n));
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                out[i] = static_cast<float>(curveValue(curve_, work_[i]));
            }
        }
    }

    // The bias step on every sample, then the curve; out may be first itself.
    void processBiased(const float* first, const float* last, float* out) {
        const std::size_t n =
            copyIn(first, last, [this](float x) { return biasShifted<Value>(settings_, flushNaN(x)); });
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<float>(curveValue(curve_, work_[i]));
        }
    }

    // process() and processBiased() with the curve run over the block by curveValues: the same
    // outputs bit for bit.
    void processLanes(const float* first, const float* last, float* out) {
        curveValues(curve_, work_.data(), out, copyIn(first, last, [](float x) { return flushNaN(x); }));
    }
    // The curve-stage block form of the chains that name it: the block into the work buffer (a NaN
    // read as 0), then the curve's processBlockWithEnds from that buffer into out. A curve built
    // without end rows clamps its input there, as calc(); out may be first itself. The same outputs
    // as processLanes bit for bit, through the curve's own block kernel.
    void processWithEnds(const float* first, const float* last, float* out) {
        static_assert(std::is_same_v<Curve, PiecewiseCubic>, "a PiecewiseCubic stage's form");
        const std::size_t n = copyIn(first, last, [](float x) { return flushNaN(x); });
        curve_.processBlockWithEnds(work_.data(), work_.data() + n, out);
    }
    // processLanes for a float spline, its curve eight values a vector where the processor has
    // AVX2 (calcBlockWide): the same outputs bit for bit.
    void processLanesWide(const float* first, const float* last, float* out) {
        const std::size_t n = copyIn(first, last, [](float x) { return flushNaN(x); });
        curve_.calcBlockWide(work_.data(), out, static_cast<int>(n));
    }
    void processBiasedLanes(const float* first, const float* last, float* out) {
        curveValues(curve_, work_.data(), out,
                    copyIn(first, last, [this](float x) { return biasShifted<Value>(settings_, flushNaN(x)); }));
    }
    // The curve stage with bias shift over a block: every sample's bias step first, its x - bias
    // into the work buffer, then process()'s lookup over that buffer into out; out may be first
    // itself. The outputs of processBiased bit for bit (the lanes' kernel).
    void processWithBiasShift(const float* first, const float* last, float* out) {
        processBiasedLanes(first, last, out);
    }

    // processBiased() for a double-precision CubicSpline, the curve run over the block by its
    // calcBlockToFloat (two samples a vector): the same outputs bit for bit.
    void processBiasedPairs(const float* first, const float* last, float* out) {
        const std::size_t n =
            copyIn(first, last, [this](float x) { return biasShifted<Value>(settings_, flushNaN(x)); });
        curve_.calcBlockToFloat(work_.data(), out, static_cast<int>(n));
    }

    float evaluate(float x) { return static_cast<float>(curveValue(curve_, flushNaN(x))); }
    // The curve at x in the curve's own type, unrounded (a double curve's value stays double).
    auto value(float x) { return curveValue(curve_, flushNaN(x)); }
    float evaluateBiasShift(float x) {
        return static_cast<float>(curveValue(curve_, biasShifted<Value>(settings_, flushNaN(x))));
    }

    const CurveStageSettings& settings() const { return settings_; }
    CurveStageSettings& settings() { return settings_; }
    std::size_t workSize() const { return work_.size(); }
    // The stage's own curve, for owners that evaluate it one sample at a time (its calc).
    Curve& curve() { return curve_; }
    const Curve& curve() const { return curve_; }
    // The stage's own output scale (a 256-point float spline stage only); process() leaves it unread.
    const CurveStageScale<Curve>& outputScale() const { return outputScale_; }
    CurveStageScale<Curve>& outputScale() { return outputScale_; }

private:
    using Value = decltype(curveValue(std::declval<Curve&>(), 0.0f));

    // The block a routine works: the range given, cut to the work buffer's length. Every caller
    // passes exactly that length, and then it is the whole buffer. A shorter range yields only its
    // own samples: writing the whole buffer would put stale values past the end of the caller's
    // output. A longer one is cut, as the buffer holds no more, rather than copied past its end.
    template <typename Step> std::size_t copyIn(const float* first, const float* last, Step step) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < work_.size() ? n : work_.size();
        for (std::size_t i = 0; i < n; ++i) {
            work_[i] = static_cast<Value>(step(first[i]));
        }
        return n;
    }

    CurveStageSettings settings_;
    Curve curve_;
    [[maybe_unused]] CurveStageScale<Curve> outputScale_;
    std::vector<Value> work_;
};

// The bias-shift step of an output stage that owns its PiecewiseCubic curve, on the stage's own
// settings: above the threshold the shift moves by (x - threshold - 2 shift) * attack, otherwise
// towards threshold - rest level by (threshold - rest level - shift) * release (a rest level equal
// to the threshold relaxes it to 0); the curve reads x - shift with its end rows, so a tube driven
// past its range follows the end segments rather than flattening. A NaN sample is read as 0. The
// shift lives in the stage, so it carries over from call to call.
struct BiasShiftShaper2 {
    static float processSample(CurveStage<PiecewiseCubic>& stage, float x) {
        return stage.curve().calcWithEnds(biasShiftStep(stage.settings(), flushNaN(x)));
    }
};

// The 256-point spline stage of the AC30 preamps: the table lookup times the table's scale.
using CurveStagePair = CurveStage<CubicSpline<256, float>>;

// A stage over a curve it does not own (the owner keeps the curve alive): a PiecewiseCubic, with
// or without end rows, or a spline through its interface.
template <typename Curve> class CurveStageRef {
public:
    CurveStageRef(Curve& curve, int bufferSize, const CurveStageSettings& settings = {})
        : settings_(settings), curve_(&curve), work_(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 0)) {}

    // Copies the block into the stage's buffer and runs it through the curve; out may be first.
    // A curve without end rows limits the input to its range there (the amp stages' shaper form);
    // one built with end rows evaluates them beyond it, as the drive stages that build theirs so
    // need. The curve's construction decides, so each family's stages keep their own form.
    void process(const float* first, const float* last, float* out) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < work_.size() ? n : work_.size();
        for (std::size_t i = 0; i < n; ++i) {
            work_[i] = flushNaN(first[i]);
        }
        if constexpr (std::is_same_v<std::remove_const_t<Curve>, PiecewiseCubic>) {
            // The whole work buffer through the curve's end-row block form (calcWithEnds of each
            // sample; a curve built without end rows clamps there, as calc()).
            curve_->processBlockWithEnds(work_.data(), work_.data() + n, out);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                out[i] = curveValue(*curve_, work_[i]);
            }
        }
    }

    // The curve at x (NaN read as 0), in the curve's own precision: a float curve's value widened,
    // a double curve's value as it comes, not rounded to float as process() rounds it.
    double evaluate(float x) const { return static_cast<double>(curveValue(*curve_, flushNaN(x))); }
    float evaluateWithBiasShift(float x) { return curveValue(*curve_, biasShiftStep(settings_, flushNaN(x))); }

    const CurveStageSettings& settings() const { return settings_; }

private:
    // As the owning stage holds them: the settings, the curve, the work buffer.
    CurveStageSettings settings_;
    Curve* curve_;
    std::vector<float> work_;
};

// One-sample bias-shift shapers: over a PiecewiseCubic the bias relaxes towards 0, over a spline
// towards threshold - restLevel. Each holds its own coefficients, offset and threshold, in the
// order their step reads them.
class BiasShiftShaper {
public:
    // workSize: the longest block process takes (0 for a shaper used one sample at a time).
    BiasShiftShaper(const PiecewiseCubic& curve, float threshold, float attackCoef, float releaseCoef,
                    std::size_t workSize = 0)
        : attack_(attackCoef), release_(releaseCoef), threshold_(threshold), curve_(curve), work_(workSize, 0.0f) {}
    float processSample(float x) { return curveValue(curve_, shiftSample(x)); }
    // The block form: the bias step of every sample into the work buffer, then the curve over it
    // into out (out may equal first); the same values as processSample sample by sample. A block
    // longer than the work buffer is cut to it.
    void process(const float* first, const float* last, float* out) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < work_.size() ? n : work_.size();
        for (std::size_t i = 0; i < n; ++i) {
            work_[i] = shiftSample(first[i]);
        }
        curveValues(curve_, work_.data(), out, n);
    }
    void setOffset(float offset) {
        offset_ = offset;
        offsetCopy_ = offset;
    }
    // processSample in two parts, for owners that run the bias steps of a span first and then the
    // curve over it in lanes (calcBlockWithEnds): the step alone, returning what the curve reads.
    // Above the threshold the offset moves by (x - threshold - 2 offset) * attack, otherwise
    // towards 0 by (0 - offset) * release; both offset fields take the new value.
    float shiftSample(float x) {
        x = flushNaN(x);
        if (x - offset_ > threshold_) {
            offset_ = offset_ + (x - threshold_ - 2.0f * offset_) * attack_;
        } else {
            offset_ = offset_ + (0.0f - offset_) * release_;
        }
        offsetCopy_ = offset_;
        return x - offset_;
    }
    const PiecewiseCubic& curve() const { return curve_; }
    float offset() const { return offset_; }
    float threshold() const { return threshold_; }
    float attackCoef() const { return attack_; }
    float releaseCoef() const { return release_; }

private:
    float attack_;
    float release_;
    float offset_ = 0.0f;
    // The copy of the offset the shaper keeps beside it; nothing here reads it.
    [[maybe_unused]] float offsetCopy_ = 0.0f;
    float threshold_;
    PiecewiseCubic curve_;
    std::vector<float> work_;
};

class BiasShiftSplineShaper {
public:
    BiasShiftSplineShaper(ICubicSpline<float>& curve, float threshold, float restLevel, float attackCoef,
                          float releaseCoef)
        : attack_(attackCoef), release_(releaseCoef), restLevel_(restLevel), threshold_(threshold), curve_(&curve) {}
    // Above the threshold the offset moves by (x - threshold - 2 offset) * attack, otherwise
    // towards threshold - restLevel by (threshold - restLevel - offset) * release; the curve reads
    // x - offset.
    float processSample(float x) {
        x = flushNaN(x);
        if (x - offset_ > threshold_) {
            offset_ = offset_ + (x - threshold_ - 2.0f * offset_) * attack_;
        } else {
            offset_ = offset_ + (threshold_ - restLevel_ - offset_) * release_;
        }
        return curve_->calc(x - offset_);
    }
    float offset() const { return offset_; }

private:
    float attack_;
    float release_;
    float offset_ = 0.0f;
    float restLevel_;
    float threshold_;
    ICubicSpline<float>* curve_;
};
