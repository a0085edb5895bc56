#include "dynamicRange/Sustain/Sustain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kFastHz = 238.68f;
constexpr float kSlowHz = 0.45f;
constexpr float kSilenceDb = -120.0f;
constexpr float kLoudestDb = 20.0f;
constexpr float kSmootherTimeSec = 0.1f;
constexpr float kMostSensitivity = 0.999f; // keeps the position under 6: curve index + 1 <= 6
constexpr float kCurveLowDb = -76.9897f;
constexpr float kCurveHighDb = 9.0309f;
constexpr int kCurves = 7;

// Breakpoints (dB) of each gain curve; the first was measured at its own levels, the others are
// drawn through the measured gains at -60..0 dB in 10 dB steps.
constexpr float kBreakpoints[kCurves][PiecewiseCubic::kBreakpoints] = {
    {-60.0f, -40.0f, -30.0f, -25.0f, -15.0f, -8.0f, 0.0f},  {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f},
    {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f}, {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f},
    {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f}, {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f},
    {-60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f},
};

// Linear gain = ((a L + b) L + c) L + d for a level L in dB, one row per segment. Curves 1 to 6 are
// monotone cubic Hermite segments through the measured gains (ends at -76.99 and +9.03 dB).
constexpr float kRows[kCurves][PiecewiseCubic::kSegments][4] = {
    // curve 0
    {{-0.00035767487f, -0.081724249f, -5.9440217f, -136.24847f},
     {-8.5725027e-09f, -2.8430546e-05f, -0.0033190825f, 3.3446531f},
     {-4.3980394e-06f, -0.00093221635f, -0.054552503f, 2.4604478f},
     {0.00032323666f, 0.022405246f, 0.46108159f, 5.7718906f},
     {0.00086830207f, 0.048398897f, 0.73876649f, 4.9846282f},
     {0.00059555244f, 0.02337552f, 0.17217119f, 1.1954286f},
     {7.9438563e-05f, 0.0037623756f, -0.042545274f, 0.46868783f},
     {9.445953e-05f, 0.00045777671f, -0.042545274f, 0.46868783f}},
    // curve 1
    {{-0.00170246162f, -0.364291716f, -25.3284204f, -567.445758f},
     {6.15763547e-06f, 0.00079679803f, 0.0291133005f, 8.74937438f},
     {-1.21107671e-05f, -0.00303708375f, -0.217261858f, 3.73177058f},
     {0.000968468851f, 0.0915842576f, 2.64566328f, 29.6117257f},
     {0.00181360684f, 0.135541174f, 3.00120573f, 23.5354995f},
     {0.000291549116f, 0.01961876f, 0.190778418f, 1.5194573f},
     {3.06002558e-05f, 0.00393520978f, -0.0446079278f, 0.473f},
     {-0.00016543656f, 0.00298808205f, -0.0446079278f, 0.473f}},
    // curve 2
    {{-0.00378950135f, -0.810875225f, -56.3784124f, -1263.31023f},
     {9.35602394e-05f, 0.0116652407f, 0.389378298f, 20.3528431f},
     {0.00150310389f, 0.183788942f, 7.03017104f, 98.2761838f},
     {0.00376318803f, 0.390385247f, 12.7094716f, 139.539502f},
     {0.000776805485f, 0.0714679949f, 1.63766932f, 13.7786324f},
     {0.000145876117f, 0.0151221949f, 0.140952564f, 1.33518227f},
     {7.12643038e-06f, 0.00374537842f, -0.0449588588f, 0.475f},
     {-0.000167024025f, 0.00301675454f, -0.0449588588f, 0.475f}},
    // curve 3
    {{-0.00600500566f, -1.28494751f, -89.3396399f, -2002.00758f},
     {0.000857676818f, 0.123415059f, 5.54689745f, 103.418827f},
     {0.00574938216f, 0.746606734f, 31.1782749f, 438.471679f},
     {0.00320425215f, 0.351640683f, 11.7976148f, 132.302639f},
     {0.000335078777f, 0.042720834f, 1.00919203f, 9.21013713f},
     {0.000108341364f, 0.0138117485f, 0.124913501f, 1.27430152f},
     {7.33252213e-06f, 0.00379855649f, -0.0450476873f, 0.475f},
     {-0.000168113181f, 0.00303642665f, -0.0450476873f, 0.475f}},
    // curve 4
    {{-0.00824028944f, -1.76325219f, -122.595137f, -2747.29985f},
     {0.00398706764f, 0.612811498f, 30.4770493f, 524.311174f},
     {0.00783828226f, 1.04058884f, 44.3706738f, 630.950873f},
     {0.00242199236f, 0.282487013f, 9.72071919f, 111.273058f},
     {0.000154838072f, 0.0309592684f, 0.750371084f, 7.32441889f},
     {0.000101196685f, 0.0136892309f, 0.123939247f, 1.27466607f},
     {3.89164326e-06f, 0.00376646938f, -0.0453244705f, 0.477f},
     {-0.000168791495f, 0.00304867822f, -0.0453244705f, 0.477f}},
    // curve 5
    {{-0.0123707317f, -2.64708175f, -184.045908f, -4124.4792f},
     {0.0175197813f, 2.79031282f, 145.6239f, 2537.43963f},
     {0.00771366754f, 1.06517564f, 46.6560359f, 676.125129f},
     {0.00127731132f, 0.174895382f, 6.32812489f, 75.5303081f},
     {4.61693271e-05f, 0.0240592957f, 0.602043064f, 6.25949762f},
     {9.13056968e-05f, 0.013367842f, 0.120221273f, 1.26073422f},
     {4.33211893e-06f, 0.00379102823f, -0.0452229296f, 0.477f},
     {-0.000168904177f, 0.00305071347f, -0.0452229296f, 0.477f}},
    // curve 6
    {{-0.013211665f, -2.82702414f, -196.556916f, -4404.86465f},
     {0.0213874851f, 3.41813247f, 179.191057f, 3130.86632f},
     {0.0072852054f, 1.0159239f, 44.7372985f, 650.914838f},
     {0.00113674063f, 0.161694266f, 5.91155832f, 71.1509067f},
     {2.67316995e-05f, 0.0227283326f, 0.570626401f, 6.02204857f},
     {9.63499009e-05f, 0.0136503814f, 0.123966512f, 1.27697688f},
     {4.11581227e-06f, 0.00380593086f, -0.0452522726f, 0.477f},
     {-0.000169263961f, 0.00305721181f, -0.0452522726f, 0.477f}},
};

float levelDb(float x) {
    // min then max: a NaN level lands at silence.
    const float db = 20.0f * std::log10(std::fabs(x));
    return std::max(kSilenceDb, std::min(db, kLoudestDb));
}

float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

Sustain::Sustain(int blockSize, float sampleRate, float inputScale)
    : sampleRate(sampleRate), blockSize(blockSize), inputScale(inputScale), inverseInputScale(1.0f / inputScale),
      fastFollower(kFastHz, sampleRate), slowFollower(kSlowHz, sampleRate),
      sensitivitySmoother(TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)),
      outputSmoother(TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)), sensitivityTaper("t45r"),
      outputTaper("t25"), blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))) {
    fastFollower.setState(kSilenceDb);
    slowFollower.setState(kSilenceDb);
    curves.reserve(kCurves);
    for (int c = 0; c < kCurves; ++c) {
        curves.emplace_back(kRows[c], kBreakpoints[c], 1.0f, kCurveLowDb, kCurveHighDb);
    }
}

void Sustain::setSensitivity(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float target = sensitivityTaper.calc(std::clamp(knob, 0.0f, kMostSensitivity));
    sensitivitySmoother.setTarget(target, immediate);
}

void Sustain::setOutput(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float target = outputTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    outputSmoother.setTarget(target, immediate);
}

float Sustain::processSample(float x) {
    const float level = levelDb(x * inputScale);
    const float envelope = std::max(fastFollower.process(level), slowFollower.process(level));
    fastFollower.setState(envelope);
    slowFollower.setState(envelope);
    const auto i = static_cast<std::size_t>(curveIndex);
    const float lo = curves[i].calc(envelope);
    const float hi = curves[i + 1].calc(envelope);
    gain = (1.0f - fraction) * lo + fraction * hi;
    return gain * x * inverseInputScale;
}

void Sustain::process(const float* first, const float*, float* out) {
    const float sensitivity = sensitivitySmoother.process();
    const float level = outputSmoother.process();
    position = sensitivity / step;
    // The knob limit keeps the position under 6; the clamp holds the index in range for any
    // smoother value.
    const float whole = std::clamp(std::floor(position), 0.0f, static_cast<float>(kCurves - 2));
    curveIndex = whole;
    fraction = std::clamp(position - whole, 0.0f, 1.0f);
    for (int k = 0; k < blockSize; ++k) {
        out[k] = processSample(first[k]) * level;
    }
}

void Sustain::reset() {
    fastFollower.setState(0.0f);
    slowFollower.setState(0.0f);
    sensitivitySmoother.setImmediate(sensitivitySmoother.getTarget());
    outputSmoother.setImmediate(outputSmoother.getTarget());
}
