#pragma once

// Chamberlin's two-integrator state-variable filter (H. Chamberlin, "Musical Applications of
// Microprocessors", 1985) with simultaneous low-pass, band-pass, high-pass and notch outputs.
// Cheap to retune: owners move its frequency every sample (envelope filters, cabinet and
// delay-line filters) through setFreqFast, which needs no transcendental call.
//
// Used sample by sample on its owner's audio thread; nothing here allocates, locks or logs.
class ChamberlinSvf;

namespace SvfHighPass {
// One block of the section as a second-order high-pass (below).
inline void process(ChamberlinSvf& section, const float* first, const float* last, float* out);
} // namespace SvfHighPass

class ChamberlinSvf {
public:
    // f = 2·sin(π·freqHz/sampleRate); q is the quality factor Q, kept as its damping 1/Q.
    ChamberlinSvf(float freqHz, float q, float sampleRate);
    // Raw frequency coefficient and damping, e.g. (0.5, 0.5) for a delay line's filter.
    ChamberlinSvf(float frequencyCoefficient, float damping);

    void reset();

    // f ≈ 2·sin(π·freqHz/sampleRate) from a parabolic sine approximation.
    void setFreqFast(float freqHz, float sampleRate);
    void setFreqCoefficient(float frequencyCoefficient) { f_ = frequencyCoefficient; }
    void setDamping(float damping) { q_ = damping; }
    float getFreqCoefficient() const { return f_; }
    float getDamping() const { return q_; }

    // One step; read the outputs afterwards.
    void process(float x) {
        hp_ = x - lp_ - q_ * bp_;
        bp_ = bp_ + f_ * hp_;
        lp_ = lp_ + f_ * bp_;
    }

    // process() over [first, last), the high-pass output written to out (out may be first); the
    // block step SvfHighPass::process below. The rotary drum response and the filter's other
    // users (the octaver) call this one function, named as OnePoleLag::processHighPass is.
    inline void processHighPass(const float* first, const float* last, float* out);

    float getLowPass() const { return lp_; }
    float getBandPass() const { return bp_; }
    float getHighPass() const { return hp_; }
    float getNotch() const { return lp_ + hp_; }

private:
    friend void SvfHighPass::process(ChamberlinSvf& section, const float* first, const float* last, float* out);

    float q_; // damping, 1/Q
    float f_; // frequency coefficient
    float hp_ = 0.0f;
    float lp_ = 0.0f;
    float bp_ = 0.0f;
};

namespace SvfHighPass {
// One block of the section as a second-order high-pass: k and f taken once, low and band held in
// locals and stored with the last high at the end, band updated before low. An empty block writes
// nothing and leaves the states as they were. out may be first.
inline void process(ChamberlinSvf& section, const float* first, const float* last, float* out) {
    if (!(first < last)) {
        return;
    }
    const float k = section.q_;
    const float f = section.f_;
    float low = section.lp_;
    float band = section.bp_;
    float high = section.hp_;
    for (; first != last; ++first, ++out) {
        high = *first - low - k * band;
        *out = high;
        band = band + f * high;
        low = low + f * band;
    }
    section.hp_ = high;
    section.lp_ = low;
    section.bp_ = band;
}
} // namespace SvfHighPass

inline void ChamberlinSvf::processHighPass(const float* first, const float* last, float* out) {
    SvfHighPass::process(*this, first, last, out);
}
