#pragma once

// The stage kinds of the speaker-impedance models, the chain that runs a model's designed
// stages, and the linear transfer description that the analytic response is computed from.
// The voicing data (which stages, with which values) lives in ImpedanceVoicings.cpp.

#include <array>
#include <complex>
#include <cstddef>
#include <variant>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"

namespace impedance {

enum class StageKind {
    Hpf,             // SVHpf (frequency, Q)
    Lpf,             // SVLpf (frequency, Q)
    Bell,            // SVBell
    HighShelf,       // SVHighShelf
    LowShelf,        // SVLowShelf
    BqHighShelf,     // BqHighShelf, single precision, Q = 4 × shelf slope
    PeakDouble,      // BqPeakDouble
    HighShelfDouble, // BqHighShelfDouble, Q = 4 × shelf slope
    LowShelfDouble,  // BqLowShelfDouble, Q = 4 × shelf slope
    OnePoleHp,       // OnePoleHpf (cutoff)
    OnePoleLp,       // OnePoleLpf (cutoff)
    OnePoleLpZero,   // OnePoleLpfWithZero (cutoff)
};

// One stage of a voicing: gain in dB, frequency in Hz, Q. The values are single-precision
// constants; a double-precision stage receives them widened.
struct StageVoicing {
    StageKind kind;
    float gainDb;
    float freqHz;
    float q;
};

// One second-order section of a coefficient table, a0 = 1, in the stored order.
template <typename T> struct SosRow { T a1, a2, b2, b1, b0; };
template <typename T, std::size_t N> using SosSet = std::array<SosRow<T>, N>;

// A fixed second-order section in direct form II with state and coefficients in T; the
// running value stays in T, so a cascade of these keeps T between its sections.
template <typename T> struct FixedSection {
    T w1 = T(0);
    T w2 = T(0);
    T a1 = T(0);
    T a2 = T(0);
    T b2 = T(0);
    T b1 = T(0);
    T b0 = T(0);

    void load(const SosRow<T>& row) {
        a1 = row.a1;
        a2 = row.a2;
        b2 = row.b2;
        b1 = row.b1;
        b0 = row.b0;
    }

    T step(T x) {
        const T w = x - a1 * w1 - a2 * w2;
        const T y = b0 * w + b1 * w1 + b2 * w2;
        w2 = w1;
        w1 = w;
        return y;
    }
};

// H(z) = (b0 + b1·z^-1 + b2·z^-2) / (1 + a1·z^-1 + a2·z^-2), in double.
struct TransferSection {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    std::complex<double> at(double omega) const;
};

// A model's linear response: the product of its sections times a gain.
struct TransferChain {
    std::vector<TransferSection> sections;
    double gain = 1.0;
};

template <typename T> TransferSection transferOf(const FixedSection<T>& s) {
    return {static_cast<double>(s.b0), static_cast<double>(s.b1), static_cast<double>(s.b2), static_cast<double>(s.a1),
            static_cast<double>(s.a2)};
}

// A state-variable section whose designed coefficients and mix can be read back (the math
// library keeps them for its owners; the impedance models read them for the response).
template <typename Section> class ReadableSv : public Section {
public:
    using Section::Section;
    svdesign::Coefficients coefficients() const { return this->designCoefficients_; }
    svdesign::Mix mix() const { return this->designMix_; }
};

using Stage = std::variant<ReadableSv<SVHpf>, ReadableSv<SVLpf>, ReadableSv<SVBell>, ReadableSv<SVHighShelf>,
                           ReadableSv<SVLowShelf>, BqHighShelf, BqPeakDouble, BqHighShelfDouble, BqLowShelfDouble,
                           OnePoleHpf, OnePoleLpf, OnePoleLpfWithZero>;

// Designs one stage of a voicing with the math library at the sample rate, states zero.
Stage designStage(const StageVoicing& voicing, int blockSize, float sampleRate);

// Designs a double-precision biquad stage (PeakDouble, HighShelfDouble, LowShelfDouble) and
// returns its coefficients as a fixed section, for chains that stay in double throughout.
FixedSection<double> designDoubleSection(const StageVoicing& voicing, float sampleRate);

// The designed stages of a parametric voicing, run in voicing order. Each stage runs over the
// whole block before the next: the first reads the input block and writes the output block,
// the rest work in place on it. The value between two stages is a float either way (a double
// biquad rounds its result), so this gives, bit for bit, what passing each sample through the
// whole chain gives, with one dispatch per stage and block instead of per sample.
class ImpedanceStageChain {
public:
    // The voicings must outlive the chain (they are the compiled-in voicing table).
    ImpedanceStageChain(const StageVoicing* voicings, std::size_t count, int blockSize, float sampleRate);

    // blockSize samples; `out` may equal `in`.
    void process(const float* in, float* out);
    // Every stage's state to rest; the designs stay.
    void reset();

    // Appends each stage's transfer section, from its stored coefficients.
    void appendTransfer(TransferChain& chain) const;

private:
    const StageVoicing* voicings_;
    std::vector<Stage> stages_;
    int blockSize_;
    float sampleRate_;
};

} // namespace impedance
