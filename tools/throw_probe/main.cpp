// varnels-throw-probe: throws the roll loop's dice on the worlds' real boards, every wanted pair
// with taps and drags over many layouts, and prints how the throws ended: wrong faces, dice not
// lying flat, faces that change after the replay, and how often the dice reach the grid and hit a
// board object.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/data/file_io.h"
#include "engine/data/record.h"
#include "game/scenes/board_templates.h"
#include "tools/throw_probe/throw_probe.h"

namespace {

constexpr float kPi = 3.14159265f;

// One app per board: the boards' managers and bodies never meet.
struct Scene {
    // Declared before board because members are destroyed in reverse order: the WorldBoard
    // destructor destroys objects of this app, so the app must still exist at that point.
    engine::App app;
    std::unique_ptr<throwprobe::WorldBoard> board;

    Scene(const std::string& dataRoot, const throwprobe::BoardSpec& spec,
          const WorldPhysicsSettingsData* physics) {
        // The data root comes first, since the WorldBoard constructor looks up the world and its
        // template at once.
        app.Extension<engine::AssetRegistry>().SetDataRoot(dataRoot);
        BoardTemplates::RegisterAll(app);
        board = std::make_unique<throwprobe::WorldBoard>(app, spec, physics);
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Throws the dice on the worlds' boards and reports how the throws end."};
    std::string dataRoot = std::string(VARNELS_SOURCE_DIR) + "/data";
    std::vector<std::string> worlds{"world_0", "world_1", "world_2"};
    int layouts = 10;
    int drags = 1;
    uint64_t seed = 1;
    bool crowded = true;
    std::string physicsFile;
    bool list = false;
    cli.add_option("--data-root", dataRoot, "the data directory holding worlds/ and board_objects/");
    cli.add_option("--worlds", worlds, "the worlds whose boards are probed");
    cli.add_option("--layouts", layouts, "generated layouts per world and kind of board")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--drags", drags, "drag throws per wanted pair and layout, beside one tap")
        ->check(CLI::Range(0, 100));
    cli.add_option("--seed", seed, "seed of the layouts and throws");
    // An option with a value, not a flag, because the default is on: "--crowded false" leaves the
    // crowded boards out.
    cli.add_option("--crowded", crowded, "also probe each world's board with its free cells filled");
    cli.add_option("--physics", physicsFile,
                   "a JSON object of physics settings used in place of the worlds' own");
    cli.add_flag("--list", list, "print every throw that ended badly");
    // Returns from main here on a bad argument or --help. Past this point layouts is at least 1,
    // which the average of objects further down divides by.
    CLI11_PARSE(cli, argc, argv);

    std::optional<WorldPhysicsSettingsData> physics;
    if (!physicsFile.empty()) {
        auto text = engine::ReadTextFile(physicsFile);
        if (text) physics = engine::ReadRecord<WorldPhysicsSettingsData>(*text);
        // A file that cannot be read and text that does not make a record both end up here, before
        // a board is built. Without the option, physics stays empty as well, and that means the
        // worlds keep their own settings.
        if (!physics) {
            std::cerr << "unreadable physics settings: " << physicsFile << "\n";
            return 2;
        }
    }

    throwprobe::Totals all;
    bool failed = false;
    for (const std::string& worldId : worlds) {
        for (auto kind : {throwprobe::BoardKind::World, throwprobe::BoardKind::Crowded}) {
            if (kind == throwprobe::BoardKind::Crowded && !crowded) continue;
            throwprobe::Totals totals;
            float gridNearZ = 0;
            int objects = 0;
            for (int layout = 0; layout < layouts; ++layout) {
                // With 100 percent for layout 0, the formula gives 77, 53 and 90 for layouts 1, 2
                // and 3, and stays between 40 and 100.
                throwprobe::BoardSpec spec;
                spec.worldId = worldId;
                spec.kind = kind;
                // Seed 1 gives 1000003, 1000004 and so on. With at most 1000 layouts, neighbouring
                // seeds share no layout seed. The kind of board is left out on purpose of the sum:
                // World and Crowded get equal seeds and can be compared.
                spec.layoutSeed = seed * 1000003u + static_cast<uint64_t>(layout);
                // A fresh board has every breakable; later ones have lost some.
                spec.breakablesPercent = layout == 0 ? 100 : 40 + (layout * 37) % 61;
                // Built and destroyed within one pass, so two boards are never alive together and
                // no throw inherits state from an earlier layout.
                Scene scene(dataRoot, spec, physics ? &*physics : nullptr);
                // The board's world record is filled only when the lookup succeeds, so another id
                // here means the world was not found. The whole run stops, even if earlier worlds
                // were already printed.
                if (scene.board->world().worldId != worldId) {
                    std::cerr << "no world " << worldId << " under " << dataRoot << "\n";
                    return 2;
                }
                gridNearZ = scene.board->gridNearZ();
                objects += scene.board->BoardObjectCount();
                // Apart from the game's randomness, which every throw seeds afresh.
                std::mt19937_64 draw(spec.layoutSeed ^ 0x9e3779b97f4a7c15ull);
                std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                // 36 ordered pairs, each with one tap (n = 0) and then the drags: by default 36 *
                // 2 = 72 throws a layout.
                for (int a = 1; a <= 6; ++a)
                    for (int b = 1; b <= 6; ++b)
                        for (int n = 0; n <= drags; ++n) {
                            throwprobe::ThrowSpec throwSpec;
                            throwSpec.wanted = {a, b};
                            // Between 1 and 1000000000, so never zero and short enough to copy
                            // from the list.
                            throwSpec.seed = draw() % 1000000000u + 1;
                            throwSpec.drag = n > 0;
                            // The angle stays within 45 degrees of straight ahead and the length
                            // between 0.3 and 1. Draws of 0.75 and 0.5 give 22.5 degrees and 0.65,
                            // an input of about (0.25, 0.60). Taps draw neither number.
                            if (throwSpec.drag) {
                                // Mostly ahead, as a player aims at the board; long and short pulls.
                                const float angle = (unit(draw) - 0.5f) * 0.5f * kPi;
                                const float length = 0.3f + 0.7f * unit(draw);
                                throwSpec.dragInput = {length * std::sin(angle), length * std::cos(angle)};
                            }
                            const throwprobe::ThrowOutcome outcome = scene.board->Throw(throwSpec);
                            // Sticky: one replay that does not end marks the whole run, but the
                            // remaining throws still go on.
                            failed = failed || !outcome.replayEnded;
                            if (list && outcome.Flawed()) {
                                std::cout << "  " << worldId
                                          << (kind == throwprobe::BoardKind::Crowded ? " crowded" : "")
                                          << " layout " << layout << " wanted " << a << "-" << b << " "
                                          << (throwSpec.drag ? "drag" : "tap") << " seed " << throwSpec.seed
                                          << ": steps " << outcome.steps;
                                for (const auto& die : outcome.dice)
                                    std::cout << "; shown " << die.shown << " then " << die.shownAfterRelease
                                              << ", tilt " << die.tiltDegrees << " then "
                                              << die.tiltAfterRelease << " at (" << die.endPosition.x << ", "
                                              << die.endPosition.y << ", " << die.endPosition.z << ")";
                                std::cout << "\n";
                            }
                            // Added with this board's own grid edge, since the grids of different
                            // worlds may differ in size and the sum over all worlds cannot apply
                            // one edge afterwards.
                            totals.Add(outcome, gridNearZ);
                            all.Add(outcome, gridNearZ);
                        }
            }
            // The average is a whole number rounded down: 57 objects over 10 layouts print as 5.
            // Objects were counted before the throws, so broken ones are included.
            const std::string label = worldId + (kind == throwprobe::BoardKind::Crowded ? " crowded" : "") +
                                      " (" + std::to_string(layouts) + " layouts, " +
                                      std::to_string(objects / layouts) + " objects on average)";
            totals.Print(std::cout, label);
        }
    }
    all.Print(std::cout, "all");
    if (failed) std::cerr << "a replay did not end\n";
    // Wrong faces or tilted dice do not change the exit code; they show only in the printed
    // figures. 1 means a replay did not end, 2 that settings or a world could not be loaded.
    return failed ? 1 : 0;
}
