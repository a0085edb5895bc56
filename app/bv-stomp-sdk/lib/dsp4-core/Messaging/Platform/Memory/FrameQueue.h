#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vlx {

// One in-memory frame pipe between the SDK and the simulated device: a ring of frame slots,
// taken out in the order they were appended.
//
// Storage: a slot keeps its byte storage after its frame is taken out (the taker swaps its own
// buffer in), so once the slots have held frames of the sizes in use, appending and taking
// allocate nothing. A full ring doubles its slot count instead of refusing, so appending never
// waits for the taker; it fails only when memory for the larger ring or a larger slot cannot
// be had. The ring never shrinks: a pipe keeps at most its slot count times its largest frame
// (65,535 bytes on the simulated link).
//
// Threading: every operation holds the pipe's one mutex for its whole duration, so any thread
// may call any operation. In use one thread appends (the SDK worker toward the device, the
// device thread back) and one takes, and the connection manager empties both pipes while
// neither end runs. The mutex is held while a frame is copied in and is never held while
// calling out of the pipe.
class FrameQueue {
public:
    // Starts with `initialCapacity` slots (at least one).
    explicit FrameQueue(std::size_t initialCapacity);

    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Copies `frame` into the next slot. False, with nothing queued, only when the ring is full
    // and cannot grow or the slot cannot be made large enough.
    bool enqueue(const std::vector<std::uint8_t>& frame);
    // Swaps the oldest frame into `frame`; its slot keeps `frame`'s old storage for a later
    // frame. False, with `frame` untouched, when the pipe is empty.
    bool try_dequeue(std::vector<std::uint8_t>& frame);
    // Drops every queued frame (the slots keep their storage); the number dropped.
    std::size_t clear();
    // Frames queued at the moment of the call; another thread may change it right after.
    std::size_t size_approx() const;

private:
    // Doubles the slot count, the queued frames first and in order. Called with mutex_ held;
    // throws std::bad_alloc, leaving the ring as it was, when the memory cannot be had.
    void grow();

    mutable std::mutex mutex_; // guards everything below
    std::vector<std::vector<std::uint8_t>> slots_;
    std::size_t first_ = 0; // slot of the oldest queued frame
    std::size_t count_ = 0; // queued frames, from first_ on around the ring
};

} // namespace vlx
