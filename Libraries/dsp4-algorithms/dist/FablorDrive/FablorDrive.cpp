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

// step(i) for i < n: whole groups of 16 samples first when the block holds 16 or more (the
// compiler makes each group four 4-wide steps), then the rest one by one. Each sample's arithmetic
// is the same either way, so the result does not depend on the grouping.
template <typename Step> void inGroupsOf16(int n, Step step) {
    int i = 0;
    if (n >= 16) {
        for (; i + 16 <= n; i += 16) {
            for (int k = i; k < i + 16; ++k) {
                step(k);
            }
        }
    }
    for (; i < n; ++i) {
        step(i);
    }
}

} // namespace

// A negative block size is taken as 0, as by the other drives: the buffers and the block filters are
// sized from it, and a negative count would wrap to a huge size.
FablorDrive::FablorDrive(int blockSize, float sampleRate, float inputScale)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), inputScale(inputScale),
      inverseInputScale(1.0f / inputScale), drive(lengthOf(blockSize)), spare(lengthOf(blockSize)),
      boost(lengthOf(blockSize)), clean(lengthOf(blockSize)), oversampled(lengthOf(blockSize * kOversampling)),
      signBits((lengthOf(blockSize * kOversampling) + 31) / 32, 0u), mono(lengthOf(blockSize)),
      gain(TimeConstantSec{0.1f}, blockRate(blockSize, sampleRate)),
      output(TimeConstantSec{0.1f}, blockRate(blockSize, sampleRate)), gainTaper("t50"), voicingTaper("t30r"),
      outputTaper("t30"), postLowPass(5000.0f, sampleRate), split(1000.0f, sampleRate, 0.0f),
      lowShelf(-42.0f, 28.0f, 0.24f, sampleRate), driveLowPass(10200.0f, sampleRate, this->blockSize),
      driveHighPass(14.0f, sampleRate, this->blockSize),
      curveStage(CurveStageSettings{},
                 PiecewiseCubic(tables::kFablorDriveCurveRows, tables::kFablorDriveCurveBreakpoints, 1.0f, 0.0f, 631.0f),
                 kOversampling, this->blockSize),
      voicing(tables::kFablorDriveVoicingRows, blockSize, sampleRate), cleanDelay(kDelayRing, kCleanDelaySamples),
      mixLowPass(728.0f, sampleRate), treble(tables::kFablorDriveTrebleRows, blockSize, sampleRate) {}

// The three setters: a NaN passes the hold to 0..1 unchanged and would stay in the gain or output
// smoother for good (every later block no number), or reach the voicing and treble interpolators as
// no position; it is ignored and the last setting stays.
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
    const int n = blockSize;
    const float v = output.process();
    const float g = gain.process();
    // How far the split has moved towards the part above 1 kHz: 0 up to gain 0.75, 1 at gain 1.
    const float d = std::min(g, 1.0f);
    const float a = (std::max(d, 0.75f) - 0.75f) * 4.0f;
    float* dr = drive.data();
    float* c = clean.data();
    // in is read here only and out written in the last loop only, so they may be one buffer.
    for (int i = 0; i < n; ++i) {
        dr[i] = inputScale * in[i];
        c[i] = inputScale * in[i] * cleanGain;
    }
    voicing.processBlock(c, c + n, c);
    cleanDelay.process(c, c + n, c);

    // g unclamped here: the taper can take it past 1.
    const float driveGain = baseDrive + driveSpan * a;
    inGroupsOf16(n, [dr, driveGain, g](int i) { dr[i] = dr[i] * driveGain * g * kDriveTrim; });
    lowShelf.process(dr, dr + n, dr);
    driveLowPass.processBlock(dr, dr);
    driveHighPass.processBlock(dr, dr);
    OnePoleLag::HighPassStep aboveSplit(split);
    float* b = boost.data();
    for (int i = 0; i < n; ++i) {
        const float x = dr[i];
        const float h = aboveSplit(x) * splitGain;
        b[i] = h;
        // a h + (1 - a) x: a sum of two terms, the same bits in either order.
        dr[i] = (1.0f - a) * x + a * h;
    }
    aboveSplit.store(split);

    float* os = oversampled.data();
    float* end = os + n * kOversampling;
    const auto count = static_cast<std::size_t>(end - os);
    upsample5x(dr, dr + n, os);
    processSosCascade3(upFilter, os, end, os);
    // Each sample's sign kept in its bit and the sample replaced by its magnitude; the curve over
    // the magnitudes; the sign put back where the bit is clear.
    std::fill(signBits.begin(), signBits.end(), 0u);
    for (std::size_t i = 0; i < count; ++i) {
        if (os[i] > 0.0f) {
            signBits[i / 32] |= 1u << (i % 32);
        }
        os[i] = std::fabs(os[i]);
    }
    curveStage.processWithEnds(os, end, os);
    for (std::size_t i = 0; i < count; ++i) {
        if ((signBits[i / 32] & (1u << (i % 32))) == 0u) {
            os[i] = -os[i];
        }
    }
    processSosCascade3(downFilter, os, end, os);
    downsample5x(os, end, dr);

    inGroupsOf16(n, [dr, gain = postGain](int i) { dr[i] = dr[i] * gain; });
    postLowPass.processBlock(dr, dr + n, dr);
    for (int i = 0; i < n; ++i) {
        dr[i] = (c[i] + dr[i]) * mixGain;
    }
    mixLowPass.processBlock(dr, dr + n, dr);
    treble.processBlock(dr, dr + n, dr);
    // The output is inverted.
    for (int i = 0; i < n; ++i) {
        out[i] = dr[i] * inverseInputScale * -v;
    }
}

void FablorDrive::reset() {
    gain.setImmediate(gain.getTarget());
    output.setImmediate(output.getTarget());
    // The voicing's states are cleared and its gains glide on; only the treble's gains jump.
    voicing.reset();
    cleanDelay.clear();
    lowShelf.reset();
    driveLowPass.reset();
    driveHighPass.reset();
    split.reset();
    upFilter.reset();
    downFilter.reset();
    postLowPass.reset();
    mixLowPass.reset();
    treble.reset();
    treble.snapGains();
}
