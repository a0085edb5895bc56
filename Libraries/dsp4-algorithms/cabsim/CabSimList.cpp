#include "cabsim/CabSimList.h"

#include <cstring>
#include <utility>

#include "cabsim/CabSimNone.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kChangeTimeConstantSec = 0.005f;
constexpr float kSwapBelowGain = 0.1f;

// Registration order; getCabIds reports it.
constexpr const char* kCabinetIds[] = {
    "none",
    "57wrennet",
    "65kelderan",
    "57sablin",
    "65sablin",
    "65morvel",
    "1x12qb",
    "2x12c",
    "59dorrick",
    "4x12m",
    "4x12v",
    "4x12r",
    "4x12v2",
    "4x12g",
    "4x12g2",
    "umbrin",
    "1x12ev",
    "1x12grindel15",
    "4x12frd",
    "4x12ubr",
    "4x12sld",
    "cabSimAmpegSVT8x10",
    "cabSimPLNBrisa4x10",
    "cabSimDrovinV3_2x10",
    "cabSimNeo8x10",
    "cabSimAmpeg66B15",
    "cabSimDorrickTV1x15",
    "cabSimDrovin1x15",
    "cabSimDualPeregal2xD130",
    "ga15rvt",
    "61sepren",
    "3x10tl",
    "2x12qb",
    "4x12frd2",
    "4x12m2",
    "pellum",
    "2x12jzz",
    "pellumzuv",
    "2x12Jub",
    "4x10alcorn",
    "3x10hv",
    "cabSimBass1x18",
    "cabSimVelmarPro2x15",
    "cabSimVelmarPro4x10",
    "cabSimVelmarPro8x10",
    "cabSimDrovin1x10",
    "cabSimDrovin1x12",
    "cabSimPLNOchrel2x10",
    "cabSimDrovinV3_1x10",
};

} // namespace

void CabSimMap::NullCabSim::process(const float* src, float* dst, int count) {
    if (count > 0 && src != dst) {
        std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(float));
    }
}

CabSimMap::CabSimMap(float sampleRate)
    : current(&nullCabinet), target(&nullCabinet),
      changeGain(1.0f, TimeConstantSec{kChangeTimeConstantSec}, sampleRate) {}

CabSimList::CabSimList(float sampleRate) : map(sampleRate) {
    // The voiced cabinet filters are not in this library yet: until they are, every id passes
    // its input at unity, as "none" does.
    for (const char* id : kCabinetIds) {
        cabinets.push_back(std::make_unique<CabSimNone>(0.0f, sampleRate));
        addCab(id, cabinets.back().get());
    }
    initCab("none");
}

void CabSimList::addCab(const std::string& id, ICabSim* cabinet) {
    map.cabinetsById[id] = cabinet;
    map.ids.push_back(id);
}

void CabSimList::setCab(std::string id) {
    const auto found = map.cabinetsById.find(id);
    if (found == map.cabinetsById.end()) {
        VLX_LOG_WARN("invalid cab=%s", id.c_str());
        return;
    }
    if (id == map.currentId) {
        return;
    }
    map.currentId = std::move(id);
    map.target = found->second;
    map.changeGain.setTarget(0.0f);
}

void CabSimList::initCab(std::string id) {
    const auto found = map.cabinetsById.find(id);
    if (found == map.cabinetsById.end()) {
        VLX_LOG_WARN("invalid cab=%s", id.c_str());
        return;
    }
    if (id == map.currentId) {
        return;
    }
    map.currentId = std::move(id);
    map.current = found->second;
    map.target = found->second;
    map.current->reset();
    map.changeGain.setImmediate(1.0f);
}

void CabSimList::process(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    map.current->process(src, dst, count);
    for (int i = 0; i < count; ++i) {
        const float g = map.changeGain.process();
        if (g < kSwapBelowGain) {
            map.current->reset();
            map.current = map.target;
            map.changeGain.setTarget(1.0f);
        }
        dst[i] *= g;
    }
}
