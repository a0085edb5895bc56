// The queued call every plain interface request is made of: what the task holds, and when it
// reads the handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/Interfaces/QueuedCall.h"
#include "source/Shared/TaskQueue.h"

namespace {

struct RecordingHandler {
    std::vector<std::string> calls;
    bool record(const std::string& name, int number) {
        calls.push_back(name + "/" + std::to_string(number));
        return true;
    }
};

void runAll(vlx::TaskQueue& queue) {
    vlx::Task task;
    while (queue.tryDequeue(task)) {
        task();
    }
}

// The caller's objects may change or go away once the request returns; the task holds copies.
TEST(QueuedCall, TaskHoldsCopiesTakenWhenTheRequestIsMade) {
    vlx::TaskQueue queue(4);
    RecordingHandler handler;
    RecordingHandler* pointer = &handler;
    {
        std::string name = "first";
        int number = 1;
        vlx::queueCall(queue, pointer, &RecordingHandler::record, name, number);
        name = "changed";
        number = 2;
        vlx::queueCall(queue, pointer, &RecordingHandler::record, name, number);
    }
    EXPECT_TRUE(handler.calls.empty());
    runAll(queue);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"first/1", "changed/2"}));
}

// An interface is built before its handler: the pointer it holds is read when the task runs.
TEST(QueuedCall, HandlerPointerIsReadWhenTheTaskRuns) {
    vlx::TaskQueue queue(4);
    RecordingHandler handler;
    RecordingHandler* pointer = nullptr;
    vlx::queueCall(queue, pointer, &RecordingHandler::record, std::string("late"), 3);
    pointer = &handler;
    runAll(queue);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"late/3"}));
}

} // namespace
