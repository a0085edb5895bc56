/*
 * Filters blocks of samples through fixed chains of sections that imitate a speaker's impedance
 * curve. Each constructor looks up its voicing or coefficient set and fills the sections, process
 * then runs them in order with their states carried between blocks, and transferChain describes
 * the same sections for analysis without running audio. The kinds differ mainly in where precision
 * is rounded and in how an unsupported sample rate is met: by an exception, or by a log record and
 * silence. The Corvint model also keeps smoothed control values that its own process does not use.
 */
#include "common/SpeakerImpedanceModels.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

using impedance::ImpedanceId;
using impedance::StageList;
using impedance::TransferChain;

// ---- Parametric models ----

ParametricImpedance::ParametricImpedance(ImpedanceId id, int blockSize, float sampleRate)
    : ParametricImpedance(impedance::parametricVoicing(id), blockSize, sampleRate) {}

// The flag tests the decibel figure, so a voicing of exactly 0 dB skips the multiplying pass in
// process.
ParametricImpedance::ParametricImpedance(const StageList& voicing, int blockSize, float sampleRate)
    : blockSize_(blockSize), stages_(voicing.stages, voicing.count, blockSize, sampleRate),
      outputGain_(std::pow(10.0f, voicing.outputGainDb / 20.0f)), hasOutputGain_(voicing.outputGainDb != 0.0f) {}

// The stages write the whole block to out first; the gain is then applied there, so the input is
// not scaled.
void ParametricImpedance::process(const float* in, float* out) {
    stages_.process(in, out);
    if (hasOutputGain_) {
        for (int i = 0; i < blockSize_; ++i) {
            out[i] *= outputGain_;
        }
    }
}

TransferChain ParametricImpedance::transferChain() const {
    TransferChain chain;
    stages_.appendTransfer(chain);
    // Follows the same flag as process, so the reported response includes the gain exactly when
    // the audio does.
    if (hasOutputGain_) {
        chain.gain = static_cast<double>(outputGain_);
    }
    return chain;
}

// ---- Coefficient-table models ----

namespace {

// A cabinet's model names its own header as its source, "<Stem>/<Stem>Impedance" under the cabinet
// simulator's folder, although the shared kinds' code lives here.
// The lines at which the coefficient-table models' records report an unsupported sample rate.
constexpr int kUnsupportedRateLine = 21;
constexpr int kMarG12H30BBRateLine = 32;
constexpr const char* kMarG12H30BBSource =
    "Libraries/dsp4-algorithms/cabsim/CabSimBVS/MarG12H30BB/MarG12H30BBImpedance";

// The macro turns each row of the model list into one case, so a model added to the list gets its
// source path without an edit here.
const char* modelSource(ImpedanceId id) {
    switch (id) {
#define VLX_IMPEDANCE_SOURCE(stem, cabinet, kind)                                                                      \
    case ImpedanceId::stem:                                                                                            \
        return "Libraries/dsp4-algorithms/cabsim/CabSimBVS/" #stem "/" #stem "Impedance";
        VLX_SPEAKER_IMPEDANCE_MODELS(VLX_IMPEDANCE_SOURCE)
#undef VLX_IMPEDANCE_SOURCE
    }
    return "";
}

// The branch is chosen at compile time, so each instantiation contains only the lookup that yields
// sections of its own type.
template <typename T> const impedance::SosSet<T, 3>* tableSet(ImpedanceId id) {
    if constexpr (std::is_same_v<T, double>) {
        return impedance::doubleTableSet(id);
    } else {
        return impedance::singleTableSet(id);
    }
}

} // namespace

template <typename T>
CoefficientTableImpedance<T>::CoefficientTableImpedance(ImpedanceId id, int blockSize, float sampleRate)
    : blockSize_(blockSize) {
    // The sets were made for 44,100 Hz only; the rate is compared exactly.
    if (!(sampleRate == 44100.0f)) {
        // Reported from the model's own header, at the line its records carry.
        throw vlx::Exception(modelSource(id), kUnsupportedRateLine,
                             "Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ");
    }
    const impedance::SosSet<T, 3>& set = *tableSet<T>(id);
    // Row i goes to section i, which is also the order process runs them in.
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i].load(set[i]);
    }
}

template <typename T> void CoefficientTableImpedance<T>::process(const float* in, float* out) {
    // The binding names exactly three sections; changing the array's size stops this line
    // compiling, so the chain below cannot silently miss one.
    auto& [s1, s2, s3] = sections_;
    for (int i = 0; i < blockSize_; ++i) {
        // The nested calls run from the inside out: s1, s2, then s3. The input sample is read
        // before the output is written, so in and out may be the same buffer.
        out[i] = static_cast<float>(s3.step(s2.step(s1.step(static_cast<T>(in[i])))));
    }
}

template <typename T> TransferChain CoefficientTableImpedance<T>::transferChain() const {
    TransferChain chain;
    for (const auto& section : sections_) {
        chain.sections.push_back(impedance::transferOf(section));
    }
    return chain;
}

// The member definitions are visible only in this source, and the header declares these two
// instantiations extern; another sample type would need a line in both places.
template class CoefficientTableImpedance<double>;
template class CoefficientTableImpedance<float>;

// ---- Pass-through models ----

PassThroughImpedance::PassThroughImpedance(ImpedanceId /*id*/, int blockSize, float /*sampleRate*/)
    : blockSize_(blockSize) {}

void PassThroughImpedance::process(const float* in, float* out) {
    // memcpy must not be given overlapping buffers, so an in-place call is left out: its samples
    // are already where they belong. The size test also keeps a negative block size from turning
    // into a huge unsigned count.
    if (blockSize_ > 0 && in != out) {
        std::memcpy(out, in, static_cast<std::size_t>(blockSize_) * sizeof(float));
    }
}

// ---- MarG12H30BB ----

MarG12H30BBImpedance::MarG12H30BBImpedance(int blockSize, float sampleRate) : blockSize_(blockSize) {
    const impedance::SosSet<double, 4>* set = nullptr;
    if (sampleRate == 44100.0f) {
        set = &impedance::marG12H30BBSet44100();
    } else if (sampleRate == 32000.0f) {
        set = &impedance::marG12H30BBSet32000();
    } else {
        // Stays usable with every coefficient zero: silence rather than a failed cabinet.
        // Recorded against the model's own header, like the other models' rate failures.
        vlx::VelmarLogger::logAt("Error", kMarG12H30BBSource, kMarG12H30BBRateLine, "Sample rate %f is not supported",
                                 static_cast<double>(sampleRate));
        vlx::VelmarLogger::flushAfterError();
        // Leaving here also keeps the loop below from dereferencing set, which is still null on
        // this path.
        return;
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const impedance::SosRow<double>& row = (*set)[i];
        // The filter takes its coefficients as a1, a2, b2, b1, b0, feedback terms first and the
        // feedforward terms backwards; transferChain undoes this same order.
        const double coefficients[BiQuadDouble::kNumCoefficients] = {row.a1, row.a2, row.b2, row.b1, row.b0};
        sections_[i].setCoefficients(coefficients);
    }
}

void MarG12H30BBImpedance::process(const float* in, float* out) {
    const float* source = in;
    // The first section reads in and writes out; from then on source is out, so the other three
    // work in place on the previous section's result.
    for (BiQuadDouble& section : sections_) {
        section.process(source, source + blockSize_, out);
        source = out;
    }
}

TransferChain MarG12H30BBImpedance::transferChain() const {
    TransferChain chain;
    for (const BiQuadDouble& section : sections_) {
        double c[BiQuadDouble::kNumCoefficients];
        section.getCoefficients(c);
        // Puts the coefficients back into the order b0, b1, b2, a1, a2: c[4] holds b0 and c[0]
        // holds a1, as the constructor stored them.
        chain.sections.push_back({c[4], c[3], c[2], c[0], c[1]});
    }
    return chain;
}

// ---- Corvint 112 ----

namespace {

// Nine copies of one smoother, one for each Control value before kControlCount; the list has to
// follow the enum if that changes.
std::array<SmoothedValue, Corvint112SpeakerModel::kControlCount> defaultSmoothedValues(float sampleRate) {
    const SmoothedValue v(sampleRate);
    return {v, v, v, v, v, v, v, v, v};
}

SVBell bellOf(const impedance::StageVoicing& s, float sampleRate) {
    return SVBell(s.gainDb, s.freqHz, s.q, sampleRate);
}

} // namespace

Corvint112SpeakerModel::Corvint112SpeakerModel(int blockSize, float sampleRate)
    : stages_(impedance::parametricVoicing(ImpedanceId::Corvint_112).stages,
              impedance::parametricVoicing(ImpedanceId::Corvint_112).count, blockSize, sampleRate),
      s8_(bellOf(impedance::corvintControlVoicing().s8, sampleRate)),
      s9_(bellOf(impedance::corvintControlVoicing().s9, sampleRate)),
      s10_(impedance::corvintControlVoicing().s10.gainDb, impedance::corvintControlVoicing().s10.freqHz,
           impedance::corvintControlVoicing().s10.q, sampleRate),
      smoothed_(defaultSmoothedValues(sampleRate)) {
    const auto& endpoints = impedance::corvintControlVoicing().taperEndpoints;
    // The tapers must be filled before the two setters below, which read them to find their
    // targets.
    for (int c = 0; c < kControlCount; ++c) {
        tapers_[c].init(std::vector<float>(endpoints[c].begin(), endpoints[c].end()));
    }
    // Between them the two calls cover all nine controls, and being immediate they start each
    // smoothed value at its taper's value for knob 0 instead of gliding there.
    setPresence(0.0f, true);
    setResonance(0.0f, true);
}

void Corvint112SpeakerModel::process(const float* in, float* out) {
    stages_.process(in, out);
}

void Corvint112SpeakerModel::reset() {
    stages_.reset();
    s8_.reset();
    s9_.reset();
    s10_.reset();
}

void Corvint112SpeakerModel::setPresence(float presence, bool immediate) {
    // Relies on the enum's order: S9Gain to S10Q are the six consecutive values 3 to 8. A control
    // inserted between them would be moved by presence too.
    applyKnob(presence, immediate, S9Gain, S10Q);
}

void Corvint112SpeakerModel::setResonance(float resonance, bool immediate) {
    // The three consecutive values 0 to 2, so resonance and presence never move the same control.
    applyKnob(resonance, immediate, S8Gain, S8Q);
}

void Corvint112SpeakerModel::applyKnob(float knob, bool immediate, Control first, Control last) {
    // Written so that NaN, like anything not above 0, counts as 0.
    const float p = knob > 0.0f ? (knob > 1.0f ? 1.0f : knob) : 0.0f;
    for (int c = first; c <= last; ++c) {
        // Every control in the range gets the same knob position; only its own taper makes its
        // value differ.
        const float value = tapers_[c].calc(p);
        smoothed_[c].setTarget(value, immediate);
    }
}

TransferChain Corvint112SpeakerModel::transferChain() const {
    TransferChain chain;
    // Only the stages that process runs are reported; S8 to S10 are left out whatever their
    // controls are set to.
    stages_.appendTransfer(chain);
    return chain;
}

Corvint_112Impedance::Corvint_112Impedance(int blockSize, float sampleRate) : model_(blockSize, sampleRate) {}

void Corvint_112Impedance::process(const float* in, float* out) {
    model_.process(in, out);
}

// ---- TwoRock 2x12 Vertical ----

TwoRock2x12VerticalImpedance::TwoRock2x12VerticalImpedance(int blockSize, float sampleRate) : blockSize_(blockSize) {
    const StageList voicing = impedance::parametricVoicing(ImpedanceId::TwoRock2x12Vertical);
    // Stops at the shorter of the two, so neither the nine sections nor the voicing's stages are
    // overrun.
    for (std::size_t i = 0; i < sections_.size() && i < voicing.count; ++i) {
        sections_[i] = impedance::designDoubleSection(voicing.stages[i], sampleRate);
    }
}

void TwoRock2x12VerticalImpedance::process(const float* in, float* out) {
    for (int i = 0; i < blockSize_; ++i) {
        double v = static_cast<double>(in[i]);
        // Taken by reference because step updates the section's state; a copy would lose it after
        // each sample.
        for (auto& section : sections_) {
            v = section.step(v);
        }
        out[i] = static_cast<float>(v);
    }
}

TransferChain TwoRock2x12VerticalImpedance::transferChain() const {
    TransferChain chain;
    // Sections are listed in the order process runs them.
    for (const auto& section : sections_) {
        chain.sections.push_back(impedance::transferOf(section));
    }
    return chain;
}
