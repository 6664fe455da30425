/*
 * Steps through the player's world progress list by index and draws the arrows and background for
 * the chosen entry. The arrow handlers and the lookup by id all end in SelectElement(int), which
 * checks the index, stores it, repaints and then tells the listeners. The list is fetched again
 * from the player manager on each call, so a stored index is tested against the current size
 * before it is used. An index of -1 means that nothing has been selected yet.
 */
#include "game/homepage/worlds_selector.h"

#include <vector>

#include "engine/core/log.h"
#include "game/core/global_enums.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

using WorldStatus = GlobalEnums::WorldStatus;

// Points into the player manager's own data rather than a copy, so fetch it anew in each method
// instead of keeping it. Null when there is no manager.
const std::vector<PlayerWorldProgressData>* ProgressList() {
    auto* player = PlayerManager::Instance();
    return player ? &player->playerData.worldDefinitionDTOs : nullptr;
}

// The entry after i, none when i is not an entry or is the last one.
const PlayerWorldProgressData* NextEntry(int i) {
    auto* list = ProgressList();
    // With three entries, i = 1 gives entry 2, while i = 2 gives null. The test for i < 0 matters
    // before any selection: -1 + 1 would otherwise pick entry 0.
    if (!list || i < 0 || i + 1 >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[i + 1];
}

void Show(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}

}  // namespace

void WorldsSelector::Start() {
    // A selection made before Start is kept; only the initial -1 falls back to the first world.
    if (selectedElementIndex == -1) SelectElement(0);
}

void WorldsSelector::SelectElement(int index) {
    engine::Log::Info("[gggg] SelectElement index = " + std::to_string(index));
    auto* list = ProgressList();
    // A bad index leaves the old selection in place and raises no event.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
    selectedElementIndex = index;
    UpdateSelection();
    if (auto* ui = UIManager::Instance()) ui->HideAllToolips();
    // Raised last, so a listener that calls GetSelectedWorldId already gets the new world.
    onSelectionChanged.Raise();
}

void WorldsSelector::SelectElement(const std::string& worldId) {
    engine::Log::Info("[gggg] SelectElement worldId = " + worldId);
    auto* list = ProgressList();
    if (!list) return;
    // An unknown id stays at -1, which the index overload rejects, so the selection does not
    // change. If an id occurs twice, the first entry wins.
    int found = -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].worldId == worldId) {
            found = static_cast<int>(i);
            break;
        }
    SelectElement(found);
}

std::optional<std::string> WorldsSelector::GetSelectedWorldId() const {
    auto* list = ProgressList();
    if (!list || selectedElementIndex < 0 || selectedElementIndex >= static_cast<int>(list->size()))
        return std::nullopt;
    return (*list)[selectedElementIndex].worldId;
}

void WorldsSelector::UpdateSelection() {
    UpdatePrevArrow();
    UpdateNextArrow();
    UpdateBackground();
}

void WorldsSelector::UpdateArrows() {
    UpdatePrevArrow();
    UpdateNextArrow();
}

void WorldsSelector::UpdatePrevArrow() {
    // Going back has no locked look, because OnPrevButton moves without testing the world's
    // status.
    Show(prevButton.Get(), selectedElementIndex != 0);
    Show(prevButtonActiveImage.Get(), true);
    Show(prevButtonLockedImage.Get(), false);
}

void WorldsSelector::UpdateNextArrow() {
    Show(nextButton.Get(), true);
    // A Locked next world gives unlocked false and available true: the locked image with the lock
    // icon. ComingSoon, or the end of the list, gives false for both: the locked image with the
    // not-available icon.
    bool unlocked = IsNextWorldUnlocked(selectedElementIndex);
    bool available = IsNextWorldAvailable(selectedElementIndex);
    Show(nextButtonActiveImage.Get(), unlocked);
    Show(nextButtonLockedImage.Get(), !unlocked);
    Show(nextButtonIconLockedImage.Get(), available);
    Show(nextButtonIconNotAvailableImage.Get(), !available);
}

void WorldsSelector::UpdateBackground() {
    auto address = GetBackgroundSpriteAddress(selectedElementIndex);
    if (backgroundImage.Get() && address) StartCoroutine(Utils::LoadSpriteOnImage(backgroundImage, *address));
}

bool WorldsSelector::IsNextWorldUnlocked(int elementIndex) const {
    auto* next = NextEntry(elementIndex);
    return next &&
           (next->worldStatus == WorldStatus::Unlocked || next->worldStatus == WorldStatus::Completed);
}

bool WorldsSelector::IsNextWorldAvailable(int elementIndex) const {
    auto* next = NextEntry(elementIndex);
    // Locked counts as available though not as unlocked; OnNextButton picks its tooltip by that
    // difference.
    return next && next->worldStatus != WorldStatus::ComingSoon;
}

std::optional<std::string> WorldsSelector::GetBackgroundSpriteAddress(int elementIndex) const {
    auto* list = ProgressList();
    auto* statics = StaticDataManager::Instance();
    if (!list || !statics || elementIndex < 0 || elementIndex >= static_cast<int>(list->size()))
        return std::nullopt;
    auto world = statics->GetWorldData((*list)[elementIndex].worldId);
    // A world without static data gives no address, and UpdateBackground then keeps the present
    // picture.
    if (!world) return std::nullopt;
    return world->worldAssets.background;
}

void WorldsSelector::OnPrevButton() {
    if (ProgressList() && selectedElementIndex > 0) SelectElement(selectedElementIndex - 1);
}

void WorldsSelector::OnNextButton() {
    auto* list = ProgressList();
    // On the last world the tap does nothing, not even a tooltip: with four entries, index 3
    // returns here. Casting before the subtraction makes an empty list give -1 instead of wrapping
    // round to a huge unsigned value.
    if (!list || selectedElementIndex >= static_cast<int>(list->size()) - 1) return;
    if (IsNextWorldUnlocked(selectedElementIndex)) {
        SelectElement(selectedElementIndex + 1);
        return;
    }
    if (auto* ui = UIManager::Instance())
        ui->ShowTooltip(IsNextWorldAvailable(selectedElementIndex)
                            ? GlobalEnums::TooltipId::HomepageWorldNavigationLockedTooltip
                            : GlobalEnums::TooltipId::HomepageWorldNavigationNotAvailableTooltip,
                        true);
}

void WorldsSelector::ActivateCanvasOverrideSortingForNextButton(bool activate) {
    if (auto* canvas = canvasOverrideSortingForNextButton.Get()) canvas->overrideSorting = activate;
}
