#include "dynamicRange/DynaComp/DynaComp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "dsp4-math/SVStep.h"
#include "dsp4-math/TargetClones.h"

namespace {

constexpr float kInitialBiasFollower = 0.60502237f;
constexpr float kLeastBiasCurrent = 3.4e-11f;
constexpr float kRectifierAttackSec = 0.8775f;
constexpr float kRectifierReleaseSec = 1.5f;
constexpr double kDiodeSaturation = 9.99e-15;

// Knob-to-value tapers: straight segments between endpoints at equal knob steps.
constexpr std::array<float, 11> kSpan{0.27958f,  0.308862f, 0.344679f, 0.390087f, 0.449444f, 0.529708f,
                                      0.646819f, 0.825621f, 1.147245f, 1.883287f, 5.360931f};
constexpr std::array<float, 11> kBiasCeiling{1.36862e-05f,  1.510279e-05f, 1.685745e-05f, 1.906446e-05f,
                                             2.194082e-05f, 2.585916e-05f, 3.1478e-05f,   4.02669e-05f,
                                             5.5897e-05f,   9.167158e-05f, 2.580868e-04f};
constexpr std::array<float, 11> kBiasFloor{5.5881e-07f, 5.9181e-07f, 6.309e-07f, 6.7797e-07f, 7.3608e-07f, 8.1019e-07f,
                                           9.0909e-07f, 1.05e-06f,   1.27e-06f,  1.7e-06f,    3.15e-06f};
constexpr std::array<float, 5> kSensitivity{0.1f, 0.7f, 0.912f, 0.948f, 1.0f};
constexpr std::array<float, 11> kOutputADb{-60.0f, -21.82f, -15.81f, -12.27f, -9.77f, -7.84f,
                                           -6.26f, -4.19f,  -3.76f,  -2.73f,  -1.82f};
constexpr std::array<float, 5> kOutputBDb{-60.0f, -18.0f, -16.0f, -4.25f, -1.25f};

// The rectifier's diode voltage against the OTA output.
constexpr float kRectifierBreakpoints[PiecewiseCubic::kBreakpoints] = {-1.4f, -0.7f, -0.45f, 0.1f, 0.62f, 1.0f, 1.5f};
constexpr float kRectifierRows[PiecewiseCubic::kSegments][4] = {
    {0.0087794038f, 0.11336452f, 0.34491748f, -0.16343303f}, {0.089174643f, 0.38389793f, 0.62968701f, -0.07439664f},
    {-2.1707428f, -3.0161004f, -0.80823219f, -0.19009253f},  {-0.83982646f, -0.19092868f, 0.9258908f, 0.13944526f},
    {-2.5794513f, 2.1353896f, 0.51281583f, 0.15922919f},     {0.16970725f, -0.5833391f, 0.71370989f, 0.42455277f},
    {0.025013899f, -0.1264662f, 0.23404416f, 0.59203899f},   {0.095101304f, -0.4782517f, 0.81631064f, 0.27361158f},
};
constexpr float kRectifierLow = -1.630101f;
constexpr float kRectifierHigh = 1.6128401f;

float dbToLinear(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

DynaComp::DynaComp(std::int32_t blockSize, float sampleRate)
    : blockSize(static_cast<float>(blockSize)), sampleRate(sampleRate),
      inputStage(1000.0f, 100.0f, 1e-14f, 9.0f, this->sampleRate, 1.0f, 0.026f),
      inputCoupling(31.0f, sampleRate, 0.0f), biasFollower(0.15f, sampleRate, kInitialBiasFollower),
      lowPassA(16000.0f, sampleRate), lowPassB(9000.0f, sampleRate), lowPassC(18000.0f, sampleRate),
      feedbackAllpass(sampleRate, 18800.0f), outputLowPass(1061.0f, sampleRate, blockSize),
      outputHighPass(82.0f, sampleRate, blockSize),
      rectifierFollower(kRectifierAttackSec, kRectifierReleaseSec, 1.0f, sampleRate),
      outputShelf(1.5f, 1400.0f, 0.707f, sampleRate),
      rectifierCurve(kRectifierRows, kRectifierBreakpoints, 1.0f, kRectifierLow, kRectifierHigh),
      sensitivitySmoother(sampleRate), spanPoints(kSpan.begin(), kSpan.end()),
      biasCeilingPoints(kBiasCeiling.begin(), kBiasCeiling.end()), biasFloorPoints(kBiasFloor.begin(), kBiasFloor.end()),
      sensitivityPoints(kSensitivity.begin(), kSensitivity.end()), outputSmootherA(sampleRate),
      outputSmootherB(sampleRate), outputPointsADb(kOutputADb.begin(), kOutputADb.end()),
      outputPointsBDb(kOutputBDb.begin(), kOutputBDb.end()) {
    spanTaper.init(spanPoints);
    biasCeilingTaper.init(biasCeilingPoints);
    biasFloorTaper.init(biasFloorPoints);
    sensitivityTaper.init(sensitivityPoints);
    outputTaperA.init(outputPointsADb);
    outputTaperB.init(outputPointsBDb);
    sensitivitySmoother.setImmediate(0.0f);
    outputSmootherA.setImmediate(0.0f);
    outputSmootherA.setTarget(dbToLinear(outputTaperA.calc(0.5f)));
    outputSmootherB.setTarget(dbToLinear(outputTaperB.calc(0.5f)));
    sensitivitySmoother.setTarget(sensitivityTaper.calc(0.5f));
    biasFollower.setState(kInitialBiasFollower);
    rectifierFollower.setState(0.0f);
}

void DynaComp::setSensitivity(float knob, bool immediate) {
    const float value = sensitivityTaper.calc(knob);
    if (value >= 0.0f && value <= 1.0f) {
        sensitivitySmoother.setTarget(value, immediate);
    }
}

void DynaComp::setOutput(float knob, bool immediate) {
    const float gainA = dbToLinear(outputTaperA.calc(knob));
    const float gainB = dbToLinear(outputTaperB.calc(knob));
    if (immediate) {
        outputSmootherA.setImmediate(gainA);
        outputSmootherB.setImmediate(gainB);
    } else {
        outputSmootherA.setTarget(gainA);
        outputSmootherB.setTarget(gainB);
    }
}

float DynaComp::processSample(float x) {
    const float s = sensitivitySmoother.process();
    if (!(s == sensitivityTerms.sensitivity)) {
        sensitivityTerms = {s, spanTaper.calc(s), biasCeilingTaper.calc(s), biasFloorTaper.calc(s)};
    }
    const float span = sensitivityTerms.span;
    const float ceiling = sensitivityTerms.ceiling;
    const float floor = sensitivityTerms.floor;
    const float gainA = outputSmootherA.process();
    const float gainB = outputSmootherB.process();

    float coupled = 0.0f;
    inputCoupling.processHighPass(&x, &x + 1, &coupled);
    const float stage = inputStage.process(coupled * 0.97f + 1.25f);
    float centred = 0.0f;
    biasFollower.processHighPass(&stage, &stage + 1, &centred);
    const float u = lowPassA.process(centred);

    const float w = u * 0.94f;
    const float ap = feedbackAllpass.process(lowPassC.process(lowPassB.process(w)));
    const float current = std::tanh((w - 0.87f * ap) / 0.052f) * -biasCurrent;

    const float o = outputHighPass.process(150000.0f * outputLowPass.process(current));
    float y = gainB * gainA * o;
    outputShelf.process(&y, &y + 1, &y);

    const float c1 = rectifierCurve.calc(-o * 0.99f);
    const float c2 = rectifierCurve.calc(o * 0.83f);
    const auto r = std::fabs(static_cast<float>((std::exp(c2 / 0.02558f) - 1.0f) * kDiodeSaturation) +
                             static_cast<float>((std::exp(c1 / 0.0257f) - 1.0f) * kDiodeSaturation));
    const float state = rectifierFollower.process(r);

    const float bias = ceiling - (state + floor) * 0.6548f * span;
    biasCurrent = static_cast<double>(bias) < static_cast<double>(kLeastBiasCurrent) ? kLeastBiasCurrent : bias;
    return -y;
}

// The input stage and its follower over a chunk, their block forms: drive[i] ends as the centred
// stage output of inL/inR[start + i].
void DynaComp::processInputStage(const float* inL, const float* inR, int start, int n, float* drive) {
    for (int i = 0; i < n; ++i) {
        drive[i] = 0.5f * inL[start + i] + 0.5f * inR[start + i];
    }
    inputCoupling.processHighPass(drive, drive + n, drive);
    for (int i = 0; i < n; ++i) {
        drive[i] = drive[i] * 0.97f + 1.25f;
    }
    inputStage.processBlock(drive, drive, n);
    biasFollower.processHighPass(drive, drive + n, drive);
}

// The same steps as processSample, split where the loop allows: everything up to the OTA's tanh
// does not depend on the bias current, so it runs over a chunk first. The serial loop's feedback
// chain (the OTA, the output network and the rectifier) leaves the core mostly idle, so the output
// gain and shelf and the next chunk's low-pass, all-pass and tanh run in the same loop, every state
// a local copy; every stage still sees its samples in order.
// The OTA: the centred stage output through the three low-passes and the feedback allpass into
// the differential pair's tanh. A copy held for the block, so its state stays in registers.
struct DynaComp::OtaStep {
    OnePoleLpf lowA;
    OnePoleLpf lowB;
    OnePoleLpf lowC;
    FirstOrderAllpass allpass;

    explicit OtaStep(const DynaComp& comp)
        : lowA(comp.lowPassA), lowB(comp.lowPassB), lowC(comp.lowPassC), allpass(comp.feedbackAllpass) {}

    DSP4_ALWAYS_INLINE float operator()(float centred) {
        const float w = lowA.process(centred) * 0.94f;
        const float ap = allpass.process(lowC.process(lowB.process(w)));
        return std::tanh((w - 0.87f * ap) / 0.052f);
    }

    void store(DynaComp& comp) const {
        comp.lowPassA = lowA;
        comp.lowPassB = lowB;
        comp.lowPassC = lowC;
        comp.feedbackAllpass = allpass;
    }
};

// The output: the collector current through the load's low-pass and the coupling high-pass,
// then the two output levels and the shelf.
struct DynaComp::OutputStep {
    OnePoleLpfWithZero lowPass;
    OnePoleHpf highPass;
    SmoothedValue levelA;
    SmoothedValue levelB;
    SVStep shelf;

    explicit OutputStep(const DynaComp& comp)
        : lowPass(comp.outputLowPass), highPass(comp.outputHighPass), levelA(comp.outputSmootherA),
          levelB(comp.outputSmootherB), shelf(comp.outputShelf) {}

    DSP4_ALWAYS_INLINE float collector(float current) { return highPass.process(150000.0f * lowPass.process(current)); }

    DSP4_ALWAYS_INLINE float level(float o) {
        const float gainA = levelA.process();
        const float gainB = levelB.process();
        return shelf(gainB * gainA * o);
    }

    void store(DynaComp& comp) const {
        comp.outputLowPass = lowPass;
        comp.outputHighPass = highPass;
        comp.outputSmootherA = levelA;
        comp.outputSmootherB = levelB;
        shelf.store(comp.outputShelf);
    }
};

// The bias loop: the output's two diode rectifiers charge the rectifier state (attack and
// release), which sets the OTA's bias current between the sensitivity's ceiling and floor.
struct DynaComp::BiasLoop {
    const DynaComp& comp;
    SmoothedValue sensitivity;
    SensitivityTerms terms;
    BoundedEnvelopeFollower follower;
    float biasNow;

    explicit BiasLoop(const DynaComp& comp)
        : comp(comp), sensitivity(comp.sensitivitySmoother), terms(comp.sensitivityTerms),
          follower(comp.rectifierFollower), biasNow(comp.biasCurrent) {}

    DSP4_ALWAYS_INLINE float current(float ota) const { return ota * -biasNow; }

    DSP4_ALWAYS_INLINE void follow(float o) {
        const float s = sensitivity.process();
        if (!(s == terms.sensitivity)) {
            terms = {s, comp.spanTaper.calc(s), comp.biasCeilingTaper.calc(s), comp.biasFloorTaper.calc(s)};
        }
        const float c1 = comp.rectifierCurve.calc(-o * 0.99f);
        const float c2 = comp.rectifierCurve.calc(o * 0.83f);
        const auto r = std::fabs(static_cast<float>((std::exp(c2 / 0.02558f) - 1.0f) * kDiodeSaturation) +
                                 static_cast<float>((std::exp(c1 / 0.0257f) - 1.0f) * kDiodeSaturation));
        const float state = follower.process(r);

        const float bias = terms.ceiling - (state + terms.floor) * 0.6548f * terms.span;
        biasNow = static_cast<double>(bias) < static_cast<double>(kLeastBiasCurrent) ? kLeastBiasCurrent : bias;
    }

    void store(DynaComp& owner) const {
        owner.sensitivitySmoother = sensitivity;
        owner.sensitivityTerms = terms;
        owner.rectifierFollower = follower;
        owner.biasCurrent = biasNow;
    }
};

// The OTA does not hear the bias, so the next chunk's OTA runs inside this chunk's bias loop,
// where its long chain overlaps the loop's.
void DynaComp::process(const float* inL, const float* inR, float* outL, float* outR) {
    constexpr int kChunk = 64;
    float drives[2][kChunk];
    const int count = static_cast<int>(blockSize);
    OtaStep ota(*this);
    if (count > 0) {
        const int n = std::min(kChunk, count);
        processInputStage(inL, inR, 0, n, drives[0]);
        for (int i = 0; i < n; ++i) {
            drives[0][i] = ota(drives[0][i]);
        }
    }
    OutputStep output(*this);
    BiasLoop bias(*this);
    for (int start = 0, c = 0; start < count; start += kChunk, c ^= 1) {
        const int n = std::min(kChunk, count - start);
        const float* drive = drives[c];
        float* ahead = drives[c ^ 1];
        const int next = start + kChunk;
        const int nAhead = next < count ? std::min(kChunk, count - next) : 0;
        if (nAhead > 0) {
            processInputStage(inL, inR, next, nAhead, ahead);
        }
        for (int i = 0; i < n; ++i) {
            const float o = output.collector(bias.current(drive[i]));
            const float y = output.level(o);
            outL[start + i] = -y;
            outR[start + i] = -y;
            bias.follow(o);
            if (i < nAhead) {
                ahead[i] = ota(ahead[i]);
            }
        }
        for (int i = n; i < nAhead; ++i) {
            ahead[i] = ota(ahead[i]);
        }
    }
    ota.store(*this);
    output.store(*this);
    bias.store(*this);
}
