/*
 * Expands one macro list of speaker-impedance models into a table that pairs each model's names
 * with functions to build it, and answers lookups by name from that table. A name search yields an
 * index or -1, which the callers turn into a null or empty result. For a response, a temporary
 * model is built only to hand over its transfer chain, which is then evaluated per frequency
 * without the model.
 */
#include "common/ImpedanceModelFactory.h"

#include <cmath>
#include <cstddef>
#include <complex>
#include <utility>

#include "common/SpeakerImpedanceModels.h"

namespace impedance {

namespace {

// A block size for building a model only to read its coefficients.
constexpr int kProbeBlockSize = 8;

struct Builders {
    std::unique_ptr<SICBVSBase> (*make)(int blockSize, float sampleRate);
    TransferChain (*transfer)(float sampleRate);
};

// Neither lambda captures anything, so both convert to the plain function pointers of the struct.
template <typename Model> Builders buildersOf() {
    return {[](int blockSize, float sampleRate) -> std::unique_ptr<SICBVSBase> {
                return std::make_unique<Model>(blockSize, sampleRate);
            },
            [](float sampleRate) { return Model(kProbeBlockSize, sampleRate).transferChain(); }};
}

struct Entry {
    ImpedanceModelInfo info;
    Builders builders;
};

// Filled on the first call and constant afterwards, so references into it stay valid.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
#define VLX_IMPEDANCE_ENTRY(stem, cabinet, kind)                                                                       \
    {{ImpedanceId::stem, #stem "Impedance", cabinet}, buildersOf<stem##Impedance>()},
        VLX_SPEAKER_IMPEDANCE_MODELS(VLX_IMPEDANCE_ENTRY)
#undef VLX_IMPEDANCE_ENTRY
    };
    return table;
}

// The position of the named model in construction order, or -1.
int findIndex(std::string_view name) {
    const std::vector<Entry>& table = entries();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The string_view comparison is by content, not by pointer; the first match in table order
        // wins.
        if (name == table[i].info.className || name == table[i].info.cabinetName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

const std::vector<ImpedanceModelInfo>& impedanceModels() {
    // Copied in table order, so an index from findIndex() fits both lists.
    static const std::vector<ImpedanceModelInfo> infos = [] {
        std::vector<ImpedanceModelInfo> list;
        for (const Entry& e : entries()) {
            list.push_back(e.info);
        }
        return list;
    }();
    return infos;
}

const ImpedanceModelInfo* findImpedanceModel(std::string_view name) {
    const int index = findIndex(name);
    return index >= 0 ? &impedanceModels()[static_cast<std::size_t>(index)] : nullptr;
}

std::unique_ptr<SICBVSBase> makeImpedanceModel(std::string_view name, int blockSize, float sampleRate) {
    const int index = findIndex(name);
    return index >= 0 ? entries()[static_cast<std::size_t>(index)].builders.make(blockSize, sampleRate) : nullptr;
}

ImpedanceResponse::ImpedanceResponse(TransferChain chain, double sampleRate)
    : chain_(std::move(chain)), sampleRate_(sampleRate) {}

double ImpedanceResponse::magnitudeDb(double freqHz) const {
    constexpr double kTwoPi = 6.283185307179586;
    // Radians per sample: 12000 Hz at a rate of 48000 gives π/2.
    const double omega = kTwoPi * freqHz / sampleRate_;
    std::complex<double> h(chain_.gain, 0.0);
    for (const TransferSection& section : chain_.sections) {
        // Sections in series multiply as complex values, so their phases combine before the
        // magnitude is taken.
        h *= section.at(omega);
    }
    // A magnitude of 0.5 gives about -6.02 dB.
    return 20.0 * std::log10(std::abs(h));
}

std::optional<ImpedanceResponse> impedanceResponse(std::string_view name, float sampleRate) {
    const int index = findIndex(name);
    if (index < 0) {
        return std::nullopt;
    }
    return ImpedanceResponse(entries()[static_cast<std::size_t>(index)].builders.transfer(sampleRate),
                             static_cast<double>(sampleRate));
}

} // namespace impedance
