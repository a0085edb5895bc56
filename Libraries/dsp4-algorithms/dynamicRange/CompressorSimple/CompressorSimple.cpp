#include "dynamicRange/CompressorSimple/CompressorSimple.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr float kDetectorCutoffHz = 1000.0f;
constexpr float kInputNormalisation = 4.2426f;
constexpr float kEnvelopeOffset = 1e-7f;
} // namespace

const std::array<CompressorSimple::Preset, 4> CompressorSimple::kPresets{{
    {0.040018f, 0.0094037f, 181.41f, 2.7411f, 1.6587f, 0.99068f},
    {0.036174f, 0.0039881f, 181.41f, 1.6117f, 1.7245f, 0.99603f},
    {0.022463f, 0.0013243f, 181.41f, 1.0474f, 1.9118f, 0.99868f},
    {0.0080708f, 0.00025025f, 181.41f, 0.5f, 5.3119f, 0.99975f},
}};

// A negative block size gives an empty buffer rather than a vector length that cannot be made.
CompressorSimple::CompressorSimple(std::int32_t blockSize, float sampleRate, float inputGain)
    : preset(&kPresets[0]), detector(kDetectorCutoffHz, sampleRate), fastFollower(kPresets[0].fastCutoffHz, sampleRate),
      slowFollower(kPresets[0].slowCutoffHz, sampleRate), blockSize(blockSize),
      blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))), inputScale(inputGain / kInputNormalisation) {}

void CompressorSimple::setCompPreset(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(kPresets.size())) {
        VLX_LOG_ERROR("invalid compressor preset");
        index = 0;
    }
    preset = &kPresets[static_cast<std::size_t>(index)];
    fastFollower.setFreq(preset->fastCutoffHz);
    slowFollower.setFreq(preset->slowCutoffHz);
}

float CompressorSimple::process(float x) {
    const Preset& p = *preset;
    const float d = detector.process(x * inputScale);
    // max with the level first: a NaN level leaves the envelope at its floor.
    const float envelopeFloor = p.reference + kEnvelopeOffset;
    const float e = std::max(envelopeFloor, std::fabs(d));
    // The followers start from 0 (and a preset change may raise the reference above them): held
    // at the reference, the envelope keeps the gain under its ceiling from the first sample on.
    // Taken as the larger follower alone, the first millisecond after construction would be
    // lifted by up to some 30 dB past that ceiling.
    const float envelope = std::max(std::max(fastFollower.process(e), slowFollower.process(e)), envelopeFloor);
    fastFollower.setState(envelope);
    slowFollower.setState(envelope);
    return ((p.reference / envelope) * 0.25f + p.floor) * p.trim * 4.0f * x * p.scale;
}

void CompressorSimple::process(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        *out = process(*first);
    }
}

void CompressorSimple::reset() {
    detector.reset();
    fastFollower.reset();
    slowFollower.reset();
}
