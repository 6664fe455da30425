/*
 * Queues requests for model copies and delivers each through its callback once its frame has come.
 * InstantiateAsync stamps a request with a due frame, Tick picks out the due ones during the app's
 * input phase, and Complete makes the copy and calls back. Immediate mode skips the queue, and
 * manual mode leaves it to CompletePending.
 */
#include "game/board/model_loader.h"

#include <utility>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "game/core/debug_logs.h"

ModelLoader::ModelLoader(engine::App& app) : app_(app) {
    app.AddSystem(engine::App::Phase::Input, [this](float, float) { Tick(); });
}

ModelLoader* ModelLoader::Current() {
    engine::App* app = engine::App::Current();
    return app ? &app->Extension<ModelLoader>() : nullptr;
}

void ModelLoader::SetCompletion(Completion mode, int delayFrames) {
    completion_ = mode;
    // At least one frame, so a queued request is not due in the frame that made it: asked for in
    // frame 100 with a delay of 1, it is due in 101.
    delayFrames_ = delayFrames < 1 ? 1 : delayFrames;
}

void ModelLoader::InstantiateAsync(const std::string& address, engine::GameObject* parent, Callback done) {
    Pending pending{engine::Time::FrameCount() + static_cast<uint64_t>(delayFrames_), address, parent,
                    std::move(done)};
    if (completion_ == Completion::Immediate) {
        // The callback runs before InstantiateAsync returns, so the caller must have its state
        // ready first.
        Complete(std::move(pending));
        return;
    }
    pending_.push_back(std::move(pending));
}

void ModelLoader::Complete(Pending pending) {
    // The object that asked may have gone in the meantime: then there is nobody to deliver to.
    engine::GameObject* parent = pending.parent.Get();
    if (!parent || parent->QueuedForDestruction()) return;
    ModelInstantiateResult result;
    result.address = pending.address;
    // An address marked as failing is treated like an unknown one, and the callback still runs
    // with a Failed status.
    const engine::ObjectTemplate* found =
        failing_.count(pending.address) ? nullptr : app_.FindTemplate(pending.address);
    if (found && *found) {
        result.result = engine::Instantiate(*found, parent);
        result.status = result.result ? engine::AssetStatus::Succeeded : engine::AssetStatus::Failed;
    } else {
        result.status = engine::AssetStatus::Failed;
        DebugLogs::LogWarning("Model not found: " + pending.address);
    }
    if (pending.done) pending.done(result);
}

void ModelLoader::Tick() {
    if (completion_ == Completion::Manual || pending_.empty()) return;
    uint64_t now = engine::Time::FrameCount();
    // Due requests leave the queue before any callback runs, since a callback may ask for another
    // model and so grow pending_ during the walk.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) Complete(std::move(p));
}

void ModelLoader::CompletePending() {
    // Takes the queue out first; requests made by the callbacks land in the emptied queue and wait
    // for a later call.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) Complete(std::move(p));
}
