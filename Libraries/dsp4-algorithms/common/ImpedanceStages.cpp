/*
 * Turns voicing entries into running filter stages and describes the same stages as transfer
 * functions. designStage maps an entry's kind to one alternative of the Stage variant; the chain
 * builds its vector that way once, and process and reset then visit the stages in order.
 * appendTransfer reduces each stage to b0, b1, b2, a1, a2 with a0 = 1, so a response can be
 * evaluated through TransferSection::at without running audio. The two paths have to agree: a
 * change to a stage's arithmetic needs the matching change in its transfer branch.
 */
#include "common/ImpedanceStages.h"

#include <cmath>
#include <type_traits>

namespace impedance {

namespace {

constexpr float kPiF = 3.1415927f;

// The pole the one-pole stages compute, p = exp(-π/(fs/2) · fc), with their own single-precision
// steps: the library keeps it private, and this is the very same value.
float onePolePole(float cutoffHz, float sampleRate) {
    // For fc = 1000 Hz and fs = 48000 Hz this is about 1.309e-4, and the pole comes to
    // exp(-0.1309), about 0.8773.
    const float radiansPerHz = kPiF / (0.5f * sampleRate);
    return std::exp(-radiansPerHz * cutoffHz);
}

// The trapezoidal state-variable section as a state-space system with states (ic1, ic2):
//   s' = A·s + B·x,  y = C·s + D·x,
// from t1 = a1·ic1 + a2·(x - ic2), t2 = ic2 + a2·ic1 + a3·(x - ic2), ic = 2·t - ic and
// y = m0·x + m1·t1 + m2·t2; then H(z) = C·adj(zI - A)·B / det(zI - A) + D.
TransferSection stateVariableTransfer(const svdesign::Coefficients& c, const svdesign::Mix& m) {
    const double a1 = c.a1, a2 = c.a2, a3 = c.a3;
    const double m0 = m.m0, m1 = m.m1, m2 = m.m2;
    const double A11 = 2.0 * a1 - 1.0, A12 = -2.0 * a2, A21 = 2.0 * a2, A22 = 1.0 - 2.0 * a3;
    const double B1 = 2.0 * a2, B2 = 2.0 * a3;
    const double C1 = m1 * a1 + m2 * a2, C2 = -m1 * a2 + m2 * (1.0 - a3);
    // With a bypass mix (m0 = 1, m1 = m2 = 0) C is zero and D is 1, so the numerator returned
    // below equals the denominator and H(z) is 1.
    const double D = m0 + m1 * a2 + m2 * a3;
    // det(zI - A) is z² - trace(A)·z + det(A). With a1 = 0.5, a2 = 0.25, a3 = 0.125 the matrix is
    // (0, -0.5; 0.5, 0.75), giving d1 = -0.75 and d2 = 0.25.
    const double d1 = -(A11 + A22);
    const double d2 = A11 * A22 - A12 * A21;
    const double k1 = C1 * B1 + C2 * B2;
    const double k0 = C1 * (A12 * B2 - A22 * B1) + C2 * (A21 * B1 - A11 * B2);
    // D is brought over the common denominator, and dividing top and bottom by z² turns the powers
    // of z into delays.
    return {D, k1 + D * d1, k0 + D * d2, d1, d2};
}

template <typename Value> TransferSection transferFromStored(const Value (&c)[5]) {
    // Stored order a1, a2, b2, b1, b0.
    return {static_cast<double>(c[4]), static_cast<double>(c[3]), static_cast<double>(c[2]), static_cast<double>(c[0]),
            static_cast<double>(c[1])};
}

// The array type has to match the section's precision, so the branch is picked at compile time;
// the single-precision BqHighShelf takes the float one.
template <typename Section> TransferSection biquadTransfer(const Section& section) {
    if constexpr (std::is_base_of_v<BiQuadSection<double>, Section>) {
        double c[5];
        section.getCoefficients(c);
        return transferFromStored(c);
    } else {
        float c[5];
        section.getCoefficients(c);
        return transferFromStored(c);
    }
}

} // namespace

std::complex<double> TransferSection::at(double omega) const {
    // omega is in radians per sample: 0 gives z1 = 1 and the DC gain (b0 + b1 + b2) / (1 + a1 +
    // a2), while π is half the sample rate and gives z1 = -1.
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

// blockSize reaches only the two one-pole classes that are built for a fixed block length, and the
// one-pole kinds receive neither gain nor Q.
Stage designStage(const StageVoicing& voicing, int blockSize, float sampleRate) {
    const float g = voicing.gainDb, f = voicing.freqHz, q = voicing.q;
    const double fsD = static_cast<double>(sampleRate);
    switch (voicing.kind) {
    case StageKind::Hpf:
        return Stage(std::in_place_type<ReadableSv<SVHpf>>, g, f, q, sampleRate);
    case StageKind::Lpf:
        return Stage(std::in_place_type<ReadableSv<SVLpf>>, g, f, q, sampleRate);
    case StageKind::Bell:
        return Stage(std::in_place_type<ReadableSv<SVBell>>, g, f, q, sampleRate);
    case StageKind::HighShelf:
        return Stage(std::in_place_type<ReadableSv<SVHighShelf>>, g, f, q, sampleRate);
    case StageKind::LowShelf:
        return Stage(std::in_place_type<ReadableSv<SVLowShelf>>, g, f, q, sampleRate);
    case StageKind::BqHighShelf:
        return Stage(std::in_place_type<BqHighShelf>, g, f, q, sampleRate);
    case StageKind::PeakDouble:
        return Stage(std::in_place_type<BqPeakDouble>, static_cast<double>(g), static_cast<double>(f),
                     static_cast<double>(q), fsD);
    case StageKind::HighShelfDouble:
        return Stage(std::in_place_type<BqHighShelfDouble>, g, f, q, sampleRate);
    case StageKind::LowShelfDouble:
        return Stage(std::in_place_type<BqLowShelfDouble>, static_cast<double>(g), static_cast<double>(f),
                     static_cast<double>(q), fsD);
    case StageKind::OnePoleHp:
        return Stage(std::in_place_type<OnePoleHpf>, f, sampleRate, blockSize);
    case StageKind::OnePoleLp:
        return Stage(std::in_place_type<OnePoleLpf>, f, sampleRate);
    case StageKind::OnePoleLpZero:
        return Stage(std::in_place_type<OnePoleLpfWithZero>, f, sampleRate, blockSize);
    }
    return Stage(std::in_place_type<OnePoleLpf>, f, sampleRate); // unreachable: every kind is handled
}

FixedSection<double> designDoubleSection(const StageVoicing& voicing, float sampleRate) {
    FixedSection<double> section;
    double c[5] = {};
    // None of the three double kinds uses the block size, so 0 will do. For another kind the
    // visitor leaves c at zero, and the section then outputs silence.
    const Stage stage = designStage(voicing, 0, sampleRate);
    std::visit(
        [&c](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_base_of_v<BiQuadSection<double>, S>) {
                s.getCoefficients(c);
            }
        },
        stage);
    section.load({c[0], c[1], c[2], c[3], c[4]});
    return section;
}

ImpedanceStageChain::ImpedanceStageChain(const StageVoicing* voicings, std::size_t count, int blockSize,
                                         float sampleRate)
    : voicings_(voicings), blockSize_(blockSize), sampleRate_(sampleRate) {
    stages_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        stages_.push_back(designStage(voicings[i], blockSize, sampleRate));
    }
}

// With no stages the loop does not run and out keeps its old contents.
void ImpedanceStageChain::process(const float* in, float* out) {
    const int n = blockSize_;
    const float* source = in;
    for (Stage& stage : stages_) {
        std::visit(
            [source, out, n](auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, OnePoleHpf> || std::is_same_v<S, OnePoleLpfWithZero>) {
                    s.processBlock(source, out); // runs the block size it was built with
                } else if constexpr (std::is_same_v<S, OnePoleLpf>) {
                    s.processBlock(source, source + n, out);
                } else {
                    s.process(source, source + n, out);
                }
            },
            stage);
        // From the second stage on, input and output are the same buffer, so a stage must read a
        // sample before it overwrites it.
        source = out;
    }
}

void ImpedanceStageChain::reset() {
    for (Stage& stage : stages_) {
        std::visit([](auto& s) { s.reset(); }, stage);
    }
}

// Adds to whatever sections the chain already holds and leaves its gain alone. voicings_[i] must
// still describe stages_[i], because two of the one-pole branches recompute their pole from the
// voicing's cutoff.
void ImpedanceStageChain::appendTransfer(TransferChain& chain) const {
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        const StageVoicing& voicing = voicings_[i];
        chain.sections.push_back(std::visit(
            [&voicing, this](const auto& s) -> TransferSection {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, OnePoleHpf>) {
                    // y = g·(x - x1) + p·y1 with g = (1 + p)/2 in single precision.
                    const float p = onePolePole(voicing.freqHz, sampleRate_);
                    const double g = static_cast<double>((1.0f + p) / 2.0f);
                    // Feedback moves to the denominator, hence -p. The gain is g - g = 0 at DC and
                    // 2g / (1 + p) = 1 at half the sample rate.
                    return {g, -g, 0.0, -static_cast<double>(p), 0.0};
                } else if constexpr (std::is_same_v<S, OnePoleLpf>) {
                    return {static_cast<double>(s.getInputWeight()), 0.0, 0.0,
                            -static_cast<double>(s.getFeedbackWeight()), 0.0};
                } else if constexpr (std::is_same_v<S, OnePoleLpfWithZero>) {
                    // y = c·0.12·x1 + c·x + p·y1 with c = (1 - p)/1.12 in single precision.
                    const float p = onePolePole(voicing.freqHz, sampleRate_);
                    const float c = (1.0f - p) / 1.12f;
                    // The DC gain is 1.12·c / (1 - p) = 1 up to rounding; p = 0.8773 gives c of
                    // about 0.1096.
                    return {static_cast<double>(c), static_cast<double>(c * 0.12f), 0.0, -static_cast<double>(p), 0.0};
                } else if constexpr (std::is_base_of_v<SVCore, S>) {
                    return stateVariableTransfer(s.coefficients(), s.mix());
                } else {
                    return biquadTransfer(s);
                }
            },
            stages_[i]));
    }
}

} // namespace impedance
