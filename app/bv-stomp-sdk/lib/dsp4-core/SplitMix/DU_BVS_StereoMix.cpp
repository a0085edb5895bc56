/*
 * Mixes two stereo paths into one, with gains that are stepped once per block and then held for
 * the whole block. Parameter changes reach the SmoothedControl members, which process reads
 * through next; archives go through the same parameters. The constructor registers the parameters
 * by address, so they live and die with the unit.
 */
#include "dsp4-core/SplitMix/DU_BVS_StereoMix.h"

#include "dsp4-core/Parameter/ParameterArchive.h"

namespace {

// Fields are name, minimum, maximum and default. The name is also the archive key, so renaming a
// control leaves values saved under the old name unread.
const SmoothedControl::Definition kToneA{"toneA", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kToneB{"toneB", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kPanA{"panA", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kPanB{"panB", 0.0f, 1.0f, 0.5f};
// Half level on both paths gives unity for equal signals: with centred pans the side gains are 1,
// so x * 0.5 + x * 0.5 = x.
const SmoothedControl::Definition kLevelA{"levelA", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kLevelB{"levelB", 0.0f, 1.0f, 0.5f};
const SmoothedControl::Definition kMainLevel{"mainLevel", 0.0f, 1.0f, 1.0f};

} // namespace

DU_BVS_StereoMix::DU_BVS_StereoMix(std::string unitName, int blockSize, float sampleRate)
    : DspUnit(std::move(unitName), 4, 2, blockSize), blockSize(blockSize),
      toneA(kToneA, blockRateOf(sampleRate, blockSize)), toneB(kToneB, blockRateOf(sampleRate, blockSize)),
      panA(kPanA, blockRateOf(sampleRate, blockSize)), panB(kPanB, blockRateOf(sampleRate, blockSize)),
      levelA(kLevelA, blockRateOf(sampleRate, blockSize)), levelB(kLevelB, blockRateOf(sampleRate, blockSize)),
      mainLevel(kMainLevel, blockRateOf(sampleRate, blockSize)) {
    addParameter(&toneA.parameter());
    addParameter(&toneB.parameter());
    addParameter(&panA.parameter());
    addParameter(&panB.parameter());
    addParameter(&levelA.parameter());
    addParameter(&levelB.parameter());
    addParameter(&mainLevel.parameter());
    // Uses init on the controls, so the first block starts at the defaults without a glide.
    resetToDefaults();
}

void DU_BVS_StereoMix::resetToDefaults() {
    toneA.resetToDefault();
    toneB.resetToDefault();
    panA.resetToDefault();
    panB.resetToDefault();
    levelA.resetToDefault();
    levelB.resetToDefault();
    mainLevel.resetToDefault();
}

// Must run once per block, since the smoothers are built for the block rate: 48000 Hz with 64
// samples gives 750 steps a second. An extra call would shorten the glides.
void DU_BVS_StereoMix::process() {
    const float pA = panA.next();
    const float pB = panB.next();
    const float gainA = levelA.next();
    const float gainB = levelB.next();
    const float gainMain = mainLevel.next();
    // A pan of 0.75 gives left 2 - 1.5 = 0.5 and right 1.5, capped at 1, so that path loses half
    // its left side and keeps its right.
    const float la = leftSideGain(pA);
    const float ra = rightSideGain(pA);
    const float lb = leftSideGain(pB);
    const float rb = rightSideGain(pB);

    float* aL = getInputBuffer(0);
    float* aR = getInputBuffer(1);
    float* bL = getInputBuffer(2);
    float* bR = getInputBuffer(3);
    float* outL = getOutputBuffer(0);
    float* outR = getOutputBuffer(1);
    for (int i = 0; i < blockSize; ++i) {
        // The path levels are applied in the input buffers themselves, which therefore hold the
        // scaled samples afterwards; the sums below rely on this.
        aL[i] *= gainA;
        aR[i] *= gainA;
        bL[i] *= gainB;
        bR[i] *= gainB;
        outL[i] = (la * aL[i] + lb * bL[i]) * gainMain;
        outR[i] = (ra * aR[i] + rb * bR[i]) * gainMain;
    }
}

// Parameters are loaded one after another, so an observer told of panA still finds the later
// controls at their previous values.
void DU_BVS_StereoMix::setArchive(DspArchive& archive) {
    readParameterFromArchive(archive, panA.parameter());
    readParameterFromArchive(archive, panB.parameter());
    readParameterFromArchive(archive, levelA.parameter());
    readParameterFromArchive(archive, levelB.parameter());
    readParameterFromArchive(archive, mainLevel.parameter());
    readParameterFromArchive(archive, toneA.parameter());
    readParameterFromArchive(archive, toneB.parameter());
}

void DU_BVS_StereoMix::getArchive(DspArchive& archive) {
    writeParameterToArchive(archive, panA.parameter());
    writeParameterToArchive(archive, panB.parameter());
    writeParameterToArchive(archive, levelA.parameter());
    writeParameterToArchive(archive, levelB.parameter());
    writeParameterToArchive(archive, mainLevel.parameter());
    writeParameterToArchive(archive, toneA.parameter());
    writeParameterToArchive(archive, toneB.parameter());
}
