#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

using Frame = std::unique_ptr<std::vector<std::uint8_t>>;

// One in-memory frame pipe between the SDK and the simulated device: a lock-free queue of
// owned frames for exactly one producing and one consuming thread at a time. It grows as
// needed, so appending never waits. A role may pass to another thread only across a
// happens-before edge (a thread start or join). Frames still queued are released with it.
class FrameQueue {
public:
    explicit FrameQueue(std::size_t initialCapacity);
    ~FrameQueue();

    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Producer. False only when growing needs memory that cannot be had; the frame is dropped.
    bool enqueue(Frame frame);
    // Consumer. Moves the oldest frame into `frame`; false when the queue is empty.
    bool try_dequeue(Frame& frame);
    // Queued frames as the consumer sees them.
    std::size_t size_approx() const;

private:
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

} // namespace vlx
