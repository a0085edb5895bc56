#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "source/Shared/TaskQueue.h"

namespace {

TEST(TaskQueue, RunsTasksOneAtATimeInOrder) {
    vlx::TaskQueue queue(15);
    std::vector<int> ran;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(queue.enqueue([&ran, i] { ran.push_back(i); }));
    }
    EXPECT_EQ(queue.size_approx(), 16u);

    vlx::Task task;
    for (int turn = 0; turn < 16; ++turn) {
        ASSERT_TRUE(queue.tryDequeue(task));
        task();
        EXPECT_EQ(ran.size(), static_cast<std::size_t>(turn + 1));
    }
    EXPECT_FALSE(queue.tryDequeue(task));
    EXPECT_EQ(queue.size_approx(), 0u);
    std::vector<int> expected(16);
    for (int i = 0; i < 16; ++i) expected[i] = i;
    EXPECT_EQ(ran, expected);
}

TEST(TaskQueue, DestroysQueuedTasksWithoutRunningThem) {
    auto captured = std::make_shared<int>(0);
    bool ran = false;
    {
        vlx::TaskQueue queue(15);
        queue.enqueue([captured, &ran] { ran = true; });
        EXPECT_EQ(captured.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(captured.use_count(), 1);
}

// The worker posts its data-synchronisation task while GUI requests may already wait: tasks of
// different threads still run in the order they were appended.
TEST(TaskQueue, KeepsOneOrderAcrossProducerThreads) {
    vlx::TaskQueue queue(15);
    std::vector<int> ran;
    std::thread first([&] {
        for (int i = 0; i < 40; ++i) queue.enqueue([&ran, i] { ran.push_back(i); });
    });
    first.join();
    queue.enqueue([&ran] { ran.push_back(40); });
    std::thread second([&] { queue.enqueue([&ran] { ran.push_back(41); }); });
    second.join();

    vlx::Task task;
    while (queue.tryDequeue(task)) task();
    ASSERT_EQ(ran.size(), 42u);
    for (int i = 0; i < 42; ++i) EXPECT_EQ(ran[i], i);
}

// The GUI thread, export and import threads and the worker all append; every task must arrive
// exactly once, each producer's tasks in its own order.
TEST(TaskQueue, TakesTasksFromSeveralProducersAtOnce) {
    constexpr int kProducers = 4;
    constexpr int kTasksEach = 5000;
    vlx::TaskQueue queue(15);
    std::vector<std::vector<int>> seen(kProducers);

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&queue, &seen, p] {
            for (int i = 0; i < kTasksEach; ++i) {
                // Tasks only run on the consumer thread, so `seen` needs no lock.
                queue.enqueue([&seen, p, i] { seen[p].push_back(i); });
            }
        });
    }
    int taken = 0;
    vlx::Task task;
    while (taken < kProducers * kTasksEach) {
        if (queue.tryDequeue(task)) {
            task();
            ++taken;
        } else {
            std::this_thread::yield();
        }
    }
    for (auto& producer : producers) producer.join();

    EXPECT_FALSE(queue.tryDequeue(task));
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kTasksEach)) << "producer " << p;
        for (int i = 0; i < kTasksEach; ++i) {
            ASSERT_EQ(seen[p][i], i) << "producer " << p;
        }
    }
}

} // namespace
