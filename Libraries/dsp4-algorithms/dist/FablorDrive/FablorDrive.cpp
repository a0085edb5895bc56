#include "dist/FablorDrive/FablorDrive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "tables/FablorDriveTables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 5;
constexpr float kDriveTrim = 1.13f;
constexpr std::size_t kDelayRing = 30;
constexpr std::size_t kCleanDelaySamples = 15;

} // namespace

FablorDrive::FablorDrive(int blockSize, float sampleRate, float inputLevel)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), inputLevel(inputLevel),
      outputNormaliser(1.0f / inputLevel), main(lengthOf(blockSize)), spare(lengthOf(blockSize)),
      boost(lengthOf(blockSize)), clean(lengthOf(blockSize)),
      oversampled(lengthOf(blockSize * kOversampling)), signBits((lengthOf(blockSize * kOversampling) + 31) / 32, 0u),
      mono(lengthOf(blockSize)), gain(TimeConstantSec{0.1f}, blockRate(blockSize, sampleRate)),
      output(TimeConstantSec{0.1f}, blockRate(blockSize, sampleRate)), gainTaper("t50"), voicingTaper("t30r"),
      outputTaper("t30"), outputLowPass(5000.0f, sampleRate), boostHighPass(1000.0f, sampleRate, 0.0f),
      lowCut(-42.0f, 28.0f, 0.24f, sampleRate), topCut(10200.0f, sampleRate, this->blockSize),
      dcBlocker(14.0f, sampleRate, this->blockSize),
      saturation{PiecewiseCubic(tables::kFablorDriveCurveRows, tables::kFablorDriveCurveBreakpoints, 1.0f, 0.0f, 631.0f),
                 std::vector<float>(lengthOf(blockSize * kOversampling))},
      voicing(tables::kFablorDriveVoicingRows, blockSize, sampleRate), cleanDelay(kDelayRing, kCleanDelaySamples),
      toneLowPass(728.0f, sampleRate), treble(tables::kFablorDriveTrebleRows, blockSize, sampleRate) {}

void FablorDrive::setGain(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    gain.setTarget(gainTaper.calc(k), immediate);
    voicing.calc(voicingTaper.calc(k), sampleRate);
    if (immediate) {
        voicing.snapGains();
    }
}

void FablorDrive::setOutput(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        output.setTarget(outputTaper.calc(std::clamp(knob, 0.0f, 1.0f)), immediate);
    }
}

void FablorDrive::setTreble(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    treble.calc(std::clamp(knob, 0.0f, 1.0f), sampleRate);
    if (immediate) {
        treble.snapGains();
    }
}

void FablorDrive::process(const float* in, float* out) {
    const float v = output.process();
    const float g = gain.process();
    // How far the boost path has taken over: 0 up to gain 0.75, 1 at gain 1.
    const float a = (std::max(std::min(g, 1.0f), 0.75f) - 0.75f) * 4.0f;
    float* d = main.data();
    float* c = clean.data();
    runCleanPath(in, c);
    runDrivePath(in, d, g, a);
    saturate(d);
    mixToOutput(c, d, out, v);
}

void FablorDrive::runCleanPath(const float* in, float* c) {
    const int n = blockSize;
    for (int i = 0; i < n; ++i) {
        c[i] = in[i] * inputLevel * cleanGain;
    }
    voicing.processBlock(c, c + n, c);
    cleanDelay.process(c, c + n, c);
}

// The driven path up to the saturation.
void FablorDrive::runDrivePath(const float* in, float* d, float g, float a) {
    const int n = blockSize;
    const float drive = driveBase + driveSpan * a;
    for (int i = 0; i < n; ++i) {
        d[i] = in[i] * inputLevel * drive * g * kDriveTrim;
    }
    lowCut.process(d, d + n, d);
    topCut.processBlock(d, d);
    dcBlocker.processBlock(d, d);
    // The boost path: the part above 1 kHz, raised by 1.3, takes over as a goes from 0 to 1.
    float* h = boost.data();
    boostHighPass.processHighPass(d, d + n, h);
    for (int i = 0; i < n; ++i) {
        h[i] *= boostGain;
        d[i] = a * h[i] + (1.0f - a) * d[i];
    }
}

// The saturation, oversampled, in place on d.
void FablorDrive::saturate(float* d) {
    const int n = blockSize;
    float* os = oversampled.data();
    upsample5x(d, d + n, os);
    std::fill(signBits.begin(), signBits.end(), 0u);
    float* end = os + n * kOversampling;
    // The anti-imaging cascade over the whole oversampled block; the saturation: each sample's sign
    // kept in its bit and the sample replaced by its magnitude, the curve over the block (eight
    // values a vector, each calc's value bit for bit, read from the stage's copy of the block), the sign put back where the bit is clear;
    // then the anti-aliasing cascade.
    processSosCascade3(upFilter, os, end, os);
    const auto count = static_cast<std::size_t>(end - os);
    for (std::size_t i = 0; i < count; ++i) {
        if (os[i] > 0.0f) {
            signBits[i / 32] |= 1u << (i % 32);
        }
        os[i] = std::fabs(os[i]);
    }
    std::copy(os, end, saturation.work.begin());
    saturation.curve.calcBlockWide(saturation.work.data(), os, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        if ((signBits[i / 32] & (1u << (i % 32))) == 0u) {
            os[i] = -os[i];
        }
    }
    processSosCascade3(downFilter, os, end, os);
    downsample5x(os, end, d);
}

// The driven path's low-pass, the mix with the clean path, the tone and the output level.
void FablorDrive::mixToOutput(const float* c, float* d, float* out, float v) {
    const int n = blockSize;
    for (int i = 0; i < n; ++i) {
        d[i] *= drivenGain;
    }
    outputLowPass.processBlock(d, d + n, d);
    for (int i = 0; i < n; ++i) {
        d[i] = (c[i] + d[i]) * mixGain;
    }
    toneLowPass.processBlock(d, d + n, d);
    treble.processBlock(d, d + n, d);
    for (int i = 0; i < n; ++i) {
        out[i] = d[i] * outputNormaliser * -v;
    }
}

void FablorDrive::reset() {
    gain.setImmediate(gain.getTarget());
    output.setImmediate(output.getTarget());
    outputLowPass.reset();
    boostHighPass.reset();
    lowCut.reset();
    topCut.reset();
    dcBlocker.reset();
    upFilter.reset();
    downFilter.reset();
    voicing.reset();
    voicing.snapGains();
    cleanDelay.clear();
    toneLowPass.reset();
    treble.reset();
    treble.snapGains();
}
