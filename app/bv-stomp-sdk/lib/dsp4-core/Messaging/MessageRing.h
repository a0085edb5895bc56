#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// A bounded ring of owned elements: N + 1 slots for a capacity of N, so a full ring is told
// apart from an empty one. The message manager keeps its send and receive queues in two of
// them. The indices are atomic so the ring stays sound for one producer and one consumer on
// two threads; in this system both sides run on the thread that drives the message manager.
template <typename Element> class MessageRing {
public:
    explicit MessageRing(std::uint16_t capacity) : slots_(static_cast<std::size_t>(capacity) + 1) {}

    std::size_t size() const {
        const std::uint64_t slotCount = slots_.size();
        return static_cast<std::size_t>((slotCount + writeIndex_.load() - readIndex_.load()) % slotCount);
    }
    bool empty() const { return size() == 0; }
    bool full() const { return size() == slots_.size() - 1; }

    // The caller checks `full` first; putting into a full ring would lose every queued entry.
    void put(std::unique_ptr<Element> element) {
        const std::uint64_t write = writeIndex_.load();
        slots_[write] = std::move(element); // releases whatever the slot still held
        writeIndex_.store((write + 1) % slots_.size());
    }

    // Null when the ring is empty.
    std::unique_ptr<Element> take() {
        const std::uint64_t read = readIndex_.load();
        if (read == writeIndex_.load()) {
            return nullptr;
        }
        std::unique_ptr<Element> element = std::move(slots_[read]);
        readIndex_.store((read + 1) % slots_.size());
        return element;
    }

    // Empties the ring and releases the entries at once rather than when their slots are reused.
    void clear() {
        while (take()) {
        }
    }

private:
    std::vector<std::unique_ptr<Element>> slots_;
    std::atomic<std::uint64_t> readIndex_{0};
    std::atomic<std::uint64_t> writeIndex_{0};
};

} // namespace vlx
