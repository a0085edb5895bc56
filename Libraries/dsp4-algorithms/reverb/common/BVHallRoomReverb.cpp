/*
 * Puts two reverbs' controls and per-sample calls in front of a shared kind of engine, which does
 * the audio work. The hall hands its settings on nearly as they come, while the room, a template
 * over a Laws type, scales its knobs and clamps each control before the engine or the low-shelf
 * smoother gets it. The low-shelf gain is the one control that goes to a smoother held beside the
 * engine instead of into the engine's own setter.
 */
#include "reverb/common/BVHallRoomReverb.h"

#include <algorithm>
#include <cmath>

namespace {

// The constructors give the smoother a rate of sampleRate / blockSize, so this time holds when it
// is stepped once a block: at 48000 Hz and 64 samples that is 750 steps a second, and 0.05 s spans
// 37.5 of them.
constexpr float kLowShelfSmoothingSec = 0.05f;

// Clamps into [lo, hi] as fmax and fmin read min(max(v, lo), hi): a NaN control is taken as lo,
// the quiet end, so that no NaN reaches the engine.
float clampControl(float v, float lo, float hi) {
    // The NaN test has to come first: std::max(v, lo) and std::min compare false on a NaN and
    // would hand it straight back.
    return std::isnan(v) ? lo : std::min(std::max(v, lo), hi);
}

} // namespace

// The halls' scratch holds the block, and at least the output pair.
BVHallReverb::BVHallReverb(int blockSize, float sampleRate, const BVReverbVoicing& voicing)
    : blockSize(blockSize), sampleRate(sampleRate),
      scratch(static_cast<std::size_t>(std::max(blockSize, 2)), 0.0f),
      engine(sampleRate, static_cast<float>(blockSize), voicing),
      lowShelfGain(0.0f, TimeConstantSec{kLowShelfSmoothingSec}, sampleRate / static_cast<float>(blockSize)) {}

void BVHallReverb::processSample(float inL, float inR, float out[2]) {
    // The engine writes its pair into scratch, which is why scratch keeps two elements even at a
    // block size of 1.
    engine.processStereo(inL, inR, scratch.data());
    out[0] = scratch[0];
    out[1] = scratch[1];
}

void BVHallReverb::processMonoSample(float in, float out[2]) {
    engine.processMono(in, scratch.data());
    out[0] = scratch[0];
    out[1] = scratch[1];
}

// As it comes; a NaN or an infinite gain, which would stay in the smoother for good and leave the
// shelves without coefficients, is taken as 0 dB.
void BVHallReverb::setLowShelfGaindB(float db) {
    lowShelfGain.setTarget(std::isfinite(db) ? db : 0.0f);
}

void BVHallReverb::setModulationDepth(float percent) {
    // Depth reaches the engine as a fraction, 50 giving 0.5, whereas setRateScale passes its
    // percent undivided.
    const float depth = percent / 100.0f;
    engine.setOuterModDepth(depth);
    engine.setInnerModDepth(depth);
}

void BVHallReverb::setRateScale(float percent) {
    engine.setOuterRateScale(percent);
    engine.setInnerRateScale(percent);
}

template <class Laws>
BVRoomReverb<Laws>::BVRoomReverb(int blockSize, float sampleRate, const BVReverbVoicing& voicing)
    : blockSize(blockSize), sampleRate(sampleRate), engine(sampleRate, static_cast<float>(blockSize), voicing),
      lowShelfGain(0.0f, TimeConstantSec{kLowShelfSmoothingSec}, sampleRate / static_cast<float>(blockSize)) {}

template <class Laws> void BVRoomReverb<Laws>::setPreDelay(float ms) {
    engine.setPreDelay(clampControl(ms, 0.0f, 500.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setDamping(float value) {
    // Scaled before the clamp, so the knob's 0..1 fills 0..0.8: 0.5 gives 0.4, and 1.5 gives 1.2,
    // held at 0.8.
    engine.setDamping(clampControl(0.8f * value, 0.0f, 0.8f));
}

template <class Laws> void BVRoomReverb<Laws>::setDecay(float value) {
    const float lo = Laws::decayOffset;
    const float hi = Laws::decayOffset + Laws::decayScale;
    // The ceiling is 0.8 even where the Laws reach higher: an offset of 0.3 and a scale of 0.6
    // would end at 0.9, so the knob stops acting at about 0.83.
    engine.setDecay(clampControl(Laws::decayScale * value + Laws::decayOffset, lo, std::min(hi, 0.8f)));
}

template <class Laws> void BVRoomReverb<Laws>::setDiffusion(float value) {
    engine.setDiffusion(clampControl(0.6f * value + 0.2f, 0.2f, 0.8f));
}

template <class Laws> void BVRoomReverb<Laws>::setHighShelfGaindB(float db) {
    engine.setHighShelfGaindB(clampControl(db, -12.0f, 12.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setLowShelfGaindB(float db) {
    // A NaN becomes -12 dB here, not the 0 dB the hall takes.
    lowShelfGain.setTarget(clampControl(db, -12.0f, 12.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setMix(float mix) {
    engine.setMix(clampControl(mix, 0.0f, 1.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setRoomSize(float ms) {
    engine.setTankSizeMs(clampControl(ms, 0.0f, Laws::roomSizeMaxMs));
}

template <class Laws> void BVRoomReverb<Laws>::setHighShelfFreq(float hz) {
    engine.setHighShelfFreq(clampControl(hz, 1000.0f, 4000.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setLowShelfFreq(float hz) {
    engine.setLowShelfFreq(clampControl(hz, 1000.0f, 4000.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setLineSizeMs(float ms) {
    engine.setLineSizeMs(clampControl(ms, 0.0f, 100.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setOuterModDepth(float depth) {
    engine.setOuterModDepth(clampControl(depth, 0.0f, 1.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setInnerModDepth(float depth) {
    engine.setInnerModDepth(clampControl(depth, 0.0f, 1.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setOuterModRangeMs(float ms) {
    engine.setOuterModRangeMs(clampControl(ms, 0.0f, 10.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setInnerModRangeMs(float ms) {
    engine.setInnerModRangeMs(clampControl(ms, 0.0f, 10.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setOuterRateScale(float percent) {
    // Stays in percent, so 100 arrives as 100 and the limit is 200.
    engine.setOuterRateScale(clampControl(percent, 0.0f, 200.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setInnerRateScale(float percent) {
    engine.setInnerRateScale(clampControl(percent, 0.0f, 200.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setOuterDamping(float pole) {
    engine.setOuterDamping(clampControl(pole, 0.0f, 1.0f));
}

template <class Laws> void BVRoomReverb<Laws>::setInnerDamping(float pole) {
    engine.setInnerDamping(clampControl(pole, 0.0f, 1.0f));
}

// The member templates are defined in this source file, so a room with other Laws needs its own
// instantiation here to link.
template class BVRoomReverb<BVLargeRoomLaws>;
template class BVRoomReverb<BVSmallRoomLaws>;
