#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vlx {

FrameQueue::FrameQueue(std::size_t initialCapacity) : slots_(std::max<std::size_t>(initialCapacity, 1)) {}

bool FrameQueue::enqueue(const std::vector<std::uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        if (count_ == slots_.size()) {
            grow();
        }
        // assign reuses the slot's storage when it is large enough.
        slots_[(first_ + count_) % slots_.size()].assign(frame.begin(), frame.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++count_;
    return true;
}

bool FrameQueue::try_dequeue(std::vector<std::uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) {
        return false;
    }
    frame.swap(slots_[first_]);
    first_ = (first_ + 1) % slots_.size();
    --count_;
    return true;
}

std::size_t FrameQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t dropped = count_;
    first_ = 0;
    count_ = 0;
    return dropped;
}

std::size_t FrameQueue::size_approx() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

void FrameQueue::grow() {
    std::vector<std::vector<std::uint8_t>> grown;
    grown.reserve(slots_.size() * 2);
    // Every old slot moves over with its storage, the queued frames first.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        grown.push_back(std::move(slots_[(first_ + i) % slots_.size()]));
    }
    grown.resize(slots_.size() * 2);
    slots_.swap(grown);
    first_ = 0;
}

} // namespace vlx
