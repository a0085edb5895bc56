#include "common/VoicedCabSims.h"

#include <cmath>

namespace {

template <typename Section> void runSection(Section& section, const float* src, float* dst, int count) {
    section.process(src, src + count, dst);
}

void runSection(ChamberlinSvf& section, const float* src, float* dst, int count) {
    section.processHighPass(src, src + count, dst);
}

} // namespace

VoicedCabSim::VoicedCabSim(const tables::CabinetVoicing& voicing, float levelDb, float sampleRate)
    : levelDb_(levelDb), trimDb_(voicing.trimDb) {
    using Kind = tables::CabStageKind;
    stages_.reserve(voicing.count);
    for (std::size_t i = 0; i < voicing.count; ++i) {
        const tables::CabStage& s = voicing.stages[i];
        switch (s.kind) {
        case Kind::Hp:
            stages_.emplace_back(std::in_place_type<BqHpf>, 0.0f, s.freqHz, s.q, sampleRate);
            break;
        case Kind::Lp:
            stages_.emplace_back(std::in_place_type<BqLpf>, 0.0f, s.freqHz, s.q, sampleRate);
            break;
        case Kind::Peak:
            stages_.emplace_back(std::in_place_type<BqPeak>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::HighShelf:
            stages_.emplace_back(std::in_place_type<BqHighShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::LowShelf:
            stages_.emplace_back(std::in_place_type<BqLowShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvHp:
            stages_.emplace_back(std::in_place_type<ChamberlinSvf>, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvBell:
            stages_.emplace_back(std::in_place_type<SVBell>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvHighShelf:
            stages_.emplace_back(std::in_place_type<SVHighShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        case Kind::SvLowShelf:
            stages_.emplace_back(std::in_place_type<SVLowShelf>, s.gainDb, s.freqHz, s.q, sampleRate);
            break;
        }
    }
}

void VoicedCabSim::process(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    const float* in = src;
    for (Stage& stage : stages_) {
        std::visit([in, dst, count](auto& section) { runSection(section, in, dst, count); }, stage);
        in = dst;
    }
    const float gain = std::pow(10.0f, (levelDb_ + trimDb_) / 20.0f);
    for (int i = 0; i < count; ++i) {
        dst[i] = in[i] * gain;
    }
}

void VoicedCabSim::reset() {
    for (Stage& stage : stages_) {
        std::visit([](auto& section) { section.reset(); }, stage);
    }
}
