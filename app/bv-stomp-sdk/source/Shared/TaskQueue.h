#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace vlx {

using Task = std::function<void()>;

// The core object's queue of tasks for the worker thread.
//
// Any number of threads may append at once (the GUI thread, export and import threads, the
// worker itself); the worker thread is the only consumer. Tasks appended by one thread run in
// the order that thread appended them; tasks of different threads have no order between them.
// The queue grows as needed and never blocks. Tasks still queued when it is destroyed are
// destroyed without being run.
class TaskQueue {
public:
    explicit TaskQueue(std::size_t initialCapacity);
    ~TaskQueue();

    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // False only when growing needs memory that cannot be had; the task is then dropped.
    bool enqueue(Task task);

    // Consumer only. Moves the next task into `task`; false when the queue is empty.
    bool try_dequeue(Task& task);

    // Queued tasks as the consumer sees them; approximate while producers are appending.
    std::size_t size_approx() const;

private:
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

} // namespace vlx
