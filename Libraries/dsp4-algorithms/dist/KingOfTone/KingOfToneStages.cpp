#include "dist/KingOfTone/KingOfToneStages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "dist/common/DriveControls.h"
#include "tables/fitted/KingOfToneCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 4;
constexpr int kFilterOrder = 10;

// Gain stage: capacitors (F) and resistors (Ω); R4 is the gain pot.
constexpr double kGainC1 = 1e-8;
constexpr double kGainC2 = 1e-8;
constexpr double kGainC3 = 1e-10;
constexpr double kGainR1 = 27000.0;
constexpr double kGainR2 = 33000.0;
constexpr double kGainR3 = 10000.0;
constexpr double kGainR4 = 100000.0;

// Clip stage; R3 is the gain pot.
constexpr double kClipC = 1e-7;
constexpr double kClipR1 = 10000.0;
constexpr double kClipR2 = 220000.0;
constexpr double kClipR3 = 100000.0;

// Tone stack; R3, R4 and R5 are the tone, presence and volume pots.
constexpr double kToneC1 = 1e-8;
constexpr double kToneC2 = 1e-8;
constexpr double kToneC3 = 1e-7;
constexpr double kToneR1 = 6800.0;
constexpr double kToneR2 = 1e6;
constexpr double kToneR3 = 25000.0;
constexpr double kToneR4 = 100000.0;
constexpr double kToneR5 = 100000.0;

constexpr float kInitialGain = 0.5f;
constexpr float kInitialTone = 0.5f;
constexpr float kInitialPresence = 0.3f;
constexpr float kInitialVolume = 0.5f;

template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// Sets a smoothed pot position held within [low, high]; immediate jumps it and clears the section's
// history.
template <typename History>
void setPosition(SmoothedValue& smoother, History& history, float position, float low, float high, bool immediate) {
    if (std::isnan(position)) {
        return;
    }
    smoother.setTarget(std::min(std::max(position, low), high), immediate);
    if (immediate) {
        history.clear();
    }
}

template <typename History>
void setPotPosition(SmoothedValue& smoother, History& history, float position, bool immediate) {
    setPosition(smoother, history, position, 0.001f, 0.999f, immediate);
}

// Upsample by 4, shape(chunk, samples) between the anti-imaging and anti-aliasing filters (chunk by
// chunk in their shared pass; the shaping treats its samples one after another), and keep every
// fourth sample.
template <typename Shape>
void runOversampled(UpDownSampler& oversampler, std::vector<float>& oversampled, float* buffer, int count,
                    Shape&& shape) {
    float* os = oversampled.data();
    oversampler.getUpsampler().upsample(buffer, os, count, kOversampling);
    oversampler.filterAround(os, count * kOversampling, shape);
    oversampler.getDownsampler().downsample(os, buffer, count, kOversampling);
}

} // namespace

KingOfToneGainStage::KingOfToneGainStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), k(2.0 * static_cast<double>(sampleRate)), k2(k * k), k3(k2 * k),
      gain(kInitialGain, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      oversampler(this->blockSize, kOversampling, kFilterOrder), oversampled(lengthOf(this->blockSize * kOversampling)),
      curve(splineOf(tables::kKingOfToneGainStageCurve)) {
    design(kInitialGain);
}

void KingOfToneGainStage::setGain(float position, bool immediate) {
    setPotPosition(gain, history, position, immediate);
}

void KingOfToneGainStage::design(double g) {
    const double rg = kGainR3 + g * kGainR4;
    const double d1 = kGainC1 * (kGainR1 + kGainR2) + kGainC2 * kGainR1 + kGainC3 * rg;
    const double n1 = d1 + kGainC2 * rg;
    const double d2 = kGainC1 * kGainC2 * kGainR1 * kGainR2 +
                      kGainC3 * rg * (kGainC1 * kGainR1 + kGainC1 * kGainR2 + kGainC2 * kGainR1);
    const double n2 = d2 + kGainC1 * kGainC2 * (kGainR1 + kGainR2) * rg;
    const double n3 = kGainC1 * kGainC2 * kGainC3 * kGainR1 * kGainR2 * rg;
    b = third_order_section::digitalAsSum({1.0, n1, n2, n3}, k, k2, k3);
    a = third_order_section::digitalAsSum({1.0, d1, d2, n3}, k, k2, k3);
}

void KingOfToneGainStage::processFilter(float* buffer, int count) {
    design(gain.process());
    third_order_section::run(b, a, history, buffer, std::min(count, blockSize));
}

void KingOfToneGainStage::processClip(float* buffer, int count) {
    const int n = std::min(count, blockSize);
    runOversampled(oversampler, oversampled, buffer, n,
                   [this](float* chunk, int samples) { curve.processBlock(chunk, chunk, samples); });
}

KingOfToneClipStage::KingOfToneClipStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), k(2.0 * static_cast<double>(sampleRate)),
      gain(kInitialGain, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      oversampler(this->blockSize, kOversampling, kFilterOrder), oversampled(lengthOf(this->blockSize * kOversampling)),
      hardKnee(splineOf(tables::kKingOfToneClipCurve1)), softKnee(splineOf(tables::kKingOfToneClipCurve2)),
      selected(&hardKnee), diodeClipper(1000.0f, 2.778e-12f, 1.968e-11f, 1.57f, kOversampling * sampleRate, 0.0253f) {
    design(kInitialGain);
}

void KingOfToneClipStage::setGain(float position, bool immediate) {
    setPosition(gain, history, position, 0.001f, 0.999f, immediate);
}

void KingOfToneClipStage::setMode(int mode) {
    selected = mode == 1 ? &softKnee : &hardKnee;
    diode = mode != 0 && mode != 1;
}

void KingOfToneClipStage::design(double g) {
    const double d = kClipC * (kClipR1 + (1.0 - g) * kClipR3) * k;
    b0 = -kClipC * kClipR2 * k;
    b1 = kClipC * kClipR2 * k;
    a0 = 1.0 + d;
    a1 = 1.0 - d;
}

void KingOfToneClipStage::processFilter(float* buffer, int count) {
    design(gain.process());
    const int n = std::min(count, blockSize);
    double x1 = history.x1;
    double y1 = history.y1;
    for (int i = 0; i < n; ++i) {
        const double x = buffer[i];
        const double y = (b0 * x + b1 * x1 - a1 * y1) / a0;
        x1 = x;
        y1 = y;
        buffer[i] = static_cast<float>(y);
    }
    history = {x1, y1};
}

void KingOfToneClipStage::processClip(float* buffer, int count) {
    const int n = std::min(count, blockSize);
    runOversampled(oversampler, oversampled, buffer, n, [this](float* chunk, int samples) {
        // The curves take the magnitude; the sign comes back after them (0 and below count as
        // negative). Each sample's sign is read in the same pass that shapes it, so no block of sign
        // bits is kept between the two steps.
        for (int j = 0; j < samples; ++j) {
            const float shaped = selected->calc(std::fabs(chunk[j]));
            chunk[j] = chunk[j] > 0.0f ? shaped : -shaped;
        }
        if (diode) {
            diodeClipper.processBlock(chunk, chunk, samples);
        }
    });
}

KingOfToneToneStack::KingOfToneToneStack(int blockSize, float sampleRate)
    : k(2.0 * static_cast<double>(sampleRate)), k2(k * k), k3(k2 * k), tone(kInitialTone, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      presence(kInitialPresence, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      volume(kInitialVolume, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {
    design(kInitialTone, kInitialPresence, kInitialVolume);
}

void KingOfToneToneStack::setTone(float position, bool immediate) {
    setPotPosition(tone, states, position, immediate);
}

void KingOfToneToneStack::setPresence(float position, bool immediate) {
    setPotPosition(presence, states, position, immediate);
}

void KingOfToneToneStack::setVolume(float position, bool immediate) {
    setPosition(volume, states, position, 1e-5f, 0.9999f, immediate);
}

void KingOfToneToneStack::design(double t, double p, double v) {
    const double rt1 = t * kToneR3;
    const double rt2 = (1.0 - t) * kToneR3;
    const double rp = p * kToneR4;
    const double rv1 = v * kToneR5;
    const double rv2 = (1.0 - v) * kToneR5;
    const double s = kToneR1 + rt2;
    const double q = kToneR1 * kToneR3 + rt1 * rt2;
    constexpr double r2 = kToneR2;
    constexpr double r3 = kToneR3;
    constexpr double r5 = kToneR5;

    const double n1 = kToneC3 * r2 * rv1;
    const double n2 = n1 * (kToneC1 * rt1 + kToneC2 * rp);
    const double n3 = n1 * kToneC1 * rt1 * kToneC2 * rp;
    const double d0 = s + r5;
    const double d1 =
        kToneC1 * (q + r3 * r5) + kToneC2 * (rp * (s + r5) + r5 * s) + kToneC3 * (r2 * (s + r5) + rv1 * (s + rv2));
    const double d2 = kToneC1 * kToneC2 * (q * (rp + r5) + r3 * rp * r5) +
                      kToneC1 * kToneC3 * (r2 * (q + r3 * r5) + rv1 * (q + r3 * rv2)) +
                      kToneC2 * kToneC3 * (r2 * (s * (rp + r5) + rp * r5) + rv1 * (s * (rp + rv2) + rp * rv2));
    const double d3 =
        kToneC1 * kToneC2 * kToneC3 * (r2 * (q * (rp + r5) + r3 * rp * r5) + rv1 * (q * (rp + rv2) + r3 * rp * rv2));
    b = third_order_section::digitalAsSum({0.0, n1, n2, n3}, k, k2, k3);
    a = third_order_section::digitalAsSum({d0, d1, d2, d3}, k, k2, k3);
    // Every coefficient divided by a0, so the step runs with a0 = 1.
    const double a0 = a[0];
    for (std::size_t j = 0; j < 4; ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
}

void KingOfToneToneStack::process(float* buffer, int count) {
    const float t = tone.process();
    const float p = presence.process();
    const float v = volume.process();
    design(t, p, v);
    double s1 = states.s1, s2 = states.s2, s3 = states.s3;
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b[0] * x + s1;
        s1 = b[1] * x - a[1] * y + s2;
        s2 = b[2] * x - a[2] * y + s3;
        s3 = b[3] * x - a[3] * y;
        buffer[i] = static_cast<float>(y);
    }
    states = {s1, s2, s3};
}
