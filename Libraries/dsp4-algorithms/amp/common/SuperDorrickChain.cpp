/*
 * Runs a block through master gain, high-pass, an oversampled push-pull power amp, sag and output
 * gain, then writes the same result to both outputs. The output chain owns each stage, including
 * its own copy of the supply, and the filters, the sag and the master glide carry state from block
 * to block. The stages are level dependent, so their order is part of the sound.
 */
#include "amp/common/SuperDorrickChain.h"

#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/HoldUpsample.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/SuperDorrickTables.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
// Both gains are about 0.668. They are set during static initialisation, so build a supply only
// after that, not from another file's static object.
const float kSuperDorrickPowerSupplyGain = std::pow(10.0f, -0.175f);
const float kSuperDorrickKVPowerSupplyGain = std::pow(10.0f, -0.175f);
} // namespace tables

namespace {

using ampstage::validBlock;

// Sets the hold count, the buffer length and the decimation step together: a block of 48 runs as
// 144 samples.
constexpr int kFactor = 3;
constexpr float kBiasVolts = -53.974f;
constexpr float kGainA = -24.803894f;
constexpr float kGainB = 23.996433f;
constexpr float kChainTrim = 0.020000922f; // 10^-1.69895, -33.979 dB

// Attack s, release s, threshold, ratio by setting.
constexpr float kSagRows[3][4] = {
    {0.048f, 0.119f, 80.0f, 2.0f}, {0.048f, 0.119f, 68.0f, 2.0f}, {0.048f, 0.18f, 40.0f, 3.0f}};

} // namespace

SuperDorrickPowerAmp::SuperDorrickPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)),
      curve1_(tables::kSuperDorrickPowerCurve1Rows, tables::kSuperDorrickPowerCurve1Breakpoints, 1.0f, -143.3f, 42.6f),
      curve2_(tables::kSuperDorrickPowerCurve2Rows, tables::kSuperDorrickPowerCurve2Breakpoints, 1.0f, -146.75f,
              46.49f),
      restingSum_(curve1_.calc(kBiasVolts) + curve2_.calc(kBiasVolts)),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    static_cast<void>(sampleRate);
}

void SuperDorrickPowerAmp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* u = oversampled_.data();
    holdEach<kFactor>(u, n, [first](int i) { return flushNaN(first[i]); });
    antiImaging_.process(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        // The gains have opposite signs, so one grid rises as the other falls: an input of 1 puts
        // curve2_ at about -78.8 V and curve1_ at about -30.0 V.
        const float a = curve2_.calc(u[i] * kGainA + kBiasVolts);
        const float b = curve1_.calc(u[i] * kGainB + kBiasVolts);
        u[i] = a + b - restingSum_;
    }
    antiAliasing_.process(u, u + m, u);
    Downsampler().downsample(u, out, n, kFactor);
}

// Only the two cascades carry history; oversampled_ is refilled by each process call before it is
// read.
void SuperDorrickPowerAmp::reset() {
    antiImaging_.reset();
    antiAliasing_.reset();
}

SuperDorrickPowerSupply::SuperDorrickPowerSupply(float sampleRate)
    : SuperDorrickPowerSupply(sampleRate, tables::kSuperDorrickPowerSupplyGain) {}

SuperDorrickPowerSupply::SuperDorrickPowerSupply(float sampleRate, float detectorGain)
    : PowerSupply2(kSagRows[1][0], kSagRows[1][1], kSagRows[1][2], kSagRows[1][3], sampleRate, detectorGain) {}

SuperDorrickKVPowerSupply::SuperDorrickKVPowerSupply(float sampleRate)
    : SuperDorrickPowerSupply(sampleRate, tables::kSuperDorrickKVPowerSupplyGain) {}

void SuperDorrickPowerSupply::selectSetting(int setting) {
    ampblocks::setSagPreset(*this, kSagRows, setting);
}

SuperDorrickOutputChain::SuperDorrickOutputChain(int blockSize, float sampleRate, float finalGain,
                                                 const SuperDorrickPowerSupply& supply)
    : blockSize_(validBlock(blockSize)), finalGain_(finalGain), powerAmp_(blockSize_, sampleRate), supply_(supply),
      master_(sampleRate), highPass_(40.0f, 0.707f, sampleRate) {
    // Applied to the copy, so the chain starts at the middle setting whatever the caller's supply
    // was set to.
    supply_.selectSetting(1);
}

void SuperDorrickOutputChain::setMasterGain(float gain, bool immediate) {
    master_.setTarget(gain, immediate);
}

void SuperDorrickOutputChain::process(float* block, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        block[i] *= master_.process();
    }
    highPass_.processHighPass(block, block + n, block);
    powerAmp_.process(block, block + n, block);
    // The trim brings the power amp's ceiling near +50 to about 1.0, before sag and finalGain_.
    const float gain = kChainTrim * finalGain_;
    for (int i = 0; i < n; ++i) {
        // The sag output goes only to outL and outR; block keeps the power amp's output.
        const float y = supply_.process(block[i]) * gain;
        outL[i] = y;
        outR[i] = y;
    }
}

void SuperDorrickOutputChain::reset() {
    powerAmp_.reset();
    supply_.reset();
    highPass_.reset();
    // Ends any glide at its target, so the master setting survives a reset and the next block
    // starts at full value.
    master_.setImmediate(master_.getTarget());
}
