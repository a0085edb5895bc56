#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"

#include <algorithm>

#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitBypassStereo";
constexpr float kBypassFadeSec = 0.02f;

std::size_t samples(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

} // namespace

DspUnitBypassStereo::DspUnitBypassStereo(std::string unitName, int blockSize, float sampleRate)
    : DspUnitStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate),
      bypassRamp(kBypassFadeSec, kBypassFadeSec, sampleRate, 0.0f, 1.0f, 0.0f),
      bypass("bypass", bindProperty<bool>(this, &DspUnitBypassStereo::getBypass, &DspUnitBypassStereo::setBypass,
                                          &DspUnitBypassStereo::initBypass)),
      bypassType("bypassType",
                 bindProperty<std::string>(this, &DspUnitBypassStereo::getBypassType,
                                           &DspUnitBypassStereo::setBypassType, &DspUnitBypassStereo::initBypassType)),
      bypassMutes(kTag, VLX_SOURCE_PATH, sampleRate), wetLeft(samples(blockSize), 0.0f),
      wetRight(samples(blockSize), 0.0f), wetGain(samples(blockSize), 0.0f), dryGain(samples(blockSize), 0.0f) {
    setBypassType("Post");
    setBypass(false);
    setGlobalFxBypass(false);
    bypassMutes.setMuteInput(false);
    bypassMutes.setMuteOutput(false);
    addReservedParameter(&bypass);
    addReservedParameter(&bypassType);
    useMutes(bypassMutes);
}

void DspUnitBypassStereo::process() {
    // As in the stereo base's process, which this one replaces: the fades and mix are inside too.
    const DenormalFlushScope flushDenormals;
    float* inLeft = getInputBuffer(0);
    float* inRight = getInputBuffer(1);
    float* outLeft = getOutputBuffer(0);
    float* outRight = getOutputBuffer(1);
    const bool fadeIn = !(bypassFlag || globalFxBypassFlag);
    const bool preKill = bypassMode != kPostNoPreKill;
    // "Pre" lets the effect's output through unfaded so tails ring out after the switch; the
    // global bypass always uses the "Post" form.
    const bool fadeWet = bypassMode != kPre || globalFxBypassFlag;

    bypassMutes.applyInputGain(inLeft, inRight, blockSize);
    if (bypassRamp.isResting(fadeIn)) {
        // No fade under way: both gains hold for the whole block (fully wet or fully dry), and
        // the mix is the per-sample one with those constants.
        const float level = bypassRamp.getValue();
        float dry = 0.0f;
        float wet = 0.0f;
        crossfadeTaper.calc(level, dry, wet);
        if (gainsLevel != level) {
            std::fill(wetGain.begin(), wetGain.end(), wet);
            std::fill(dryGain.begin(), dryGain.end(), dry);
            gainsLevel = level;
        }
        scaleBlock(wetLeft.data(), inLeft, preKill ? wet : 1.0f, blockSize);
        scaleBlock(wetRight.data(), inRight, preKill ? wet : 1.0f, blockSize);

        processStereo(wetLeft.data(), wetRight.data(), wetLeft.data(), wetRight.data());

        vectorMix(wetLeft.data(), fadeWet ? wet : 1.0f, inLeft, dry, outLeft, blockSize);
        vectorMix(wetRight.data(), fadeWet ? wet : 1.0f, inRight, dry, outRight, blockSize);
    } else {
        gainsLevel = -1.0f;
        for (int i = 0; i < blockSize; ++i) {
            const float x = bypassRamp.step(fadeIn);
            crossfadeTaper.calc(x, dryGain[i], wetGain[i]);
            wetLeft[i] = preKill ? inLeft[i] * wetGain[i] : inLeft[i];
            wetRight[i] = preKill ? inRight[i] * wetGain[i] : inRight[i];
        }

        processStereo(wetLeft.data(), wetRight.data(), wetLeft.data(), wetRight.data());

        if (fadeWet) {
            for (int i = 0; i < blockSize; ++i) {
                outLeft[i] = wetLeft[i] * wetGain[i] + inLeft[i] * dryGain[i];
                outRight[i] = wetRight[i] * wetGain[i] + inRight[i] * dryGain[i];
            }
        } else {
            for (int i = 0; i < blockSize; ++i) {
                outLeft[i] = inLeft[i] * dryGain[i] + wetLeft[i];
                outRight[i] = inRight[i] * dryGain[i] + wetRight[i];
            }
        }
    }

    bypassMutes.applyOutputGain(outLeft, outRight, blockSize);
    bypassMutes.checkOutput(outLeft, outRight, blockSize);
}

void DspUnitBypassStereo::setArchive(DspArchive& archive) {
    readParameterFromArchive(archive, bypass); // initBypass: a loaded preset jumps, no fade
    readParameterFromArchive(archive, bypassType);
    setArchiveHook(archive);
}

void DspUnitBypassStereo::getArchive(DspArchive& archive) {
    writeParameterToArchive(archive, bypass);
    writeParameterToArchive(archive, bypassType);
    getArchiveHook(archive);
}

void DspUnitBypassStereo::setGlobalFxBypass(bool bypassed) {
    vlx::VelmarLogger::log(kTag, "setGlobalFxBypass(%d)", bypassed ? 1 : 0);
    globalFxBypassFlag = bypassed;
}

void DspUnitBypassStereo::setBypass(const bool& bypassed) {
    vlx::VelmarLogger::log(kTag, "Bypass set, %d", bypassed ? 1 : 0);
    bypassFlag = bypassed;
}

void DspUnitBypassStereo::initBypass(const bool& bypassed) {
    vlx::VelmarLogger::log(kTag, "Bypass init, %d", bypassed ? 1 : 0);
    bypassFlag = bypassed;
    bypassRamp.setValue(bypassFlag || globalFxBypassFlag ? 0.0f : 1.0f);
}

bool DspUnitBypassStereo::getBypass() {
    return bypassFlag;
}

std::string DspUnitBypassStereo::getBypassType() {
    return bypassTypeText;
}

void DspUnitBypassStereo::setBypassType(const std::string& type) {
    vlx::VelmarLogger::log(kTag, "BypassType set, %s", type.c_str());
    bypassTypeText = type;
    if (type == "Pre") {
        bypassMode = kPre;
    } else if (type == "Post") {
        bypassMode = kPost;
    } else if (type == "PostNoPreKill") {
        bypassMode = kPostNoPreKill;
    } else {
        bypassMode = kPost;
        VLX_LOG_WARN("invalid type, defaulting to Post");
    }
}

void DspUnitBypassStereo::initBypassType(const std::string& type) {
    vlx::VelmarLogger::log(kTag, "BypassType init, %s", type.c_str());
    setBypassType(type);
}

float DspUnitBypassStereo::getDspUnitImpedance() {
    const float impedance = 1000000.0f;
    vlx::VelmarLogger::log(kTag, "getDspUnitImpedance: (%i) Default value", static_cast<int>(impedance));
    return impedance;
}

float DspUnitBypassStereo::getDspUnitCapacitance() {
    const float capacitance = 0.01f;
    vlx::VelmarLogger::log(kTag, "getDspUnitCapacitance: (%f) Default value", static_cast<double>(capacitance));
    return capacitance;
}
