#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The process-wide table of the two effects loops' buffers, and the hand-over of each loop to
// the unit built last for it.
//
// Each index names one buffer of one block of floats: 0 the loop-3 return, 1 the loop-3 send,
// 2 the loop-4 return, 3 the loop-4 send. The table does not own the buffers; every address is
// null until setAddr stores one. Nothing frees or resets the table.
//
// Each index has a pair of slots and a selector naming the current one. A claim (getAddr)
// empties the current slot, selects the other one, fills it with the index's address and hands
// it out, so the unit that held the previous slot finds it empty. Because a slot is handed out
// again by the claim after next, every claim also gets a number, and a unit holds its index only
// while its slot is filled and no later claim of the index exists.
//
// Threading: every unit host of the process shares this table, and each host builds and runs
// its units on its own worker thread. Claims and registrations are serialised by a mutex and run
// only while units are built; the ownership test (stillHolds) that processing makes every block
// takes no lock: it reads the slots and claim numbers, which are lock-free atomics.
namespace FxLoopAudioBufferStorage {

inline constexpr int kLoop3Return = 0;
inline constexpr int kLoop3Send = 1;
inline constexpr int kLoop4Return = 2;
inline constexpr int kLoop4Send = 3;
inline constexpr int kNumIndexes = 4;

using Slot = std::atomic<float*>;
static_assert(Slot::is_always_lock_free, "the processing path must not take a lock");
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the processing path must not take a lock");

// What a unit keeps of one claim. `address` is the buffer the slot held when it was handed out
// (null when none was registered). Claim numbers wrap after 2^32 claims of one index.
struct Claim {
    int index = -1;
    Slot* slot = nullptr;
    std::uint32_t number = 0;
    float* address = nullptr;
};

// Stores the buffer of an index for later claims; units built earlier keep the address they
// got. An index outside 0..3 is logged as an error and stores nothing.
void setAddr(int index, float* address);

// Claims the index and returns its new current slot. An index outside 0..3 is logged as an
// error and yields null, touching nothing.
Slot* getAddr(int index);

// getAddr for each index in turn, as one step: a unit built at the same time on another thread
// claims all of them before or all of them after. Gives each claim's number and address. An
// index outside 0..3 is logged as getAddr logs it and yields a claim without a slot.
std::vector<Claim> claim(std::initializer_list<int> indexes);

// Whether the claim still owns its index: its slot is filled and no later claim exists. False
// for a claim without a slot. Lock-free; called on the processing path.
bool stillHolds(const Claim& claim);

} // namespace FxLoopAudioBufferStorage
