#pragma once

#include <cstddef>
#include <vector>

#include "common/PowerAmpStage.h"
#include "dsp4-math/PiecewiseCubic.h"

// A triode or power-tube gain stage: a one-pole coupling high-pass, the stage's gain and bias
// into the normalised input of its transfer curve, the curve (eight cubic segments, the input
// limited to the curve's range, so a hard-driven stage saturates at the curve's end values),
// and the removal of the curve's resting output.
//
//   y = x - x1 + couplingPole * y;  v = curve(gain * y + bias);  out = v - outputOffset
//
// TubeStage evaluates the curve in single precision; SymmetricTubeStage (the push-pull power
// stages, whose segments cancel large terms) in double. The high-pass state lives in the
// stage's PowerAmpStage record and carries over between blocks; a new bias
// (params().setBiasKnob) applies from the next block. Runs at the owner's rate, usually
// oversampled; process() takes at most the work size given to the constructor and allocates
// nothing. Audio thread of the owning amp only.
enum class CurvePrecision { single, dual };

template <CurvePrecision Precision> class BasicTubeStage {
public:
    BasicTubeStage(const PowerAmpStage& params, const PiecewiseCubic& curve, float outputOffset, int maxBlockSize);

    // One block; out may be first itself. At most maxBlockSize samples.
    void process(const float* first, const float* last, float* out) { run(first, last, out, params_.bias); }

    // process() with the curve run over the block by its four-lane block form (calcBlock, or
    // calcPreciseBlock for the double-precision one): the same outputs bit for bit.
    void processLanes(const float* first, const float* last, float* out);

    // processLanes() of two stages, each over its own block, their coupling high-passes in one
    // loop so that the two recursions overlap: each stage's outputs bit for bit as its own
    // processLanes() gives them. The blocks may have different lengths.
    static void processLanesPair(BasicTubeStage& a, const float* firstA, const float* lastA, float* outA,
                                 BasicTubeStage& b, const float* firstB, const float* lastB, float* outB);

    // Clears the coupling high-pass.
    void reset();

    PowerAmpStage& params() { return params_; }
    const PowerAmpStage& params() const { return params_; }

protected:
    // The stage with operating point `bias` for the whole block.
    void run(const float* first, const float* last, float* out, float bias);

private:
    // The coupling high-pass, gain and bias into work_; returns the count taken.
    std::size_t couple(const float* first, const float* last, float bias);
    // The curve over work_[0, count) into out, less the resting output.
    void shape(std::size_t count, float* out);

    PowerAmpStage params_;
    PiecewiseCubic curve_;
    float outputOffset_;
    std::vector<float> work_;
};

using TubeStage = BasicTubeStage<CurvePrecision::single>;
using SymmetricTubeStage = BasicTubeStage<CurvePrecision::dual>;

// A TubeStage whose operating point moves down under grid conduction: once per block, from the
// block's first sample x0 alone, a peak envelope of |gain * x0| (80 ms attack, 200 ms release,
// both per block) charges the shift while x0 with the bias reaches the top of the curve's input
// and lets it discharge otherwise; the block then enters the curve at bias - shift. The shift
// is a block-rate control signal, carried in the stage's record.
class TubeStageBiasShift : public TubeStage {
public:
    using TubeStage::TubeStage;

    void process(const float* first, const float* last, float* out);

    // process() for a block run in parts: the shift's block step from the block's first sample,
    // once, then each part in order at the shifted operating point.
    void stepShift(float firstSample);
    void processPart(const float* first, const float* last, float* out) {
        run(first, last, out, params().bias - params().shift);
    }
};
