#include "source/Shared/TaskQueue.h"

#include <concurrentqueue/concurrentqueue.h>

namespace vlx {

// A multi-producer queue: each appending thread gets its own lock-free sub-queue inside it,
// which keeps that thread's tasks in order.
struct TaskQueue::Queue {
    explicit Queue(std::size_t initialCapacity) : tasks(initialCapacity) {}
    moodycamel::ConcurrentQueue<Task> tasks;
};

TaskQueue::TaskQueue(std::size_t initialCapacity) : queue_(std::make_unique<Queue>(initialCapacity)) {}

TaskQueue::~TaskQueue() = default;

bool TaskQueue::enqueue(Task task) { return queue_->tasks.enqueue(std::move(task)); }

bool TaskQueue::try_dequeue(Task& task) { return queue_->tasks.try_dequeue(task); }

std::size_t TaskQueue::size_approx() const { return queue_->tasks.size_approx(); }

} // namespace vlx
