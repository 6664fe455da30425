#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "game/board/model_loader.h"
#include "game/core/local_data_manager.h"

// A development tool: loads the model of every entry of a board-object catalogue and writes the
// box around its colliders into the entry's modelBounds. Nothing in the running game uses it; the
// varnels-model-bounds program runs it over the shipped catalogue and rewrites its files.
class ComputeModelBounds : public engine::Component {
public:
    // One entry's model being loaded under the tool.
    class BoardObjectModelHolder : public engine::Component {
    public:
        std::shared_ptr<const BoardObjectData> boardObjectData;
        engine::Ref<engine::GameObject> boardObjectModel;
        engine::Ref<ComputeModelBounds> computeScript;
        int listIndex = 0;  // static, breakable, unbreakable, crown
        int entryIndex = 0;

        virtual void OnModelInstantiateCompleted(const ModelInstantiateResult& handle);
    };

    // The tool's own copy of the catalogue: entries are replaced as their bounds come in.
    std::shared_ptr<BoardObjectsCatalogDataSO> catalogSO;
    bool computeDone = false;
    int32_t objectsCount = 0;
    int32_t instantiatedObjectsCount = 0;

    void ComputeBounds();
    // A holder loading that entry's model.
    void CreateObject(int listIndex, int entryIndex);
    void OnModelInstantiateCompleted(BoardObjectModelHolder& holder);

    // The box around the model's active colliders, centred relative to the model's position and
    // rounded to 0.0001 so the catalogue's text stays stable from one run to the next.
    static engine::Bounds MeasureModel(const engine::GameObject& model);
    // Writes each entry's modelBounds into its file under dataRoot, keeping the rest of the file;
    // the addresses of the files that could not be rewritten.
    static std::vector<std::string> WriteCatalogBounds(const BoardObjectsCatalogDataSO& catalog,
                                                       const std::string& dataRoot);

private:
    std::vector<std::shared_ptr<const BoardObjectDataSO>>* List(int listIndex);
};
