/*
 * Fills the carousel it inherits with one element per world in the player's progress list and
 * marks the selected one as locked or coming soon. Restart creates the elements in list order and
 * gives each its world id as custom data. Later steps go from the selected element to that id, and
 * from there to the static data for pictures or to the player manager for the status.
 */
#include "game/homepage/worlds_slider.h"

#include "engine/core/log.h"
#include "game/core/global_enums.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"

namespace {

using WorldStatus = GlobalEnums::WorldStatus;

std::shared_ptr<const WorldData> CatalogueWorld(const MyCustomData* data) {
    // The cast gives null both for missing data and for data of another type, so callers can pass
    // an element's data unchecked.
    auto* world = dynamic_cast<const WorldsSliderItemCustomData*>(data);
    auto* statics = StaticDataManager::Instance();
    return world && statics ? statics->GetWorldData(world->worldId) : nullptr;
}

void Show(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}

}  // namespace

void WorldsSliderItem::UpdateUI() {
    auto world = CatalogueWorld(myCustomData.Get());
    if (!world || !image.Get()) return;
    StartCoroutine(Utils::LoadSpriteOnImage(image, world->worldAssets.thumbnail));
}

std::optional<std::string> WorldsSliderItem::GetBackgroundSpriteAddress() const {
    auto world = CatalogueWorld(myCustomData.Get());
    if (!world) return std::nullopt;
    return world->worldAssets.background;
}

void WorldsSlider::Restart() {
    Glidereel_Scroll::Restart();
    auto* player = PlayerManager::Instance();
    if (!player || player->playerData.worldDefinitionDTOs.empty()) return;
    for (const auto& world : player->playerData.worldDefinitionDTOs) CreateButtonOnRuntime(world.worldId);
    selectedElementID = 0;
    UpdateAll();
    // CreateButtonOnRuntime adds to buttons, not to elements, so created buttons alone do not
    // prove that front() below has something to return.
    if (elements.empty()) return;
    selectedElementAtStart = elements.front();
    if (!selectRandomAtStart) {
        if (!selectedElementAtStart) {
            engine::Log::Warning("No start element assigned to the world carousel: a random one is selected");
            StartSelectRandom();
        } else {
            StartCoroutine(IE_InitializeWithElement());
        }
    }
    // Paints the marks for the starting world without relying on a selection change to do it.
    UpdateSelection();
}

void WorldsSlider::CreateButtonOnRuntime(const std::string& worldId) {
    auto* row = parentImagesList.Get();
    if (!row || !imageElementUI) return;
    auto* button = engine::Instantiate(imageElementUI, row->gameObject());
    button->name = worldId;
    auto* item = button->GetComponent<MyCustomElementUI>();
    if (item) {
        // The id has to be stored before UpdateUI runs, since the thumbnail is looked up by it.
        if (auto* data = dynamic_cast<WorldsSliderItemCustomData*>(item->myCustomData.Get()))
            data->worldId = worldId;
        if (auto* world = dynamic_cast<WorldsSliderItem*>(item)) world->UpdateUI();
    }
    // Elements are appended in creation order, and UpdateSelection indexes this list with
    // selectedElementID; adding in another order would show one world's status on another.
    buttons.emplace_back(button);
}

void WorldsSlider::UpdateSelection() {
    if (selectedElementID < 0 || selectedElementID >= static_cast<int>(buttons.size())) return;
    auto* selected = buttons[selectedElementID].Get();
    auto* item = selected ? selected->GetComponent<MyCustomElementUI>() : nullptr;
    auto* data = item ? dynamic_cast<WorldsSliderItemCustomData*>(item->myCustomData.Get()) : nullptr;
    if (!data) return;
    auto* player = PlayerManager::Instance();
    // Without a manager the status is unknown, so the marks are hidden rather than left over from
    // the world selected before.
    if (!player) {
        Show(comingSoonText.Get(), false);
        Show(lockedText.Get(), false);
        Show(unavailableLayer.Get(), false);
        return;
    }
    WorldStatus status = player->GetWorldProgressStatus(data->worldId);
    Show(comingSoonText.Get(), status == WorldStatus::ComingSoon);
    Show(lockedText.Get(), status == WorldStatus::Locked);
    // The layer goes with either text: Locked shows lockedText and the layer, ComingSoon shows
    // comingSoonText and the layer, and other statuses hide all three.
    Show(unavailableLayer.Get(), status == WorldStatus::Locked || status == WorldStatus::ComingSoon);
}

void WorldsSlider::OnSelectionChange() {
    Glidereel_Scroll::OnSelectionChange();
    UpdateSelection();
}

engine::Coroutine WorldsSlider::SetBackgroundSprite() {
    auto* selected = dynamic_cast<WorldsSliderItem*>(SelectedElement());
    auto address = selected ? selected->GetBackgroundSpriteAddress() : std::nullopt;
    // Awaiting the load keeps this coroutine running until the load has finished; without an
    // address or an image it ends at once and the backdrop stays.
    if (address && backgroundImage) co_await Utils::LoadSpriteOnImage(backgroundImage, *address);
}
