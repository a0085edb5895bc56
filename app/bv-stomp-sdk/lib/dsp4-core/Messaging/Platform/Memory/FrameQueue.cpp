#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

// The queue orders its element accesses with standalone fences, which GCC's ThreadSanitizer
// does not model; it would report every hand-over as a race. The queue's header annotates
// those fences for clang only, so give GCC the same annotations.
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
extern "C" void AnnotateHappensBefore(const char* file, int line, void* address);
extern "C" void AnnotateHappensAfter(const char* file, int line, void* address);
namespace vlx::tsan {
inline int frameQueueToken;
} // namespace vlx::tsan
#define AE_TSAN_ANNOTATE_RELEASE() AnnotateHappensBefore(__FILE__, __LINE__, &::vlx::tsan::frameQueueToken)
#define AE_TSAN_ANNOTATE_ACQUIRE() AnnotateHappensAfter(__FILE__, __LINE__, &::vlx::tsan::frameQueueToken)
#endif
#include <readerwriterqueue/readerwriterqueue.h>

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
