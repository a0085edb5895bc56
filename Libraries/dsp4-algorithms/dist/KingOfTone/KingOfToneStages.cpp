/*
 * Filters and clips an audio block in place, one step after another, recomputing the coefficients
 * from the pot positions at the start of each filter call. A pot setter only moves a smoother and,
 * when immediate, clears the filter history; the new position reaches the coefficients at the next
 * filter call. That call also advances the smoother by one step, so it has to run once per block:
 * a second call would speed up the glide and filter the samples twice. The clip calls advance no
 * smoother and work in the stage's own 4x buffer.
 */
#include "dist/KingOfTone/KingOfToneStages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "dist/common/DriveControls.h"
#include "dsp4-math/kernels/SignWord.h"
#include "tables/fitted/KingOfToneCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

// Has to equal the classes' oversamplingFactor member, which sizes the buffers and the samplers:
// raising this one alone would run past the end of the oversampled buffer.
constexpr int kOversampling = 4;

// Pot positions as they stand after the tapers. Each one starts its smoother and also feeds the
// constructor's first design, so the two agree before any setter is called.
constexpr float kInitialGain = 0.5f;
constexpr float kInitialTone = 0.5f;
constexpr float kInitialPresence = 0.3f;
constexpr float kInitialVolume = 0.5f;

// N is deduced from the table and has to match the spline member being initialised: 63 in the gain
// stage, 127 in the clip stage.
template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// Sets a smoothed pot position held within [low, high]; immediate jumps it (setImmediate) and has
// the caller clear the section's history, otherwise it becomes the target. Returns whether the
// value was taken: a NaN passes the hold and would stay in the smoother, so it is dropped.
bool setPosition(SmoothedValue& smoother, float position, float low, float high, bool immediate) {
    if (std::isnan(position)) {
        return false;
    }
    const float held = std::min(std::max(position, low), high);
    if (immediate) {
        smoother.setImmediate(held);
    } else {
        smoother.setTarget(held);
    }
    return true;
}

// Upsample by 4, then the anti-imaging filter, shape(block, samples) and the anti-aliasing filter,
// each over the whole oversampled block in turn, and keep every fourth sample.
template <typename Shape>
void runOversampled(UpDownSampler& oversampler, std::vector<float>& oversampled, float* buffer, int count,
                    Shape&& shape) {
    float* os = oversampled.data();
    oversampler.getUpsampler().upsample(buffer, os, count, kOversampling);
    oversampler.getUpFilter()->process(os, os + count * kOversampling, os);
    shape(os, count * kOversampling);
    // This filter has to come before the samples are thinned out: content above half the base rate
    // would otherwise fold back into the audible band.
    oversampler.getDownFilter()->process(os, os + count * kOversampling, os);
    oversampler.getDownsampler().downsample(os, buffer, count, kOversampling);
}

} // namespace

// The parameter blockSize hides the member of that name and may be negative, so the lengths are
// taken from this->blockSize, which is already held at 0 or more. Members initialise in their
// declared order, so k must stay ahead of k2 and k3, and oversamplingFactor ahead of
// oversampledSize.
KingOfToneGainStage::KingOfToneGainStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(sampleRate)), k2(k * k),
      k3(k2 * k), gain(kInitialGain, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      oversampledSize(this->blockSize * oversamplingFactor),
      oversampler(this->blockSize, oversamplingFactor, filterOrder), oversampled(lengthOf(oversampledSize)),
      curve(splineOf(tables::kKingOfToneGainStageCurve)) {
    design(kInitialGain);
}

void KingOfToneGainStage::setGain(float position, bool immediate) {
    // setPosition stands first in the condition because it does the setting; with the operands
    // swapped, a smoothed change would never reach the smoother. A dropped NaN leaves the history
    // alone even when immediate.
    if (setPosition(gain, position, 0.001f, 0.999f, immediate) && immediate) {
        reset();
    }
}

void KingOfToneGainStage::reset() {
    x0 = x1 = x2 = x3 = 0.0;
    y1 = y2 = y3 = 0.0;
}

// Numerator and denominator share the constant term 1 and the cubic term n3, so the gain is 1 at
// DC and at the top of the band, and the pot lifts only what lies between. At g = 0.5, rg is 10000
// + 0.5 * 100000 = 60000 ohms.
void KingOfToneGainStage::design(double g) {
    const double rg = r3 + g * r4;
    const double d1 = c1 * (r1 + r2) + c2 * r1 + c3 * rg;
    const double n1 = d1 + c2 * rg;
    const double d2 = c1 * c2 * r1 * r2 + c3 * rg * (c1 * r1 + c1 * r2 + c2 * r1);
    const double n2 = d2 + c1 * c2 * (r1 + r2) * rg;
    const double n3 = c1 * c2 * c3 * r1 * r2 * rg;
    b = third_order_section::digitalAsSum({1.0, n1, n2, n3}, k, k2, k3);
    a = third_order_section::digitalAsSum({1.0, d1, d2, n3}, k, k2, k3);
}

void KingOfToneGainStage::processFilter(float* buffer, int count) {
    design(gain.process());
    const int n = std::min(count, blockSize);
    third_order_section::History h{x1, x2, x3, y1, y2, y3};
    third_order_section::run(b, a, h, buffer, n);
    x0 = h.x1; // the block's last input
    x1 = h.x1;
    x2 = h.x2;
    x3 = h.x3;
    y1 = h.y1;
    y2 = h.y2;
    y3 = h.y3;
}

void KingOfToneGainStage::processClip(float* buffer, int count) {
    // The oversampled buffer holds four times blockSize, so a larger count is cut to one block and
    // the samples beyond it stay as they were.
    const int n = std::min(count, blockSize);
    runOversampled(oversampler, oversampled, buffer, n,
                   [this](float* block, int samples) { curve.processBlock(block, block, samples); });
}

// selected refers to a curve inside this same object, so a memberwise copy would go on using the
// source's curve. The diode clipper is given four times the sample rate because it runs inside the
// oversampled block.
KingOfToneClipStage::KingOfToneClipStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(sampleRate)),
      gain(kInitialGain, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      oversampledSize(this->blockSize * oversamplingFactor),
      oversampler(this->blockSize, oversamplingFactor, filterOrder), oversampled(lengthOf(oversampledSize)),
      signBits(lengthOf((oversampledSize + 31) / 32)), hardKnee(splineOf(tables::kKingOfToneClipCurve1)),
      softKnee(splineOf(tables::kKingOfToneClipCurve2)), selected(hardKnee),
      diodeClipper(1000.0f, 2.778e-12f, 1.968e-11f, 1.57f, kOversampling * sampleRate, 0.0253f) {
    computeCoefficients(kInitialGain);
}

void KingOfToneClipStage::setGain(float position, bool immediate) {
    if (setPosition(gain, position, 0.001f, 0.999f, immediate) && immediate) {
        reset();
    }
}

void KingOfToneClipStage::setMode(int mode) {
    selected = mode == 1 ? std::ref(softKnee) : std::ref(hardKnee);
    diode = mode != 0 && mode != 1;
}

void KingOfToneClipStage::reset() {
    x0 = x1 = y1 = 0.0;
}

// b0 and b1 cancel, which blocks DC. Well above the corner the gain is -r2 / (r1 + (1 - g) * r3),
// so g = 0.5 gives -220000 / 60000, about -3.7. r1 keeps d above 0 even at g = 1, so a0 stays
// above 1 and the recursion stays stable.
void KingOfToneClipStage::computeCoefficients(double g) {
    const double d = c * (r1 + (1.0 - g) * r3) * k;
    b0 = -c * r2 * k;
    b1 = c * r2 * k;
    a0 = 1.0 + d;
    a1 = 1.0 - d;
}

void KingOfToneClipStage::processFilter(float* buffer, int count) {
    computeCoefficients(gain.process());
    const int n = std::min(count, blockSize);
    double xp = x1;
    double yp = y1;
    for (int i = 0; i < n; ++i) {
        const double x = buffer[i];
        const double y = (b0 * x + b1 * xp - a1 * yp) / a0;
        xp = x;
        // The history keeps the double result; feeding back the rounded float would put its error
        // into the recursion.
        yp = y;
        buffer[i] = static_cast<float>(y);
    }
    x0 = xp; // the block's last input
    x1 = xp;
    y1 = yp;
}

void KingOfToneClipStage::processClip(float* buffer, int count) {
    const int n = std::min(count, blockSize);
    uint32_t* bits = signBits.data();
    runOversampled(oversampler, oversampled, buffer, n, [this, bits](float* block, int samples) {
        // Each sample's sign goes into its bit (set above 0, so 0 counts as negative), 32 samples
        // to a word, and the sample becomes its magnitude; the selected curve shapes the
        // magnitudes (its block form, the same values as its sample form); a clear bit negates the
        // result.
        for (int first = 0; first < samples; first += 32) {
            // The last part may be short: a block of 10 gives 40 samples, so the parts hold 32 and
            // 8 and fill words 0 and 1, matching the (40 + 31) / 32 = 2 words allocated.
            const int length = std::min(32, samples - first);
            float* part = block + first;
            const uint32_t word = signword::word(part, length);
            bits[first >> 5] = word;
            for (int j = 0; j < length; ++j) {
                part[j] = std::fabs(part[j]);
            }
            selected.get().calcBlock(part, part, length);
            for (int j = 0; j < length; ++j) {
                if (((word >> j) & 1u) == 0) {
                    part[j] = -part[j];
                }
            }
        }
        // The diodes come after the signs are restored, since they filter the signed waveform and
        // not its magnitude.
        if (diode) {
            diodeClipper.processBlock(block, block, samples);
        }
    });
}

KingOfToneToneStack::KingOfToneToneStack(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(sampleRate)), k2(k * k),
      k3(k2 * k), tone(kInitialTone, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      presence(kInitialPresence, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      volume(kInitialVolume, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {
    design(kInitialTone, kInitialPresence, kInitialVolume);
}

void KingOfToneToneStack::setTone(float position, bool immediate) {
    if (setPosition(tone, position, 0.001f, 0.999f, immediate) && immediate) {
        reset();
    }
}

void KingOfToneToneStack::setPresence(float position, bool immediate) {
    if (setPosition(presence, position, 0.001f, 0.999f, immediate) && immediate) {
        reset();
    }
}

void KingOfToneToneStack::setVolume(float position, bool immediate) {
    // The numerator in design scales with v, so this floor leaves it 100 dB below full, where the
    // 0.001 of the other pots would leave it only 60 dB below.
    if (setPosition(volume, position, 1e-5f, 0.9999f, immediate) && immediate) {
        reset();
    }
}

// The three pots share these states, so an immediate change of any one of them cuts off the whole
// network's ringing.
void KingOfToneToneStack::reset() {
    s1 = s2 = s3 = 0.0;
}

// The tone and volume pots are each split in two at the wiper: t = 0.25 gives rt1 = 6250 and rt2 =
// 18750 ohms, together r3. Within the setters' ranges all the resistances are positive, so no
// denominator term can cancel another and the later division by a0 is sound.
void KingOfToneToneStack::design(double t, double p, double v) {
    const double rt1 = t * r3;
    const double rt2 = (1.0 - t) * r3;
    const double rp = p * r4;
    const double rv1 = v * r5;
    const double rv2 = (1.0 - v) * r5;
    const double s = r1 + rt2;
    const double q = r1 * r3 + rt1 * rt2;

    const double n1 = c3 * r2 * rv1;
    const double n2 = n1 * (c1 * rt1 + c2 * rp);
    const double n3 = n1 * c1 * rt1 * c2 * rp;
    const double d0 = s + r5;
    const double d1 =
        c1 * (q + r3 * r5) + c2 * (rp * (s + r5) + r5 * s) + c3 * (r2 * (s + r5) + rv1 * (s + rv2));
    const double d2 = c1 * c2 * (q * (rp + r5) + r3 * rp * r5) +
                      c1 * c3 * (r2 * (q + r3 * r5) + rv1 * (q + r3 * rv2)) +
                      c2 * c3 * (r2 * (s * (rp + r5) + rp * r5) + rv1 * (s * (rp + rv2) + rp * rv2));
    const double d3 =
        c1 * c2 * c3 * (r2 * (q * (rp + r5) + r3 * rp * r5) + rv1 * (q * (rp + rv2) + r3 * rp * rv2));
    b = third_order_section::digitalAsSum({0.0, n1, n2, n3}, k, k2, k3);
    a = third_order_section::digitalAsSum({d0, d1, d2, d3}, k, k2, k3);
    // Every coefficient divided by a0, so the step runs with a0 = 1.
    const double a0 = a[0];
    // a0 is a copy because the first pass turns a[0] into 1, and the later passes would then
    // divide by 1.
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
    const int n = std::min(count, blockSize);
    double t1 = s1, t2 = s2, t3 = s3;
    for (int i = 0; i < n; ++i) {
        const double x = buffer[i];
        const double y = b[0] * x + t1;
        // The order matters: t1 needs t2 from the previous sample, and t2 needs the previous t3,
        // so each state is read before it is overwritten.
        t1 = b[1] * x - a[1] * y + t2;
        t2 = b[2] * x - a[2] * y + t3;
        t3 = b[3] * x - a[3] * y;
        buffer[i] = static_cast<float>(y);
    }
    s1 = t1;
    s2 = t2;
    s3 = t3;
}
