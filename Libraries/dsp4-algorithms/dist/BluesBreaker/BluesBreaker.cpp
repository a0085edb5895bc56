/*
 * Turns one mono block into an inverted overdrive signal: a DC blocker feeds the selected gain
 * stage's network and rail clipper, then the diode curves, then the tone and volume network. Knob
 * setters send taper positions to smoothers, and processing a block steps the running stages'
 * smoothers once before their coefficients or curves are chosen. The gain position is shared by
 * both gain stages and the clipper, so one knob moves gain, bass cut and clipping shape together.
 * Both nonlinear steps go through the same 4x oversampling helper, while the linear networks run
 * at the base rate. Filter state carries over from block to block, so blocks must arrive in order.
 */
#include "dist/BluesBreaker/BluesBreaker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "tables/BluesBreakerTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BluesBreakerCurves.h"

using drive_controls::blockRate;

namespace {

constexpr int kOversampling = 4;
constexpr int kFilterOrder = 10;
constexpr float kInputDcHz = 16.0f;
constexpr float kClipperDcHz = 13.2f;
constexpr float kClipperDcPerGainHz = 142.8f;

// Never below 4, so a work buffer's data() stays usable for a zero or negative block size; a block
// of 64 gives 256.
std::size_t oversampledLength(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 1) * kOversampling);
}

// Runs `shape` (a memoryless curve over a chunk in place) over the block at 4x: repetition,
// anti-imaging, shape, anti-aliasing, decimation.
template <typename Shape>
void runOversampled(UpDownSampler& sampler, std::vector<float>& work, float* block, int count, Shape shape) {
    // The count is not checked against the work buffer, which was sized from the construction
    // block size: a longer count would write past its end.
    const int size = count * kOversampling;
    sampler.getUpsampler().upsample(block, work.data(), count, kOversampling);
    sampler.getUpFilter()->process(work.data(), work.data() + size, work.data());
    shape(work.data(), size);
    // The shape creates harmonics above the base rate's Nyquist limit. They have to be filtered
    // out here, before decimation, or they would fold back into the audible band as aliases.
    sampler.getDownFilter()->process(work.data(), work.data() + size, work.data());
    sampler.getDownsampler().downsample(work.data(), block, count, kOversampling);
}

template <int Rows> PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<Rows>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

} // namespace

const BluesBreakerGainStage::Components BluesBreakerGainStage::kStageA{1e-8, 1e-8, 1e-11, 26880.0, 32580.0, 100000.0};
// With C3 left out, the gain well above the network's corners is 1 + Rp m / (R1 parallel R2). At m
// = 0.5 set A has 14728 ohm in parallel and gives about 4.4, while this set has 1939 ohm and gives
// about 26.8.
const BluesBreakerGainStage::Components BluesBreakerGainStage::kStageB{1e-8, 1e-8, 4.7e-11, 4700.0, 3300.0, 100000.0};

// Members initialise in the order the header declares them, so k must stay declared before k2 and
// k3, and the block size and rate before what is built from them. At 48 kHz k is 96000.
BluesBreakerGainStage::BluesBreakerGainStage(int blockSize, float sampleRate, const Components& components)
    : blockSize(blockSize), sampleRate(sampleRate), c1(components.c1), c2(components.c2), c3(components.c3),
      r1(components.r1), r2(components.r2), rp(components.rp), k(2.0 * static_cast<double>(this->sampleRate)),
      k2(k * k), k3(k2 * k), gain(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(this->blockSize, this->sampleRate)),
      sampler(this->blockSize, kOversampling, kFilterOrder), oversampled(oversampledLength(this->blockSize)),
      rails(tables::kBluesBreakerRailClipper.rows, tables::kBluesBreakerRailClipper.scale,
            tables::kBluesBreakerRailClipper.lo, tables::kBluesBreakerRailClipper.hi) {}

// An immediate set jumps to the position and drops the network's past samples, while a smoothed
// one keeps them so the sound runs on unbroken. The rail clipper's oversampling filters are left
// alone in both cases; clearState() covers those.
void BluesBreakerGainStage::setGain(float wiper, bool immediate) {
    const float position = std::clamp(wiper, 0.001f, 0.999f);
    if (immediate) {
        gain.setImmediate(position);
        clearHistory();
    } else {
        gain.setTarget(position);
    }
}

void BluesBreakerGainStage::process(float* block, int count) {
    // The smoother is built for the block rate, so it must step exactly once per block; m and the
    // coefficients then hold for the whole block.
    const double m = gain.process();
    const double p3 = c1 * c2 * c3 * r1 * r2 * rp * m;
    const double base1 = r2 * c1 + r1 * c1 + r1 * c2;
    const double base2 = c1 * c2 * r1 * r2;
    // Numerator and denominator differ only by Rp m C2 in the second term and Rp m C1 C2 (R1 + R2)
    // in the third. Their first and last terms match, so the stage has unity gain at DC and at the
    // very top and boosts between. A change to a shared term must be made in both.
    const third_order_section::Polynomial p{
        1.0, base1 + rp * m * (c2 + c3),
        base2 + rp * m * (c1 * c2 * r2 + c1 * c2 * r1 + c1 * c3 * r1 + c1 * c3 * r2 + c2 * c3 * r1), p3};
    const third_order_section::Polynomial d{1.0, base1 + rp * m * c3,
                                            base2 + rp * m * (c1 * c3 * r1 + c1 * c3 * r2 + c2 * c3 * r1), p3};
    const third_order_section::Polynomial b = third_order_section::digital(p, k, k2, k3);
    const third_order_section::Polynomial a = third_order_section::digital(d, k, k2, k3);
    setCoefficients(b, a);
    third_order_section::History h = history();
    third_order_section::run(b, a, h, block, count);
    // The loop works on a local history, so it must be written back or the next block would resume
    // from stale samples.
    storeHistory(h);
}

void BluesBreakerGainStage::clip(float* block, int count) {
    runOversampled(sampler, oversampled, block, count,
                   [this](float* chunk, int samples) { rails.calcBlock(chunk, chunk, samples); });
}

// The gain smoother is not touched, so a restarted stage keeps its knob position.
void BluesBreakerGainStage::clearState() {
    clearHistory();
    sampler.getUpFilter()->reset();
    sampler.getDownFilter()->reset();
}

BluesBreakerClipper::BluesBreakerClipper(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      gain(0.0001f, SmoothedValue::kDefaultCutoffHz, blockRate(this->blockSize, this->sampleRate)),
      dcBlocker(kClipperDcHz, this->sampleRate, 0.0f), oversampling(kOversampling), filterOrder(kFilterOrder),
      oversampledSize(static_cast<int>(oversampledLength(this->blockSize))),
      sampler(this->blockSize, oversampling, filterOrder), oversampled(static_cast<std::size_t>(oversampledSize)) {
    curves.reserve(11);
    // The order is the lookup key: entry k serves gain position k/10, and process() reads entries
    // h and h + 1 with h up to 9, so eleven are needed.
    for (const auto* c :
         {&tables::kBluesBreakerClipCurve0, &tables::kBluesBreakerClipCurve1, &tables::kBluesBreakerClipCurve2,
          &tables::kBluesBreakerClipCurve3, &tables::kBluesBreakerClipCurve4, &tables::kBluesBreakerClipCurve5,
          &tables::kBluesBreakerClipCurve6, &tables::kBluesBreakerClipCurve7, &tables::kBluesBreakerClipCurve8,
          &tables::kBluesBreakerClipCurve9, &tables::kBluesBreakerClipCurve10}) {
        curves.push_back(curveOf(*c));
    }
}

// Unlike the gain stage, an immediate set here clears no filter state.
void BluesBreakerClipper::setGain(float wiper, bool immediate) {
    gain.setTarget(std::clamp(wiper, 0.0001f, 0.9999f), immediate);
}

// Works the corner out afresh from the smoother, so its formula has to stay the same as the one in
// process().
float BluesBreakerClipper::getDcBlockerHz() const {
    return kClipperDcPerGainHz * gain.getCurrent() + kClipperDcHz;
}

void BluesBreakerClipper::process(float* block, int count) {
    const float a = gain.process();
    // Retuned before filtering, so the corner and the curves chosen below follow the same gain
    // position. At a = 0.37 the corner is about 66 Hz.
    dcBlocker.setFreqFast(kClipperDcPerGainHz * a + kClipperDcHz);
    dcBlocker.processHighPass(block, block + count, block);
    // The owner keeps a within 0.0001..0.9999, so h + 1 is at most 10. The index is held to the list
    // all the same: a position of 1 or more set by another caller would read past the last curve.
    const float scaled = 10.0f * a;
    // For a = 0.37, scaled is 3.7, h is 3 and the fraction 0.7, so the output is 0.3 of curve 3
    // plus 0.7 of curve 4. At the top, a = 0.9999 gives h = 9 and a fraction near 0.999.
    const int h = std::clamp(static_cast<int>(scaled), 0, 9);
    curveIndex = static_cast<float>(h);
    curveFraction = scaled - curveIndex; // exact: the whole part of a float below 10 taken off
    const double f = curveFraction;
    const PiecewiseCubic& lower = curves[static_cast<std::size_t>(h)];
    const PiecewiseCubic& upper = curves[static_cast<std::size_t>(h + 1)];
    runOversampled(sampler, oversampled, block, count, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            const float x = chunk[i];
            const float magnitude = std::fabs(x);
            const auto v = static_cast<float>((1.0 - f) * lower.calc(magnitude) + f * upper.calc(magnitude));
            // The curves see only magnitudes, so restoring the sign makes the clipping symmetric
            // about zero.
            chunk[i] = x > 0.0f ? v : -v;
        }
    });
}

const BluesBreakerToneVolume::Components BluesBreakerToneVolume::kComponents{1e-8,   1e-8, 1e-7,    985.0,
                                                                            6740.0, 1e6,  25000.0, 100000.0};

BluesBreakerToneVolume::BluesBreakerToneVolume(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), c1(kComponents.c1), c2(kComponents.c2), c3(kComponents.c3),
      r1(kComponents.r1), r2(kComponents.r2), r3(kComponents.r3), tonePot(kComponents.tonePot),
      volumePot(kComponents.volumePot), k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k), k3(k2 * k),
      tone(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(this->blockSize, this->sampleRate)),
      volume(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(this->blockSize, this->sampleRate)) {}

// Tone and volume share one filter section, so an immediate set of either clears the history that
// both depend on.
void BluesBreakerToneVolume::setTone(float wiper, bool immediate) {
    const float position = std::clamp(wiper, 0.001f, 0.999f);
    if (immediate) {
        tone.setImmediate(position);
        clearHistory();
    } else {
        tone.setTarget(position);
    }
}

void BluesBreakerToneVolume::setVolume(float wiper, bool immediate) {
    // The floor is above zero, so a wiper at 0 leaves a signal scaled by about 0.00001 rather than
    // exact silence.
    const float position = std::clamp(wiper, 0.00001f, 0.9999f);
    if (immediate) {
        volume.setImmediate(position);
        clearHistory();
    } else {
        volume.setTarget(position);
    }
}

void BluesBreakerToneVolume::process(float* block, int count) {
    const double t = tone.process();
    const double v = volume.process();
    // Each power is formed before the factor it is multiplied by, as the sums are written.
    const double t2 = t * t;
    const double v2 = v * v;
    // d0 = R1 + R2 + tone pot + volume pot - tone pot t = 132725 - 25000 t (sums of whole ohms, exact).
    const double d0 = (r1 + r2 + tonePot + volumePot) - tonePot * t;
    // Component values are already multiplied into these sums, so editing kComponents would change
    // d0 alone and leave d1 to d3 describing the old circuit.
    const double d1 = 13332.96139 + 1327.25 * v - 1000.0 * v2 - 2518.50375 * t - 250.0 * t * v - 6.25 * t2;
    const double d2 = 6.04789029 + 0.60461389 * v - 0.5871 * v2 - 1.84387875 * t - 0.1850375 * t * v +
                      0.25 * t * v2 - 0.63125 * t2 - 0.0625 * t2 * v;
    const double d3 = 1.751389e-4 * (1.0 + 0.1 * v - 0.1 * v2) + 6.49625e-4 * (t + 0.1 * t * v - 0.1 * t * v2) -
                      6.25e-4 * (t2 + 0.1 * t2 * v - 0.1 * t2 * v2);
    // 10000 is the volume pot times R3 C3 (100000 x 1e6 x 1e-7), and 2.5 is that times the tone
    // pot's 25000 ohm and 1e-8 F. Both terms carry v, so volume scales the whole numerator, though
    // v also shifts the denominator.
    const third_order_section::Polynomial b = third_order_section::digital({0.0, 10000.0 * v, 2.5 * t * v, 0.0}, k, k2, k3);
    const third_order_section::Polynomial a = third_order_section::digital({d0, d1, d2, d3}, k, k2, k3);
    setCoefficients(b, a);
    third_order_section::History h = history();
    third_order_section::run(b, a, h, block, count);
    storeHistory(h);
}

// A negative block size is taken as 0 and the buffers hold at least one sample, so a faulty size
// cannot make the constructor ask for an impossible allocation.
BluesBreaker::BluesBreaker(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      input(static_cast<std::size_t>(std::max(blockSize, 1))), dcBlocker(kInputDcHz, this->sampleRate, 0.0f), stageA(blockSize, sampleRate, BluesBreakerGainStage::kStageA),
      stageB(blockSize, sampleRate, BluesBreakerGainStage::kStageB), active(&stageA), clipper(blockSize, sampleRate),
      toneVolume(blockSize, sampleRate) {
    gainTaper.init(tables::endpoints(tables::kBluesBreakerGainTaper));
    toneTaper.init(tables::endpoints(tables::kBluesBreakerToneTaper));
    volumeTaper.init(tables::endpoints(tables::kBluesBreakerVolumeTaper));
}

void BluesBreaker::setGain(float knob, bool immediate) {
    // The stages hold the wiper position each within its own range.
    const float g = gainTaper.calc(std::clamp(knob, 0.00001f, 0.9999f));
    // Both gain stages take the position whichever is selected, but only the active one steps its
    // smoother in process(). With a wiper of 0 they hold 0.001 and the clipper 0.0001.
    stageA.setGain(g, immediate);
    stageB.setGain(g, immediate);
    clipper.setGain(g, immediate);
}

void BluesBreaker::setTone(float knob, bool immediate) {
    toneVolume.setTone(toneTaper.calc(std::clamp(knob, 0.0f, 1.0f)), immediate);
}

void BluesBreaker::setVolume(float knob, bool immediate) {
    toneVolume.setVolume(volumeTaper.calc(std::clamp(knob, 0.0f, 1.0f)), immediate);
}

// Selecting the position already in use changes nothing, so repeated calls do not interrupt the
// sound. The active pointer refers to a member of this same object, so a memberwise copy would
// point into the object it was copied from.
void BluesBreaker::setRev(bool on) {
    BluesBreakerGainStage* selected = on ? &stageB : &stageA;
    if (selected != active) {
        selected->clearState();
        active = selected;
    }
}

// The stages run in the drive's work buffer (the unit's mono block, so in place for the unit); only
// the negated result goes to out, which may be src or the work buffer itself.
void BluesBreaker::process(const float* src, float* out) {
    const int count = blockSize;
    float* w = input.data();
    // From here on the work buffer is overwritten, so a source that is the work buffer loses its
    // contents.
    dcBlocker.processHighPass(src, src + count, w);
    active->process(w, count);
    active->clip(w, count);
    clipper.process(w, count);
    toneVolume.process(w, count);
    for (int i = 0; i < count; ++i) {
        // Each sample is read before its slot is written, which lets out be the work buffer.
        out[i] = -w[i];
    }
}
