#include "source/Shared/TaskQueue.h"

#include <mutex>

#include <concurrentqueue/concurrentqueue.h>

namespace vlx {

// A lock-free queue used with one producer token that every producer takes under the producer
// mutex: all tasks land in the token's one sub-queue, which keeps them in appending order.
struct TaskQueue::Queue {
    explicit Queue(std::size_t initialCapacity) : tasks(initialCapacity), producer(tasks) {}
    moodycamel::ConcurrentQueue<Task> tasks;
    std::mutex producerMutex; // guards `producer`
    moodycamel::ProducerToken producer;
};

TaskQueue::TaskQueue(std::size_t initialCapacity) : queue_(std::make_unique<Queue>(initialCapacity)) {}

TaskQueue::~TaskQueue() = default;

bool TaskQueue::enqueue(Task task) {
    std::lock_guard<std::mutex> lock(queue_->producerMutex);
    return queue_->tasks.enqueue(queue_->producer, std::move(task));
}

bool TaskQueue::tryDequeue(Task& task) {
    return queue_->tasks.try_dequeue(task);
}

std::size_t TaskQueue::size_approx() const {
    return queue_->tasks.size_approx();
}

} // namespace vlx
