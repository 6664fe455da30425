#include "game/core/task_queue.h"

#include <utility>

#include "game/core/debug_logs.h"

namespace {

// Starts the task at once and resumes the caller when it has ended. Awaiting the coroutine itself
// would resume a task that ended before its first wait once more, after its end.
struct AwaitTask {
    engine::Coroutine::Handle task;

    bool await_ready() const noexcept { return !task; }
    bool await_suspend(engine::Coroutine::Handle parent) {
        task.resume();
        if (task.done()) {
            task.destroy();
            task = {};
            return false;
        }
        auto& p = parent.promise();
        p.child = std::exchange(task, {});
        p.wait = {};
        p.wait.kind = engine::CoroutineWait::Kind::Child;
        p.wait.minFrame = engine::detail::CurrentFrame() + 1;
        return true;
    }
    void await_resume() const noexcept {}

    explicit AwaitTask(engine::Coroutine::Handle h) : task(h) {}
    AwaitTask(const AwaitTask&) = delete;
    AwaitTask& operator=(const AwaitTask&) = delete;
    ~AwaitTask() {
        if (task) task.destroy();
    }
};

// Lowers the count also when the owner ends the wrapper early, so a stopped task frees its slot.
struct ActiveSlot {
    std::weak_ptr<TaskQueue> owner;
    bool held = false;

    explicit ActiveSlot(std::weak_ptr<TaskQueue> q) : owner(std::move(q)) {
        if (auto queue = owner.lock()) {
            ++queue->numActive;
            held = true;
        }
    }
    ActiveSlot(const ActiveSlot&) = delete;
    ActiveSlot& operator=(const ActiveSlot&) = delete;
    // Gives the slot back; the queue when it still exists.
    std::shared_ptr<TaskQueue> Free() {
        auto queue = owner.lock();
        if (queue && held && queue->numActive > 0) --queue->numActive;
        held = false;
        return queue;
    }
    ~ActiveSlot() { Free(); }
};

engine::Coroutine RunWrapped(std::weak_ptr<TaskQueue> owner, engine::Coroutine task) {
    ActiveSlot slot(owner);
    co_await AwaitTask(task.Release());
    auto queue = slot.Free();
    if (!queue || queue->queue.empty()) co_return;
    engine::Coroutine next = std::move(queue->queue.front());
    queue->queue.pop_front();
    queue->Run(std::move(next));
}

}  // namespace

TaskQueue::TaskQueue(Key, uint32_t maxActive_, Starter starter_)
    : maxActive(maxActive_), starter(std::move(starter_)) {}

std::shared_ptr<TaskQueue> TaskQueue::Create(uint32_t maxActive, Starter starter) {
    if (maxActive == 0) {
        DebugLogs::LogError("TaskQueue: argument error: maxActive must be at least 1");
        return nullptr;
    }
    if (!starter) {
        DebugLogs::LogError("TaskQueue: argument error: starter is missing");
        return nullptr;
    }
    return std::make_shared<TaskQueue>(Key{}, maxActive, std::move(starter));
}

void TaskQueue::Run(engine::Coroutine task) {
    if (!task.Valid()) return;
    if (numActive < maxActive) {
        starter(RunWrapped(weak_from_this(), std::move(task)));
    } else {
        queue.push_back(std::move(task));
    }
}
