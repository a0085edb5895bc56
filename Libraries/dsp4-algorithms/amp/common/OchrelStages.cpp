/*
 * Builds two preamp triode stages from one shared recipe; they differ in grid span, resting
 * voltage, shift depth, gain, curve rows and output offset, while the coupling frequency,
 * breakpoints and curve scale are common to both.
 */
#include "amp/common/OchrelStages.h"

#include "amp/common/TubeStageRows.h"
#include "tables/OchrelTables.h"

namespace {

constexpr float kCouplingHz = 5.0f;
constexpr float kCurveScale = 0.9988494f;

SymmetricTubeStage triode(float span, float restVolts, float shiftDepth, float gain, const float (*rows)[4],
                          float offset, int blockSize, float sampleRate) {
    const PowerAmpStage record = tubestagerows::record(kCouplingHz, ochrel::kFactor, span, restVolts, shiftDepth, gain,
                                                       false, sampleRate, blockSize, 0.0f, 0.0f, 253.22f, 38.75f);
    // The stage's last argument counts oversampled values, so a block of 64 gives 192.
    return SymmetricTubeStage(record, PiecewiseCubic(rows, tables::kOchrelTriodeBreakpoints, kCurveScale, 1.0f), offset,
                              ochrel::kFactor * blockSize);
}

} // namespace

namespace ochrel {

SymmetricTubeStage triode1(int blockSize, float sampleRate) {
    return triode(4.0f, -2.0f, 0.7f, 1.8037733f, tables::kOchrelTriode1Rows, 0.7229282f, blockSize, sampleRate);
}

SymmetricTubeStage triode2(int blockSize, float sampleRate) {
    return triode(7.0f, -1.5f, 3.0f, 2.8338716f, tables::kOchrelTriode2Rows, 0.1981856f, blockSize, sampleRate);
}

} // namespace ochrel
