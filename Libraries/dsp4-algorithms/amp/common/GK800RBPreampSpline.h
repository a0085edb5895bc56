#pragma once

// The transfer curve of the GK800RB preamps, run at three times the base rate: the input held within
// -1 .. 1, the cubic segment its breakpoints select (found by a three-level comparison tree), the
// curve's output factor, and its resting value subtracted so that a zero input gives (almost exactly)
// zero. The curve is inverting. The constants are tables::kGK800RBPreampCurve*.
//
// Audio thread of the owning amp; nothing allocates.
class GK800RBPreampSpline {
public:
    // count: the samples one process call runs over (the oversampled block).
    explicit GK800RBPreampSpline(int count) : count_(count > 0 ? count : 0) {}

    void process(float* block) const;
    static float evaluate(float x);

private:
    int count_;
};
