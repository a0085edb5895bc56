#include "dsp4-core/DspUnitBypassStereo/UnitMutes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp4-math/ClipDetector.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kMuteTimeConstantSec = 0.001f;

// One smoothing step per sample, until a step leaves the gain's bits as they were: the step then
// repeats itself for the rest of the block (same target, same state), so the remaining samples
// take that gain at once, and none at all when it is exactly 1. Same bits as stepping through.
void applyGain(SmoothedValue& gain, float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float before = gain.getCurrent();
        const float g = gain.process();
        left[i] *= g;
        right[i] *= g;
        if (g == before && std::signbit(g) == std::signbit(before)) {
            const int rest = frames - i - 1;
            if (g != 1.0f && rest > 0) {
                vectorScale(left + i + 1, left + i + 1, g, rest);
                vectorScale(right + i + 1, right + i + 1, g, rest);
            }
            return;
        }
    }
}

// Whether any sample of the channel is a NaN or an infinity: a test of the exponent bits that the
// compiler vectorises, so a clean block costs one pass and no branch per sample.
bool hasNonFinite(const float* samples, int frames) {
    std::uint32_t found = 0;
    for (int i = 0; i < frames; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        found |= static_cast<std::uint32_t>((bits & 0x7f800000u) == 0x7f800000u);
    }
    return found != 0;
}

// Makes every NaN and infinity of the channel 0; returns how many there were.
long zeroNonFinite(float* samples, int frames) {
    long replaced = 0;
    for (int i = 0; i < frames; ++i) {
        if (!std::isfinite(samples[i])) {
            samples[i] = 0.0f;
            ++replaced;
        }
    }
    return replaced;
}

} // namespace

UnitMutes::UnitMutes(const char* tag, const char* sourcePath, float sampleRate)
    : clipState("clipState", bindProperty<bool>(this, &UnitMutes::getClipState, &UnitMutes::setClipState,
                                                &UnitMutes::initClipState)),
      muteInput("muteInput", bindProperty<bool>(this, &UnitMutes::getMuteInput, &UnitMutes::setMuteInput,
                                                &UnitMutes::initMuteInput)),
      muteOutput("muteOutput", bindProperty<bool>(this, &UnitMutes::getMuteOutput, &UnitMutes::setMuteOutput,
                                                  &UnitMutes::initMuteOutput)),
      tag(tag), sourcePath(sourcePath), inputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate),
      outputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate) {}

void UnitMutes::applyInputGain(float* left, float* right, int frames) {
    if (hasNonFinite(left, frames)) {
        nonFiniteInputs += zeroNonFinite(left, frames);
    }
    if (hasNonFinite(right, frames)) {
        nonFiniteInputs += zeroNonFinite(right, frames);
    }
    applyGain(inputGain, left, right, frames);
}

long UnitMutes::nonFiniteInputSamples() const {
    return nonFiniteInputs;
}

void UnitMutes::applyOutputGain(float* left, float* right, int frames) {
    applyGain(outputGain, left, right, frames);
}

void UnitMutes::checkOutput(float* left, float* right, int frames) {
    if (!vectorOutsideUnity(left, frames) && !vectorOutsideUnity(right, frames)) {
        return; // no clip and every sample finite
    }
    std::uint8_t clipped = 0;
    ClipDetector::checkStereoBlock(clipped, left, right, frames);
    clipFlag = clipFlag || clipped != 0;
    if (hasNonFinite(left, frames)) {
        nonFiniteOutputs += zeroNonFinite(left, frames);
    }
    if (hasNonFinite(right, frames)) {
        nonFiniteOutputs += zeroNonFinite(right, frames);
    }
}

long UnitMutes::nonFiniteOutputSamples() const {
    return nonFiniteOutputs;
}

bool UnitMutes::getClipState() {
    const bool clipped = clipFlag;
    clipFlag = false;
    return clipped;
}

void UnitMutes::setClipState(const bool&) {
    VLX_LOG_WARN_AT(sourcePath, "setClipState not implemented");
}

void UnitMutes::initClipState(const bool&) {
    VLX_LOG_WARN_AT(sourcePath, "initClipState not implemented");
}

void UnitMutes::apply(const char* what, bool muted, bool jump, bool& flag, SmoothedValue& gain) {
    vlx::VelmarLogger::log(tag, "%s %s, %d", what, jump ? "init" : "set", muted ? 1 : 0);
    flag = muted;
    gain.setTarget(muted ? 0.0f : 1.0f);
    if (jump) {
        gain.setCurrent(0.0f);
    }
}

void UnitMutes::setMuteInput(const bool& muted) {
    apply("MuteInput", muted, false, muteInputFlag, inputGain);
}

void UnitMutes::initMuteInput(const bool& muted) {
    apply("MuteInput", muted, true, muteInputFlag, inputGain);
}

bool UnitMutes::getMuteInput() {
    return muteInputFlag;
}

void UnitMutes::setMuteOutput(const bool& muted) {
    apply("MuteOutput", muted, false, muteOutputFlag, outputGain);
}

void UnitMutes::initMuteOutput(const bool& muted) {
    apply("MuteOutput", muted, true, muteOutputFlag, outputGain);
}

bool UnitMutes::getMuteOutput() {
    return muteOutputFlag;
}
