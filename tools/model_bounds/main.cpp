// varnels-model-bounds: loads every model of the board-object catalogue, measures its colliders
// and writes the boxes into the catalogue's files (data/board_objects/...).
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/board/compute_model_bounds.h"
#include "game/core/local_data_manager.h"
#include "game/scenes/board_templates.h"

int main(int argc, char** argv) {
    CLI::App cli{"Measures the board-object models and writes their bounds into the catalogue."};
    std::string dataRoot = VARNELS_MODEL_BOUNDS_DATA_DIR;
    bool dryRun = false;
    cli.add_option("--data-root", dataRoot, "the data directory holding board_objects/");
    cli.add_flag("--dry-run", dryRun, "print the bounds without writing the files");
    // Returns from main here when the options are wrong or only help was asked for.
    CLI11_PARSE(cli, argc, argv);

    engine::App app;
    // The root is set before the catalogue's component is created, since a missing catalogue is
    // reported as missing under this root.
    app.Extension<engine::AssetRegistry>().SetDataRoot(dataRoot);
    BoardTemplates::RegisterAll(app);
    auto* data = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    if (!data->boardObjectsCatalogDataSO) {
        std::cerr << "no board-object catalogue under " << dataRoot << "\n";
        return 1;
    }
    auto* tool = engine::GameObject::Create("ComputeModelBounds")->AddComponent<ComputeModelBounds>();
    // The tool works on its own catalogue object; the printing and writing below read from that
    // one, not from the manager's.
    tool->catalogSO = std::make_shared<BoardObjectsCatalogDataSO>(*data->boardObjectsCatalogDataSO);
    tool->ComputeBounds();
    // ComputeBounds only starts the work, so the app is run until the tool reports that it is
    // done. If the limit passes first, the program ends without writing anything.
    if (!app.RunUntil([tool] { return tool->computeDone; }, 10.0)) {
        std::cerr << "models measured: " << tool->instantiatedObjectsCount << " of " << tool->objectsCount
                  << "\n";
        return 1;
    }
    // Goes over pointers to the four lists, so none is copied. The boxes are printed in both
    // modes, before the dry run leaves.
    for (const auto* list : {&tool->catalogSO->staticObjects, &tool->catalogSO->breakableObjects,
                             &tool->catalogSO->unbreakableObjects, &tool->catalogSO->crownObjects})
        for (const auto& entry : *list) {
            const auto& b = entry->data->modelBounds;
            std::cout << entry->address << ": center (" << b.center.x << ", " << b.center.y << ", "
                      << b.center.z << ") extents (" << b.extents.x << ", " << b.extents.y << ", "
                      << b.extents.z << ")\n";
        }
    if (dryRun) return 0;
    auto failed = ComputeModelBounds::WriteCatalogBounds(*tool->catalogSO, dataRoot);
    for (const auto& address : failed) std::cerr << "not written: " << address << "\n";
    // One entry that could not be written is enough for exit code 1, even if others were.
    return failed.empty() ? 0 : 1;
}
