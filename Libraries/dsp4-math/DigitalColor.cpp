/*
 * Colours one sample at a time: band limiting, bit reduction, sample-and-hold, a filtered soft
 * clip and DC removal, in that order. The filters, cascades and lags carry state from call to
 * call, so samples must come in sequence. The knob setters run on their own path and reach the
 * sound by moving the two filter corners that process reads.
 */
#include "dsp4-math/DigitalColor.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kQ = 0.707f;
constexpr float kDcCutoffHz = 5.0f;
constexpr float kLowPassMarginHz = 15.0f;
constexpr float kHighPassHz = 15.0f;

// Soft clip: identity up to kClipStart, the cubic up to kClipKnee (it meets the identity at the
// start and the flat part at the knee), then flat.
constexpr float kClipStart = 0.2858f;
// At 0.3752 the cubic gives about 0.3194, and so does the flat part: 0.32 - 0.6248 * 0.001.
constexpr float kClipKnee = 0.3752f;
constexpr float kClipSlope = 0.001f;
constexpr float kClipCeiling = 0.32f;
constexpr float kCubic3 = 31.264477f;
constexpr float kCubic2 = -36.585976f;
constexpr float kCubic1 = 14.251344f;
constexpr float kCubic0 = -1.5286884f;

// The anti-alias cascade around the clip, a1, a2, b2, b1, b0 per section.
constexpr float kCascade[DigitalColor::kCascadeSections][BiQuad::kNumCoefficients] = {
    {-1.3120695f, 0.464151f, 0.0026324f, 0.0038551f, 0.0026324f}, {-1.2442455f, 0.6262403f, 1.0f, -0.100781f, 1.0f},
    {-1.1738424f, 0.7996576f, 1.0f, -0.7191488f, 1.0f},           {-1.1347917f, 0.91141f, 1.0f, -0.9320149f, 1.0f},
    {-1.1280992f, 0.9754827f, 1.0f, -1.0017477f, 1.0f},
};

template <int N> float runCascade(BiQuad (&sections)[N], float x) {
    for (BiQuad& s : sections) {
        x = s.processSample(x);
    }
    return x;
}

float limitKnob(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

DigitalColor::DigitalColor(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), alias_(2, 0.08f), bitReducer_(sampleRate, 32.0f),
      lowPass_(0.0f, sampleRate / 2.0f - kLowPassMarginHz, kQ, sampleRate),
      highPass_(0.0f, kHighPassHz, kQ, sampleRate), lowCutTaper_("t10"), highCutTaper_("t10"),
      dcLag1_(kDcCutoffHz, sampleRate, 0.0f), dcLag2_(kDcCutoffHz, sampleRate, 0.0f) {
    // Both cascades take the same table but need histories of their own, as one filters the clip's
    // input and the other its output.
    for (int i = 0; i < kCascadeSections; ++i) {
        upCascade_[i].setCoefficients(kCascade[i]);
        downCascade_[i].setCoefficients(kCascade[i]);
    }
}

// Odd-symmetric, working on the magnitude and putting the sign back: 0.33 gives about 0.3136 and
// -0.5 about -0.3194.
float DigitalColor::clip(float a) const {
    float m = std::fabs(a);
    if (m >= kClipStart) {
        m = m <= kClipKnee ? ((kCubic3 * m + kCubic2) * m + kCubic1) * m + kCubic0
                           : kClipCeiling - (1.0f - kClipKnee) * kClipSlope;
    }
    return std::copysign(m, a);
}

float DigitalColor::process(float x) {
    float y = lowPass_.processSample(highPass_.processSample(x));

    // 2^(bits·0.9999976) quantisation steps per unit.
    const float steps = fastPow2(bitReducer_.getBits() * 0.9999976f);
    // floor rounds towards minus infinity: with 4 steps 0.3 becomes 0.25 but -0.3 becomes -0.5.
    // The downward bias this leaves is a DC offset, which the lags at the end take out.
    y = std::floor(steps * y) / steps;

    y = alias_.process(y);

    const float z = y < -1.0f ? -1.0f : (y > 1.0f ? 1.0f : y);
    float g = 0.0f;
    // The same z goes in three times, yet the passes differ because each one advances the cascade
    // histories; dropping a pass would shift the filters' corners.
    for (int k = 0; k < 3; ++k) {
        g = runCascade(downCascade_, clip(runCascade(upCascade_, z)));
    }

    // g - l - h: the input minus two lags in series.
    float once;
    dcLag1_.processHighPass(&g, &g + 1, &once);
    float twice;
    dcLag2_.processHighPass(&once, &once + 1, &twice);
    return twice;
}

void DigitalColor::setLowCut(float x) {
    // The knob is kept as given; the limit applies to the taper's argument alone.
    lowCutKnob_ = x;
    highPass_.setFreq(lowCutTaper_.calc(limitKnob(x)) * 75.0f + 5.0f);
}

void DigitalColor::setHighCut(float x) {
    highCutKnob_ = x;
    const float top = sampleRate_ / 2.0f - 10.0f;
    // The taper sees the knob reversed: an output of 1 gives the top, 23990 Hz at 48 kHz, and 0
    // gives 8000 Hz.
    lowPass_.setFreq((top - 8000.0f) * highCutTaper_.calc(1.0f - limitKnob(x)) + 8000.0f);
}
