/*
 * Turns a stereo block into one mono amp signal and writes it to both outputs. The mixed input
 * runs through the preamp, where three triodes at raised sample rates surround a cross-fade of two
 * gain voicings, then through DC blocking, tone stack, presence, power amp, sag and fixed filters.
 * The triodes are built from constant rows whose oversampling factors match the rates the preamp
 * feeds them. Work buffers are sized once from the validated block size and reused in place, so
 * the order of the steps in both process methods matters.
 */
#include "amp/Plexi87/Plexi87.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/common/TubeStageRows.h"
#include "tables/Jcm800Tables.h"
#include "tables/Plexi87Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/ThreeKnobToneTable.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::plexi87 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::plexi87

namespace {

using ampstage::validBlock;

constexpr float kTriodeCouplingHz = 10.0f;
constexpr float kTriodeShiftDepth = 0.7f;

// Settings for one triode. The curve is held by reference, so the table it names must outlive the
// row.
struct TriodeRow {
    // Must equal the factor the preamp upsamples by before this stage, since it sets both the
    // stage's rate and its block length.
    int factor;
    float spanVolts;
    float biasVolts;
    float gain;
    float curveScale;
    const tables::Jcm800CurveRows& curve;
};

// The first triode runs at three times the base rate; the next two share five times because they
// run back to back on one buffer.
const TriodeRow kStage1{Plexi87Preamp::kFirstFactor, 8.0f, -1.12328f, 1.658546f, 0.944061f,
                        tables::kJcm800PreampCurve1};
const TriodeRow kStage2{Plexi87Preamp::kSecondFactor, 14.0f, -0.9178f, 2.276651f, 0.944061f,
                        tables::kJcm800PreampCurve3};
const TriodeRow kStage3{Plexi87Preamp::kSecondFactor, 7.0f, -1.27739f, 5.064773f, 0.501187f,
                        tables::kJcm800PreampCurve4};

TubeStage triode(const TriodeRow& row, int blockSize, float sampleRate) {
    // The row's bias fills three arguments, so editing it in the row moves them all together. The
    // shift depth goes in with its flag false.
    const PowerAmpStage record =
        tubestagerows::record(kTriodeCouplingHz, row.factor, row.spanVolts, row.biasVolts, kTriodeShiftDepth, row.gain,
                              false, sampleRate, blockSize, row.biasVolts, row.biasVolts);
    const PiecewiseCubic curve(row.curve, tables::kJcm800CurveBreakpoints, row.curveScale, -1.0f, 1.0f);
    // The stage is sized for the oversampled block: 64 samples at factor 5 need 320.
    return tubestagerows::resting<TubeStage>(record, curve, row.factor * blockSize);
}

// The power tubes: 89.634506 into the grid, 20 Hz couplings into each half and after the pair, the
// last one at the 4x rate before the decimation.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::plexi87::kStage1CouplingHz,
                                                tables::plexi87::kStage2CouplingHz,
                                                89.634506f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.841395f,
                                                20.0f,
                                                true};

// A zeroed buffer; a negative size gives an empty one instead of wrapping to a huge unsigned
// count.
std::vector<float> buffer(int size) {
    return std::vector<float>(static_cast<std::size_t>(size > 0 ? size : 0), 0.0f);
}

} // namespace

// The block size is validated first and the later members are built from that result, not from the
// raw argument, so filters, stages and buffers agree on one length. The blend smoother gets the
// block rate because process() steps it once per block.
Plexi87Preamp::Plexi87Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), inputCoupling_(154.0f, sampleRate, 0.0f),
      brightCoupling_(244.0f, sampleRate, 0.0f), darkCoupling_(104.0f, sampleRate, 0.0f),
      outputCoupling_(154.0f, sampleRate, 0.0f), interStage_(30.0f, sampleRate, 0.0f),
      brightVoicing_(tables::kPlexi87BrightVoicing, blockSize_, sampleRate),
      darkVoicing_(tables::kPlexi87DarkVoicing, blockSize_, sampleRate),
      blend_(ampstage::blockRate(sampleRate, blockSize_)), stage1_(triode(kStage1, blockSize_, sampleRate)),
      stage2_(triode(kStage2, blockSize_, sampleRate)), stage3_(triode(kStage3, blockSize_, sampleRate)),
      over3_(buffer(kFirstFactor * blockSize_)), over5_(buffer(kSecondFactor * blockSize_)),
      bright_(buffer(blockSize_)), dark_(buffer(blockSize_)) {
    // Jumps to mid gain, so the first block does not glide there.
    setGain(0.5f, true);
}

// Both voicings follow the same knob; the blend alone decides how much of each is heard.
void Plexi87Preamp::setGain(float value, bool jump) {
    setOneDliControl(brightVoicing_, value, sampleRate_, jump);
    setOneDliControl(darkVoicing_, value, sampleRate_, jump);
}

void Plexi87Preamp::setBlend(float value, bool jump) {
    blend_.setTarget(ampstage::finiteControl(value), jump);
}

void Plexi87Preamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* bright = bright_.data();
    float* dark = dark_.data();
    float* o3 = over3_.data();
    float* o5 = over5_.data();
    inputCoupling_.processHighPass(first, first + n, bright);

    // With 64 samples, 192 land in the oversampled buffer, and the cascade and triode then work on
    // it in place.
    Upsampler().upsample(bright, o3, n, kFirstFactor);
    antiImaging3_.process(o3, o3 + kFirstFactor * n, o3);
    stage1_.process(o3, o3 + kFirstFactor * n, o3);
    Downsampler().downsample(o3, bright, n, kFirstFactor);

    interStage_.processHighPass(bright, bright + n, bright);
    // The dark branch must be taken first: the bright coupling overwrites the shared input, and
    // swapping the two lines would send the dark signal through both high-passes.
    darkCoupling_.processHighPass(bright, bright + n, dark);
    brightCoupling_.processHighPass(bright, bright + n, bright);
    // One value holds for the whole block. At 0.25 the mix is a quarter bright and three quarters
    // dark. Both voicings run even at 0 or 1, so their filter states stay current when the blend
    // moves.
    const float g = blend_.process();
    int overflowed = 0;
    for (int i = 0; i < n; ++i) {
        bright[i] = brightVoicing_.process(bright[i]) * g + darkVoicing_.process(dark[i]) * (1.0f - g);
        // The negated comparison also catches NaN, for which every ordered comparison is false.
        // One bad sample marks the whole block.
        overflowed |= static_cast<int>(!(std::fabs(bright[i]) <= std::numeric_limits<float>::max()));
    }
    // A blend far outside 0..1 (beyond about 1e37) can carry the cross-fade past the largest float;
    // the stages after it would take the infinities into their states. Such a block is silence
    // from here on, so that the preamp plays once the blend is back; a finite block is left as it is.
    if (overflowed != 0) {
        std::fill(bright, bright + n, 0.0f);
    }

    Upsampler().upsample(bright, o5, n, kSecondFactor);
    antiImaging5_.process(o5, o5 + kSecondFactor * n, o5);
    stage2_.process(o5, o5 + kSecondFactor * n, o5);
    stage3_.process(o5, o5 + kSecondFactor * n, o5);
    // Removes what the two triodes added above the base rate's range, which decimation would
    // otherwise fold back into it.
    antiAliasing5_.process(o5, o5 + kSecondFactor * n, o5);
    Downsampler().downsample(o5, bright, n, kSecondFactor);
    outputCoupling_.processHighPass(bright, bright + n, out);
}

// A level of 4.2426 gives an input scale of 1. Presence starts at its middle setting without a
// glide, and the preamp sets its own gain.
Plexi87::Plexi87(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), inputLevel_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), powerSupply_(sampleRate),
      toneStack_(tables::kThreeKnobToneTable.data(), blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate, kPowerVoicing), highShelf_(-1.2f, 3010.0f, 4.0f, sampleRate),
      lowCut_(-0.01f, 30.0f, 0.7f, sampleRate), midPeak_(0.5f, 1040.0f, 0.39f, sampleRate),
      lowPeak_(-0.1f, 94.0f, 0.71f, sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f),
      presence_(tables::kPlexi87PresenceTable, blockSize_, sampleRate), scratch_(buffer(blockSize_)),
      powerOut_(buffer(blockSize_)), sagGains_(buffer(blockSize_)), work_(buffer(blockSize_)) {
    // No master control: the power amp runs at full drive.
    powerAmp_.setMasterVolume(1.0f, true);
    setPresence(0.5f, true);
}

void Plexi87::setPresence(float value, bool immediate) {
    setOneDliControl(presence_, value, sampleRate_, immediate);
}

void Plexi87::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    float* e = scratch_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        // The mean of both channels: 1 on the left and 0 on the right give 0.5 before the input
        // level. Both inputs are fully read here, before any output is written.
        w[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputLevel_;
    }
    preamp_.process(w, w + n, w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    for (int i = 0; i < n; ++i) {
        w[i] = presence_.process(w[i]);
    }
    powerAmp_.process(w, p);
    // The sag gains for the whole block are derived from the power amp's output first, then
    // applied to that same signal, with the result going to the main work buffer.
    powerSupply_.processBlock(p, p + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), p, p + n, w);
    ampstage::scale(w, n, kPostPowerGain);
    // The four filters alternate between two buffers. Their even number brings the result back to
    // the one the output loop reads; adding or removing one means changing that loop's source.
    highShelf_.process(w, w + n, e);
    lowCut_.process(e, e + n, w);
    midPeak_.process(w, w + n, e);
    lowPeak_.process(e, e + n, w);
    for (int i = 0; i < n; ++i) {
        outL[i] = w[i] * kOutputGain;
        outR[i] = outL[i];
    }
}
