#pragma once

// The 69 speaker-impedance models, `<Cabinet>Impedance`, each derived from SICBVSBase. Three
// kinds share an implementation class each, and every cabinet's class derives from its kind's
// with nothing of its own but its voicing (ImpedanceVoicings.h lists them):
// - ParametricImpedance: stages designed at construction from (gain, frequency, Q) with the
//   math library's state-variable sections, biquads and one-poles;
// - CoefficientTableImpedance<T>: three fixed sections for 44,100 Hz only, run in T;
// - PassThroughImpedance: a bit-exact copy.
// MarG12H30BBImpedance, Corvint_112Impedance and TwoRock2x12VerticalImpedance are classes of
// their own.
//
// Life: construct (designs or loads every coefficient; the coefficient-table models throw
// vlx::Exception for an unsupported rate), then process blocks of the block size given at
// construction. Nothing is redesigned afterwards and the models have no reset (the Corvint
// speaker model, which a power amp owns, has one). Copies are deep and start from the source's
// states. One thread processes a model; `process` allocates, locks, logs and throws nothing.

#include <array>
#include <vector>

#include "common/ImpedanceStages.h"
#include "common/ImpedanceVoicings.h"
#include "common/SICBVSBase.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

class ParametricImpedance : public SICBVSBase {
public:
    void process(const float* in, float* out) override;

    // The linear response of the designed stages and the output gain (no audio is run).
    impedance::TransferChain transferChain() const;

protected:
    ParametricImpedance(impedance::ImpedanceId id, int blockSize, float sampleRate);

private:
    ParametricImpedance(const impedance::StageList& voicing, int blockSize, float sampleRate);

    int blockSize_;
    impedance::ImpedanceStageChain stages_;
    float outputGain_;   // linear; applied only when hasOutputGain_
    bool hasOutputGain_; // British212Greenback: 10^(-0.27/20), about 0.96939
};

// Three fixed second-order sections per sample: the input sample is widened to T once, stays
// T through the sections and is rounded to single precision when written.
template <typename T> class CoefficientTableImpedance : public SICBVSBase {
public:
    void process(const float* in, float* out) override;

    impedance::TransferChain transferChain() const;

protected:
    // Accepts exactly 44,100 Hz (NaN fails); throws vlx::Exception otherwise.
    CoefficientTableImpedance(impedance::ImpedanceId id, int blockSize, float sampleRate);

private:
    int blockSize_;
    std::array<impedance::FixedSection<T>, 3> sections_;
};

using DoubleCoefficientTableImpedance = CoefficientTableImpedance<double>;
using SingleCoefficientTableImpedance = CoefficientTableImpedance<float>;

extern template class CoefficientTableImpedance<double>;
extern template class CoefficientTableImpedance<float>;

class PassThroughImpedance : public SICBVSBase {
public:
    void process(const float* in, float* out) override;

    impedance::TransferChain transferChain() const { return {}; }

protected:
    PassThroughImpedance(impedance::ImpedanceId id, int blockSize, float sampleRate);

private:
    int blockSize_;
};

// The classes of the three shared kinds, one per cabinet, in construction order.
#define VLX_IMPEDANCE_CLASS_Parametric(stem) VLX_IMPEDANCE_CLASS_OF(stem, ParametricImpedance)
#define VLX_IMPEDANCE_CLASS_DoubleTable(stem) VLX_IMPEDANCE_CLASS_OF(stem, DoubleCoefficientTableImpedance)
#define VLX_IMPEDANCE_CLASS_SingleTable(stem) VLX_IMPEDANCE_CLASS_OF(stem, SingleCoefficientTableImpedance)
#define VLX_IMPEDANCE_CLASS_PassThrough(stem) VLX_IMPEDANCE_CLASS_OF(stem, PassThroughImpedance)
#define VLX_IMPEDANCE_CLASS_Custom(stem)
#define VLX_IMPEDANCE_CLASS_OF(stem, Kind)                                                                             \
    class stem##Impedance final : public Kind {                                                                        \
    public:                                                                                                            \
        stem##Impedance(int blockSize, float sampleRate)                                                               \
            : Kind(impedance::ImpedanceId::stem, blockSize, sampleRate) {}                                             \
    };
#define VLX_IMPEDANCE_CLASS(stem, cabinet, kind) VLX_IMPEDANCE_CLASS_##kind(stem)
VLX_SPEAKER_IMPEDANCE_MODELS(VLX_IMPEDANCE_CLASS)
#undef VLX_IMPEDANCE_CLASS
#undef VLX_IMPEDANCE_CLASS_OF
#undef VLX_IMPEDANCE_CLASS_Custom
#undef VLX_IMPEDANCE_CLASS_PassThrough
#undef VLX_IMPEDANCE_CLASS_SingleTable
#undef VLX_IMPEDANCE_CLASS_DoubleTable
#undef VLX_IMPEDANCE_CLASS_Parametric

// Four double-precision sections, each result rounded to single precision before the next.
// 44,100 Hz loads the first set, 32,000 Hz the second; any other rate logs an error and leaves
// every coefficient zero, so the model outputs silence (nothing is thrown).
class MarG12H30BBImpedance final : public SICBVSBase {
public:
    MarG12H30BBImpedance(int blockSize, float sampleRate);

    void process(const float* in, float* out) override;

    impedance::TransferChain transferChain() const;

private:
    int blockSize_;
    std::array<BiQuadDouble, 4> sections_;
};

// The Corvint 112 speaker: seven state-variable sections that `process` runs, plus three more
// (S8 to S10, built at 0 dB) with nine smoothed values and nine tapers that the Corvint amp
// algorithms drive from their resonance (S8) and presence (S9, S10) controls and apply
// themselves. Owned by value by Corvint_112Impedance and by those algorithms.
class Corvint112SpeakerModel {
public:
    // The controlled values, in the order of the smoothed values and tapers.
    enum Control { S8Gain, S8Freq, S8Q, S9Gain, S9Freq, S9Q, S10Gain, S10Freq, S10Q, kControlCount };

    Corvint112SpeakerModel(int blockSize, float sampleRate);

    // S1 to S7 over one block; `out` may equal `in`. S8 to S10 take no part.
    void process(const float* in, float* out);
    // The states of all ten filters to rest; their designs and the smoothed values stay.
    void reset();

    // Presence 0..1 (anything not above 0, NaN included, counts as 0; above 1 as 1) sets the six
    // S9/S10 smoothed values to their tapers' values: target and state when `immediate`, else
    // only the target.
    void setPresence(float presence, bool immediate);

    // Resonance 0..1, under the same rule, sets the three S8 smoothed values to their tapers' values.
    void setResonance(float resonance, bool immediate);

    SmoothedValue& smoothed(Control control) { return smoothed_[control]; }
    const SmoothedValue& smoothed(Control control) const { return smoothed_[control]; }
    const TaperPiecewiseLinear& taper(Control control) const { return tapers_[control]; }
    SVBell& s8() { return s8_; }
    SVBell& s9() { return s9_; }
    SVHighShelf& s10() { return s10_; }

    impedance::TransferChain transferChain() const;

private:
    // Clamps `knob` to 0..1 (NaN as 0) and moves controls first..last (inclusive) to their tapers.
    void applyKnob(float knob, bool immediate, Control first, Control last);

    impedance::ImpedanceStageChain stages_; // S1 to S7
    SVBell s8_;
    SVBell s9_;
    SVHighShelf s10_;
    std::array<SmoothedValue, kControlCount> smoothed_;
    std::array<TaperPiecewiseLinear, kControlCount> tapers_;
};

class Corvint_112Impedance final : public SICBVSBase {
public:
    Corvint_112Impedance(int blockSize, float sampleRate);

    void process(const float* in, float* out) override;

    Corvint112SpeakerModel& speakerModel() { return model_; }
    impedance::TransferChain transferChain() const { return model_.transferChain(); }

private:
    Corvint112SpeakerModel model_;
};

// Nine double-precision biquads whose values stay in double between all nine stages: the
// input is widened once and only the last stage's result is rounded to single precision.
class TwoRock2x12VerticalImpedance final : public SICBVSBase {
public:
    TwoRock2x12VerticalImpedance(int blockSize, float sampleRate);

    void process(const float* in, float* out) override;

    impedance::TransferChain transferChain() const;

private:
    int blockSize_;
    std::array<impedance::FixedSection<double>, 9> sections_;
};
