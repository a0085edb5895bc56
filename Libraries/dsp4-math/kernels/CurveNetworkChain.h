#pragma once

#include <array>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/kernels/SectionLanes.h"
#include "dsp4-math/kernels/WideSplineLanes.h"

// An oversampled drive's chain between its up and down filters, over a span in place:
//
//   before curve -> third-order network -> after curve -> five double sections, trim -> last curve
//
// every stage's result rounded to float where the next takes it. runPlain runs the stages one
// after another (the readable reference); run gives its bits in one pass where the machine has
// four-lane double vectors and the span holds whole fours (the stages' work beside the network's
// feedback chain), and is runPlain elsewhere. Neither allocates; the owner's thread only.
namespace curvenetworkchain {

// A fitted curve as WideSpline::constants gives it.
using Curve = wide_spline::CurveConstants;

// A third-order section in direct form I, run in double: y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 -
// a2 y2 - a3 y3) / a0, the numerator's terms summed first (its inverse of a0 is not read).
using Network = sectionlanes::DirectForm<3>;

struct Stages {
    const Curve& before;
    Network& network;
    const Curve& after;
    BiQuadDouble* const (&voicing)[5]; // in the order the signal takes them
    float voicingTrim;
    const Curve& last;
};

// span[i] = float(network step of span[i]) over samples samples, in place.
void networkSpan(Network& network, float* span, int samples);

void run(const Stages& stages, float* span, int samples);
void runPlain(const Stages& stages, float* span, int samples);

} // namespace curvenetworkchain
