/*
 * Feeds a TaskQueue with small coroutines that log their start and end, then compares the log with
 * the expected order. The queue hands a coroutine to the starter callback, which runs it on a host
 * component, and the App's frames carry it from one wait to the next. Checks placed before the
 * first frame cover what Run does by itself.
 */
#include "game/core/task_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "tests/engine/data/log_capture.h"

using namespace engine;

namespace {

class Host : public Component {};

Coroutine Job(std::vector<std::string>& log, std::string name, int frames) {
    log.push_back("start " + name);
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back("end " + name);
}

class TaskQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<TaskQueue> Make(uint32_t maxActive) {
        // The host pointer is copied into the callback, so the queue needs nothing else from the
        // fixture to start a coroutine.
        return TaskQueue::Create(maxActive, [h = host](Coroutine c) { h->StartCoroutine(std::move(c)); });
    }
    App app;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(TaskQueueTest, ZeroMaxActiveIsRefusedNamingTheArgument) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(Make(0), nullptr);
    EXPECT_NE(capture.Joined().find("maxActive"), std::string::npos) << capture.Joined();
    EXPECT_NE(Make(1), nullptr);
}

TEST_F(TaskQueueTest, StartsInCallOrderWithAtMostMaxActiveRunning) {
    auto queue = Make(2);
    const std::vector<int> frames = {3, 1, 2, 1, 1};
    // Two slots take jobs 0 and 1 and leave 5 - 2 = 3 waiting. Job 1 waits one frame against three
    // for job 0, so a slot frees while job 0 still runs.
    for (size_t i = 0; i < frames.size(); ++i) queue->Run(Job(log, std::to_string(i), frames[i]));
    EXPECT_EQ(queue->numActive, 2u);
    EXPECT_EQ(queue->queue.size(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "start 1"}));

    uint32_t most = 0;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            most = std::max(most, queue->numActive);
            return queue->numActive == 0;
        },
        5.0));
    EXPECT_EQ(most, 2u);
    EXPECT_TRUE(queue->queue.empty());
    std::vector<std::string> starts;
    for (auto& line : log)
        if (line.starts_with("start ")) starts.push_back(line.substr(6));
    EXPECT_EQ(starts, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    // A waiting task starts only when one that runs has ended.
    auto firstEnd = std::find_if(log.begin(), log.end(), [](auto& l) { return l.starts_with("end "); });
    auto thirdStart = std::find(log.begin(), log.end(), "start 2");
    EXPECT_LT(firstEnd - log.begin(), thirdStart - log.begin());
}

TEST_F(TaskQueueTest, ATaskEndingWithoutAWaitFreesItsSlotAtOnce) {
    auto queue = Make(1);
    queue->Run(Job(log, "quick", 0));
    // With zero frames the job never reaches co_await, so it has ended before Run returns.
    EXPECT_EQ(queue->numActive, 0u);
    queue->Run(Job(log, "a", 1));
    // When "a" ends, "b" starts and ends without a wait, and the slot must pass straight on to
    // "c".
    queue->Run(Job(log, "b", 0));
    queue->Run(Job(log, "c", 1));
    ASSERT_TRUE(app.RunUntil([&] { return queue->numActive == 0 && queue->queue.empty(); }, 2.0));
    EXPECT_EQ(log, (std::vector<std::string>{"start quick", "end quick", "start a", "end a", "start b",
                                             "end b", "start c", "end c"}));
}

TEST_F(TaskQueueTest, ADroppedQueueStartsNoWaitingTask) {
    auto queue = Make(1);
    queue->Run(Job(log, "running", 2));
    queue->Run(Job(log, "waiting", 0));
    // The running job is held by the host, not by the queue, so it still reaches its end.
    queue.reset();
    app.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start running", "end running"}));
}

}  // namespace
