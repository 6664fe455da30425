/*
 * Builds a playable board with its roll loop inside an app, plays throws on it frame by frame and
 * turns the dice's recorded paths into figures. The constructor works in a fixed order: managers
 * and player progress, then the generated layout, then the board, and last the gameplay manager
 * that rolls on it. Each throw restores the board, seeds the randomness, starts a roll and runs
 * frames until the rolling state ends, then reads the dice, and reads them again after two more
 * seconds. The outcome is judged alone or added to running totals. Player data and game randomness
 * are shared through global instances, so throws must run one after another.
 */
#include "tools/throw_probe/throw_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/worlds/worlds_manager.h"

namespace throwprobe {

namespace {

using State = GameplayManager::GameplayState;

constexpr double kFrame = 0.02;  // one physics step a frame, as the replay is watched
constexpr double kAfterReleaseSeconds = 2.0;
// At 0.02 s a frame this is 40 s of game time. The cap lets a throw return even if the roll never
// leaves its rolling state.
constexpr int kMaxReplayFrames = 2000;  // beyond the longest replay (999 steps)
constexpr float kRadToDeg = 57.29578f;

template <class Manager>
Manager* EnsureManager(const char* name) {
    // A manager made here gets an object of its own outside the board's root, so it stays when the
    // WorldBoard is destroyed and a later one in the same app finds it again.
    if (auto* manager = Manager::Instance()) return manager;
    return engine::GameObject::Create(name)->AddComponent<Manager>();
}

// The angle between straight up and the face of the die that points most upwards.
float TiltDegrees(const Dice& die) {
    const engine::Quaternion rotation = die.transform()->rotation();
    float best = -1;
    for (int value = 1; value <= Dice::kFaceCount; ++value)
        best = std::max(best, (rotation * DiceTemplates::FaceDirection(value)).y);
    // The clamp matters because rounding can push the height slightly above 1, where acos gives
    // NaN, and NaN would pass every "greater than tolerance" test as flat. A height of 0.995 gives
    // about 5.7 degrees.
    return std::acos(std::clamp(best, -1.0f, 1.0f)) * kRadToDeg;
}

// The template with the object rows' ground cells made denser: every free cell takes an object
// and every other breakable (which dice pass through) becomes an unbreakable (which they do not).
// The row nearest the dice stays free.
std::shared_ptr<WorldTemplate> Crowded(const WorldTemplate& full) {
    // Works on a copy, as the template passed in belongs to the static data and must stay as it
    // is.
    auto crowded = std::make_shared<WorldTemplate>(full);
    // Missing metadata or a negative height gives 0 rows, and then nothing is filled. The layout
    // is only ever grown to these sizes, never cut.
    const size_t rows = full.metadata ? static_cast<size_t>(std::max(full.metadata->height, 0)) : 0;
    crowded->layout.resize(std::max(rows, crowded->layout.size()));
    const size_t columns = full.metadata ? static_cast<size_t>(std::max(full.metadata->width, 0)) : 0;
    const size_t depth = full.metadata ? static_cast<size_t>(std::max(full.metadata->depth, 1)) : 1;
    // Written as z + 1 < rows because rows - 1 would wrap around for 0 rows. With 5 rows, z runs
    // from 0 to 3.
    for (size_t z = 0; z + 1 < rows; ++z) {
        auto& row = crowded->layout[z];
        row.resize(std::max(columns, row.size()));
        for (size_t x = 0; x < row.size(); ++x) {
            auto& levels = row[x];
            // Depth is at least 1, so the ground level exists even where the template leaves the
            // column out.
            levels.resize(std::max(depth, levels.size()));
            auto& ground = levels[0];
            // A cell marked EMPTY is as free as one without entries; dropping the marks leaves a
            // single test for both.
            std::erase_if(ground, [](const Layout& e) { return e.itemType == "EMPTY"; });
            // A chequered pattern: (0, 0) is breakable, (1, 0) and (0, 1) are solid, (1, 1) is
            // breakable again.
            const bool solid = (x + z) % 2 == 1;
            if (ground.empty()) {
                Layout entry;
                entry.itemType = solid ? "UNBREAKABLE" : "BREAKABLE";
                entry.itemSubtype = "ANY";
                // Turns vary by cell without drawing random numbers: (1, 0) gives 270 degrees, (1,
                // 2) gives 5 % 4 = 1, so 90.
                entry.rotationY = static_cast<float>(90 * ((x * 3 + z) % 4));
                ground.push_back(entry);
            } else if (solid && ground[0].itemType == "BREAKABLE") {
                ground[0].itemType = "UNBREAKABLE";
                ground[0].itemSubtype = "ANY";
            }
        }
    }
    return crowded;
}

// Counts entries on all levels, not just the ground. For a crowded board it runs after the
// filling, so the percentage covers the added breakables too.
int CountBreakables(const WorldTemplate& worldTemplate) {
    int count = 0;
    for (const auto& row : worldTemplate.layout)
        for (const auto& column : row)
            for (const auto& level : column)
                for (const auto& entry : level) count += entry.itemType == "BREAKABLE";
    return count;
}

}  // namespace

WorldBoard::WorldBoard(engine::App& app, const BoardSpec& spec, const WorldPhysicsSettingsData* physics)
    : app_(app) {
    EnsureManager<LocalDataManager>("LocalDataManager");  // reads the built-in assets as it wakes
    auto* statics = EnsureManager<StaticDataManager>("StaticDataManager");
    auto* player = EnsureManager<PlayerManager>("PlayerManager");
    // The catalogue is requested only if the world is not known yet, then the lookup is repeated.
    // If that fails too, world_ keeps its defaults, which the caller can tell by the id.
    if (!statics->GetWorldData(spec.worldId)) statics->GetWorldsCatalogApi();
    if (auto world = statics->GetWorldData(spec.worldId)) world_ = *world;
    // Must happen before world_ is handed to the board and the gameplay manager below.
    if (physics) world_.worldPhysicsSettings = *physics;
    std::shared_ptr<const WorldTemplate> full = statics->GetWorldTemplateData(spec.worldId);
    if (full && spec.kind == BoardKind::Crowded) full = Crowded(*full);

    UserAppStatus status;
    status.onBoardingStep = "NORMAL_FLOW";
    player->userAppStatus = status;
    player->playerData.balance.rolls = 1 << 30;
    const int templateBreakables = full ? CountBreakables(*full) : 0;
    PlayerWorldProgressData progress;
    progress.worldId = spec.worldId;
    // Rounded down, but at least 1: 20 breakables at 77 percent give 15, and a template without
    // breakables still gives 1.
    progress.breakablesCountMax = progress.breakablesCount =
        std::max(1, templateBreakables * std::clamp(spec.breakablesPercent, 0, 100) / 100);
    auto& worlds = player->playerData.worldDefinitionDTOs;
    // Any earlier progress for this world is removed first, so the player holds exactly one record
    // of it.
    std::erase_if(worlds, [&](const PlayerWorldProgressData& w) { return w.worldId == spec.worldId; });
    worlds.push_back(progress);

    // Seeded directly before the layout is generated, so whatever the managers drew while starting
    // cannot change it.
    engine::Random::InitState(spec.layoutSeed);
    auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
    if (current && current->metadata) {
        const Metadata& m = *current->metadata;
        // The grid is centred on z = 0: height 10 with cells of 1 puts the near edge at -5 and the
        // far edge at 5. Totals relies on this symmetry. Without metadata the edge stays 0.
        gridNearZ_ = -static_cast<float>(m.height) * m.cellSize / 2.0f;
    }

    root_ = engine::GameObject::Create("ThrowProbeWorld");
    auto* boardRoot = engine::GameObject::Create("Board", root_);
    board_ = BoardTemplates::BuildBoard(*boardRoot);
    board_->SetWorldData(std::make_shared<const WorldData>(world_));
    board_->SetWorldTemplateData(current);
    board_->CreateBoard();
    board_->CreateBoardObjects();
    for (int i = 0; i < 10; ++i) app_.RunFrame(kFrame);  // the models arrive

    auto* session = engine::GameObject::Create("GameplayManager", root_);
    // Kept inactive until the board, the dice holder and the die template are set, so the
    // component does not start with empty fields.
    session->SetActive(false);
    auto* holder = engine::GameObject::Create("DicesHolder", session);
    gameplay_ = session->AddComponent<GameplayManager>();
    gameplay_->board = board_;
    gameplay_->dicesHolder = holder;
    gameplay_->diceTemplate = DiceTemplates::DieTemplate();
    session->SetActive(true);
    gameplay_->SetData(world_);
    gameplay_->CreateDices();
    gameplay_->ResetDices();
    app_.RunFrame(kFrame);
}

WorldBoard::~WorldBoard() {
    // The board, the gameplay manager and the dice holder all hang below this root, so destroying
    // it takes them along.
    if (root_) engine::DestroyImmediate(root_);
}

int WorldBoard::BoardObjectCount() const {
    int count = 0;
    // A reference whose object is gone yields null and is not counted.
    for (const auto& ref : board_->boardObjects) count += ref.Get() != nullptr;
    return count;
}

// Touches only breakables that are destroyed at the moment; intact ones are left alone. This gives
// successive throws the same obstacles, so their order does not affect the results.
void WorldBoard::RespawnBreakables() {
    for (const auto& ref : board_->boardObjects)
        if (BoardObject* object = ref.Get())
            if (auto* breakable = object->behaviourDestroyable.Get(); breakable && breakable->destroyed())
                breakable->DoSpawn();
}

ThrowOutcome WorldBoard::Throw(const ThrowSpec& spec) {
    ThrowOutcome outcome;
    auto* player = PlayerManager::Instance();
    // The outcome returned here has replayEnded false, so it counts as flawed rather than passing
    // for a good throw.
    if (!player || gameplay_->DicesCount() < 2) return outcome;
    RespawnBreakables();
    DiceGameStartData game;
    game.gameId = "probe";
    game.diceRolls = {spec.wanted[0], spec.wanted[1]};
    player->diceGameStartData = game;
    // Emptied for each throw because the size of this list is read below as the number broken by
    // this throw alone.
    gameplay_->destroyedDestroyableDatas.clear();
    gameplay_->hitUndestroyableDatas.clear();
    gameplay_->ResetDices();

    // Seeded after the respawn and the reset, so random numbers drawn by those steps cannot shift
    // the throw.
    engine::Random::InitState(spec.seed);
    gameplay_->SetState(State::RollReady);
    if (spec.drag)
        gameplay_->DoDiceRollJoystick(spec.dragInput);
    else
        gameplay_->DoDiceRollTap();
    for (int i = 0; i < kMaxReplayFrames && gameplay_->state() == State::Rolling; ++i) app_.RunFrame(kFrame);
    // Leaving the rolling state is not enough: simulationDone must be cleared as well. A roll
    // stopped by the frame cap is still Rolling and gives false.
    outcome.replayEnded = gameplay_->state() != State::Rolling && !gameplay_->simulationDone;
    outcome.steps = gameplay_->totalSimulationSteps();
    outcome.breakablesDestroyed = static_cast<int>(gameplay_->destroyedDestroyableDatas.size());
    for (size_t d = 0; d < 2; ++d) {
        const Dice* die = gameplay_->dicesList[d].Get();
        DieOutcome& result = outcome.dice[d];
        result.wanted = spec.wanted[d];
        if (!die) continue;
        result.shown = DiceTemplates::ShownValue(*die);
        result.tiltDegrees = TiltDegrees(*die);
        result.endPosition = die->transform()->position();
        // Below any position on the board, so the first recorded step replaces it. Starting from 0
        // would hide a die that stayed at negative z.
        result.farthestZ = -1e9f;
        // steps is the index of the last record, hence <=: 120 means 121 entries. The second bound
        // keeps the index inside the array. Taking the maximum over the path counts a die that
        // reached the grid and bounced back.
        for (int step = 0; step <= outcome.steps && step < Dice::maxiterations; ++step) {
            const auto& entry = die->recordInformation[static_cast<size_t>(step)];
            result.farthestZ = std::max(result.farthestZ, entry.recordedPosition.z);
            outcome.hitBoardObject = outcome.hitBoardObject || entry.collisionDetected;
        }
    }

    // The dice stay on the board while the roll is reported: nothing may turn them over then.
    for (int i = 0; i < static_cast<int>(kAfterReleaseSeconds / kFrame); ++i) app_.RunFrame(kFrame);
    for (size_t d = 0; d < 2; ++d)
        if (const Dice* die = gameplay_->dicesList[d].Get()) {
            outcome.dice[d].shownAfterRelease = DiceTemplates::ShownValue(*die);
            outcome.dice[d].tiltAfterRelease = TiltDegrees(*die);
        }
    return outcome;
}

// The step limit counts as flawed even if the faces are right, since such a throw used up the
// whole recording.
bool ThrowOutcome::Flawed() const {
    if (!replayEnded || steps >= Dice::maxiterations - 1) return true;
    for (const DieOutcome& die : dice)
        if (die.shown != die.wanted || die.shownAfterRelease != die.shown ||
            die.tiltDegrees > kFlatToleranceDegrees || die.tiltAfterRelease > kFlatToleranceDegrees)
            return true;
    return false;
}

void Totals::Add(const ThrowOutcome& outcome, float gridNearZ) {
    ++throws;
    // Flags per throw, so two wrong dice add 1 to wrongFaces, while dice itself grows by 2.
    bool wrong = false, tilted = false, changed = false, tiltedAfter = false;
    for (const DieOutcome& die : outcome.dice) {
        wrong = wrong || die.shown != die.wanted;
        tilted = tilted || die.tiltDegrees > kFlatToleranceDegrees;
        changed = changed || die.shownAfterRelease != die.shown;
        tiltedAfter = tiltedAfter || die.tiltAfterRelease > kFlatToleranceDegrees;
        ++dice;
        diceOnGrid += die.farthestZ >= gridNearZ;
        // The far edge mirrors the near one: with gridNearZ at -5, a die ending at z = 5.2 is
        // beyond. This uses the end position, unlike the farthest point above.
        diceBeyondGrid += die.endPosition.z > -gridNearZ;
    }
    wrongFaces += wrong;
    notFlat += tilted;
    changedAfterRelease += changed;
    notFlatAfterRelease += tiltedAfter;
    cutOff += outcome.steps >= Dice::maxiterations - 1;
    hits += outcome.hitBoardObject;
    steps += outcome.steps;
    breakablesDestroyed += outcome.breakablesDestroyed;
}

void Totals::Print(std::ostream& out, const std::string& label) const {
    // Zero throws print as 0.0 instead of dividing by zero; 18 of 72 gives 25.0.
    auto percent = [](long part, long whole) {
        return whole ? 100.0 * static_cast<double>(part) / whole : 0.0;
    };
    char line[512];
    // Bounded by the buffer: a very long label cuts the end of the line off instead of writing
    // past it.
    std::snprintf(
        line, sizeof line,
        "%s: %d throws; wrong faces %d; not flat at the replay's end %d; changed within 2 s after %d; "
        "not flat 2 s after %d; cut off at the last step %d; hit a board object %d (%.1f%%); dice "
        "reaching the grid %d of %d (%.1f%%), ending beyond it %d; steps %.0f on average; breakables "
        "destroyed %.2f a throw",
        label.c_str(), throws, wrongFaces, notFlat, changedAfterRelease, notFlatAfterRelease, cutOff, hits,
        percent(hits, throws), diceOnGrid, dice, percent(diceOnGrid, dice), diceBeyondGrid,
        throws ? static_cast<double>(steps) / throws : 0.0,
        throws ? static_cast<double>(breakablesDestroyed) / throws : 0.0);
    out << line << '\n';
}

}  // namespace throwprobe
