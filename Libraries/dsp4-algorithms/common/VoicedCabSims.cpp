/*
 * Runs a signal through a chain of filter stages listed in a voicing table, then scales it by one
 * gain. Designs are made once per voicing and sample rate in a shared, locked cache, and each
 * cabinet copies them into its own storage. Neighbouring biquad stages are then grouped into runs
 * that one series call handles, while other stages run singly. The runs point into the object's
 * own stages, so they must be rebuilt whenever the stages are set or copied.
 */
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

// Overload resolution prefers this plain function to the template above, so this filter type
// contributes its high-pass output.
void runSection(ChamberlinSvf& section, const float* src, float* dst, int count) {
    section.processHighPass(src, src + count, dst);
}

// The series length must be a compile-time constant, so there is one instance per length and the
// table below picks it at run time.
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
    // Indexed by the number of sections. Slot 0 is not reached, as the loop runs only while
    // sections remain.
    static constexpr Series kSeries[] = {nullptr,        runSeries<1>,  runSeries<2>,  runSeries<3>,  runSeries<4>,
                                         runSeries<5>,   runSeries<6>,  runSeries<7>,  runSeries<8>,  runSeries<9>,
                                         runSeries<10>,  runSeries<11>, runSeries<12>, runSeries<13>, runSeries<14>,
                                         runSeries<15>,  runSeries<16>};
    constexpr std::size_t kMost = 16;
    while (n > 0) {
        // Groups keep the order of the chain: 20 sections run as 16 and then 4, the second group
        // working on the first one's output.
        const std::size_t group = n < kMost ? n : kMost;
        kSeries[group](sections, buffer, count);
        sections += group;
        n -= group;
    }
}

// True for stage types that derive from the biquad section, whose address can stand as a base
// pointer in a run.
template <typename Section> constexpr bool kIsBiQuad = std::is_base_of_v<BiQuadSection<float>, Section>;

} // namespace

// The voicing is keyed by its address, so it must stay in place, with its contents unchanged, as
// long as designs may be asked for. The returned reference outlives the lock: map entries do not
// move when others are added, none is erased, and a finished entry is not written again.
const std::vector<VoicedCabSim::Stage>& VoicedCabSim::designed(const tables::CabinetVoicing& voicing,
                                                               float sampleRate) {
    // Keyed by the rate's bits, so that any rate, NaN included, has one entry of its own.
    std::uint32_t rateBits;
    std::memcpy(&rateBits, &sampleRate, sizeof rateBits);
    static std::mutex lock;
    static std::map<std::pair<const tables::CabinetVoicing*, std::uint32_t>, std::vector<Stage>> designs;
    const std::lock_guard<std::mutex> guard(lock);
    // The entry goes in empty and is filled under the same lock, so another thread asking for the
    // same pair waits for the finished list.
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
            // High-pass and low-pass stages get 0 in the place of the gain; the table's gainDb is
            // not read for them.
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

// Copying the cached stages gives each cabinet filters of its own to run; the cached ones serve
// only as patterns. The runs are linked last, once all stages are in place.
VoicedCabSim::VoicedCabSim(const tables::CabinetVoicing& voicing, float levelDb, float sampleRate)
    : levelDb_(levelDb), trimDb_(voicing.trimDb) {
    // Every voicing of the table fits the storage (checked where the table defines it).
    const std::vector<Stage>& stages = designed(voicing, sampleRate);
    for (const Stage& stage : stages) {
        stages_[stageCount_++].emplace(stage);
    }
    linkRuns();
}

VoicedCabSim::VoicedCabSim(const VoicedCabSim& other)
    : ICabSim(other), levelDb_(other.levelDb_), trimDb_(other.trimDb_) {
    copyFrom(other);
}

VoicedCabSim& VoicedCabSim::operator=(const VoicedCabSim& other) {
    if (this != &other) {
        ICabSim::operator=(other);
        copyFrom(other);
    }
    return *this;
}

// The stages sit in the object, so a move copies them as a copy does and links its own runs: the
// moved-from cabinet's pointers stay on its own stages.
VoicedCabSim::VoicedCabSim(VoicedCabSim&& other) noexcept
    : ICabSim(other), levelDb_(other.levelDb_), trimDb_(other.trimDb_) {
    copyFrom(other);
}

VoicedCabSim& VoicedCabSim::operator=(VoicedCabSim&& other) noexcept {
    if (this != &other) {
        ICabSim::operator=(other);
        copyFrom(other);
    }
    return *this;
}

// The runs are rebuilt and not copied, because the other cabinet's section pointers lead into its
// own stages.
void VoicedCabSim::copyFrom(const VoicedCabSim& other) {
    levelDb_ = other.levelDb_;
    trimDb_ = other.trimDb_;
    stages_ = other.stages_;
    stageCount_ = other.stageCount_;
    linkRuns();
}

// Starts from zero, so it can be called again after any change of stages. For biquad, biquad,
// state-variable, biquad it gives three runs: stages 0 and 1 together, stage 2 alone, stage 3
// alone, with three section pointers. Neighbouring stages that are not biquads each get a run of
// their own.
void VoicedCabSim::linkRuns() {
    runCount_ = 0;
    sectionCount_ = 0;
    for (std::size_t i = 0; i < stageCount_; ++i) {
        BiQuadSection<float>* section = std::visit(
            [](auto& stage) -> BiQuadSection<float>* {
                if constexpr (kIsBiQuad<std::decay_t<decltype(stage)>>) {
                    return &stage;
                } else {
                    return nullptr;
                }
            },
            *stages_[i]);
        if (section != nullptr && runCount_ > 0 && runs_[runCount_ - 1].biquads) {
            ++runs_[runCount_ - 1].count;
        } else {
            // sectionCount_ is read before the pointer is stored below, so it is the slot this
            // run's first section is about to take. In the example above the last run starts at
            // slot 2.
            runs_[runCount_++] = {i, 1, section != nullptr, sectionCount_};
        }
        if (section != nullptr) {
            runSections_[sectionCount_++] = section;
        }
    }
}

// Level and trim add up in dB: -6 and -14 make -20 dB, a factor of 0.1.
float VoicedCabSim::gain() const {
    return std::pow(10.0f, (levelDb_ + trimDb_) / 20.0f);
}

// The first run reads src and later ones read dst, so the copy is needed only before a leading
// biquad run with separate buffers. With no stages, in is still src and the final loop just scales
// the input into dst.
void VoicedCabSim::process(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    const float* in = src;
    for (std::size_t r = 0; r < runCount_; ++r) {
        const Run& run = runs_[r];
        if (run.biquads) {
            // The series runs in place: the first stage's input is copied to dst first.
            if (in != dst) {
                std::copy(in, in + count, dst);
            }
            runBiQuads(&runSections_[run.firstSection], run.count, dst, count);
        } else {
            std::visit([in, dst, count](auto& section) { runSection(section, in, dst, count); }, *stages_[run.first]);
        }
        in = dst;
    }
    const float g = gain();
    for (int i = 0; i < count; ++i) {
        dst[i] = in[i] * g;
    }
}

// The same chain taken stage by stage, without the runs. It advances the same filter states as
// process(), so a block should go through one of the two, not both.
void VoicedCabSim::processPlain(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    const float* in = src;
    for (std::size_t i = 0; i < stageCount_; ++i) {
        std::visit([in, dst, count](auto& section) { runSection(section, in, dst, count); }, *stages_[i]);
        in = dst;
    }
    const float g = gain();
    for (int i = 0; i < count; ++i) {
        dst[i] = in[i] * g;
    }
}

// Clears the stages through their own reset(); level, trim and runs stay valid, so nothing needs
// linking again.
void VoicedCabSim::reset() {
    for (std::size_t i = 0; i < stageCount_; ++i) {
        std::visit([](auto& section) { section.reset(); }, *stages_[i]);
    }
}
