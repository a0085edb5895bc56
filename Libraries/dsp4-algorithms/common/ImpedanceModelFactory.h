#pragma once

// Building a speaker-impedance model by name, and its analytic magnitude response (what the
// impedance curves are generated from).

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ImpedanceStages.h"
#include "common/ImpedanceVoicings.h"
#include "common/SICBVSBase.h"

namespace impedance {

struct ImpedanceModelInfo {
    ImpedanceId id;
    const char* className;   // "Ampeg810EImpedance"
    const char* cabinetName; // "Ampeg810E": the cabinet's and its impedance curve's name
};

// The 69 models in construction order.
const std::vector<ImpedanceModelInfo>& impedanceModels();

// By class name or by cabinet (curve) name, compared exactly; null when neither matches.
const ImpedanceModelInfo* findImpedanceModel(std::string_view name);

// A new model of the named class (see findImpedanceModel); null for an unknown name. The
// coefficient-table models throw vlx::Exception for a rate they do not support, as their
// constructors do.
std::unique_ptr<SICBVSBase> makeImpedanceModel(std::string_view name, int blockSize, float sampleRate);

// The magnitude response of a model as built for one sample rate, computed without running
// audio. Contract, which the generated curves rely on:
// - The response is that of the model's stages as stored after construction: each stage's
//   designed (or loaded) coefficients, widened exactly to double; a state-variable section
//   through its equivalent second-order transfer function (from a1, a2, a3, m0, m1, m2); a
//   one-pole through the pole its constructor computes in single precision; the output gain
//   where a model has one. Everything after that is computed in double and not rounded:
//   magnitudeDb(f) = 20·log10 |gain · Π H_k(e^{jω})| with ω = 2π·f/fs and π to double precision.
// - The linear response ignores the single-precision rounding of the running value between
//   stages (and of the output sample) that `process` performs; that rounding is noise near
//   -140 dB relative to the signal, far below any curve's resolution.
// - A pass-through model gives exactly 0 dB; a model whose coefficients are all zero
//   (MarG12H30BB at an unsupported rate) gives -infinity.
class ImpedanceResponse {
public:
    ImpedanceResponse(TransferChain chain, double sampleRate);

    double magnitudeDb(double freqHz) const;

    const TransferChain& chain() const { return chain_; }

private:
    TransferChain chain_;
    double sampleRate_;
};

// The response of the named model built at `sampleRate` (std::nullopt for an unknown name).
// Builds the model, so it throws where the model's constructor throws.
std::optional<ImpedanceResponse> impedanceResponse(std::string_view name, float sampleRate);

} // namespace impedance
