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

// Breakpoints (dB) of each gain curve, where its measured segments meet.
constexpr float kBreakpoints[kCurves][PiecewiseCubic::kBreakpoints] = {
    {-60.0f, -40.0f, -30.0f, -25.0f, -15.0f, -8.0f, 0.0f},  {-70.0f, -50.0f, -40.0f, -35.0f, -22.0f, -12.0f, 0.0f},
    {-60.0f, -50.0f, -44.0f, -35.0f, -25.0f, -12.0f, 0.0f}, {-60.0f, -50.0f, -44.0f, -35.0f, -25.0f, -12.0f, 0.0f},
    {-60.0f, -53.0f, -44.0f, -35.0f, -25.0f, -12.0f, 0.0f}, {-60.0f, -53.0f, -44.0f, -35.0f, -25.0f, -12.0f, 0.0f},
    {-63.0f, -53.0f, -44.0f, -35.0f, -25.0f, -12.0f, 0.0f},
};

// Linear gain = ((a L + b) L + c) L + d for a level L in dB, one row per segment (row i for the
// levels above i breakpoints). Curves 1 to 6 are cubic segments on their breakpoints, joined with
// matching value and slope, through the measured gains at -76.99, -60, -50, ..., 0 and +9.03 dB
// (each within 0.0005 as float arithmetic evaluates it); between those levels they follow a
// monotone interpolation of the measurements, curve 1 reaching its plateau at its -70 dB
// breakpoint.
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
    {{-0.024611682f, -5.5123005f, -409.93335f, -10118.303f},
     {-3.1333334e-06f, -0.0005676247f, -0.036425382f, 7.722126f},
     {4.7522204e-05f, 0.0051894f, 0.15936056f, 9.450804f},
     {0.0029951998f, 0.32360652f, 11.483878f, 141.61546f},
     {0.00048304547f, 0.034166854f, 0.4552682f, 2.4691057f},
     {-0.00056394783f, -0.019620607f, -0.3911457f, -1.2672547f},
     {-0.00025319072f, -7.733488e-05f, -0.056354277f, 0.473f},
     {-0.00041766537f, 0.0065661785f, -0.056354277f, 0.473f}},
    // curve 2
    {{-0.003787932f, -0.81055075f, -56.356163f, -1262.8046f},
     {0.00010704265f, 0.013931225f, 0.51594657f, 22.701597f},
     {0.0017111198f, 0.21352188f, 8.444434f, 120.65896f},
     {-0.0016329561f, -0.21901682f, -10.196579f, -147.01244f},
     {-0.0010552647f, -0.07579193f, -2.2938528f, -21.098993f},
     {-0.0003849529f, -0.009086426f, -0.21541218f, -0.35529637f},
     {-0.00022996587f, 0.00039921023f, -0.054711312f, 0.475f},
     {-0.00037646154f, 0.0059876353f, -0.054711312f, 0.475f}},
    // curve 3
    {{-0.006010284f, -1.2860385f, -89.41443f, -2003.7076f},
     {0.00081249565f, 0.11582127f, 5.1227303f, 95.547295f},
     {0.0047098733f, 0.5967811f, 23.988377f, 323.6023f},
     {-0.0020347657f, -0.23741256f, -10.2478f, -142.32591f},
     {-0.0013854327f, -0.094057925f, -2.5992742f, -22.396776f},
     {-0.0003890086f, -0.008908321f, -0.2100889f, -0.31651834f},
     {-0.00022566617f, 0.00050855294f, -0.05464785f, 0.475f},
     {-0.00037428236f, 0.0059609297f, -0.05464785f, 0.475f}},
    // curve 4
    {{-0.00820624f, -1.7562143f, -122.11271f, -2736.3364f},
     {0.0056172437f, 0.8952506f, 46.76946f, 837.19305f},
     {-0.00095965574f, -0.19597521f, -13.476951f, -269.76245f},
     {-0.0036526697f, -0.40050572f, -15.834609f, -206.93005f},
     {-0.0017789331f, -0.1242974f, -3.3860087f, -29.247793f},
     {-0.00043327975f, -0.01101701f, -0.24508925f, -0.4992193f},
     {-0.0002490469f, 0.0001838788f, -0.055856522f, 0.477f},
     {-0.00039496142f, 0.0062569845f, -0.055856522f, 0.477f}},
    // curve 5
    {{-0.012350054f, -2.6428084f, -183.753f, -4117.823f},
     {0.01837173f, 2.9375448f, 154.0941f, 2699.6372f},
     {-0.0036943362f, -0.535217f, -28.067915f, -485.09128f},
     {-0.00498461f, -0.5269745f, -19.848663f, -249.31236f},
     {-0.0019395282f, -0.13646351f, -3.7035716f, -32.052254f},
     {-0.00047406275f, -0.012961122f, -0.2761998f, -0.6590486f},
     {-0.00026265165f, 1.973018e-06f, -0.056415107f, 0.477f},
     {-0.00040924095f, 0.006460051f, -0.056415107f, 0.477f}},
    // curve 6
    {{-0.011887206f, -2.5444715f, -176.51215f, -3932.0134f},
     {0.01664048f, 2.6204543f, 134.58934f, 2301.0513f},
     {-0.005880481f, -0.8318533f, -41.571125f, -690.77423f},
     {-0.0055003166f, -0.58371407f, -21.94287f, -275.14453f},
     {-0.0020741113f, -0.14791085f, -4.02795f, -35.082733f},
     {-0.00049129856f, -0.013826609f, -0.2915112f, -0.74296904f},
     {-0.0002745861f, -0.00015350012f, -0.056976393f, 0.477f},
     {-0.0004210171f, 0.0066285473f, -0.056976393f, 0.477f}},
};

float levelDb(float x) {
    // min then max: a NaN level lands at silence.
    const float db = 20.0f * std::log10(std::fabs(x));
    return std::max(kSilenceDb, std::min(db, kLoudestDb));
}

// The smoothers' update rate; a block size below 1 counts as 1, so the rate stays finite.
float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

// A negative block size gives an empty buffer rather than a vector length that cannot be made.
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

// Both knob setters: a NaN passes the hold unchanged and would stay in the smoother for good (the
// output silent, or the curve index undefined); the last setting stays.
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

void Sustain::process(const float* src, float* dst) {
    const float sensitivity = sensitivitySmoother.process();
    const float level = outputSmoother.process();
    position = sensitivity / step;
    // The knob limit keeps the position under 6, so neither clamp acts on a position the setters
    // can give; they hold the index (and with it the fraction) in range for any smoother value, as
    // an index past 5 would read curve index + 1 past the seven curves.
    const float whole = std::clamp(std::floor(position), 0.0f, static_cast<float>(kCurves - 2));
    curveIndex = whole;
    fraction = std::clamp(position - whole, 0.0f, 1.0f);
    for (int k = 0; k < blockSize; ++k) {
        dst[k] = processSample(src[k]) * level;
    }
}

void Sustain::reset() {
    fastFollower.setState(0.0f);
    slowFollower.setState(0.0f);
    sensitivitySmoother.setImmediate(sensitivitySmoother.getTarget());
    outputSmoother.setImmediate(outputSmoother.getTarget());
}
