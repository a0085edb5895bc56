#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopAudioBufferStorage.h"

#include <array>
#include <mutex>

#include "dsp4-utility/VelmarLogger.h"

namespace FxLoopAudioBufferStorage {

namespace {

// Static storage: every entry starts at zero (null addresses, first slot current, no claims).
std::mutex claimMutex; // guards addresses and selectors; never taken while processing
std::array<float*, kNumIndexes> addresses{};
std::array<std::uint8_t, kNumIndexes> selectors{};
std::array<std::array<Slot, 2>, kNumIndexes> slots{};
std::array<std::atomic<std::uint32_t>, kNumIndexes> claimNumbers{};

bool isIndex(int index) {
    return index >= 0 && index < kNumIndexes;
}

// Call with claimMutex held. The previous holder's slot is emptied before the claim number
// moves on, so a holder that reads either sees that it lost the index.
Claim claimLocked(int index) {
    if (!isIndex(index)) {
        VLX_LOG_ERROR("getAddr index %d doesn't exist", index);
        return Claim{};
    }
    std::uint8_t& selector = selectors[index];
    slots[index][selector].store(nullptr, std::memory_order_release);
    selector ^= 1U;
    Slot& current = slots[index][selector];
    current.store(addresses[index], std::memory_order_release);
    const std::uint32_t number = claimNumbers[index].fetch_add(1, std::memory_order_acq_rel) + 1;
    return Claim{index, &current, number, addresses[index]};
}

} // namespace

void setAddr(int index, float* address) {
    if (!isIndex(index)) {
        VLX_LOG_ERROR("setAddr index %d doesn't exist", index);
        return;
    }
    std::lock_guard<std::mutex> lock(claimMutex);
    addresses[index] = address;
}

Slot* getAddr(int index) {
    std::lock_guard<std::mutex> lock(claimMutex);
    return claimLocked(index).slot;
}

std::vector<Claim> claim(std::initializer_list<int> indexes) {
    std::vector<Claim> claims;
    claims.reserve(indexes.size());
    std::lock_guard<std::mutex> lock(claimMutex);
    for (int index : indexes) {
        claims.push_back(claimLocked(index));
    }
    return claims;
}

bool stillHolds(const Claim& claim) {
    if (claim.slot == nullptr || !isIndex(claim.index)) {
        return false;
    }
    return claim.slot->load(std::memory_order_acquire) != nullptr &&
           claimNumbers[claim.index].load(std::memory_order_acquire) == claim.number;
}

} // namespace FxLoopAudioBufferStorage
