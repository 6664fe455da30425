#include "game/scenes/competitions_templates.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/coroutine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/competitions/competition_texts.h"
#include "game/competitions/crown_tournament_button.h"
#include "game/competitions/tournament_popup.h"
#include "game/competitions/tournament_winners_popups.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/competitions/winner_entry.h"
#include "game/minigames/atm_winners_popup.h"
#include "game/player/player_manager.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/hud/crowns_currency_widget.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/red_dot.h"
#include "game/ui/widgets/scroll_rect_infinite_pool.h"

namespace CompetitionsTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector2;
using CashoutRewardType = GlobalEnums::CashoutRewardType;
using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;

const engine::Color kCrownGold{0.95f, 0.6f, 0.1f, 1};
const engine::Color kRoyalePurple{0.6f, 0.35f, 0.9f, 1};
constexpr float kSwitchSeconds = 0.3f;  // the stand-in crown-to-Royale switch

engine::Image* Picture(GameObject* parent, const std::string& name, Vector2 size, Vector2 position,
                       const std::shared_ptr<engine::Sprite>& sprite) {
    auto* image = Box(name, parent, size, position)->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->raycastTarget = false;
    return image;
}

engine::Text* LocalizedLabel(GameObject* parent, const std::string& name, const std::string& term, float size,
                             engine::Color color = engine::Color::White()) {
    auto* label = Label(parent, name, "", size, color);
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}

template <class F>
engine::Button* Action(GameObject* parent, const std::string& name, const std::string& text, Vector2 size,
                       Vector2 position, F&& onTap) {
    auto* button = ButtonWithLabel(parent, name, text, size, position);
    button->AddListener(std::forward<F>(onTap));
    return button;
}

// The crown switch animation stand-in: its end tells the button, which shows the new tier.
class CrownRoyaleSwitch : public engine::Component {
public:
    engine::Ref<CrownTournamentButton> button;
    void Play() { StartCoroutine(Run()); }

private:
    engine::Coroutine Run() {
        co_await engine::WaitForSeconds(kSwitchSeconds);
        if (auto* b = button.Get()) b->OnCrownRoyaleswitchAnimationEnd();
    }
};

CrownObjects TierObjects(GameObject* button, const std::string& name, const std::string& title,
                         engine::Color color) {
    auto* content = GameObject::Create(name, button);
    Stretch(*content);
    CrownObjects objects;
    objects.contentBase = content;
    Label(Box("Title", content, {250, 44}, {0, 50}), "Text", title, 32, color);
    objects.lockedText = Label(Box("Locked", content, {250, 40}, {-60, 0}), "Text", "Locked", 30);
    objects.rankText = Label(Box("Rank", content, {120, 40}, {60, 0}), "Text", "", 34, kButton);
    objects.remainingTimeText = Label(Box("TimeLeft", content, {250, 40}, {0, -50}), "Text", "", 28);
    return objects;
}

// ---------------------------------------------------------------- winners lists

// The recycling list of winner rows that fills the given page.
void BuildWinnersList(GameObject* panel, ATMWinnersPopup& page, Vector2 size, Vector2 position) {
    auto* scrollView = Box("Winners", panel, size, position);
    scrollView->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.2f});
    auto* viewport = GameObject::Create("Viewport", scrollView);
    Stretch(*viewport);
    viewport->AddComponent<engine::RectMask2D>();
    auto* content = GameObject::Create("Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(6);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* list = scrollView->AddComponent<ScrollRectInfinitePool>();
    list->horizontal = false;
    list->inertia = false;
    list->movementType = engine::ScrollRect::MovementType::Clamped;
    list->content = contentRect;
    list->viewport = engine::RectTransform::Of(viewport->transform());
    list->itemPref = WinnerEntryTemplate();
    page.scrollRect = list;
}

// A winners page: a title, the list and the close button.
template <class Page>
Page* WinnersPage(GameObject* parent, const std::string& name, const std::string& title,
                  engine::Color color) {
    auto* go = GameObject::Create(name, parent);
    Stretch(*go);
    auto* page = go->AddComponent<Page>();
    auto* panel = Box("Panel", go, {1000, 1200}, {0, 0});
    panel->AddComponent<engine::Image>()->SetColor(kPanel);
    Label(Box("Title", panel, {900, 120}, {0, 520}), "Text", title, 60, color);
    BuildWinnersList(panel, *page, {960, 880}, {0, 0});
    Action(panel, "Close", "Close", {300, 100}, {0, -520}, [page] { page->OnCloseButton(); });
    go->SetActive(false);  // the container shows its page
    return page;
}

engine::ObjectTemplate CashoutWinnersPopupTemplate() {
    return {"ATMWinnersPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<ATMWinnersPopup>();
                auto* panel = PopupFrame(root, {1000, 1200});
                Label(Box("Title", panel, {900, 120}, {0, 520}), "Text", "Cash-out winners", 60, kButton);
                BuildWinnersList(panel, *popup, {960, 880}, {0, 0});
                Action(panel, "Close", "Close", {300, 100}, {0, -520}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- stand-in pages

template <class T>
const T* Get(const std::optional<T>& record) {
    return record ? &*record : nullptr;
}

std::string TierLine(TournamentType tier, bool leaderboard) {
    auto* player = PlayerManager::Instance();
    if (!player) return "";
    const bool royale = tier == TournamentType::ROYALE;
    const TournamentStatusData* status =
        royale ? static_cast<const TournamentStatusData*>(Get(player->crownRoyaleStatusData))
               : Get(player->crownTournamentStatusData);
    const TournamentSettingsData* settings =
        royale ? static_cast<const TournamentSettingsData*>(Get(player->crownRoyaleSettingsData))
               : Get(player->crownTournamentSettingsData);
    const int crowns = status ? status->crownsTotal : 0;
    if (leaderboard) {
        const int rank = status ? status->userLeaderboardRank : 0;
        return (rank > 0 ? "Your rank " + std::to_string(rank) : std::string("Not ranked yet")) + ", " +
               std::to_string(crowns) + " crowns";
    }
    const int needed = settings ? settings->minCrownsRequired : 0;
    const int jackpot = settings ? settings->cashJackpotAmount : 0;
    return "Crowns " + std::to_string(crowns) + "/" + std::to_string(needed) + " to join, jackpot " +
           CompetitionTexts::CashText(jackpot);
}

// A page whose own view comes later: its title, a line of the tier's standing, the tabs of its
// container and its close button; the leaderboard's pages carry the tier's winners button.
template <class Container>
UIPopup* StandInPage(GameObject* parent, Container* container, const std::string& name,
                     const std::string& title, TournamentType tier, bool leaderboard, bool tabs,
                     const std::string& closeLabel = "Close") {
    auto* go = GameObject::Create(name, parent);
    Stretch(*go);
    auto* page = go->AddComponent<UIPopup>();
    auto* panel = Box("Panel", go, {900, 800}, {0, 0});
    panel->AddComponent<engine::Image>()->SetColor(kPanel);
    Label(Box("Title", panel, {800, 120}, {0, 300}), "Text", title, 56,
          tier == TournamentType::ROYALE ? kRoyalePurple : kCrownGold);
    if (tier != TournamentType::NONE)
        Bind(*go, Label(Box("Standing", panel, {800, 80}, {0, 170}), "Text", "", 38),
             [tier, leaderboard] { return TierLine(tier, leaderboard); });
    if constexpr (requires { container->SwitchPage(1); })
        if (tabs) {
            engine::Ref<Container> owner(container);
            Action(panel, "CrownTab", "Crown", {240, 90}, {-130, 50}, [owner] {
                if (auto* c = owner.Get()) c->SwitchPage(1);
            });
            Action(panel, "RoyaleTab", "Royale", {240, 90}, {130, 50}, [owner] {
                if (auto* c = owner.Get()) c->SwitchPage(2);
            });
        }
    if (leaderboard)
        BuildWinnersButton(panel,
                           tier == TournamentType::ROYALE ? WinnersButton::WinnersType::CrownRoyale
                                                          : WinnersButton::WinnersType::CrownTournament,
                           {300, 90}, {0, -110});
    Action(panel, "Close", closeLabel, {300, 100}, {0, -300}, [page] { page->OnCloseButton(); });
    go->SetActive(false);
    return page;
}

template <class Container>
engine::ObjectTemplate ContainerTemplate(std::string name,
                                         std::function<void(GameObject&, Container&)> pages) {
    return {std::move(name), [pages](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
                auto* container = root.AddComponent<Container>();
                pages(root, *container);
                root.SetActive(false);
            }};
}

}  // namespace

// ---------------------------------------------------------------- HUD buttons

CrownTournamentButton* BuildCrownTournamentButton(GameObject* parent, Vector2 position) {
    auto* go = Box("CrownTournament", parent, {260, 170}, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* tap = go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<CrownTournamentButton>();
    go->AddComponent<engine::Animator>();
    tap->AddListener([button] { button->OnButton(); });
    button->tournamentCrownObjects = TierObjects(go, "CrownTier", "Crown tournament", kCrownGold);
    button->royaleCrownObjects = TierObjects(go, "RoyaleTier", "Crown Royale", kRoyalePurple);
    button->royaleCrownObjects.contentBase->SetActive(false);
    go->AddComponent<CrownRoyaleSwitch>()->button = button;
    return button;
}

void LinkCrownsCounter(CrownsCurrencyWidget& counter, CrownTournamentButton& button) {
    counter.crownTournamentButton = &button;
    engine::Ref<CrownRoyaleSwitch> animation(button.GetComponent<CrownRoyaleSwitch>());
    counter.OnCollectEndAndSwapEffect.AddListener([animation] {
        if (auto* a = animation.Get()) a->Play();
    });
}

VarnelsCashButton* BuildVarnelsCashButton(GameObject* parent, Vector2 size, Vector2 position) {
    auto* holder = Box("VarnelsCash", parent, size, position);
    auto* go = Box("CashTourney", holder, size, {0, 0});
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* tap = go->AddComponent<engine::Button>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1;  // the order of a tutorial lift
    auto* button = go->AddComponent<VarnelsCashButton>();
    button->button = tap;
    button->canvasOverrideSorting = canvas;
    tap->AddListener([button] { button->OnClick(); });
    auto* locked = GameObject::Create("Locked", go);
    Stretch(*locked);
    Label(locked, "Text", "Cash tourney (locked)", 34, kDark);
    button->lockedState = locked;
    auto* open = GameObject::Create("Unlocked", go);
    Stretch(*open);
    Label(open, "Text", "Cash tourney", 40, kDark);
    button->unlockedState = open;
    auto* dot = Box("RedDot", go, {110, 44}, {size.x / 2 - 30, size.y / 2 - 10});
    dot->AddComponent<engine::Image>()->SetColor({0.9f, 0.15f, 0.15f, 1});
    Label(dot, "Text", "Prize!", 26);
    dot->AddComponent<RedDot>()->source = GlobalEnums::RedDotSource::TourneyButton;
    auto* tooltip = Box("LockedTooltip", holder, {620, 100}, {0, size.y / 2 + 70});
    tooltip->AddComponent<engine::Image>()->SetColor(kPanel);
    button->tooltipText =
        LocalizedLabel(tooltip, "Text", "TXT_VARNELS_CASH_LOCKED", 32)->GetComponent<engine::Localize>();
    button->unlockTooltip = tooltip;
    tooltip->SetActive(false);
    return button;
}

WinnersButton* BuildWinnersButton(GameObject* parent, WinnersButton::WinnersType type, Vector2 size,
                                  Vector2 position) {
    auto* go = Box("WinnersButton", parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* tap = go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<WinnersButton>();
    button->type = type;
    button->defaultSprite = ColourSprite("DefaultWinner", {0.7f, 0.7f, 0.7f, 1});
    button->profileImage = Picture(go, "LatestWinner", {size.y - 16, size.y - 16},
                                   {-size.x / 2 + size.y / 2, 0}, button->defaultSprite);
    Label(Box("Text", go, {size.x - size.y, size.y}, {size.y / 2, 0}), "Text", "Winners", 40, kDark);
    tap->AddListener([button] { button->OnWinnersButton(); });
    return button;
}

engine::ObjectTemplate WinnerEntryTemplate() {
    return {"WinnerEntry", [](GameObject& root) {
                root.AddComponent<engine::RectTransform>();
                root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(100);
                root.AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.06f});
                auto* row = root.AddComponent<WinnerEntry>();
                row->playerIcon = Picture(&root, "Picture", {80, 80}, {-420, 0},
                                          ColourSprite("DefaultPlayer", {0.7f, 0.7f, 0.7f, 1}));
                row->playerNameText = Label(Box("Name", &root, {220, 60}, {-250, 0}), "Text", "", 34);
                row->locationText = Label(Box("Country", &root, {220, 60}, {-30, 0}), "Text", "", 30);
                row->cashText = Label(Box("Cash", &root, {180, 60}, {170, 0}), "Text", "", 34, kButton);
                row->timePastText = LocalizedLabel(&root, "TimePast", "TXT_WINNER_TIME_PAST", 28);
                engine::RectTransform::Of(row->timePastText->transform())
                    ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {140, 60}, {320, 0});
                // One icon per prize kind; the row shows the one of its prize.
                const std::pair<CashoutRewardType, const char*> kinds[] = {
                    {CashoutRewardType::ATM_CASH_PCT, "Cash"},   {CashoutRewardType::ATM_JACKPOT, "Jackpot"},
                    {CashoutRewardType::GIFT_CARD, "Gift card"}, {CashoutRewardType::TOKENS, "Tokens"},
                    {CashoutRewardType::ROLLS, "Rolls"},
                };
                for (const auto& [kind, caption] : kinds) {
                    auto* icon = Box(std::string("Icon") + caption, &root, {90, 60}, {430, 0});
                    auto* image = icon->AddComponent<engine::Image>();
                    image->SetColor(kPanel);
                    image->raycastTarget = false;
                    Label(icon, "Text", caption, 22);
                    row->cashoutIconTypes.push_back({kind, image});
                }
            }};
}

// ---------------------------------------------------------------- containers

void Configure(UIManager& ui) {
    auto setPopup = [&ui](UIPopupId id, engine::ObjectTemplate t) { SetPopupTemplate(ui, id, std::move(t)); };
    constexpr auto CROWN = TournamentType::CROWN;
    constexpr auto ROYALE = TournamentType::ROYALE;
    constexpr auto NONE = TournamentType::NONE;

    setPopup(UIPopupId::ATMWinnersPopup, CashoutWinnersPopupTemplate());
    setPopup(UIPopupId::TournamentEntryPopup,
             ContainerTemplate<TournamentEntryPopup>(
                 "TournamentEntryPopup", [=](GameObject& root, TournamentEntryPopup& c) {
                     c.crownTournament =
                         StandInPage(&root, &c, "CrownPage", "Crown tournament", CROWN, false, true);
                     c.royaleTournament =
                         StandInPage(&root, &c, "RoyalePage", "Crown Royale", ROYALE, false, true);
                 }));
    setPopup(UIPopupId::TournamentWinnersPopup,
             ContainerTemplate<TournamentWinnersPopup>(
                 "TournamentWinnersPopup", [](GameObject& root, TournamentWinnersPopup& c) {
                     c.crownTournament = WinnersPage<CrownTournamentWinnersPopup>(
                         &root, "CrownPage", "Crown tournament winners", kCrownGold);
                     c.royaleTournament = WinnersPage<RoyaleTournamentWinnersPopup>(
                         &root, "RoyalePage", "Crown Royale winners", kRoyalePurple);
                 }));
    setPopup(UIPopupId::TournamentResultsPopup,
             ContainerTemplate<TournamentResultsPopup>(
                 "TournamentResultsPopup", [=](GameObject& root, TournamentResultsPopup& c) {
                     c.crownTournament = StandInPage(&root, &c, "CrownPage", "Crown tournament results", NONE,
                                                     false, false, "Continue");
                     c.royaleTournament = StandInPage(&root, &c, "RoyalePage", "Crown Royale results", NONE,
                                                      false, false, "Continue");
                 }));
    setPopup(UIPopupId::TournamentRewardsPopup,
             ContainerTemplate<TournamentRewardsPopup>(
                 "TournamentRewardsPopup", [=](GameObject& root, TournamentRewardsPopup& c) {
                     c.crownTournament = StandInPage(&root, &c, "CrownPage", "Crown tournament rewards", NONE,
                                                     false, false, "Continue");
                     c.royaleTournament = StandInPage(&root, &c, "RoyalePage", "Crown Royale rewards", NONE,
                                                      false, false, "Continue");
                 }));
    setPopup(UIPopupId::TournamentLeaderboardPopup,
             ContainerTemplate<TournamentLeaderboardPopup>(
                 "TournamentLeaderboardPopup", [=](GameObject& root, TournamentLeaderboardPopup& c) {
                     c.crownTournament =
                         StandInPage(&root, &c, "CrownPage", "Crown tournament", CROWN, true, true);
                     c.royaleTournament =
                         StandInPage(&root, &c, "RoyalePage", "Crown Royale", ROYALE, true, true);
                 }));
    setPopup(UIPopupId::TournamentConsolationPopup,
             ContainerTemplate<TournamentConsolationPopup>(
                 "TournamentConsolationPopup", [=](GameObject& root, TournamentConsolationPopup& c) {
                     c.crownTournament = StandInPage(&root, &c, "CrownPage", "Better luck next time", NONE,
                                                     false, false, "Continue");
                 }));
}

}  // namespace CompetitionsTemplates
