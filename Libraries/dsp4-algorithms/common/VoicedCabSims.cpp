#include "common/VoicedCabSims.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>
#include <utility>

#include "dsp4-math/BiQuadSeries.h"

namespace {

template <typename Section> void runSection(Section& section, const float* src, float* dst, int count) {
    section.process(src, src + count, dst);
}

void runSection(ChamberlinSvf& section, const float* src, float* dst, int count) {
    section.processHighPass(src, src + count, dst);
}

template <int N> void runSeries(BiQuadSection<float>* const* sections, float* buffer, int count) {
    BiQuadSection<float>* group[N];
    for (int k = 0; k < N; ++k) {
        group[k] = sections[k];
    }
    processBiQuadSeries<N>(group, buffer, count);
}

// n sections in series, in place: groups of up to 16 through processBiQuadSeries.
void runBiQuads(BiQuadSection<float>* const* sections, std::size_t n, float* buffer, int count) {
    using Series = void (*)(BiQuadSection<float>* const*, float*, int);
    static constexpr Series kSeries[] = {nullptr,        runSeries<1>,  runSeries<2>,  runSeries<3>,  runSeries<4>,
                                         runSeries<5>,   runSeries<6>,  runSeries<7>,  runSeries<8>,  runSeries<9>,
                                         runSeries<10>,  runSeries<11>, runSeries<12>, runSeries<13>, runSeries<14>,
                                         runSeries<15>,  runSeries<16>};
    constexpr std::size_t kMost = 16;
    while (n > 0) {
        const std::size_t group = n < kMost ? n : kMost;
        kSeries[group](sections, buffer, count);
        sections += group;
        n -= group;
    }
}

template <typename Section> constexpr bool kIsBiQuad = std::is_base_of_v<BiQuadSection<float>, Section>;

} // namespace

const std::vector<VoicedCabSim::Stage>& VoicedCabSim::designed(const tables::CabinetVoicing& voicing,
                                                               float sampleRate) {
    // Keyed by the rate's bits, so that any rate, NaN included, has one entry of its own.
    std::uint32_t rateBits;
    std::memcpy(&rateBits, &sampleRate, sizeof rateBits);
    static std::mutex lock;
    static std::map<std::pair<const tables::CabinetVoicing*, std::uint32_t>, std::vector<Stage>> designs;
    const std::lock_guard<std::mutex> guard(lock);
    const auto [at, added] = designs.try_emplace({&voicing, rateBits});
    if (!added) {
        return at->second;
    }
    using Kind = tables::CabStageKind;
    std::vector<Stage>& stages = at->second;
    stages.reserve(voicing.count);
    for (std::size_t i = 0; i < voicing.count; ++i) {
        const tables::CabStage& s = voicing.stages[i];
        switch (s.kind) {
        case Kind::Hp:
            stages.emplace_back(std::in_place_type<BqHpf>, 0.0f, s.freqHz, s.q, sampleRate);
            break;
        case Kind::Lp:
            stages.emplace_back(std::in_place_type<BqLpf>, 0.0f, s.freqHz, s.q, sampleRate);
            break;
        case Kind::Peak:
            stages.emplace_back(std::in_place_type<BqPeak>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::HighShelf:
            stages.emplace_back(std::in_place_type<BqHighShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::LowShelf:
            stages.emplace_back(std::in_place_type<BqLowShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvHp:
            stages.emplace_back(std::in_place_type<ChamberlinSvf>, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvBell:
            stages.emplace_back(std::in_place_type<SVBell>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvHighShelf:
            stages.emplace_back(std::in_place_type<SVHighShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvLowShelf:
            stages.emplace_back(std::in_place_type<SVLowShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        }
    }
    return stages;
}

VoicedCabSim::VoicedCabSim(const tables::CabinetVoicing& voicing, float levelDb, float sampleRate)
    : levelDb_(levelDb), trimDb_(voicing.trimDb), stages_(designed(voicing, sampleRate)) {
    linkRuns();
}

VoicedCabSim::VoicedCabSim(const VoicedCabSim& other)
    : ICabSim(other), levelDb_(other.levelDb_), trimDb_(other.trimDb_), stages_(other.stages_) {
    linkRuns();
}

VoicedCabSim& VoicedCabSim::operator=(const VoicedCabSim& other) {
    if (this != &other) {
        *this = VoicedCabSim(other);
    }
    return *this;
}

void VoicedCabSim::linkRuns() {
    // stages_ holds all its stages now: the pointers into it stay.
    runs_.clear();
    runSections_.clear();
    runs_.reserve(stages_.size());
    runSections_.reserve(stages_.size());
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        BiQuadSection<float>* section =
            std::visit([](auto& stage) -> BiQuadSection<float>* {
                if constexpr (kIsBiQuad<std::decay_t<decltype(stage)>>) {
                    return &stage;
                } else {
                    return nullptr;
                }
            },
                       stages_[i]);
        if (section != nullptr && !runs_.empty() && runs_.back().biquads) {
            ++runs_.back().count;
        } else {
            runs_.push_back({i, 1, section != nullptr, runSections_.size()});
        }
        if (section != nullptr) {
            runSections_.push_back(section);
        }
    }
}

float VoicedCabSim::gain() const {
    return std::pow(10.0f, (levelDb_ + trimDb_) / 20.0f);
}

void VoicedCabSim::process(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    const float* in = src;
    for (const Run& run : runs_) {
        if (run.biquads) {
            // The series runs in place: the first stage's input is copied to dst first.
            if (in != dst) {
                std::copy(in, in + count, dst);
            }
            runBiQuads(&runSections_[run.firstSection], run.count, dst, count);
        } else {
            std::visit([in, dst, count](auto& section) { runSection(section, in, dst, count); }, stages_[run.first]);
        }
        in = dst;
    }
    const float g = gain();
    for (int i = 0; i < count; ++i) {
        dst[i] = in[i] * g;
    }
}

void VoicedCabSim::processPlain(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    const float* in = src;
    for (Stage& stage : stages_) {
        std::visit([in, dst, count](auto& section) { runSection(section, in, dst, count); }, stage);
        in = dst;
    }
    const float g = gain();
    for (int i = 0; i < count; ++i) {
        dst[i] = in[i] * g;
    }
}

void VoicedCabSim::reset() {
    for (Stage& stage : stages_) {
        std::visit([](auto& section) { section.reset(); }, stage);
    }
}
