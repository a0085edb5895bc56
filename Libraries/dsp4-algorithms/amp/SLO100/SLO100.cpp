/*
 * Runs the whole amp on one mono block: the two inputs are averaged into a work buffer, and
 * preamp, tone stack, power amp, sag, optional voicing and output equaliser rewrite that buffer in
 * turn. The scaled result goes to both outputs. Knob setters hand their values to the stages, with
 * presence and depth going to two stages at once.
 */
#include "amp/SLO100/SLO100.h"

#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/SampleSteps.h"
#include "amp/common/StageHelpers.h"
#include "tables/PowerSupplyConstants.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
// 0 dB gives a factor of exactly 1, so the detector gets the signal at its own level.
const float kSLO100PowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

SLO100VoicingEQ::SLO100VoicingEQ(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), bell131_(3.8f, 131.0f, 1.5f, sampleRate),
      shelf2800_(5.68f, 2800.0f, 0.35f, sampleRate), bell4900_(-1.1f, 4900.0f, 0.7f, sampleRate),
      bell345_(-0.2f, 345.0f, 0.5f, sampleRate), bell645_(0.45f, 645.0f, 18.0f, sampleRate) {}

void SLO100VoicingEQ::process(float* block) {
    const int n = blockSize_;
    // Three, then two, per pass on local copies (SampleSteps.h).
    SVStep shelf2800(shelf2800_), bell4900(bell4900_), bell645(bell645_), bell345(bell345_), bell131(bell131_);
    eachSample(block, block + n, [&](float x) { return bell645(bell4900(shelf2800(x))); });
    eachSample(block, block + n, [&](float x) { return bell131(bell345(x)); });
    // Without these stores the next block would restart the recursions from this block's opening
    // states.
    shelf2800.store(shelf2800_);
    bell4900.store(bell4900_);
    bell645.store(bell645_);
    bell345.store(bell345_);
    bell131.store(bell131_);
}

namespace {

// Attack s, release s, threshold, ratio by setting: the three are the same.
constexpr float kSagRows[3][4] = {
    {0.0325f, 0.0684f, 46.0f, 20.0f}, {0.0325f, 0.0684f, 46.0f, 20.0f}, {0.0325f, 0.0684f, 46.0f, 20.0f}};

} // namespace

SLO100PowerSupply::SLO100PowerSupply(float sampleRate)
    : PowerSupply2(kSagRows[1][0], kSagRows[1][1], kSagRows[1][2], kSagRows[1][3], sampleRate,
                   tables::kSLO100PowerSupplyGain) {}

void SLO100PowerSupply::selectSetting(int setting) {
    ampblocks::setSagPreset(*this, kSagRows, setting);
}

SLO100::SLO100(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), preamp_(blockSize_, sampleRate), tonestack_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), voicingEq_(blockSize_, sampleRate), outputEq_(blockSize_, sampleRate),
      supply_(sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    // The init flag puts the smoothers straight on their targets, so the first block doesn't
    // glide. The power amp's constructor leaves its equaliser at 0.5, which the last two calls
    // replace; the output equaliser already starts at 0.
    preamp_.setGain(0.0f, true);
    tonestack_.setBass(0.0f, true);
    tonestack_.setMid(0.0f, true);
    tonestack_.setTreb(0.0f, true);
    tonestack_.setVolume(0.0f, true);
    powerAmp_.setPresence(0.0f, true);
    powerAmp_.setDepth(0.0f, true);
}

// One knob feeds two equalisers, ahead of the power tube and after the sag; setting just one would
// leave them on different positions.
void SLO100::setPresence(float value, bool init) {
    powerAmp_.setPresence(value, init);
    outputEq_.setPresence(value, init);
}

void SLO100::setDepth(float value, bool init) {
    powerAmp_.setDepth(value, init);
    outputEq_.setDepth(value, init);
}

void SLO100::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    preamp_.process(w, w + n, w);
    tonestack_.process(w, w);
    powerAmp_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = supply_.process(w[i]);
    }
    // While off the filters are skipped, so switching on resumes from the states of the last
    // voiced block.
    if (voicing_) {
        voicingEq_.process(w);
    }
    outputEq_.process(w);
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}
