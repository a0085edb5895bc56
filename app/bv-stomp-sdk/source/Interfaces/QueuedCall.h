#pragma once

#include <tuple>
#include <utility>

#include "source/Shared/TaskQueue.h"

namespace vlx {

// The one body of an area interface's plain requests: posts a task on `queue` that runs
// `step` on the handler, on the worker thread, with copies of `args` taken when the request is
// made (so the caller's objects may go away as soon as the request returns). The task runs
// once, so it hands its copies on by move.
//
// `handler` is the interface's own handler pointer, read when the task runs: an interface is
// built before its handler, and the pointer is used from queued tasks only.
//
// The enqueue result is not looked at: a request the queue cannot hold is lost, and nothing
// reports it. What the step returns is dropped.
template <typename Handler, typename Step, typename... Args>
void queueCall(TaskQueue& queue, Handler* const& handler, Step step, Args&&... args) {
    queue.enqueue([&handler, step, copies = std::make_tuple(std::forward<Args>(args)...)]() mutable {
        std::apply([&](auto&... values) { (handler->*step)(std::move(values)...); }, copies);
    });
}

} // namespace vlx
