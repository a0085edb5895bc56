/*
 * Checks how callables are handed to the GUI thread as events and how their futures report the
 * result. The test body runs on the GUI thread itself, so posted tasks run only when a test lets
 * the event loop process events. Covered are order, priority over normal events, exceptions, and
 * an event destroyed before it ran.
 */
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Core/Application.h"

namespace {

// Delivers posted events until the future is ready (the GUI thread must never block on it).
void processUntilReady(std::future<void>& future) {
    // The number of rounds is limited so that a lost task fails the test instead of hanging it.
    // The function may therefore return with the future not ready, and callers check it again.
    for (int round = 0; round < 1000; ++round) {
        if (future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

class RecordingEvent : public Application::TaskAsEventBase {
public:
    RecordingEvent(std::vector<int>& runs, int id) : runs_(runs), id_(id) {}
    void run() override { runs_.push_back(id_); }

private:
    std::vector<int>& runs_;
    int id_;
};

TEST(GuiTaskPosting, TasksPostedFromAWorkerRunOnTheGuiThreadInPostingOrder) {
    QThread* const guiThread = QThread::currentThread();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::future<void> last;
    std::thread worker([&] {
        for (int id = 1; id <= 3; ++id) {
            // The id is captured by value because the loop variable has moved on when the task
            // runs. Joining the worker makes its write to the future visible here.
            last = Application::postToGuiThread([&, id] {
                const std::lock_guard<std::mutex> lock(mutex);
                order.push_back(id);
                threads.push_back(QThread::currentThread());
            });
        }
    });
    worker.join();
    processUntilReady(last);
    ASSERT_EQ(last.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (QThread* thread : threads) {
        EXPECT_EQ(thread, guiThread);
    }
}

TEST(GuiTaskPosting, AGuiThreadTaskWaitsForTheLoopAndOvertakesQueuedNormalEvents) {
    std::vector<int> runs;
    // The event queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(QCoreApplication::instance(), new RecordingEvent(runs, 1));
    // The future is dropped: that does not cancel the task.
    Application::postToGuiThread([&runs] { runs.push_back(2); });
    EXPECT_TRUE(runs.empty()) << "the task runs only after the current handler returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, (std::vector<int>{2, 1}));
}

TEST(GuiTaskPosting, AThrowingCallableLeavesItsExceptionInTheFutureAndTheLoopRunning) {
    std::future<void> failed = Application::postToGuiThread([] { throw std::runtime_error("task failed"); });
    bool laterRan = false;
    std::future<void> later = Application::postToGuiThread([&laterRan] { laterRan = true; });
    // Tasks run in posting order, so once the later one is done the failed one has run too.
    processUntilReady(later);
    EXPECT_TRUE(laterRan);
    ASSERT_EQ(failed.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_THROW(failed.get(), std::runtime_error);
}

TEST(GuiTaskPosting, ATaskEventDeletedUnrunBreaksItsPromise) {
    std::packaged_task<void()> task([] {});
    std::future<void> future = task.get_future();
    // Destroying the event destroys the packaged task, so a waiting caller gets an error instead
    // of blocking forever.
    delete new Application::TaskAsEvent<void>(std::move(task));
    try {
        future.get();
        ADD_FAILURE() << "the future should hold a broken promise";
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
}

} // namespace
