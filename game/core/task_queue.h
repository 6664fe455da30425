#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/coroutine.h"

// Runs cooperative tasks with at most maxActive of them at once; the rest wait in call order.
// Made through Create and held by a shared pointer, so a task still running after its queue was
// dropped finds the queue gone and starts nothing more.
class TaskQueue : public std::enable_shared_from_this<TaskQueue> {
public:
    // Starts a cooperative task on the owner's behalf (usually the owner's StartCoroutine).
    using Starter = std::function<void(engine::Coroutine)>;

    // None, with an argument error naming "maxActive" in the diagnostic log, when maxActive is 0.
    static std::shared_ptr<TaskQueue> Create(uint32_t maxActive, Starter starter);

    // Starts the task now when fewer than maxActive run, else appends it to queue.
    void Run(engine::Coroutine task);

    const uint32_t maxActive;
    const Starter starter;
    std::deque<engine::Coroutine> queue;
    uint32_t numActive = 0;

private:
    struct Key {};

public:
    TaskQueue(Key, uint32_t maxActive, Starter starter);
};
