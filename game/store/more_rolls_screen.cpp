/*
 * Places the configured options into a view's holders, for the full screen and for the popup. Both
 * views share Place and pass it a callback that finishes each new option in their own way. Each
 * view does this once, on its first enable, so later changes must be applied to what is already
 * placed; the screen does so for the connect option when game data arrives. The popup also keeps
 * the player's flag that tells options which view they are in.
 */
#include "game/store/more_rolls_screen.h"

#include <string>

#include "game/player/player_manager.h"

namespace {

using ButtonId = GlobalEnums::MoreRollsButtonId;

}  // namespace

size_t MoreRollsOptions::Place(const Placed& placed) {
    // When the shared configuration is set it replaces the lists held here; otherwise the lists
    // already in this struct are used.
    if (moreRollsConfigDataSO) {
        androidConfig = moreRollsConfigDataSO->androidConfig;
        iOSConfig = moreRollsConfigDataSO->iOSConfig;
    }
    auto* player = PlayerManager::Instance();
    const bool socialSignIn = player && !player->GetSocialId().empty();
    size_t h = 0;
    const auto& list = androidConfig.buttonsConfigList;
    // Two positions advance separately: j walks the entries and h the holders. With four holders
    // and five active entries for a player who is signed in, a connect entry at j = 0 is skipped,
    // entries 1 to 3 take holders 0 to 2, and entry 4 is dropped although holder 3 is free.
    for (size_t j = 0; j < list.size(); ++j) {
        const auto& entry = list[j];
        if (entry.buttonId == ButtonId::ConnectYourAccount && socialSignIn) continue;
        // The bound is the entry's position, not the next free holder: an entry that comes too late
        // in the list is never placed, even where skipped entries left holders free.
        if (j >= buttonsHoldersList.size() || h >= buttonsHoldersList.size() || !entry.isActive) continue;
        auto* holder = buttonsHoldersList[h].Get();
        if (!holder) continue;
        auto* made = moreRollsButtonTemplate ? engine::Instantiate(moreRollsButtonTemplate, holder) : nullptr;
        auto* option = made ? made->GetComponent<MoreRollsButton>() : nullptr;
        if (option) placed(*option, *holder, entry);
        ++h;
    }
    return h;
}

// ------------------------------------------------------------------ the screen

void MoreRollsScreen::OnEnable() {
    // Options are built only once, because a second pass would add another set to the same
    // holders.
    if (!isConfigured) {
        options.Place([this](MoreRollsButton& option, engine::GameObject& holder, const MoreRollsButtonConfigData& entry) {
            option.SetConfig(entry, nullptr);
            // Remembered so that a sign-in made after the options were placed can still take this
            // one away.
            if (entry.buttonId == ButtonId::ConnectYourAccount) socialConnectHolder = &holder;
        });
        isConfigured = true;
    }
    if (auto* player = PlayerManager::Instance()) {
        player->OnGetGameDataComplete.Add(this, &MoreRollsScreen::OnGetGameDataComplete);
        subscribedPlayer_ = player;
    }
}

void MoreRollsScreen::OnDisable() {
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnGetGameDataComplete.Remove(this, &MoreRollsScreen::OnGetGameDataComplete);
    subscribedPlayer_ = nullptr;
}

void MoreRollsScreen::OnGetGameDataComplete() {
    auto* player = PlayerManager::Instance();
    // Game data can arrive many times, and only an answer that leaves the player with a social id
    // matters here. The other options keep their places, so the hidden holder leaves its position
    // unused.
    if (!isConfigured || !player || player->GetSocialId().empty()) return;
    if (auto* holder = socialConnectHolder.Get()) holder->SetActive(false);
}

// ------------------------------------------------------------------ the popup

void GetMoreRollsPopup::OnEnable() {
    if (!configured_) Configure();
    if (auto* player = PlayerManager::Instance()) {
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Get More Rolls")}});
        // Options read this flag to name their source and to decide whether to close the popup
        // after a flight, so it has to be true for as long as the popup is enabled.
        player->IsFromMoreRollsPopup = true;
    }
}

void GetMoreRollsPopup::OnDisable() {
    if (auto* player = PlayerManager::Instance()) player->IsFromMoreRollsPopup = false;
}

void GetMoreRollsPopup::Configure() {
    configured_ = true;
    const size_t used = options.Place([this](MoreRollsButton& option, engine::GameObject& holder,
                                             const MoreRollsButtonConfigData& entry) {
        holder.SetActive(true);
        // SetConfig adds the action's listener first, and the closing listener below is added
        // after it.
        option.SetConfig(entry, this);
        // The video's option closes the popup itself, once its rolls have flown.
        if (entry.buttonId == ButtonId::WatchAVideo) return;
        if (auto* button = option.button.Get()) {
            engine::Ref<GetMoreRollsPopup> self(this);
            button->AddListener([self] {
                if (auto* popup = self.Get()) popup->OnCloseButton();
            });
        }
    });
    // Place returns how many holders it used, counted from the front, so the rest are the unused
    // ones: with five holders and three used, 3 and 4 are switched off.
    for (size_t h = used; h < options.buttonsHoldersList.size(); ++h)
        if (auto* holder = options.buttonsHoldersList[h].Get()) holder->SetActive(false);
}
