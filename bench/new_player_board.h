#pragma once
// world_0's board as a new player gets it (every breakable its layout holds, its movers), with the
// roll loop's session on it and a marker behaviour that counts the allocations of a throw's steps.
// For the throw benchmarks; include after bench/alloc_counter.h.
#include <cstdint>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/worlds/worlds_manager.h"

namespace bench {

// Both allocators' counts at one moment.
struct Allocations {
    size_t news = 0, bullets = 0;
    static Allocations Now() { return {g_allocations.load(), g_bulletAllocations.load()}; }
};

// What a throw allocated per step between the marks of its second and last steps.
struct StepAllocations {
    Allocations atFirst, atLast;
    int first = -1, last = -1;
    void Reset() { first = last = -1; }
    void Mark(int step) {
        const Allocations now = Allocations::Now();
        if (step == 1) {
            first = step;
            atFirst = now;
        }
        last = step;
        atLast = now;
    }
    double News() const { return Per(atLast.news - atFirst.news); }
    double Bullets() const { return Per(atLast.bullets - atFirst.bullets); }
    double Per(size_t count) const { return last > first && first >= 0 ? double(count) / (last - first) : 0.0; }
};

// The last of the board's registered behaviours: marks the allocation counts as the steps pass.
class StepMarks : public BoardObjectBehaviourDynamic {
public:
    StepAllocations allocations;
    void DoFixedUpdateAndRecord(int step) override { allocations.Mark(step); }
};

inline int CountEntries(const WorldTemplate& layout, const std::string& type) {
    int n = 0;
    for (const auto& row : layout.layout)
        for (const auto& column : row)
            for (const auto& level : column)
                for (const Layout& entry : level) n += entry.itemType == type;
    return n;
}

// A new player in world_0, out of the server's reach: the normal flow, rolls without end, every
// breakable of the layout counted by the server, a dice game started with 5 and 2.
struct NewPlayerWorld {
    PlayerManager* player = nullptr;
    WorldData world;
    std::shared_ptr<const WorldTemplate> layout;
};

inline NewPlayerWorld NewPlayerInWorld0(engine::App& app) {
    app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
    engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
    auto* statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
    NewPlayerWorld made;
    made.player = engine::GameObject::Create("player")->AddComponent<PlayerManager>();
    statics->GetWorldsCatalogApi();
    made.world = *statics->GetWorldData("world_0");
    made.layout = statics->GetWorldTemplateData("world_0");
    UserAppStatus status;
    status.onBoardingStep = "NORMAL_FLOW";
    made.player->userAppStatus = status;
    made.player->playerData.balance.rolls = 1 << 30;
    PlayerWorldProgressData progress;
    progress.worldId = "world_0";
    progress.breakablesCount = progress.breakablesCountMax = CountEntries(*made.layout, "BREAKABLE");
    made.player->playerData.worldDefinitionDTOs = {progress};
    DiceGameStartData game;
    game.gameId = "bench";
    game.diceRolls = {5, 2};
    made.player->diceGameStartData = game;
    return made;
}

// The board built under the world's root as the world scene nests it, its objects placed with the
// seed, its models arrived. The board templates must be registered.
inline Board* BuildWorld0Board(engine::App& app, engine::GameObject*& root, const NewPlayerWorld& made, uint64_t seed) {
    engine::Random::InitState(seed);
    auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(made.layout);
    root = engine::GameObject::Create("world_0");
    Board* board = BoardTemplates::BuildBoard(*engine::GameObject::Create("Board", root));
    board->SetWorldData(std::make_shared<const WorldData>(made.world));
    board->SetWorldTemplateData(current);
    board->CreateBoard();
    board->CreateBoardObjects();
    for (int i = 0; i < 10; ++i) app.RunFrame(0.02);
    return board;
}

// The roll loop's session on the board, with its dice.
inline GameplayManager* AddRollSession(engine::GameObject* root, Board* board, const WorldData& world) {
    auto* session = engine::GameObject::Create("GameplayManager", root);
    session->SetActive(false);
    auto* gameplay = session->AddComponent<GameplayManager>();
    gameplay->board = board;
    gameplay->dicesHolder = engine::GameObject::Create("DicesHolder", root);
    gameplay->diceTemplate = DiceTemplates::DieTemplate();
    session->SetActive(true);
    gameplay->SetData(world);
    gameplay->CreateDices();
    gameplay->ResetDices();
    return gameplay;
}

// Puts the session's dice back and starts a throw with the seed, up to the frame that computes it.
inline void StartRoll(GameplayManager* gameplay, uint64_t seed) {
    gameplay->ResetDices();
    gameplay->destroyedDestroyableDatas.clear();
    gameplay->hitUndestroyableDatas.clear();
    engine::Random::InitState(seed);
    gameplay->SetState(GameplayManager::GameplayState::RollReady);
    gameplay->DoDiceRollTap();
}

// A behaviour of its own board object, registered after the board's.
template <class Behaviour>
Behaviour* AddBoardBehaviour(engine::GameObject* root, const char* name, Board* board) {
    auto* go = engine::GameObject::Create(name, root);
    auto* object = go->AddComponent<BoardObject>();
    object->board = board;
    auto* behaviour = go->AddComponent<Behaviour>();
    behaviour->SetParentObject(object);
    return behaviour;
}

}  // namespace bench
