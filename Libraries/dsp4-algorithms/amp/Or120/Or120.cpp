/*
 * Sends a mono mix through three oversampled triode stages, a tone stack, a push-pull power amp, a
 * supply-sag gain and four fixed equaliser filters, then copies the result to both outputs. The
 * preamp does its nonlinear work in its own oversampled buffer, and the gain voicing sits between
 * its first and second stages. Later steps pass the block between a few work buffers allocated at
 * construction. Filters and smoothers keep their state between calls, so blocks must arrive in
 * order and have the constructed length.
 */
#include "amp/Or120/Or120.h"

#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/common/TubeStageRows.h"
#include "tables/Jcm800Tables.h"
#include "tables/Kdz3Tables.h"
#include "tables/Or120Tables.h"
#include "tables/PowerAmpCouplingConstants.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::or120 {
constexpr float kStage1CouplingHz = 10.0f;
// Derived from the first corner, so changing that one moves both.
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::or120

namespace {

using ampstage::validBlock;

constexpr float kTriodeCouplingHz = 10.0f;

// The curve is held by reference, so the table it names must outlive the row; the rows below refer
// to namespace-level tables.
struct TriodeRow {
    float spanVolts;
    float biasVolts;
    float shiftDepth;
    float gain;
    float curveScale;
    const tables::Kdz3Curve& curve;
};

// In signal order; the index given to triode() is the stage's position here, 0 to 2, and is not
// checked.
const TriodeRow kTriodes[3] = {
    {8.0f, -1.22602f, 0.000001f, 2.356283f, 0.988553f, tables::kKdz3PreampCurve1},
    {16.0f, -3.84589f, 0.7f, 5.603936f, 0.988553f, tables::kKdz3PreampCurve2},
    {40.0f, -3.12671f, 0.7f, 11.870717f, 0.501187f, tables::kKdz3PreampCurve3},
};

TubeStage triode(int index, int blockSize, float sampleRate) {
    const TriodeRow& row = kTriodes[index];
    // The record gets the base rate and block length along with the factor, whereas the stage
    // below is sized for the oversampled block. The row's bias is passed three times.
    const PowerAmpStage record =
        tubestagerows::record(kTriodeCouplingHz, Or120Preamp::kFactor, row.spanVolts, row.biasVolts, row.shiftDepth,
                              row.gain, false, sampleRate, blockSize, row.biasVolts, row.biasVolts);
    const PiecewiseCubic curve(row.curve.rows, row.curve.breakpoints, row.curveScale, -1.0f, 1.0f);
    return tubestagerows::resting<TubeStage>(record, curve, Or120Preamp::kFactor * blockSize);
}

// The power tubes: 21.501822 into the grid, 10 Hz couplings into each half and after the pair.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::or120::kStage1CouplingHz,
                                                tables::or120::kStage2CouplingHz,
                                                21.501822f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.501187f,
                                                10.0f};

// A negative size gives an empty buffer; cast directly to size_t it would ask for an enormous one.
std::vector<float> buffer(int size) {
    return std::vector<float>(static_cast<std::size_t>(size > 0 ? size : 0), 0.0f);
}

} // namespace

// blockSize_ is initialised first, and the later members use that validated value instead of the
// raw argument.
Or120Preamp::Or120Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(kFactor * sampleRate),
      inputCoupling_(84.0f, sampleRate, 0.0f), shelf_(0.0f, -6.0f, 320.0f, oversampledRate_),
      coupling2_(94.0f, oversampledRate_, 0.0f), coupling3_(84.0f, oversampledRate_, 0.0f),
      lowPass1_(1508.0f, oversampledRate_), lowPass2_(2300.0f, oversampledRate_), lowPass3_(2800.0f, oversampledRate_),
      gainVoicing_(tables::kOr120GainVoicing, blockSize_, oversampledRate_), stage1_(triode(0, blockSize_, sampleRate)),
      stage2_(triode(1, blockSize_, sampleRate)), stage3_(triode(2, blockSize_, sampleRate)),
      over_(buffer(kFactor * blockSize_)) {
    // Snaps the voicing to the bottom of the knob, where it stays until the owner sets a gain.
    setGain(0.0f, true);
}

void Or120Preamp::setGain(float value, bool immediate) {
    setOneDliControl(gainVoicing_, value, oversampledRate_, immediate);
}

// The end pointer is ignored: exactly blockSize_ samples are read from first and written to out,
// whatever range the caller names.
void Or120Preamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const int n5 = kFactor * n;
    float* w = over_.data();
    float* const end = w + n5;
    inputCoupling_.processHighPass(first, first + n, out);
    // The up and down samplers are created afresh for each block and carry nothing over; the
    // history of the rate change lives in antiImaging_ and antiAliasing_.
    Upsampler().upsample(out, w, n, kFactor);
    antiImaging_.process(w, end, w);
    stage1_.processLanes(w, end, w);
    shelf_.process(w, end, w);
    coupling2_.processHighPass(w, end, w);
    lowPass1_.processBlock(w, end, w);
    // Placed ahead of the second stage, so the knob changes how hard the two later stages are
    // driven and not just the level.
    gainVoicing_.processBlock(w, end, w);
    stage2_.processLanes(w, end, w);
    lowPass2_.processBlock(w, end, w);
    lowPass3_.processBlock(w, end, w);
    coupling3_.processHighPass(w, end, w);
    stage3_.processLanes(w, end, w);
    antiAliasing_.process(w, end, w);
    Downsampler().downsample(w, out, n, kFactor);
}

// A level equal to kLevelForUnitScale gives an input factor of 1.
Or120::Or120(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputLevel_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      dcBlocker_(10.0f, sampleRate, 0.0f), toneStack_(tables::kOr120ToneTable.data(), blockSize_, sampleRate),
      powerSupply_(sampleRate), powerAmp_(blockSize_, sampleRate, kPowerVoicing),
      lowPeak_(3.46f, 128.0f, 2.11f, sampleRate), lowCut_(-4.43f, 30.0f, 0.75f, sampleRate),
      midCut_(-4.18f, 2150.0f, 0.19f, sampleRate), highShelf_(3.2f, 2700.0f, 0.71f, sampleRate),
      scratch_(buffer(blockSize_)), powerOut_(buffer(blockSize_)), sagGains_(buffer(blockSize_)),
      work_(buffer(blockSize_)) {}

void Or120::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    float* e = scratch_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        // The average keeps a signal that is equal on both sides at its level: 0.8 and 0.4 give
        // 0.6 before the input factor.
        w[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputLevel_;
    }
    preamp_.process(w, w + n, w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    powerAmp_.process(w, p);
    // The sag gains are computed from the power amp's whole block and then applied to that same
    // block, so p must stay unchanged between the two calls.
    powerSupply_.processBlock(p, p + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), p, p + n, w);
    // The four filters alternate between w and e; an even number of them leaves the result in w,
    // which the output loop reads.
    lowPeak_.process(w, w + n, e);
    lowCut_.process(e, e + n, w);
    midCut_.process(w, w + n, e);
    highShelf_.process(e, e + n, w);
    for (int i = 0; i < n; ++i) {
        // The inputs were fully consumed by the first loop, so the outputs may share their arrays.
        outL[i] = w[i] * kOutputGain;
        outR[i] = outL[i];
    }
}
