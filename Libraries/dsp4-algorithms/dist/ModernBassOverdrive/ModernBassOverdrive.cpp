#include "dist/ModernBassOverdrive/ModernBassOverdrive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/kernels/ClippedRational.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/ModernBassOverdriveTables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr const char* kTag = "ModernBassOverdrive";
constexpr int kOversampling = 3;
constexpr int kFilterOrder = 6;
constexpr float kFullScale = 6.7741f;
constexpr float kVoicingTrim = 0.944f;
constexpr float kDriveCeiling = 63.095734f; // 10^1.8
constexpr std::array<float, 6> kClipperCurve{-0.73191339f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.012284464f};

// Copies the library's presence rows into the algorithm's own table and hands that to the
// interpolator, which reads it from its constructor on.
const OneDli::Row* presenceRowsInto(float (&rows)[OneDli::kRows][OneDli::kColumns]) {
    for (int r = 0; r < OneDli::kRows; ++r) {
        std::copy(tables::kModernBassOverdrivePresenceRows[r], tables::kModernBassOverdrivePresenceRows[r] + OneDli::kColumns,
                  rows[r]);
    }
    return rows;
}

} // namespace

ModernBassOverdriveClipper::ModernBassOverdriveClipper(int count)
    : coefficients(kClipperCurve), count(std::max(count, 0)), curve(2, coefficients.data()),
      preGain(std::pow(10.0f, 0.0f)), postGain(1.0f), driveTaper("t10") {}

float ModernBassOverdriveClipper::driveGain(float knob) const {
    return (0.99f * driveTaper.calc(knob) + 0.01f) * kDriveCeiling;
}

void ModernBassOverdriveClipper::process(const float* in, float* out, int samples) const {
    clippedrational::run({curve.table(), preGain, postGain}, in, out, samples);
}

ThreeDli& buildModernBassOverdriveTonestack(ThreeDli& toneStack, int blockSize, float sampleRate) {
    toneStack = ThreeDli(tables::ModernBassOverdriveToneTable.data(), blockSize, sampleRate);
    return toneStack;
}

// A negative block size is held at 0 (a block of nothing): process counts its samples and the
// oversampled ones by it.
ModernBassOverdrive::ModernBassOverdrive(int blockSize, float sampleRate, float inputLevel)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      inputScale(inputLevel / kFullScale), outputScale(kFullScale),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      drive(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), blend(sampleRate),
      toneStack(tables::ModernBassOverdriveToneTable.data(), blockSize, sampleRate),
      oversampledCount(oversampledSize), oversampledRate(kOversampling * sampleRate),
      presence(presenceRowsInto(presenceTable), oversampledCount, oversampledRate),
      sampler(blockSize, kOversampling, kFilterOrder), dcBlocker1(27.0f, sampleRate, 0.0f),
      lowShelf(-8.5f, 300.0f, 2.0f, sampleRate), notch(-37.2f, 716.0f, 1.524f, sampleRate),
      oversampledLowPass(2192.0f, oversampledRate), highShelf(-11.0f, 200.0f, 2.25f, sampleRate),
      lowPass1(0.0f, 2224.0f, 1.0f, sampleRate), lowPass2(0.0f, 2800.0f, 0.707f, sampleRate),
      midCut(-10.8f, 424.0f, 0.513f, sampleRate), dcBlocker2(34.0f, sampleRate, 0.0f),
      dcBlocker3(34.0f, sampleRate, 0.0f), clipper(oversampledSize),
      dry(lengthOf(blockSize)), oversampled(lengthOf(oversampledSize)), cleanOversampled(lengthOf(oversampledSize)),
      mono(lengthOf(blockSize)) {
    buildModernBassOverdriveTonestack(toneStack, blockSize, sampleRate);
}

// The level knob is taken as it comes, but a NaN, +infinity or a knob whose gain overflows to an
// infinity would stay in the level smoother for good and make every later block no number: such a
// value is ignored and the last level stays. A knob of -infinity is -infinity dB, a gain of 0: the
// pedal falls silent.
void ModernBassOverdrive::setLevel(float knob, bool immediate) {
    const float db = 24.0f * knob - 12.0f;
    if (drive_controls::isFiniteLevelDb(db)) {
        level.setTarget(std::pow(10.0f, db / 20.0f), immediate);
    }
}

// Drive and blend: a non-finite knob would stay in the smoother for good and make every later block
// NaN; the last setting stays. So would a finite drive knob past about 20, whose gain overflows to
// infinity (81^knob does): a drive whose gain is no finite number is refused alike. The presence
// knob goes to its interpolator as it comes, which holds it to 0..1 with a record (a NaN reads as 0),
// so no NaN reaches its gains.
void ModernBassOverdrive::setDrive(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setDrive(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    if (!std::isfinite(knob)) {
        return;
    }
    const float gain = clipper.driveGain(knob);
    if (std::isfinite(gain)) {
        drive.setTarget(gain, immediate);
    }
}

void ModernBassOverdrive::setBlend(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBlend(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    if (std::isfinite(knob)) {
        blend.setTarget(0.01f + 0.99f * knob, immediate);
    }
}

void ModernBassOverdrive::setBass(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBass(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    toneStack.setControl1(knob);
    if (immediate) {
        toneStack.snapGains();
    }
}

void ModernBassOverdrive::setTreb(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTreb(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    toneStack.setControl3(knob);
    if (immediate) {
        toneStack.snapGains();
    }
}

void ModernBassOverdrive::setPres(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setPres(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    presence.calc(knob, oversampledRate);
    if (immediate) {
        presence.snapGains();
    }
}

void ModernBassOverdrive::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize;
    const int size = oversampledSize;
    const float l = level.process();
    const float g = drive.process();
    float* x = mono.data();
    for (int i = 0; i < n; ++i) {
        x[i] = (inL[i] + inR[i]) * 0.5f * inputScale * kVoicingTrim;
        dry[static_cast<std::size_t>(i)] = x[i];
    }
    dcBlocker1.processHighPass(x, x + n, x);
    lowShelf.process(x, x + n, x);
    notch.process(x, x + n, x);

    float* os = oversampled.data();
    float* clean = cleanOversampled.data();
    sampler.getUpsampler().upsample(x, os, n, kOversampling);
    // Every step treats its samples one after another: chunk by chunk between the up and down
    // filters' shared pass, the clean copy kept at the chunk's place.
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 7 % more instructions a block (257,800 against 240,400 at 512 samples, callgrind), so the
    // shared pass stays.
    sampler.filterAround(os, size, [this, os, clean, g](float* chunk, int count) {
        float* const copy = clean + (chunk - os);
        std::copy(chunk, chunk + count, copy);
        oversampledLowPass.processBlock(chunk, chunk + count, chunk);
        for (int i = 0; i < count; ++i) {
            chunk[i] = presence.process(chunk[i]) * g;
        }
        clipper.process(chunk, chunk, count);
        for (int i = 0; i < count; ++i) {
            chunk[i] = (copy[i] + chunk[i]) * 0.5f;
        }
    });
    sampler.getDownsampler().downsample(os, x, n, kOversampling);

    for (int i = 0; i < n; ++i) {
        x[i] *= kVoicingTrim;
    }
    highShelf.process(x, x + n, x);
    lowPass1.process(x, x + n, x);
    lowPass2.process(x, x + n, x);
    midCut.process(x, x + n, x);
    dcBlocker2.processHighPass(x, x + n, x);
    // The tone stack's per-sample step moves its band gains toward their targets, so a bass or
    // treble change glides unless its setter snapped them: that step is ThreeDli::processSmoothed.
    // ThreeDli::process holds the gains where they are, so through it a live bass or treble change
    // (one the setter does not snap) would never be heard.
    for (int i = 0; i < n; ++i) {
        const float b = blend.process();
        x[i] = (1.0f - b) * dry[static_cast<std::size_t>(i)] + b * toneStack.processSmoothed(x[i]);
    }
    dcBlocker3.processHighPass(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        const float y = outputScale * l * x[i];
        outL[i] = y;
        outR[i] = y;
    }
}

void ModernBassOverdrive::reset() {
    for (SmoothedValue* smoother : {&level, &drive, &blend}) {
        smoother->setImmediate(smoother->getTarget());
    }
    toneStack.reset();
    presence.reset();
    sampler.getUpFilter()->reset();
    sampler.getDownFilter()->reset();
    dcBlocker1.reset();
    dcBlocker2.reset();
    dcBlocker3.reset();
    lowShelf.reset();
    notch.reset();
    oversampledLowPass.reset();
    highShelf.reset();
    lowPass1.reset();
    lowPass2.reset();
    midCut.reset();
}
