/*
 * Shapes a block by handing the curve's static coefficients to the clippedrational kernel.
 */
#include "dist/Greenbox/GreenboxShaper.h"

#include "dsp4-math/kernels/ClippedRational.h"

void GreenboxShaper::process(const float* in, float* out, int samples) const {
    clippedrational::run({kCoefficients.data(), 1.0f, 1.0f}, in, out, samples);
}
