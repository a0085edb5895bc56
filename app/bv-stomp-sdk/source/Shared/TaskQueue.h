#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace vlx {

using Task = std::function<void()>;

// The core object's queue of tasks for the worker thread.
//
// Any number of threads may append (the GUI thread, export and import threads, the worker
// itself); the worker thread is the only consumer. Producers are serialised by a producer-side
// mutex, so tasks come out in the one order in which they were appended, whichever thread
// appended them; the consumer takes no lock. The queue grows as needed and never blocks the
// consumer. Tasks still queued when it is destroyed are destroyed without being run.
class TaskQueue {
public:
    explicit TaskQueue(std::size_t initialCapacity);
    ~TaskQueue();

    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // False only when growing needs memory that cannot be had; the task is then dropped.
    bool enqueue(Task&& task);

    // Consumer only. Moves the oldest task into `task`; false when the queue is empty.
    bool tryDequeue(Task& task);

    // Queued tasks; any thread may ask. Approximate while tasks are being appended or taken.
    std::size_t size_approx() const;

private:
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

} // namespace vlx
