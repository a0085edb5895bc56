/*
 * Forwards the pipe's operations to a queue kept behind a pointer, so the queue library's header
 * is needed only here. The destructor is defined here because destroying that pointer needs the
 * complete Queue type.
 */
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

#include "dsp4-utility/ReaderWriterQueue.h"

namespace vlx {

struct FrameQueue::Queue {
    explicit Queue(std::size_t initialCapacity) : frames(initialCapacity) {}
    moodycamel::ReaderWriterQueue<Frame> frames;
};

FrameQueue::FrameQueue(std::size_t initialCapacity) : queue_(std::make_unique<Queue>(initialCapacity)) {}

FrameQueue::~FrameQueue() = default;

bool FrameQueue::enqueue(Frame frame) { return queue_->frames.enqueue(std::move(frame)); }

bool FrameQueue::try_dequeue(Frame& frame) { return queue_->frames.try_dequeue(frame); }

std::size_t FrameQueue::size_approx() const { return queue_->frames.size_approx(); }

} // namespace vlx
