#pragma once

// Trapezoidal-integrated (zero-delay-feedback) state-variable filter core, after Andrew
// Simper's "Linear trapezoidal integrated SVF" (Cytomic, 2013). One processing routine
// serves every response; the responses differ only in their coefficients (a1, a2, a3) and in
// the output mix y = m0·input + m1·band + m2·low.
//
// The two integrator states survive every redesign, so a cut-off can move between blocks
// (or inside an owner's control loop) without a click. Owned by one algorithm object, which
// serialises redesign and processing; processing allocates, locks and logs nothing.

namespace svdesign {

// π as the single-precision constant of the library's float code.
constexpr float kPiF = 3.1415927f;

struct Coefficients {
    float a1;
    float a2;
    float a3;
};

struct Mix {
    float m0;
    float m1;
    float m2;
};

// g = tan(π·f/fs), the pre-warped integrator gain.
float integratorGain(float freqHz, float sampleRate);

// a1 = 1/(1 + g·(g + k)), a2 = g·a1, a3 = g·a2, with damping k = 1/Q (or the response's own k).
Coefficients coefficients(float g, float k);

} // namespace svdesign

class SVCore {
public:
    // Filters [begin, end) into out; out may equal begin.
    // Inline: voices call it one sample at a time.
    void process(const float* begin, const float* end, float* out);
    void processInPlace(float* buffer, int count);
    // One sample, for owners that interleave filters sample by sample.
    float processSample(float x) {
        float y = 0.0f;
        process(&x, &x + 1, &y);
        return y;
    }

    // Zeroes the two integrator states.
    void reset();

    // The active coefficients and the two states, for owners that run several filters side by
    // side in vector lanes and must round exactly as process() does (SynthVoice).
    struct LaneForm {
        float a1, a2, a3, m0, m1, m2, ic1eq, ic2eq;
    };
    LaneForm getLaneForm() const { return {a1_, a2_, a3_, m0_, m1_, m2_, ic1eq_, ic2eq_}; }
    void setStates(float ic1eq, float ic2eq) {
        ic1eq_ = ic1eq;
        ic2eq_ = ic2eq;
    }

protected:
    SVCore() = default;
    // Not a polymorphic base: the responses are used by value.
    ~SVCore() = default;

    // Stores the design and makes it the active set; the state is left alone.
    void publish(const svdesign::Coefficients& coefficients, const svdesign::Mix& mix);

private:
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float a3_ = 0.0f;
    float m0_ = 0.0f;
    float m1_ = 0.0f;
    float m2_ = 0.0f;
    float ic1eq_ = 0.0f;
    float ic2eq_ = 0.0f;

protected:
    svdesign::Mix designMix_{};
    svdesign::Coefficients designCoefficients_{};
};

// The name the amp chains run the filter by: every response (SVLowShelf, SVHighShelf, SVHpf,
// SVBell) is this core with its own coefficients, so StateVariableFilter::process is one block
// through any of them.
using StateVariableFilter = SVCore;

inline void SVCore::process(const float* begin, const float* end, float* out) {
    float ic1eq = ic1eq_;
    float ic2eq = ic2eq_;
    const float a1 = a1_, a2 = a2_, a3 = a3_, m0 = m0_, m1 = m1_, m2 = m2_;
    while (begin != end) {
        const float x = *begin++;
        const float u = x - ic2eq;
        const float band = a1 * ic1eq + a2 * u;
        const float low = ic2eq + a2 * ic1eq + a3 * u;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        *out++ = m0 * x + m1 * band + m2 * low;
    }
    ic1eq_ = ic1eq;
    ic2eq_ = ic2eq;
}
