#include "pitch/Bramlet/Bramlet.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double kPiDouble = 3.14159265358979323846;
constexpr float kReferenceDrive = 6.7741f;
constexpr float kButterworthQ = 0.707f;
// 10^0.3 (about +6 dB) as the nearest float; powf lands one ulp above it.
constexpr float kOutputGain = 1.99526227f;

// 1/(2 pi hz) formed in double and rounded once: worked in float, 200 Hz lands one step below the
// nearest float (0.000795774686 s, not 0.000795774744 s), and the follower's coefficient with it.
float timeForCutoff(float hz) {
    return static_cast<float>(1.0 / (2.0 * kPiDouble * static_cast<double>(hz)));
}

std::vector<float> buffer(int count) {
    return std::vector<float>(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
}

} // namespace

Bramlet::Bramlet(int blockSize, float sampleRate) : Bramlet(blockSize, sampleRate, kReferenceDrive) {}

Bramlet::Bramlet(int blockSize, float sampleRate, float drive)
    : blockSize(blockSize), upsampledSize(3 * blockSize), inputGain(drive / kReferenceDrive),
      dryLevel(sampleRate / static_cast<float>(blockSize)), subLevel(sampleRate / static_cast<float>(blockSize)),
      upperLevel(sampleRate / static_cast<float>(blockSize)), oversampler(blockSize, 3, 6),
      inputLowPass(0.0f, 700.0f, kButterworthQ, sampleRate),
      positiveFollower(timeForCutoff(159.0f), timeForCutoff(14.5f), sampleRate),
      negativeFollower(timeForCutoff(159.0f), timeForCutoff(14.5f), sampleRate),
      levelFollower(timeForCutoff(200.0f), timeForCutoff(3.4f), sampleRate), squareLowPass(100.0f, sampleRate),
      subLowPass1(0.0f, 328.0f, kButterworthQ, sampleRate), subLowPass2(0.0f, 328.0f, kButterworthQ, sampleRate),
      subHighPass1(55.0f, kButterworthQ, sampleRate), subHighPass2(55.0f, kButterworthQ, sampleRate),
      dryLowPass1(0.0f, 110.0f, kButterworthQ, sampleRate), dryLowPass2(0.0f, 110.0f, kButterworthQ, sampleRate),
      upperLowPass1(0.0f, 900.0f, kButterworthQ, 3.0f * sampleRate),
      upperLowPass2(0.0f, 900.0f, kButterworthQ, 3.0f * sampleRate),
      upperHighPass60(60.0f, kButterworthQ, 3.0f * sampleRate),
      upperHighPass333(333.0f, kButterworthQ, 3.0f * sampleRate), levelTaper("t30"), drive(buffer(blockSize)), sub(buffer(blockSize)), positive(buffer(blockSize)), negative(buffer(blockSize)),
      level(buffer(blockSize)), dryLow(buffer(blockSize)), oversampled(buffer(3 * blockSize)),
      upper(buffer(blockSize)), mono(buffer(blockSize)) {}

// The value is taken as it comes along the taper: past 1 the level goes on rising, below 0 it
// tends to a small negative gain. A value the taper has no finite level for (a NaN, an infinity,
// a knob so far out that the level overflows) is refused and the last target returned: taken, it
// would stay in its one-pole smoother (a reset only snaps the smoother to it) and fill every
// later block with NaN: one bad value would end the octaver's output for good.
float Bramlet::setTapered(SmoothedValue& smoother, float value, bool immediate) {
    const float tapered = levelTaper.calc(value);
    if (!std::isfinite(tapered)) {
        return smoother.getTarget();
    }
    smoother.setTarget(tapered, immediate);
    return tapered;
}

float Bramlet::setLevel(float value, bool immediate) {
    return setTapered(dryLevel, value, immediate);
}

float Bramlet::setOctdown(float value, bool immediate) {
    return setTapered(subLevel, value, immediate);
}

float Bramlet::setOctup(float value, bool immediate) {
    return setTapered(upperLevel, value, immediate);
}

void Bramlet::conditionInput(const float* x) {
    const int n = blockSize;
    float* d = drive.data();
    float* s = sub.data();
    for (int i = 0; i < n; ++i) {
        d[i] = inputGain * x[i];
        s[i] = inputLowPass.processSample(inputGain * x[i]);
    }
}

// The comparator between the input and the followers of its two halves clocks a flip-flop
// that toggles on every fall of the comparator from +1 to -1: half the input frequency.
void Bramlet::divideByTwo() {
    const int n = blockSize;
    const float* d = drive.data();
    float* s = sub.data();
    float* p = positive.data();
    float* q = negative.data();
    for (int i = 0; i < n; ++i) {
        const float a = 1.208f * s[i];
        p[i] = positiveFollower.process(a >= 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f);
        q[i] = -negativeFollower.process(a < 0.0f ? (a > -1.0f ? -a : 1.0f) : 0.0f);
        float next = comparator;
        if (p[i] < d[i]) {
            next = 1.0f;
        } else if (d[i] < q[i]) {
            next = -1.0f;
        }
        if (comparator == 1.0f && next == -1.0f) {
            flipFlop = -flipFlop;
        }
        comparator = next;
        s[i] = squareLowPass.process(flipFlop);
    }
}

// The square takes the input's level, then the sub band and the dry low band.
void Bramlet::shapeSub() {
    const int n = blockSize;
    float* d = drive.data();
    const float* s = sub.data();
    float* r = level.data();
    for (int i = 0; i < n; ++i) {
        const float follower = levelFollower.process(std::fabs(d[i]));
        r[i] = (d[i] + follower) * 0.5f * s[i];
    }
    subLowPass1.process(r, r + n, r);
    subLowPass2.process(r, r + n, r);
    subHighPass1.processHighPass(r, r + n, r);
    subHighPass2.processHighPass(r, r + n, r);
    float* low = dryLow.data();
    dryLowPass1.process(d, d + n, low);
    dryLowPass2.process(low, low + n, low);
    for (int i = 0; i < n; ++i) {
        r[i] += low[i];
    }
}

// The upper octave: full-wave rectification at three times the rate.
void Bramlet::octaveUp() {
    float* o = oversampled.data();
    oversampler.getUpsampler().upsample(drive.data(), o, blockSize, 3);
    // Every step treats its samples one after another: chunk by chunk between the up and down
    // filters' shared pass.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 12 % more instructions a block (the octave's 166,800 against 149,200 at 512 samples,
    // callgrind), so the shared pass stays.
    oversampler.filterAround(o, upsampledSize, [this](float* chunk, int count) {
        float* const end = chunk + count;
        for (float* v = chunk; v != end; ++v) {
            *v = std::fabs(*v);
        }
        upperHighPass60.processHighPass(chunk, end, chunk);
        upperLowPass1.process(chunk, end, chunk);
        for (float* v = chunk; v != end; ++v) {
            *v = 4.0f * std::fabs(*v);
        }
        upperHighPass333.processHighPass(chunk, end, chunk);
        upperLowPass2.process(chunk, end, chunk);
    });
    oversampler.getDownsampler().downsample(o, upper.data(), blockSize, 3);
}

void Bramlet::process(float* x) {
    const int n = blockSize;
    conditionInput(x);
    divideByTwo();
    shapeSub();
    octaveUp();
    const float* d = drive.data();
    const float* r = level.data();
    const float* u = upper.data();
    const float dry = dryLevel.process();
    const float down = subLevel.process();
    const float up = upperLevel.process();
    for (int i = 0; i < n; ++i) {
        x[i] = (dry * d[i] + down * r[i] + up * u[i]) * kOutputGain;
    }
}

void Bramlet::reset() {
    dryLevel.setImmediate(dryLevel.getTarget());
    subLevel.setImmediate(subLevel.getTarget());
    upperLevel.setImmediate(upperLevel.getTarget());
    oversampler.getUpFilter()->reset();
    oversampler.getDownFilter()->reset();
    for (BqLpf* f :
         {&inputLowPass, &subLowPass1, &subLowPass2, &dryLowPass1, &dryLowPass2, &upperLowPass1, &upperLowPass2}) {
        f->reset();
    }
    for (ChamberlinSvf* f : {&subHighPass1, &subHighPass2, &upperHighPass60, &upperHighPass333}) {
        f->reset();
    }
    positiveFollower.reset();
    negativeFollower.reset();
    levelFollower.reset();
    // The reset clears the biquads, state-variable filters and followers; the square's one-pole
    // low-pass is none of them and keeps its state.
    comparator = 0.0f;
    flipFlop = 1.0f;
}
