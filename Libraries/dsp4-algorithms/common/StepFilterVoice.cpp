#include "common/StepFilterVoice.h"

#include <cmath>
#include <cstring>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTypeFadeSec = 0.0032f;
constexpr float kGlideSec = 0.01f;
// The cutoff's four stages are built with a corner of 0.01 Hz, the figure the voice is defined with,
// not with a time constant of 0.01 s (a 15.9 Hz corner).
// Either way the owners set the glide with setSmoothing at construction, before any cutoff target
// is handed over.
constexpr float kInitialCutoffSmootherHz = 0.01f;
constexpr float kOpenQ = 0.707f;

// The equal-power law by its rational approximations: cos and sin of theta = pan x pi/2.
float panCos(float theta) {
    const float c = 1.0f - std::fabs(theta) * 0.63661975f;
    return c + 0.54641336f * c * (1.0f - c * c);
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float panSin(float theta) {
    const float s = theta * 1.2732395f - theta * std::fabs(theta) * 0.40528473f;
    return theta >= 0.0f ? s * (0.77633023f + 0.2230851f * s) : s * (0.77633023f - 0.2230851f * s);
}

} // namespace

StepPanGains stepPanGains(float position) {
    const float theta = position * kHalfPi;
    return {panCos(theta), panSin(theta)};
}

StepFilterVoice::StepFilterVoice(float sampleRate)
    : sampleRate_(sampleRate), lowL_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      lowR_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      bandL_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      bandR_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      highL_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      highR_(0.0f, stepFilterOpenCutoffHz(sampleRate), kOpenQ, sampleRate),
      typeFade_(1.0f, TimeConstantSec{kTypeFadeSec}, sampleRate),
      cutoff_(stepFilterOpenCutoffHz(sampleRate), kInitialCutoffSmootherHz, sampleRate),
      q_(1.0f, TimeConstantSec{kGlideSec}, sampleRate), pan_(0.5f, TimeConstantSec{kGlideSec}, sampleRate),
      level_(1.0f, TimeConstantSec{kGlideSec}, sampleRate) {}

void StepFilterVoice::setFilterType(int type) {
    if (type != type_) {
        type_ = type;
        typeFade_.setTarget(1.0f);
    }
}

void StepFilterVoice::setSmoothing(float seconds) {
    const float hz = onepole::cutoffForTimeConstant(seconds);
    cutoff_.setCutoffFast(hz);
    q_.setCutoffHz(hz);
    pan_.setCutoffHz(hz);
    level_.setCutoffHz(hz);
}

void StepFilterVoice::setTypeFadeTime(float seconds) {
    typeFade_.setCutoffHz(onepole::cutoffForTimeConstant(seconds));
}

StepFilterVoice::Pair StepFilterVoice::pairOf(int type, const Pair& low, const Pair& band, const Pair& high) const {
    return type == 1 ? band : type == 2 ? high : low;
}

float StepFilterVoice::processSample(float inL, float inR, float* outL, float* outR) {
    const float hz = cutoff_.process();
    const float q = q_.process();
    const float pan = pan_.process();
    const float level = level_.process();
    // The six filters share one frequency and Q: one designs, the others take its coefficients.
    // Between glides the two hold still and the design made for them stands (a Q <= 0, which
    // the filters report, is set every sample as it comes).
    if (!(sameBits(hz, designedHz_) && sameBits(q, designedQ_) && q > 0.0f)) {
        lowL_.setFreqAndQ(hz, q);
        lowR_.setFreqAndQLike(lowL_, hz, q);
        bandL_.setFreqAndQLike(lowL_, hz, q);
        bandR_.setFreqAndQLike(lowL_, hz, q);
        highL_.setFreqAndQLike(lowL_, hz, q);
        highR_.setFreqAndQLike(lowL_, hz, q);
        designedHz_ = hz;
        designedQ_ = q;
    }
    const Pair low{lowL_.processSample(inL), lowR_.processSample(inR)};
    const Pair band{bandL_.processSample(inL), bandR_.processSample(inR)};
    const Pair high{highL_.processSample(inL), highR_.processSample(inR)};

    Pair out = pairOf(type_, low, band, high);
    if (type_ != previousType_) {
        const float r = typeFade_.process();
        const Pair from = pairOf(previousType_, low, band, high);
        out.left = (1.0f - r) * from.left + r * out.left;
        out.right = (1.0f - r) * from.right + r * out.right;
        if (r >= 0.99f) {
            typeFade_.setImmediate(0.0f);
            previousType_ = type_;
        }
    }
    // Each output is scaled by its pan gain times the level (the gains multiplied first).
    const StepPanGains gains = stepPanGains(pan);
    *outL = out.left * (gains.left * level);
    *outR = out.right * (gains.right * level);
    return *outR;
}
