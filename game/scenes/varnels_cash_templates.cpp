/*
 * Builds the VarnelsCash screen with its tourneys and results tabs, and the leaderboard and
 * prize-pool popups. Small helpers place texts, localized texts, markers and buttons, and the row
 * and popup templates store the results in the fields of their components, which can then fill in
 * values and switch parts on and off. Rows are not created here: each tab or popup gets a
 * scrolling column and a row template to fill it with. Parts that are alternatives to each other
 * often share one position, so their visibility has to be switched together. Configure hands the
 * finished templates to the UI manager.
 */
#include "game/scenes/varnels_cash_templates.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/competitions/tourney_leaderboard_popup.h"
#include "game/competitions/tourney_prize_pool_popup.h"
#include "game/competitions/varnels_cash_results_tab.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/red_dot.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/tab_list.h"

namespace VarnelsCashTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector2;
using CurrencyType = GlobalEnums::CurrencyType;
using TabItemId = GlobalEnums::TabItemId;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

const engine::Color kRow{0.22f, 0.26f, 0.40f, 1};
const engine::Color kCash{0.35f, 0.85f, 0.45f, 1};
const engine::Color kMuted{0.7f, 0.72f, 0.8f, 1};

// Joins creating a button and attaching its listener in one call. The button is returned for
// callers that must show, hide or store it; others ignore it.
engine::Button* Action(GameObject* parent, const std::string& name, const std::string& text, Vector2 size,
                       Vector2 at, std::function<void()> action) {
    auto* button = ButtonWithLabel(parent, name, text, size, at);
    button->AddListener(std::move(action));
    return button;
}

// The box fixes size and place, and the text sits on a child of it. The returned text is therefore
// not the placed object itself, which matters when something has to be hidden as a whole.
engine::Text* TextAt(GameObject* parent, const std::string& name, const std::string& text, Vector2 size, Vector2 at,
                     float fontSize, engine::Color color = engine::Color::White()) {
    return Label(Box(name, parent, size, at), "Text", text, fontSize, color);
}

// Starts with an empty text and lets the term supply the words. The Localize component is
// returned, not the text, so that callers can add a hook or keep it for later updates.
engine::Localize* LocalizedAt(GameObject* parent, const std::string& name, const std::string& term, Vector2 size,
                              Vector2 at, float fontSize, engine::Color color = engine::Color::White()) {
    auto* label = Label(Box(name, parent, size, at), "Text", "", fontSize, color);
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

GameObject* Marker(GameObject* parent, const std::string& name, const std::string& text, Vector2 size, Vector2 at,
                   float fontSize, engine::Color color = engine::Color::White()) {
    // Steps from the text up to the box that TextAt made and returns that, so switching the marker
    // off takes the whole box with it.
    return TextAt(parent, name, text, size, at, fontSize, color)->gameObject()->parent();
}

// Ties a text to the currency it stands for. The prefix, such as "Prize pool: $", is kept in the
// element and not written into the text, which stays empty until an amount is set.
RewardElement Amount(GameObject* parent, const std::string& name, CurrencyType currency, const std::string& prefix,
                     Vector2 size, Vector2 at, float fontSize, engine::Color color) {
    RewardElement element;
    element.currencyType = currency;
    element.rewardCurrencyText = prefix;
    element.rewardAmountText = TextAt(parent, name, "", size, at, fontSize, color);
    return element;
}

// A vertical scroll view over a column that grows with its rows; returns the column.
GameObject* ScrollColumn(GameObject* parent, Vector2 size, Vector2 at, float spacing, int topPadding,
                         engine::ScrollRect** scroll = nullptr, engine::VerticalLayoutGroup** group = nullptr) {
    // Three nested objects: the view carries the background and the scroll logic, the viewport
    // cuts off what lies outside, and the content holds the rows and is what moves.
    auto* view = Box("Scroll", parent, size, at);
    view->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.15f});
    auto* viewport = GameObject::Create("Viewport", view);
    Stretch(*viewport);
    viewport->AddComponent<engine::RectMask2D>();
    auto* content = GameObject::Create("Content", viewport);
    auto* rect = content->AddComponent<engine::RectTransform>();
    // With the pivot at the top centre and the anchors along the viewport's top edge, the column
    // keeps its top in place and grows downwards as rows are added.
    rect->SetPivot({0.5f, 1});
    rect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Rows keep the heights they bring along and are not stretched to fill spare room, so a short
    // list stays packed at the top.
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlHeight(false);
    layout->SetSpacing(spacing);
    layout->SetPadding({0, 0, topPadding, 0});
    // Makes the content as tall as its rows, padding and spacing need. With a fixed height there
    // would be nothing to scroll. Three rows of 240 with spacing 16 and top padding 10 come to
    // 762.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* list = view->AddComponent<engine::ScrollRect>();
    list->horizontal = false;
    // No glide after release and no pull past the ends: the list stops where the finger leaves it.
    list->inertia = false;
    list->movementType = engine::ScrollRect::MovementType::Clamped;
    list->content = rect;
    list->viewport = engine::RectTransform::Of(viewport->transform());
    // Both outputs are optional; callers that need only the column leave them out.
    if (scroll) *scroll = list;
    if (group) *group = layout;
    return content;
}

// States the height twice: as the rect's own size, which the column leaves alone because it does
// not control child heights, and as the preferred height for layout. Changing one without the
// other could make rows overlap or leave gaps.
void RowRoot(GameObject& root, float height) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({980, height});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(height);
}

// ---------------------------------------------------------------- the tourneys tab

engine::ObjectTemplate AvailableEntryTemplate() {
    return {"TourneyAvailableEntry", [](GameObject& root) {
                RowRoot(root, 240);
                auto* background = root.AddComponent<engine::Image>();
                background->SetColor(kRow);
                // The background covers the whole row, so it is kept from taking touches.
                background->raycastTarget = false;
                auto* row = root.AddComponent<TourneyAvailableEntry>();
                row->tourneyBackgroundImage = background;
                // The name, like the free marker and the prizes below, goes into a list, so the
                // row's code can treat one or several such elements alike.
                row->tourneyNameText.push_back(TextAt(&root, "Name", "", {560, 60}, {-190, 80}, 44, kButton));
                row->freeElements.push_back(Marker(&root, "Free", "FREE", {160, 50}, {230, 80}, 34, kCash));
                row->limitedTimeOnlyElement = Marker(&root, "LimitedTime", "Limited time", {200, 50}, {400, 80}, 28);
                row->entryFeeText = Amount(&root, "EntryFee", CurrencyType::ROLLS, "Entry fee (rolls): ", {440, 50},
                                           {-250, 20}, 32, engine::Color::White());
                row->numberOfPlayersText =
                    LocalizedAt(&root, "Players", "TXT_TOURNEY_PLAYERS", {300, 50}, {200, 20}, 32, kMuted);
                // The three prize lines lie on the same spot, one for each currency, and would
                // print over each other if more than one were filled and visible. Each carries its
                // currency type, by which it can be told apart.
                row->prizePoolRewards.push_back(Amount(&root, "CashPrize", CurrencyType::ATM_CASH, "Prize pool: $",
                                                       {440, 50}, {-250, -40}, 34, kCash));
                row->prizePoolRewards.push_back(Amount(&root, "RollsPrize", CurrencyType::ROLLS,
                                                       "Prize pool (rolls): ", {440, 50}, {-250, -40}, 34, kCash));
                row->prizePoolRewards.push_back(Amount(&root, "TokensPrize", CurrencyType::TOKENS,
                                                       "Prize pool (tokens): ", {440, 50}, {-250, -40}, 34, kCash));
                auto* canvas = root.AddComponent<engine::Canvas>();
                canvas->sortingOrder = 1;  // the order of a tutorial lift
                row->canvasOverrideSorting = canvas;
                // Only the Prizes button goes into nonPlayButtons. The Play button below is left
                // out of that list and stays usable when the others are treated as a group.
                row->nonPlayButtons.push_back(
                    Action(&root, "Prizes", "Prizes", {220, 80}, {160, -70}, [row] { row->OnEntryButton(); }));
                Action(&root, "Play", "Play", {220, 80}, {390, -70}, [row] { row->OnPlayButton(); });
            }};
}

VarnelsCashScreenTourneysTab* BuildTourneysTab(GameObject* parent) {
    auto* go = Box("TourneysTab", parent, {1000, 1260}, {0, -130});
    auto* tab = go->AddComponent<VarnelsCashScreenTourneysTab>();
    engine::ScrollRect* scroll = nullptr;
    // The returned column becomes the parent for rows, while the scroll view comes back through
    // the pointer, since the tab needs both.
    tab->availableTourneyItemsParent = ScrollColumn(go, {1000, 1260}, {0, 0}, 16, 10, &scroll);
    tab->scrollRect = scroll;
    tab->availableTourneyEntryTemplate = AvailableEntryTemplate();
    // Starts hidden so that the two tabs, which occupy the same area, do not show together.
    go->SetActive(false);  // its tab shows it
    return tab;
}

// ---------------------------------------------------------------- the results tab

engine::ObjectTemplate GroupLabelTemplate(const std::string& name, const std::string& text) {
    // The text is captured by copy, because the parameter is a reference that may be gone when the
    // template is built.
    return {name, [text](GameObject& root) {
                RowRoot(root, 70);
                Label(&root, "Text", text, 40, kButton);
                root.SetActive(false);  // the tab shows its copy
            }};
}

engine::ObjectTemplate ResultsEntryTemplate() {
    return {"TourneyResultsEntry", [](GameObject& root) {
                RowRoot(root, 240);
                auto* background = root.AddComponent<engine::Image>();
                background->SetColor(kRow);
                background->raycastTarget = false;
                auto* row = root.AddComponent<TourneyResultsEntry>();
                row->tourneyBackgroundImage = background;
                row->tourneyNameText.push_back(TextAt(&root, "Name", "", {560, 60}, {-190, 80}, 44, kButton));
                TextAt(&root, "PlaceLabel", "Place", {120, 50}, {200, 80}, 30, kMuted);
                row->rankText = TextAt(&root, "Place", "", {100, 50}, {310, 80}, 40);
                row->numberOfPlayersText =
                    LocalizedAt(&root, "Players", "TXT_TOURNEY_PLAYERS", {300, 50}, {-300, 20}, 32, kMuted);
                // Stores the box around the text, so the ongoing line can be switched off as a
                // whole. The time-passed line shares its place but is stored as the Localize
                // component itself, whose text can be updated.
                row->ongoingText = LocalizedAt(&root, "Ongoing", "TXT_TOURNEY_ONGOING", {300, 50}, {60, 20}, 32)
                                       ->gameObject()
                                       ->parent();
                row->timePassedText =
                    LocalizedAt(&root, "TimePassed", "TXT_TOURNEY_TIME_PAST", {300, 50}, {60, 20}, 32, kMuted);
                row->inProgressElement =
                    Marker(&root, "InProgress", "Waiting for the other players", {600, 50}, {-180, -40}, 30);
                // Holder for everything that belongs to a finished tourney. Hiding it removes both
                // the no-prize line and the prize, whatever their own state.
                auto* completed = Box("Completed", &root, {980, 120}, {0, -50});
                row->completedElement = completed;
                row->completedNoRewardElement = Marker(completed, "NoPrize", "No prize this time", {500, 50},
                                                       {-240, 10}, 30, kMuted);
                // The prize box has the same size and place as the no-prize line, so the two are
                // alternatives. Inside it, the cash and rolls amounts overlap in the same way.
                auto* reward = Box("Prize", completed, {500, 50}, {-240, 10});
                row->completedRewardElement = reward;
                row->rewardElements.push_back(
                    Amount(reward, "CashPrize", CurrencyType::ATM_CASH, "You won $", {500, 50}, {0, 0}, 34, kCash));
                row->rewardElements.push_back(Amount(reward, "RollsPrize", CurrencyType::ROLLS, "Rolls won: ",
                                                     {500, 50}, {0, 0}, 34, kCash));
                // Standings and Collect are attached to the row itself and not to the completed
                // holder, so hiding that holder does not remove them. Only Collect is stored, so
                // only it can be switched through the component.
                Action(&root, "Standings", "Standings", {240, 80}, {150, -70}, [row] { row->OnEntryButton(); });
                row->collectButton =
                    Action(&root, "Collect", "Collect", {220, 80}, {390, -70}, [row] { row->OnCollectButton(); });
            }};
}

VarnelsCashScreenResultsTab* BuildResultsTab(GameObject* parent) {
    auto* go = Box("ResultsTab", parent, {1000, 1260}, {0, -130});
    auto* tab = go->AddComponent<VarnelsCashScreenResultsTab>();
    // The scroll view is not asked for here, unlike in the tourneys tab; this tab keeps only the
    // column its rows go under.
    tab->resultsTourneyItemsParent = ScrollColumn(go, {1000, 1260}, {0, 0}, 16, 10);
    tab->resultsTourneyEntryTemplate = ResultsEntryTemplate();
    // The two headings are templates too, so they can be placed in the column between the groups
    // of rows. Their copies start hidden and take 70 units of height once shown.
    tab->currentTournamentsLabel = GroupLabelTemplate("CurrentTournamentsLabel", "Current tourneys");
    tab->completedTournamentsLabel = GroupLabelTemplate("CompletedTournamentsLabel", "Completed tourneys");
    go->SetActive(false);
    return tab;
}

// ---------------------------------------------------------------- the screen

TabItem* Tab(GameObject* bar, TabList& list, TabItemId id, const std::string& title, Vector2 at,
             TabItemContentView* content) {
    // The title also names the object: "Results" gives "TabResults".
    auto* go = Box(std::string("Tab") + title, bar, {440, 100}, at);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* tab = go->AddComponent<TabItem>();
    tab->itemId = id;
    // The selected look names the tab in brackets; the other look is its plain name.
    tab->selectedUI = Marker(go, "Selected", "[ " + title + " ]", {440, 100}, {0, 0}, 42, kButton);
    // Both looks fill the same area as the tab, so exactly one of them should be active at a time.
    tab->unselectedUI = Marker(go, "Unselected", title, {440, 100}, {0, 0}, 40);
    tab->contentView = content;
    go->AddComponent<engine::Button>()->AddListener([tab] { tab->OnButton(); });
    // Tabs enter the list in the order of the calls, here Tourneys first and Results second.
    list.itemList.push_back(tab);
    return tab;
}

engine::ObjectTemplate VarnelsCashScreenTemplate() {
    return {"VarnelsCashScreen", [](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor(kBackground);
                auto* screen = root.AddComponent<VarnelsCashScreen>();
                // The HUD is attached to the screen component, so it has to come after that
                // component is added. It shows rolls and cash, the currencies this screen deals
                // in.
                HudTemplates::BuildMenusHud(*screen, {CurrencyType::ROLLS, CurrencyType::ATM_CASH});
                TextAt(&root, "Title", "<b>VarnelsCash</b>", {700, 110}, {0, 700}, 68, kButton);
                // The contents are built before the tab bar because each tab item stores a pointer
                // to the view it opens.
                auto* tourneys = BuildTourneysTab(&root);
                auto* results = BuildResultsTab(&root);
                auto* bar = Box("Tabs", &root, {1000, 110}, {0, 580});
                auto* list = bar->AddComponent<TabList>();
                Tab(bar, *list, TabItemId::VarnelsCashScreenTourneysTab, "Tourneys", {-240, 0}, tourneys);
                auto* resultsTab =
                    Tab(bar, *list, TabItemId::VarnelsCashScreenResultsTab, "Results", {240, 0}, results);
                // The dot hangs on the Results tab item and not on the screen, so it stays with
                // that tab wherever the bar is placed. Its source ties it to tourney results.
                auto* dot = Box("RedDot", resultsTab->gameObject(), {110, 44}, {180, 40});
                dot->AddComponent<engine::Image>()->SetColor({0.9f, 0.15f, 0.15f, 1});
                Label(dot, "Text", "Prize!", 26);
                dot->AddComponent<RedDot>()->source = GlobalEnums::RedDotSource::TourneyResults;
                // The list is handed over after both tabs are in it.
                screen->tabList = list;
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- the leaderboard popup

engine::ObjectTemplate LeaderboardEntryTemplate() {
    return {"TourneyLeaderboardEntry", [](GameObject& root) {
                RowRoot(root, 96);
                auto* row = root.AddComponent<TourneyLeaderboardEntry>();
                auto* background = root.AddComponent<engine::Image>();
                background->raycastTarget = false;
                row->background = background;
                // Two colour sprites for the same background, so the player's own row can be told
                // from the others by swapping the sprite instead of building another row.
                row->backgroundGeneric = ColourSprite("LeaderboardRow", kRow);
                row->backgroundCurrentUser = ColourSprite("LeaderboardRowMine", {0.45f, 0.35f, 0.1f, 1});
                // Shared by ring, avatar and badge. It captures the root by reference, which is
                // fine because it is called only while this function runs.
                auto image = [&root](const std::string& name, Vector2 size, Vector2 at) {
                    auto* picture = Box(name, &root, size, at)->AddComponent<engine::Image>();
                    picture->raycastTarget = false;
                    return picture;
                };
                // The ring is 84 wide and the avatar 72 on the same centre, so 6 units of ring
                // remain visible on each side. The ring is created first, so that the avatar lies
                // over it.
                row->placementRingImage = image("Ring", {84, 84}, {-300, 0});
                row->avatar = image("Avatar", {72, 72}, {-300, 0});
                row->defaultAvatar = ColourSprite("DefaultPlayer", {0.7f, 0.7f, 0.7f, 1});
                row->missingAvatar = ColourSprite("MissingPlayer", {0.3f, 0.3f, 0.3f, 1});
                row->placementBadge = image("Badge", {70, 70}, {-400, 0});
                // The place number is a child of the badge, so hiding the badge hides the number
                // with it.
                row->placementText = TextAt(row->placementBadge->gameObject(), "Place", "", {70, 70}, {0, 0}, 34);
                // Order matters here: the entries are appended as they stand, giving gold at index
                // 0, silver at 1, bronze at 2 and the white style for other places at 3.
                const struct {
                    const char* name;
                    engine::Color color;
                } kStyles[] = {{"Gold", {1, 0.82f, 0.2f, 1}},
                               {"Silver", {0.8f, 0.8f, 0.85f, 1}},
                               {"Bronze", {0.8f, 0.5f, 0.25f, 1}},
                               {"Other", engine::Color::White()}};
                // Each style becomes one entry with a ring sprite, a badge sprite and the plain
                // colour. The name is added to the prefix, so gold uses "RingGold" and
                // "BadgeGold".
                for (const auto& style : kStyles)
                    row->placementSprites.push_back({ColourSprite(std::string("Ring") + style.name, style.color),
                                                     ColourSprite(std::string("Badge") + style.name, style.color),
                                                     style.color});
                row->crown = Marker(&root, "Crown", "Crown", {100, 40}, {-300, 40}, 24, kButton);
                // Name and score share one box, so a row that has no player yet can hide both by a
                // single switch. The searching text uses the same middle area in the meantime.
                auto* named = Box("Played", &root, {560, 96}, {0, 0});
                row->objectsHiddenUntilInProgress.push_back(named);
                row->userName = TextAt(named, "Name", "", {300, 60}, {-80, 0}, 36);
                row->score = TextAt(named, "Score", "", {160, 60}, {180, 0}, 36, kButton);
                row->waitingTextSearching =
                    Marker(&root, "Searching", "Searching for a player...", {500, 60}, {0, 0}, 32, kMuted);
                row->waitingTextPlaying = Marker(&root, "Playing", "Playing...", {200, 60}, {360, 0}, 30, kMuted);
                // Cash and currency prizes take the same place at the right end of the row, so
                // only one kind fits at a time. The cash box is also listed among the parts hidden
                // until the tourney is complete.
                auto* cash = Box("CashPrize", &root, {200, 60}, {380, 0});
                row->objectsHiddenUntilComplete.push_back(cash);
                row->cashPrize = cash;
                // Three texts lie exactly on top of each other: a dark base, the green amount, and
                // a white one with alpha 0, which stays invisible until its colour is changed. All
                // three need the same words to line up.
                row->cashPrizeBaseText = TextAt(cash, "Base", "", {200, 60}, {0, 0}, 36, kDark);
                row->cashPrizeText = TextAt(cash, "Amount", "", {200, 60}, {0, 0}, 36, kCash);
                row->cashPrizeGradientText = TextAt(cash, "Gradient", "", {200, 60}, {0, 0}, 36, {1, 1, 1, 0});
                auto* currency = Box("CurrencyPrize", &root, {200, 60}, {380, 0});
                row->currencyPrize = currency;
                row->currencyPrizeImage = Box("Picture", currency, {50, 50}, {-70, 0})->AddComponent<engine::Image>();
                row->currencyPrizeText = TextAt(currency, "Amount", "", {140, 60}, {30, 0}, 36, kCash);
            }};
}

engine::ObjectTemplate LeaderboardPopupTemplate() {
    return {"TourneyLeaderboardPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<TourneyLeaderboardPopup>();
                auto* panel = PopupFrame(root, {1000, 1600});
                auto* title = LocalizedAt(panel, "Title", "TXT_TOURNEY_LEADERBOARD_TITLE", {900, 90}, {0, 720}, 56, kButton);
                // The popup's method is called when the text is localized, so it can work its own
                // values into the title. The event id line below works the same way.
                title->onLocalize.Add(popup, &TourneyLeaderboardPopup::OnUpdateTitleText);
                auto* id = LocalizedAt(panel, "EventId", "TXT_TOURNEY_EVENT_ID", {900, 50}, {0, 650}, 28, kMuted);
                id->onLocalize.Add(popup, &TourneyLeaderboardPopup::OnUpdateEventIdText);
                // Keeping both localized texts lets the popup reach them again later, without
                // searching its children.
                popup->textsToUpdate = {title, id};
                // The final-standings line and the waiting line share one position, one for a
                // finished tourney and one for a running one.
                popup->winnerParticles = Marker(panel, "WinnerParticles", "* Final standings *", {900, 60}, {0, 590}, 36, kButton);
                popup->waitingText = Marker(panel, "Waiting", "The other players are still playing", {900, 60}, {0, 590}, 32);
                engine::ScrollRect* scroll = nullptr;
                engine::VerticalLayoutGroup* group = nullptr;
                // The returned column is ignored, since the layout group gives access to the same
                // object. The list reaches from its centre at 20 down by 530 to -510. The pinned
                // row below is 96 tall, as the list's rows are, and its centre at -462 puts its
                // lower edge at -510 as well, so the two end level.
                ScrollColumn(panel, {960, 1060}, {0, 20}, 8, 8, &scroll, &group);
                popup->scrollList = scroll;
                popup->scrollListContent = group;
                popup->scrollViewRect = engine::RectTransform::Of(scroll->transform());
                // The pinned copy of the player's row sits over the bottom of the list.
                popup->currentUserEntryTrans = Box("CurrentUserEntry", panel, {980, 96}, {0, -462});
                popup->entryTemplate = LeaderboardEntryTemplate();
                // Continue and Collect sit on the same spot, so showing both would put one over
                // the other. The popup keeps their game objects, not the button components,
                // because it is the whole object that must be switched.
                popup->continueButton =
                    Action(panel, "Continue", "Continue", {400, 110}, {0, -680}, [popup] { popup->OnContinueButtonClicked(); })
                        ->gameObject();
                popup->collectButton =
                    Action(panel, "Collect", "Collect", {400, 110}, {0, -680}, [popup] { popup->OnCollectButtonClicked(); })
                        ->gameObject();
                root.SetActive(false);
            }};
}

// ---------------------------------------------------------------- the prize-pool popup

TourneyPrizePoolPopup::Podium PodiumOf(GameObject* parent, int slots) {
    // Lays out one prize table with the given number of places. All tables are built in advance
    // and hidden, so the popup only has to pick the fitting one and fill in the amounts.
    TourneyPrizePoolPopup::Podium podium;
    auto* element = Box("Podium" + std::to_string(slots), parent, {900, 640}, {0, 60});
    podium.element = element;
    // At most five places go side by side; more of them continue on a second line.
    const int perRow = slots > 5 ? 5 : slots;
    for (int rank = 1; rank <= slots; ++rank) {
        const int column = (rank - 1) % perRow;
        const int line = (rank - 1) / perRow;
        // Centres the line around zero. Five columns run from -350 to 350 in steps of 175, four
        // from -262.5 to 262.5, and a single one lands on 0. Dividing by 2.0f keeps the half step
        // that an even count needs; whole-number division would push the line off centre.
        const float x = (static_cast<float>(column) - (perRow - 1) / 2.0f) * 175;
        // Slots are 165 wide at steps of 175, which leaves 10 between them. Rank 7 of ten lands at
        // x -175 and y -130, one step of 300 below the first line.
        auto* slot = Box("Place" + std::to_string(rank), element, {165, 260}, {x, 170 - 300.0f * line});
        slot->AddComponent<engine::Image>()->SetColor(kRow);
        TextAt(slot, "Rank", "#" + std::to_string(rank), {160, 50}, {0, 90}, 34, kButton);
        // The rank is stored with its parts, so a reward can be matched by rank rather than by its
        // position in the list.
        TourneyPrizePoolPopup::PodiumReward reward;
        reward.rank = rank;
        // Cash and rolls labels lie on the same spot, one for each kind of prize; the amount text
        // below serves both.
        reward.cashImage = Marker(slot, "Cash", "Cash", {160, 50}, {0, 20}, 28, kCash);
        reward.rollsImage = Marker(slot, "Rolls", "Rolls", {160, 50}, {0, 20}, 28);
        reward.rewardAmountText = TextAt(slot, "Amount", "", {160, 60}, {0, -50}, 38);
        podium.rewards.push_back(std::move(reward));
    }
    element->SetActive(false);
    return podium;
}

engine::ObjectTemplate PrizePoolPopupTemplate() {
    return {"TourneyPrizePoolPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<TourneyPrizePoolPopup>();
                auto* panel = PopupFrame(root, {1000, 1500});
                auto* title = LocalizedAt(panel, "Title", "TXT_TOURNEY_PRIZE_TABLE_TITLE", {900, 90}, {0, 660}, 56, kButton);
                title->onLocalize.Add(popup, &TourneyPrizePoolPopup::OnUpdateTitleText);
                popup->titleTexts.push_back(title);
                TextAt(panel, "PlayersLabel", "Players", {200, 50}, {-330, 570}, 32, kMuted);
                popup->numberOfPlayersText = TextAt(panel, "Players", "", {120, 50}, {-180, 570}, 36);
                TextAt(panel, "FeeLabel", "Entry fee (rolls)", {300, 50}, {120, 570}, 32, kMuted);
                popup->entryFeeText = TextAt(panel, "Fee", "", {120, 50}, {330, 570}, 36);
                // One table for each of these player places: 1, 3, 4 and 10. They share the same
                // position on the panel. A prize list of another length has no table of its own
                // size, so supporting one means adding its count here.
                for (int slots : {1, 3, 4, 10}) popup->podiums.push_back(PodiumOf(panel, slots));

                // The rules are built after the tables and lie over the lower part of the panel.
                // Box, texts and closing button hang under one object, so a single switch shows or
                // hides them all.
                auto* tip = Box("Rules", panel, {900, 300}, {0, -380});
                tip->AddComponent<engine::Image>()->SetColor(kDark);
                auto* goal1 = LocalizedAt(tip, "Goal1", "TXT_TOURNEY_CROWN_GOAL1", {860, 60}, {0, 90}, 32);
                goal1->onLocalize.Add(popup, &TourneyPrizePoolPopup::OnUpdateGoal1Text);
                auto* goal2 = LocalizedAt(tip, "Goal2", "TXT_TOURNEY_CROWN_GOAL2", {860, 60}, {0, 20}, 32);
                goal2->onLocalize.Add(popup, &TourneyPrizePoolPopup::OnUpdateGoal2Text);
                Action(tip, "CloseRules", "Got it", {260, 80}, {0, -90}, [popup] { popup->OnCloseTooltipButton(); });
                auto* offset = tip->AddComponent<OffsetToTarget>();
                // The component moves a tooltip it is told about; here that is the very object it
                // sits on.
                offset->tooltip = engine::RectTransform::Of(tip->transform());
                popup->tooltip = offset;
                tip->SetActive(false);

                // The opening button belongs to the panel and not to the rules box, because that
                // box starts hidden and a button inside it could not be pressed. The closing
                // button can sit inside, as it is needed only while the rules are shown.
                Action(panel, "OpenRules", "Crown rules", {300, 100}, {-320, -640}, [popup] { popup->OnOpenTooltipButton(); });
                Action(panel, "Play", "Play", {300, 100}, {0, -640}, [popup] { popup->OnPlayButton(); });
                Action(panel, "Close", "Close", {300, 100}, {320, -640}, [popup] { popup->OnCloseButton(); });
                root.SetActive(false);
            }};
}

}  // namespace

void Configure(UIManager& ui) {
    // Screens are appended and not replaced, so this must run once, after ConfigureUIManager has
    // assigned the base list; a second call would list the screen again.
    ui.screensData.push_back({UIScreenId::VarnelsCashTournament, VarnelsCashScreenTemplate()});
    SetPopupTemplate(ui, UIPopupId::TourneyLeaderboardPopup, LeaderboardPopupTemplate());
    SetPopupTemplate(ui, UIPopupId::TourneyPrizePoolPopup, PrizePoolPopupTemplate());
}

}  // namespace VarnelsCashTemplates
