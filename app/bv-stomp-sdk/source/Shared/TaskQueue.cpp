#include "source/Shared/TaskQueue.h"

#include <atomic>
#include <mutex>

#include "dsp4-utility/ReaderWriterQueue.h"

namespace vlx {

// A single-producer, single-consumer lock-free queue whose producer side is taken under the
// producer mutex: the mutex orders the producers' turns, so the queue sees one producer at a
// time and the tasks come out in the order the mutex let them in. The consumer side needs no
// lock. The count is kept beside the queue so that any thread may read it without walking the
// queue's blocks, which only the consumer and the producer of the moment may touch.
struct TaskQueue::Queue {
    explicit Queue(std::size_t initialCapacity) : tasks(initialCapacity) {}
    moodycamel::ReaderWriterQueue<Task> tasks;
    std::mutex producerMutex; // guards the producer side of `tasks`
    std::atomic<std::size_t> queued{0};
};

TaskQueue::TaskQueue(std::size_t initialCapacity) : queue_(std::make_unique<Queue>(initialCapacity)) {}

TaskQueue::~TaskQueue() = default;

bool TaskQueue::enqueue(Task&& task) {
    std::lock_guard<std::mutex> lock(queue_->producerMutex);
    // Counted before it is visible, so the count never drops below zero when the consumer takes
    // the task at once.
    queue_->queued.fetch_add(1, std::memory_order_relaxed);
    if (queue_->tasks.enqueue(std::move(task))) return true;
    queue_->queued.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

bool TaskQueue::tryDequeue(Task& task) {
    if (!queue_->tasks.try_dequeue(task)) return false;
    queue_->queued.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

std::size_t TaskQueue::size_approx() const {
    return queue_->queued.load(std::memory_order_relaxed);
}

} // namespace vlx
