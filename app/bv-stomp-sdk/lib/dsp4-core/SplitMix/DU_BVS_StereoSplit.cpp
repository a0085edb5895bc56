/*
 * Feeds one stereo input to two paths, each with its own balance and level. Block processing takes
 * one step from the four smoothers it uses and keeps those gains for the whole block. Parameters
 * and archives act on the same controls, which the constructor registers by address and sets to
 * their defaults.
 */
#include "dsp4-core/SplitMix/DU_BVS_StereoSplit.h"

#include "dsp4-core/Parameter/ParameterArchive.h"

namespace {

const SmoothedControl::Definition kXoverFreq{"xoverFreq", 20.0f, 15000.0f, 1000.0f};
const SmoothedControl::Definition kBalanceA{"balanceA", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kBalanceB{"balanceB", 0.0f, 1.0f, 0.5f};
// Full level here pairs with the mix node's default of 0.5: with unaltered paths between them,
// both carry x and the mix returns 0.5x + 0.5x = x.
const SmoothedControl::Definition kLevelA{"levelA", 0.0f, 1.0f, 1.0f};
const SmoothedControl::Definition kLevelB{"levelB", 0.0f, 1.0f, 1.0f};

} // namespace

// The flag has no smoother and so takes no block rate.
DU_BVS_StereoSplit::DU_BVS_StereoSplit(std::string unitName, int blockSize, float sampleRate)
    : DspUnit(std::move(unitName), 2, 4, blockSize), blockSize(blockSize), enableXover("enableXover", false),
      xoverFreq(kXoverFreq, blockRateOf(sampleRate, blockSize)),
      balanceA(kBalanceA, blockRateOf(sampleRate, blockSize)), balanceB(kBalanceB, blockRateOf(sampleRate, blockSize)),
      levelA(kLevelA, blockRateOf(sampleRate, blockSize)), levelB(kLevelB, blockRateOf(sampleRate, blockSize)) {
    addParameter(&enableXover.parameter());
    addParameter(&xoverFreq.parameter());
    addParameter(&balanceA.parameter());
    addParameter(&balanceB.parameter());
    addParameter(&levelA.parameter());
    addParameter(&levelB.parameter());
    resetToDefaults();
}

// Calls the controls directly rather than their parameters, which is why observers hear nothing;
// the smoothed controls jump.
void DU_BVS_StereoSplit::resetToDefaults() {
    enableXover.resetToDefault();
    xoverFreq.resetToDefault();
    balanceA.resetToDefault();
    balanceB.resetToDefault();
    levelA.resetToDefault();
    levelB.resetToDefault();
}

// The smoother of xoverFreq is not stepped here, but its parameter still reads back correctly
// because the getter returns the stored value.
void DU_BVS_StereoSplit::process() {
    const float balA = balanceA.next();
    const float balB = balanceB.next();
    const float gainA = levelA.next();
    const float gainB = levelB.next();
    const float la = leftSideGain(balA);
    const float ra = rightSideGain(balA);
    const float lb = leftSideGain(balB);
    const float rb = rightSideGain(balB);

    const float* inL = getInputBuffer(0);
    const float* inR = getInputBuffer(1);
    float* aL = getOutputBuffer(0);
    float* aR = getOutputBuffer(1);
    float* bL = getOutputBuffer(2);
    float* bR = getOutputBuffer(3);
    for (int i = 0; i < blockSize; ++i) {
        // The two weights of a side add up to 1, so a signal equal on left and right keeps its
        // level at any balance. A balance of 0.25 gives la = 1 and ra = 0.5: the left output is
        // the left input, the right output half of each. At least one side gain is 1, so at most
        // one side is blended at a time.
        aL[i] = (la * inL[i] + (1.0f - la) * inR[i]) * gainA;
        aR[i] = (ra * inR[i] + (1.0f - ra) * inL[i]) * gainA;
        bL[i] = (lb * inL[i] + (1.0f - lb) * inR[i]) * gainB;
        bR[i] = (rb * inR[i] + (1.0f - rb) * inL[i]) * gainB;
    }
}

// Loading uses the parameters' init, so balances and levels take effect in the next block without
// a glide, and out-of-range numbers are clamped.
void DU_BVS_StereoSplit::setArchive(DspArchive& archive) {
    readParameterFromArchive(archive, enableXover.parameter());
    readParameterFromArchive(archive, xoverFreq.parameter());
    readParameterFromArchive(archive, balanceA.parameter());
    readParameterFromArchive(archive, balanceB.parameter());
    readParameterFromArchive(archive, levelA.parameter());
    readParameterFromArchive(archive, levelB.parameter());
}

void DU_BVS_StereoSplit::getArchive(DspArchive& archive) {
    writeParameterToArchive(archive, enableXover.parameter());
    writeParameterToArchive(archive, xoverFreq.parameter());
    writeParameterToArchive(archive, balanceA.parameter());
    writeParameterToArchive(archive, balanceB.parameter());
    writeParameterToArchive(archive, levelA.parameter());
    writeParameterToArchive(archive, levelB.parameter());
}
