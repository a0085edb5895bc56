/*
 * Keeps all the cabinets alive in one list and switches between them by fading a single output
 * gain. setCab only records the target and starts the fade; process does the swap once the gain is
 * low enough, so the change completes only while blocks are being processed. initCab skips the
 * fade.
 */
#include "cabsim/CabSimList.h"

#include <cstring>
#include <utility>

#include "cabsim/CabSimNone.h"
#include "common/VoicedCabSims.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kChangeTimeConstantSec = 0.005f;
// For an exponential fade from 1, this level is reached after 5 ms times ln 10, about 11.5 ms.
constexpr float kSwapBelowGain = 0.1f;

} // namespace

void CabSimMap::NullCabSim::process(const float* src, float* dst, int count) {
    if (count > 0 && src != dst) {
        std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(float));
    }
}

CabSimMap::CabSimMap(float sampleRate)
    : current(&nullCabinet), target(&nullCabinet),
      changeGain(1.0f, TimeConstantSec{kChangeTimeConstantSec}, sampleRate) {}

// Growing the vector moves the unique_ptrs, not the cabinets, so pointers already registered stay
// valid.
CabSimList::CabSimList(float sampleRate) : map(sampleRate) {
    cabinets.push_back(std::make_unique<CabSimNone>(0.0f, sampleRate));
    addCab("none", cabinets.back().get());
#define VLX_ADD_VOICED_CABSIM(id, Class, voicing, levelDb)                                                             \
    cabinets.push_back(std::make_unique<Class>(levelDb, sampleRate));                                                  \
    addCab(id, cabinets.back().get());
    VLX_VOICED_CABSIMS(VLX_ADD_VOICED_CABSIM)
#undef VLX_ADD_VOICED_CABSIM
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
    // setCab updates currentId at once, so initCab with the id of a pending change leaves that
    // fade running.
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
    // A resting fade gives every sample the same gain, above the swap level: the block is scaled
    // by it as the loop would.
    if (map.changeGain.isSettled()) {
        // A gain resting below the swap level means a change is still pending: it has to go on to
        // the loop, or the swap would never happen.
        const float g = map.changeGain.getCurrent();
        if (!(g < kSwapBelowGain)) {
            for (int i = 0; i < count; ++i) {
                dst[i] *= g;
            }
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        const float g = map.changeGain.process();
        if (g < kSwapBelowGain) {
            // The outgoing cabinet is cleared here, so it carries no old tail when it is next
            // selected.
            map.current->reset();
            map.current = map.target;
            map.changeGain.setTarget(1.0f);
        }
        dst[i] *= g;
    }
}
