#include "dist/BigFuzzKV/BigFuzzKV.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/BigFuzzKVTables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;
constexpr int kFilterOrder = 6;
constexpr float kFullScaleDivisor = 4.2426f;

// Clamps a knob to [0, 1] with the fuzz's error record; false for a NaN, which is no position and
// fails both range tests: the gain law would take it as full drive (min(1, NaN) gives 1) and the
// tone as its lowest row, so a NaN leaves the setting as it was.
bool clampKnob(float& knob) {
    if (std::isnan(knob)) {
        return false;
    }
    if (knob > 1.0f || knob < 0.0f) {
        VLX_LOG_ERROR("doh");
        knob = std::clamp(knob, 0.0f, 1.0f);
    }
    return true;
}

// The tone's five rows, copied from the table.
std::array<OneDli::Row, OneDli::kRows> toneRows() {
    std::array<OneDli::Row, OneDli::kRows> rows{};
    std::copy_n(&tables::kBigFuzzKVToneRows[0][0], OneDli::kRows * OneDli::kColumns, &rows[0][0]);
    return rows;
}

} // namespace

BigFuzzKVTone::BigFuzzKVTone(int blockSize, float sampleRate)
    : rows(toneRows()), blockSize(blockSize), sampleRate(sampleRate), tone(rows.data(), this->blockSize, sampleRate) {}

void BigFuzzKVTone::setTone(float knob, bool immediate) {
    tone.calc(knob, sampleRate);
    if (immediate) {
        tone.snapGains();
    }
}

BigFuzzKV::BigFuzzKV(int blockSize, float sampleRate) : BigFuzzKV(blockSize, sampleRate, 1.0f) {}

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
BigFuzzKV::BigFuzzKV(int blockSize, float sampleRate, float fullScale)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      inputScale(fullScale / kFullScaleDivisor),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), outputLevel(sampleRate),
      sampler(blockSize, kOversampling, kFilterOrder), dcBlocker(20.0f, sampleRate, 0.0f),
      inputLowPass(1500.0f, sampleRate), firstStageLowPass(2000.0f, kOversampling * sampleRate),
      secondStageLowPass(3100.0f, kOversampling * sampleRate), firstStage(oversampledSize, 0.0f, 0.0f),
      secondStage(oversampledSize, 0.0f, 0.0f), oversampled(lengthOf(oversampledSize)), mono(lengthOf(blockSize)),
      output(lengthOf(blockSize)), tone(blockSize, sampleRate), gainTaper("t10") {
    if (sampleRate != 44100.0f && sampleRate != 32000.0f) {
        VLX_THROW("Unsupported sample rate");
    }
}

void BigFuzzKV::setGain(float knob, bool immediate) {
    if (!clampKnob(knob)) {
        return;
    }
    const float g = std::min(1.0f, gainTaper.calc(knob) + kLeastDrive);
    gain.setTarget(g, immediate);
}

void BigFuzzKV::setTone(float knob, bool immediate) {
    if (clampKnob(knob)) {
        tone.setTone(knob, immediate);
    }
}

void BigFuzzKV::setOutputLevel(float db, bool immediate) {
    if (!drive_controls::isFiniteLevelDb(db)) {
        return;
    }
    const float linear = std::pow(10.0f, db / 20.0f);
    outputLevel.setTarget(linear, immediate);
}

void BigFuzzKV::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        mono[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processBlock(mono.data(), output.data());
    std::copy_n(output.begin(), blockSize, outL);
    std::copy_n(output.begin(), blockSize, outR);
}

void BigFuzzKV::processBlock(const float* in, float* out) {
    const float g = gain.process();
    for (int i = 0; i < blockSize; ++i) {
        out[i] = in[i] * inputScale * g;
    }
    dcBlocker.processHighPass(out, out + blockSize, out);
    inputLowPass.processBlock(out, out + blockSize, out);

    float* work = oversampled.data();
    sampler.getUpsampler().upsample(out, work, blockSize, kOversampling);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 12 % more instructions a block (158,700 against 141,200 at 512 samples, callgrind), so the
    // shared pass stays.
    sampler.filterAround(work, oversampledSize, [&](float* chunk, int samples) {
        firstStage.process(chunk, chunk, samples);
        firstStageLowPass.processBlock(chunk, chunk + samples, chunk);
        secondStage.process(chunk, chunk, samples);
        secondStageLowPass.processBlock(chunk, chunk + samples, chunk);
    });
    sampler.getDownsampler().downsample(work, out, blockSize, kOversampling);

    for (int i = 0; i < blockSize; ++i) {
        out[i] = tone.process(out[i]) * outputLevel.process();
    }
}
