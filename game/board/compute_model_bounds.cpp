/*
 * Starts a model load for each catalogue entry that has data, measures the colliders as each load
 * reports back, and swaps in an entry carrying the new box. ComputeBounds makes one holder per
 * entry, and the holder's two indices lead the result back to its place in the lists. Two
 * counters, loads expected and loads reported, decide when the run is done. WriteCatalogBounds is
 * a separate step that copies the boxes into the JSON files, so it belongs after computeDone has
 * turned true.
 */
#include "game/board/compute_model_bounds.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/transform.h"
#include "engine/data/file_io.h"
#include "engine/data/record.h"
#include "engine/physics/collider.h"
#include "game/core/debug_logs.h"
#include "game/worlds/record_codecs.h"

namespace {

// Rounds to four decimals: 0.12345 * 10000 is 1234.5 or a hair off it, so the result is a
// neighbouring multiple of 0.0001, while -0.00001 rounds to negative zero and comes out as plain
// 0.
float Round4(float value) {
    const float rounded = std::round(value * 10000.0f) / 10000.0f;
    return rounded == 0.0f ? 0.0f : rounded;  // no "-0"
}

engine::Vector3 Round4(engine::Vector3 v) {
    return {Round4(v.x), Round4(v.y), Round4(v.z)};
}

}  // namespace

std::vector<std::shared_ptr<const BoardObjectDataSO>>* ComputeModelBounds::List(int listIndex) {
    if (!catalogSO) return nullptr;
    switch (listIndex) {
        case 0:
            return &catalogSO->staticObjects;
        case 1:
            return &catalogSO->breakableObjects;
        case 2:
            return &catalogSO->unbreakableObjects;
        case 3:
            return &catalogSO->crownObjects;
        default:
            return nullptr;
    }
}

void ComputeModelBounds::ComputeBounds() {
    objectsCount = 0;
    instantiatedObjectsCount = 0;
    computeDone = false;
    if (!catalogSO) return;
    for (int list = 0; list < 4; ++list) {
        // Not checked for null: the catalogue was tested above, and the loop's range 0 to 3
        // matches the cases of List. A fifth list needs both changed.
        auto* entries = List(list);
        for (size_t i = 0; i < entries->size(); ++i) {
            if (!(*entries)[i] || !(*entries)[i]->data) continue;
            ++objectsCount;
            CreateObject(list, static_cast<int>(i));
        }
    }
}

void ComputeModelBounds::CreateObject(int listIndex, int entryIndex) {
    auto* entries = List(listIndex);
    if (!entries || entryIndex < 0 || static_cast<size_t>(entryIndex) >= entries->size()) return;
    auto* node = engine::GameObject::Create("BoardObjectModelHolder", gameObject());
    auto* holder = node->AddComponent<BoardObjectModelHolder>();
    // The holder is filled in before the load starts, because a loader in immediate mode calls
    // back before InstantiateAsync returns.
    holder->computeScript = this;
    holder->boardObjectData = (*entries)[static_cast<size_t>(entryIndex)]->data;
    holder->listIndex = listIndex;
    holder->entryIndex = entryIndex;
    // Without an address nothing loads and the holder never reports: the tool does not finish.
    if (holder->boardObjectData->modelAddress.empty()) return;
    if (auto* loader = ModelLoader::Current()) {
        // The load may end on a later frame, so the callback keeps a Ref, which reads as null once
        // the holder is gone, instead of a raw pointer.
        engine::Ref<BoardObjectModelHolder> self(holder);
        loader->InstantiateAsync(holder->boardObjectData->modelAddress, node,
                                 [self](const ModelInstantiateResult& r) {
                                     if (auto* h = self.Get()) h->OnModelInstantiateCompleted(r);
                                 });
    }
}

void ComputeModelBounds::BoardObjectModelHolder::OnModelInstantiateCompleted(
    const ModelInstantiateResult& handle) {
    // A failed load leaves boardObjectModel empty but still reports to the tool; otherwise the
    // count of finished loads would stay short of the total.
    if (handle.Succeeded() && boardObjectData) boardObjectModel = handle.result;
    if (auto* tool = computeScript.Get()) tool->OnModelInstantiateCompleted(*this);
}

// Only the model's position is taken off the box; its rotation and scale are not undone. For a
// model at x = 10 with one collider spanning 11 to 12, the box grows from the origin to span 10 to
// 12, giving a relative centre of 1 and an extent of 1. Without enabled colliders the result is a
// zero box.
engine::Bounds ComputeModelBounds::MeasureModel(const engine::GameObject& model) {
    const engine::Vector3 origin = model.transform()->position();
    engine::Bounds box;
    box.center = origin;
    std::vector<engine::Collider*> colliders;
    model.GetComponentsInChildren(colliders);
    // A zero box at the model's origin grows to take in every collider (so it holds the origin).
    for (engine::Collider* collider : colliders)
        if (collider->enabled()) box.Encapsulate(collider->bounds());
    box.center = Round4(box.center - origin);
    box.extents = Round4(box.extents);
    return box;
}

void ComputeModelBounds::OnModelInstantiateCompleted(BoardObjectModelHolder& holder) {
    // Counted before the model is looked at, so failed loads count as well and their entries keep
    // the bounds they had.
    ++instantiatedObjectsCount;
    auto* entries = List(holder.listIndex);
    engine::GameObject* model = holder.boardObjectModel.Get();
    if (model && entries && static_cast<size_t>(holder.entryIndex) < entries->size()) {
        auto& entry = (*entries)[static_cast<size_t>(holder.entryIndex)];
        // Entries and their data are shared as const, so the data is copied, changed and put into
        // a new entry. Whoever still holds the old pointer, the holder included, goes on seeing
        // the old bounds.
        auto data = std::make_shared<BoardObjectData>(*entry->data);
        data->modelBounds = MeasureModel(*model);
        entry = std::make_shared<const BoardObjectDataSO>(BoardObjectDataSO{entry->address, std::move(data)});
    }
    if (instantiatedObjectsCount == objectsCount) {
        computeDone = true;
        DebugLogs::Log("[ComputeModelBounds] compute done!");
    }
}

std::vector<std::string> ComputeModelBounds::WriteCatalogBounds(const BoardObjectsCatalogDataSO& catalog,
                                                                const std::string& dataRoot) {
    std::vector<std::string> failed;
    for (const auto* list : {&catalog.staticObjects, &catalog.breakableObjects, &catalog.unbreakableObjects,
                             &catalog.crownObjects})
        for (const auto& entry : *list) {
            // Entries without data or an address have no file to write and are passed over without
            // being listed as failed.
            if (!entry || !entry->data || entry->address.empty()) continue;
            const std::string path = dataRoot + "/" + entry->address;
            // Parsing runs with exceptions off, so bad JSON gives a discarded value, and an
            // unreadable file gives a null one; both end up in the failed list below. The ordered
            // type keeps the file's keys in their order.
            auto text = engine::ReadTextFile(path);
            auto json =
                text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
            if (json.is_discarded() || !json.is_object() || !json.contains("data") ||
                !json["data"].is_object()) {
                failed.push_back(entry->address);
                continue;
            }
            json["data"]["modelBounds"] =
                engine::FieldCodec<engine::Bounds>::Write(entry->data->modelBounds, engine::WriteMode::File);
            // The whole document is written out again with an indent of two, so a file formatted
            // differently changes in layout too. A failed write is listed, and the loop goes on to
            // the next entry.
            if (!engine::WriteTextFileAtomic(path, json.dump(2) + "\n")) failed.push_back(entry->address);
        }
    return failed;
}
