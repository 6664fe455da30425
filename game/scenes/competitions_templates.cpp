/*
 * Builds, in code, the object trees of the competition screens: two HUD buttons, the winners
 * button, the winner row and the popups that Configure hands to the UIManager under their ids. A
 * tournament popup is a dimmed container made by ContainerTemplate; its builder adds hidden page
 * objects and stores their pointers in the container's fields. A page builder adds the page
 * component first and then its panel, so later steps can write texts, images and lists into the
 * page's fields and bind taps and localisation hooks to it. The values shown come later from those
 * components, which is why many texts start empty. The place animations and the special placements
 * are built once and shared by the trees that use them.
 */
#include "game/scenes/competitions_templates.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/competitions/competition_texts.h"
#include "game/competitions/crown_tournament_button.h"
#include "game/competitions/tournament_entries.h"
#include "game/competitions/tournament_entry_popups.h"
#include "game/competitions/tournament_leaderboard_popups.h"
#include "game/competitions/tournament_popup.h"
#include "game/competitions/tournament_results_popups.h"
#include "game/competitions/tournament_reward_popups.h"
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

// Marks the crown tier in titles, the progress fill and the row's crown icon, and also gives two
// of the four colours of the first place's gradient.
const engine::Color kCrownGold{0.95f, 0.6f, 0.1f, 1};
// The Royale tier's counterpart of the gold, passed to the same builders so the two tiers differ
// in colour while sharing a layout.
const engine::Color kRoyalePurple{0.6f, 0.35f, 0.9f, 1};
constexpr float kSwitchSeconds = 0.3f;  // the stand-in crown-to-Royale switch

// Adds an image that doesn't take taps. This matters where the picture lies inside a button, as in
// BuildWinnersButton: with raycastTarget on, the picture would be the thing hit instead of the
// button's own background. The image is returned so the caller can keep it and change its sprite
// later.
engine::Image* Picture(GameObject* parent, const std::string& name, Vector2 size, Vector2 position,
                       const std::shared_ptr<engine::Sprite>& sprite) {
    auto* image = Box(name, parent, size, position)->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->raycastTarget = false;
    return image;
}

// The label starts with an empty string and gets its words from the term. Localize sits on the
// same object as the Text, so callers that need the Localize fetch it with GetComponent from the
// returned label.
engine::Text* LocalizedLabel(GameObject* parent, const std::string& name, const std::string& term, float size,
                             engine::Color color = engine::Color::White()) {
    auto* label = Label(parent, name, "", size, color);
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}

// Joins a captioned button and its handler in one step. The page handlers passed here capture a
// raw page pointer; that works because the page component sits on an ancestor of the button, so
// the two belong to one object tree.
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
    // A Ref and not a plain pointer, because it is read after a wait, when the button may no
    // longer be there.
    engine::Ref<CrownTournamentButton> button;
    void Play() { StartCoroutine(Run()); }

private:
    engine::Coroutine Run() {
        // The tier must not change at the moment the crowns land, so the callback waits 0.3
        // seconds, the length of the switch effect.
        co_await engine::WaitForSeconds(kSwitchSeconds);
        if (auto* b = button.Get()) b->OnCrownRoyaleswitchAnimationEnd();
    }
};

// Makes one tier's face as a child that fills the button and returns handles to its parts. The
// button calls this twice and both faces cover the same area, so the caller has to hide one of
// them. The rank and the time left start empty; the title is fixed here and isn't handed back.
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

// The content of a vertical list inside a masked area: rows stack from the top and the content grows
// with them.
engine::RectTransform* ListContent(GameObject* maskedArea) {
    // The content hangs from the top edge of the masked area: the anchors span its full width and
    // the height starts at 0. The layout group stacks the rows and the size fitter turns their
    // total into the content's height. Ten rows of height 100 with a spacing of 6 give 10 * 100 +
    // 9 * 6 = 1054.
    auto* content = GameObject::Create("Content", maskedArea);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // With the pivot on the top edge, growth goes downward and the first row stays where it is. It
    // also makes the vertical position 0 mean the top of the list, which gives the position read
    // in BuildStandingsList a fixed origin.
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    // Rows keep their preferred height instead of being stretched over spare room, so a short list
    // stays packed at the top.
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(6);
    // Without the fitter the content would keep its height of 0, and the scroll view would have
    // nothing to scroll over.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return contentRect;
}

// The recycling list of winner rows that fills the given page.
void BuildWinnersList(GameObject* panel, ATMWinnersPopup& page, Vector2 size, Vector2 position) {
    // Takes the page as ATMWinnersPopup, so it serves the cash-out popup and, through WinnersPage,
    // page types derived from that class. The background belongs to the outer box while the mask
    // is on a separate viewport inside it. No rows are made here: the pool receives a row template
    // and the page receives the pool.
    auto* scrollView = Box("Winners", panel, size, position);
    scrollView->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.2f});
    auto* viewport = GameObject::Create("Viewport", scrollView);
    Stretch(*viewport);
    viewport->AddComponent<engine::RectMask2D>();
    auto* contentRect = ListContent(viewport);
    auto* list = scrollView->AddComponent<ScrollRectInfinitePool>();
    list->horizontal = false;
    // Without inertia the list stops when the drag stops, and clamped movement keeps it from being
    // pulled past its first or last row.
    list->inertia = false;
    list->movementType = engine::ScrollRect::MovementType::Clamped;
    list->content = contentRect;
    list->viewport = engine::RectTransform::Of(viewport->transform());
    // The pool gets a template and not a finished row, so it can build as many rows as it needs.
    // The template gives each row a preferred height of 100, the value the layout group stacks by.
    list->itemPref = WinnerEntryTemplate();
    page.scrollRect = list;
}

// A winners page: a title, the list and the close button.
template <class Page>
Page* WinnersPage(GameObject* parent, const std::string& name, const std::string& title,
                  engine::Color color) {
    auto* go = GameObject::Create(name, parent);
    Stretch(*go);
    // The component has to exist before the panel is filled, because the list builder writes into
    // it and the close button's handler captures its pointer.
    auto* page = go->AddComponent<Page>();
    auto* panel = Box("Panel", go, {1000, 1200}, {0, 0});
    panel->AddComponent<engine::Image>()->SetColor(kPanel);
    Label(Box("Title", panel, {900, 120}, {0, 520}), "Text", title, 60, color);
    BuildWinnersList(panel, *page, {960, 880}, {0, 0});
    Action(panel, "Close", "Close", {300, 100}, {0, -520}, [page] { page->OnCloseButton(); });
    go->SetActive(false);  // the container shows its page
    return page;
}

// The cash-out list stands alone: its popup component sits on the root and PopupFrame supplies the
// panel, with no container or tier pages. Its list and close button have the same sizes and places
// as in WinnersPage, so a layout change usually belongs in both.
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

// ---------------------------------------------------------------- tournament pages

const engine::Color kRowNormal{1, 1, 1, 0.06f};
// The crown gold's red, green and blue at 35 percent opacity. Like the other two row colours it is
// translucent, so the list's background shows through it.
const engine::Color kRowFirst{0.95f, 0.6f, 0.1f, 0.35f};
// Tints the background sprite meant for the player's own row; BuildEntryRow hands it over beside
// the normal and first-place ones.
const engine::Color kRowPlayer{0.3f, 0.7f, 1, 0.3f};

// The place animations: their states play by name, then rest.
std::shared_ptr<engine::AnimatorController> PlaceAnimations() {
    // Built on the first call and shared afterwards. The animators on both reward pages point to
    // this one controller, so a change made to it through one page would show in the other.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "TournamentPlace";
        c->AddState("Idle");
        // These names are the link to the reward pages, which list the same strings in clipName.
        // Renaming a state here without renaming it there would leave the page asking for a state
        // that doesn't exist.
        for (const char* state : {"FirstPlace", "SecondPlace"}) {
            auto& s = c->AddState(state, std::make_shared<engine::AnimationClip>(state, 1.0f));
            // The way back to Idle has no condition: once the one-second clip has run to its end,
            // the state returns to rest by itself.
            s.transitions.push_back({"Idle", true, 1.0f, {}});
        }
        // Resting is the default, so showing a page doesn't start a place animation until one is
        // played by name.
        c->defaultState = "Idle";
        return c;
    }();
    return controller;
}

// A page of a container: it fills the container and starts hidden, for the container to show.
template <class Page>
Page* PageObject(GameObject* parent, const std::string& name, GameObject*& panel, Vector2 panelSize,
                 bool animated = false) {
    // Gives back two objects: the page component as the result, and the visible panel through the
    // reference parameter. Callers start with a null panel and may use it as soon as this returns.
    // Pass animated as true where the page later looks up its Animator, since otherwise none is
    // added.
    auto* go = GameObject::Create(name, parent);
    Stretch(*go);
    // The page's animations run from its own object, ready before the page plays one when shown.
    if (animated) go->AddComponent<engine::Animator>()->runtimeAnimatorController = PlaceAnimations();
    auto* page = go->AddComponent<Page>();
    panel = Box("Panel", go, panelSize, {0, 0});
    panel->AddComponent<engine::Image>()->SetColor(kPanel);
    go->SetActive(false);
    return page;
}

// A localised line whose hook rewrites its translation.
template <class Page, class Owner>
engine::Localize* HookedLine(GameObject* parent, const std::string& name, const std::string& term, Vector2 size,
                             Vector2 position, float fontSize, Page* page, void (Owner::*hook)(std::string&)) {
    // The hook may belong to a base class, so Owner is deduced apart from Page. For a Royale entry
    // page with a hook of TournamentEntryPage, Page is RoyaleTournamentEntryPopup and Owner is
    // TournamentEntryPage.
    auto* label = LocalizedLabel(Box(name, parent, size, position), "Text", term, fontSize);
    auto* loc = label->GetComponent<engine::Localize>();
    // The cast gives the hook an object of the class that declares it, and it makes a page that
    // isn't derived from that class a compile error. The Localize is returned so that a page can
    // keep it, as is done for the timers.
    loc->onLocalize.Add(static_cast<Owner*>(page), hook);
    return loc;
}

// A drawing layer the tutorial can raise above its overlay.
engine::Canvas* Layer(GameObject* go) {
    // The canvas is added with its sorting untouched; callers store it in a field of the page or
    // row, which can then raise this one part without moving the rest.
    return go->AddComponent<engine::Canvas>();
}

// Both tiers' pages carry this pair of tabs, so the player can change over from either one. The
// buttons call the container and not their page, because the container holds both pages. The
// numbers 1 for crown and 2 for Royale must match what its SwitchPage expects. With a width of 240
// at -130 and 130, the tabs leave a gap of 20.
template <class Container>
void Tabs(GameObject* panel, Container* container, float y) {
    engine::Ref<Container> owner(container);
    Action(panel, "CrownTab", "Crown", {240, 80}, {-130, y}, [owner] {
        if (auto* c = owner.Get()) c->SwitchPage(1);
    });
    Action(panel, "RoyaleTab", "Royale", {240, 80}, {130, y}, [owner] {
        if (auto* c = owner.Get()) c->SwitchPage(2);
    });
}

// The bubble that explains how crowns are won, opened by the page's "?" button.
template <class Page>
void Tooltip(GameObject* panel, Page* page, Vector2 buttonPosition) {
    // The page type must offer a tooltip field and the open and close handlers under these names;
    // no common base is required. The bubble starts hidden, and both buttons go through the page,
    // so the page stays in charge of its state.
    auto* bubble = Box("Tooltip", panel, {760, 220}, {0, 0});
    bubble->AddComponent<engine::Image>()->SetColor(kDark);
    auto* tooltip = bubble->AddComponent<OffsetToTarget>();
    Label(Box("Text", bubble, {700, 120}, {0, 40}), "Text",
          "Crowns count in the running period only; the best places share the prizes when it ends.", 28);
    Action(bubble, "GotIt", "Got it", {200, 70}, {0, -65}, [page] { page->OnCloseTooltipButton(); });
    bubble->SetActive(false);
    page->tooltip = tooltip;
    Action(panel, "Help", "?", {80, 80}, buttonPosition, [page] { page->OnOpenTooltipButton(); });
}

// What a tier's entry page shows: the jackpot, the requirement and the player's progress, the time
// left and how crowns are won.
template <class Page>
Page* EntryPage(GameObject* root, TournamentEntryPopup* container, const std::string& name, const std::string& title,
                engine::Color color) {
    // PageObject fills this pointer; everything the player sees is then placed on the panel,
    // measured from its centre. The panel is 1400 high, so y runs from -700 to 700, and the close
    // button at -600 with height 100 ends 50 above the lower edge.
    GameObject* panel = nullptr;
    auto* page = PageObject<Page>(root, name, panel, {960, 1400});
    auto* titleBox = Box("Title", panel, {900, 110}, {0, 620});
    Label(titleBox, "Text", title, 60, color);
    Tabs(panel, container, 520);
    auto* jackpotTitle = Box("JackpotTitle", panel, {400, 60}, {0, 420});
    Label(jackpotTitle, "Text", "Jackpot", 36);
    auto* jackpotValue = Box("Jackpot", panel, {400, 80}, {0, 350});
    page->jackpotCashAmountText = Label(jackpotValue, "Text", "", 56, kButton);
    // The lock line and the three tutorial layers are fields of the Royale page alone. The
    // compile-time test drops this block for the crown page, where a plain if would fail to
    // compile on the absent members.
    if constexpr (std::is_same_v<Page, RoyaleTournamentEntryPopup>) {
        page->titleCanvasOverrideSortingObjects = Layer(titleBox);
        page->jackpotTitleCanvasOverrideSortingObjects = Layer(jackpotTitle);
        page->prizeHighlightCanvasOverrideSortingObjects = Layer(jackpotValue);
        auto* lock = Box("Lock", panel, {900, 70}, {0, 270});
        Label(lock, "Text", "Locked: finish first in the crown tournament to take part", 30);
        page->lockWidget = lock;
    }
    HookedLine(panel, "Requirement", "TXT_CRW_REQUIREMENT", {900, 60}, {0, 190}, 34, page,
               &TournamentEntryPage::OnUpdateRequirementDescriptionText);
    // The bar is a slider used as a display. Fill is created at full width and handed over as
    // fillRect, so the slider's value sets how much of it shows, and the page changes progress by
    // setting that value.
    auto* bar = Box("Progress", panel, {700, 40}, {0, 120});
    bar->AddComponent<engine::Image>()->SetColor(kDark);
    auto* fill = Box("Fill", bar, {700, 40}, {0, 0});
    fill->AddComponent<engine::Image>()->SetColor(color);
    auto* slider = bar->AddComponent<engine::Slider>();
    // Stops the player from dragging the progress.
    slider->interactable = false;
    slider->fillRect = engine::RectTransform::Of(fill->transform());
    page->progressSlider = slider;
    HookedLine(panel, "ProgressText", "TXT_CRW_PROGRESS", {900, 60}, {0, 60}, 34, page,
               &TournamentEntryPage::OnUpdateProgressDescriptionText);
    // The one hooked line on this page whose Localize is kept: the time left changes while the
    // page is open, so the page needs a handle on it.
    page->remainingTimeText = HookedLine(panel, "Timer", "TXT_CRW_TIMER", {900, 60}, {0, -30}, 34, page,
                                         &TournamentEntryPage::OnUpdateTimerText);
    HookedLine(panel, "Goal1", "TXT_CRW_GOAL1", {900, 60}, {0, -130}, 32, page,
               &TournamentEntryPage::OnUpdateGoal1Text);
    HookedLine(panel, "Goal2", "TXT_CRW_GOAL2", {900, 60}, {0, -200}, 32, page,
               &TournamentEntryPage::OnUpdateGoal2Text);
    Tooltip(panel, page, {400, 620});
    Action(panel, "Close", "Close", {300, 100}, {0, -600}, [page] { page->OnCloseButton(); });
    return page;
}

// The places with their own text and colour: the first three.
std::vector<EntrySpecialPlacement> SpecialPlacements() {
    // The vector is returned by value, so each row gets its own list, but the gradients inside are
    // shared pointers. Changing a gradient through one row would recolour that place in the
    // others. The order is the place order: index 0 is first place and index 2 is third.
    static const std::vector<EntrySpecialPlacement> placements = {
        {std::make_shared<TextColorGradient>(TextColorGradient{kCrownGold, kCrownGold, {1, 0.85f, 0.3f, 1},
                                                               {1, 0.85f, 0.3f, 1}}),
         "TXT_CRW_PLACE_1"},
        {std::make_shared<TextColorGradient>(TextColorGradient{{0.85f, 0.85f, 0.9f, 1}, {0.85f, 0.85f, 0.9f, 1},
                                                               {0.6f, 0.6f, 0.65f, 1}, {0.6f, 0.6f, 0.65f, 1}}),
         "TXT_CRW_PLACE_2"},
        {std::make_shared<TextColorGradient>(TextColorGradient{{0.85f, 0.55f, 0.3f, 1}, {0.85f, 0.55f, 0.3f, 1},
                                                               {0.6f, 0.35f, 0.2f, 1}, {0.6f, 0.35f, 0.2f, 1}}),
         "TXT_CRW_PLACE_3"},
    };
    return placements;
}

// One leaderboard row: place, crown icon, picture, name, crowns and the place's prize.
template <class Row>
void BuildEntryRow(GameObject& root) {
    // Fills the object it is given, which lets one function serve both the rows made from the
    // template and the pinned row that is part of the page. Row must offer the fields used here.
    // The prize box, 160 wide at x 370, ends at 370 + 80 = 450, exactly the right edge of the 900
    // wide row.
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({900, 100});
    root.AddComponent<engine::LayoutElement>()->SetPreferredHeight(100);
    auto* back = root.AddComponent<engine::Image>();
    auto* row = root.AddComponent<Row>();
    row->background = back;
    // The row keeps all three backgrounds and can switch between them by itself; it starts with
    // the normal one.
    row->normalBackground = ColourSprite("RowNormal", kRowNormal);
    row->firstBackground = ColourSprite("RowFirst", kRowFirst);
    row->playerBackground = ColourSprite("RowPlayer", kRowPlayer);
    back->SetSprite(row->normalBackground);
    // The row and its prize get separate canvases, this one and the one on the prize box, so the
    // prize can be raised without the row around it.
    row->objCanvasOverrideSorting = Layer(&root);
    row->specialPlacementsSettings = SpecialPlacements();

    // The plain, special and percent forms of the place lie on the same spot inside this box. They
    // are alternatives: two shown together would print over each other.
    auto* rank = Box("Rank", &root, {150, 60}, {-365, 0});
    row->rankingLoc = LocalizedLabel(Box("Plain", rank, {150, 60}, {0, 0}), "Text", "TXT_CRW_RANK", 32)
                          ->GetComponent<engine::Localize>();
    auto* special = Box("Special", rank, {150, 60}, {0, 0});
    row->specialRankingText = LocalizedLabel(special, "Text", "TXT_CRW_PLACE_1", 34);
    // The text and its Localize are both kept because a special place changes two things, the
    // colour gradient and the term. The template keyword is needed since the type of row depends
    // on Row.
    row->specialRankingLoc = row->specialRankingText->template GetComponent<engine::Localize>();
    // Only the Royale row type has a percentage form of the place, so the field is touched only
    // when that type is built.
    if constexpr (std::is_same_v<Row, RoyaleTournamentEntry>)
        row->percentRankingLoc = LocalizedLabel(Box("Percent", rank, {150, 60}, {0, 0}), "Text", "TXT_CRW_PERCENT", 30)
                                     ->GetComponent<engine::Localize>();
    auto* crown = Picture(&root, "CrownIcon", {70, 40}, {-365, 38}, ColourSprite("Crown", kCrownGold));
    Label(crown->gameObject(), "Text", "Crown", 20, kDark);
    row->crownIcon = crown;
    row->defaultIconSprite = ColourSprite("DefaultPlayer", {0.7f, 0.7f, 0.7f, 1});
    // Starts with the default icon, so a row without a loaded picture still shows something.
    row->playerIcon = Picture(&root, "Picture", {80, 80}, {-240, 0}, row->defaultIconSprite);
    row->firstName = Label(Box("Name", &root, {260, 60}, {-50, 0}), "Text", "", 32);
    row->crownsAmount = Label(Box("Crowns", &root, {110, 60}, {140, 0}), "Text", "", 34, kButton);
    Label(Box("CrownsLabel", &root, {110, 60}, {230, 0}), "Text", "crowns", 24);

    // Cash and item prizes fill the same box, one as an icon with an amount and the other as a
    // picture with a caption. Each has its own object, so the row can switch a whole kind on or
    // off in one step.
    auto* prize = Box("Prize", &root, {160, 90}, {370, 0});
    row->prizeCanvasOverrideSorting = Layer(prize);
    auto* cash = Box("Cash", prize, {160, 90}, {0, 0});
    row->cashPrizeObject = cash;
    row->cashPrizeIcon = Picture(cash, "Icon", {60, 60}, {-45, 0}, ColourSprite("CashPrize", {0.3f, 0.8f, 0.4f, 1}));
    row->cashPrizeAmountLoc = LocalizedLabel(Box("Amount", cash, {100, 60}, {30, 0}), "Text", "TXT_CRW_CASH_PRIZE", 28)
                                  ->GetComponent<engine::Localize>();
    auto* item = Box("Item", prize, {160, 90}, {0, 0});
    row->nonCashPrizeObject = item;
    row->nonCashPrizeIcon = Picture(item, "Icon", {80, 80}, {0, 0}, ColourSprite("ItemPrize", {0.8f, 0.5f, 0.9f, 1}));
    Label(item, "Text", "Prize", 24);
    // Puts the whole prize box on the Royale row's list, so hiding it takes the cash and the item
    // form away together.
    if constexpr (std::is_same_v<Row, RoyaleTournamentEntry>) row->hideIfLocked.push_back(prize);
}

template <class Row>
engine::ObjectTemplate EntryRowTemplate(const std::string& name) {
    // Nothing is built at this point; the returned template carries the builder, which runs for
    // each object made from it.
    return {name, [](GameObject& root) { BuildEntryRow<Row>(root); }};
}

// The scrolling list of a standings page with the pinned row beneath it; the scroll view's change
// runs the page's pin check with the content's position.
template <class Page, class Row>
void BuildStandingsList(GameObject* panel, Page* page, Vector2 size, float y) {
    // Here the view is its own mask, with no separate viewport as in the winners list, and a plain
    // ScrollRect is used instead of the recycling pool. Page must offer the list fields,
    // playerOverlayEntry and OnScrollUpdated.
    auto* view = Box("List", panel, size, {0, y});
    view->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.2f});
    view->AddComponent<engine::RectMask2D>();
    auto* contentRect = ListContent(view);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->content = contentRect;
    page->listTrans = engine::RectTransform::Of(view->transform());
    page->listContentTrans = contentRect;
    page->entryTemplate = EntryRowTemplate<Row>("Entry");
    engine::Ref<engine::RectTransform> contentRef(contentRect);
    // The event's own argument is ignored: the pin check works on the content's offset, not on the
    // value the scroll view reports. The content is held by Ref and tested, so a late event after
    // it has gone does nothing.
    scroll->onValueChanged.AddListener([page, contentRef](Vector2) {
        if (auto* c = contentRef.Get()) page->OnScrollUpdated(c->anchoredPosition());
    });
    // Set only for page types that declare a scrollRect member; the others compile without this
    // line.
    if constexpr (requires { page->scrollRect; }) page->scrollRect = scroll;

    // The pinned row lies just under the list. For the leaderboard, with a height of 860 at y -40,
    // the list ends at -470 and the row's centre is -40 - 430 - 56 = -526. At 100 high its top is
    // at -476, which leaves a gap of 6, the same as the spacing between rows.
    auto* pinned = Box("PlayerEntry", panel, {size.x, 100}, {0, y - size.y / 2 - 56});
    BuildEntryRow<Row>(*pinned);
    page->playerOverlayEntry = pinned->GetComponent<Row>();
    // Hidden at first, because whether the player's row must be pinned depends on the scroll
    // position and on data that isn't there while building.
    pinned->SetActive(false);
}

// Page and Row have to be of the same tier, since the page's template and pinned row are both
// built from Row. The hooks are written as &Page::..., but if a base class declares them,
// HookedLine deduces that base as the owner, so both cases compile.
template <class Page, class Row>
Page* LeaderboardPage(GameObject* root, TournamentLeaderboardPopup* container, const std::string& name,
                      const std::string& title, engine::Color color, WinnersButton::WinnersType winners) {
    GameObject* panel = nullptr;
    auto* page = PageObject<Page>(root, name, panel, {1000, 1800});
    Label(Box("Title", panel, {900, 100}, {0, 830}), "Text", title, 56, color);
    Tabs(panel, container, 740);
    auto* jackpotTitle = Box("JackpotTitle", panel, {300, 60}, {-160, 650});
    Label(jackpotTitle, "Text", "Jackpot", 34);
    page->jackpotTitleCanvasOverrideSorting = Layer(jackpotTitle);
    auto* jackpotValue = Box("Jackpot", panel, {300, 70}, {160, 650});
    page->jackpotCashAmountText = Label(jackpotValue, "Text", "", 50, kButton);
    page->jackpotValueCanvasOverrideSorting = Layer(jackpotValue);
    page->remainingTimeText = HookedLine(panel, "Timer", "TXT_CRW_TIMER", {900, 56}, {0, 570}, 32, page, &Page::OnUpdateTimerText);
    HookedLine(panel, "Goal1", "TXT_CRW_GOAL1", {900, 50}, {0, 510}, 28, page, &Page::OnUpdateGoal1Text);
    HookedLine(panel, "Goal2", "TXT_CRW_GOAL2", {900, 50}, {0, 460}, 28, page, &Page::OnUpdateGoal2Text);
    if constexpr (std::is_same_v<Page, RoyaleTournamentLeaderboardPopup>) {
        auto* lock = Box("Lock", panel, {900, 56}, {0, 405});
        Label(lock, "Text", "Locked: finish first in the crown tournament to take part", 28);
        page->lockWidget = lock;
    }
    Tooltip(panel, page, {430, 830});
    BuildStandingsList<Page, Row>(panel, page, {940, 860}, -40);
    page->winnersButton = BuildWinnersButton(panel, winners, {300, 90}, {0, -660});
    // The button is stored in the page but starts hidden, so the page decides when there is
    // something to open.
    page->winnersButton->gameObject()->SetActive(false);
    Action(panel, "Close", "Close", {300, 100}, {0, -800}, [page] { page->OnCloseButton(); });
    return page;
}

// Uses the same list and pinned row as the leaderboard, but has no tabs, tooltip or timer: the
// period is over and the page has one way on, its Continue button. The title, list and button
// places are its own, so moving something in one page leaves the other unchanged.
template <class Page, class Row>
Page* ResultsPage(GameObject* root, const std::string& name, const std::string& title, engine::Color color,
                  WinnersButton::WinnersType winners) {
    GameObject* panel = nullptr;
    auto* page = PageObject<Page>(root, name, panel, {1000, 1800});
    Label(Box("Title", panel, {900, 100}, {0, 830}), "Text", title, 56, color);
    Label(Box("JackpotTitle", panel, {300, 60}, {-160, 730}), "Text", "Jackpot", 34);
    page->jackpotCashAmountText = Label(Box("Jackpot", panel, {300, 70}, {160, 730}), "Text", "", 50, kButton);
    Label(Box("WinnerTitle", panel, {900, 50}, {0, 650}), "Text", "Latest jackpot winner", 28);
    auto* winner = GameObject::Create("LatestWinner", panel);
    // Runs the row's builder directly on an object already inside the panel, which makes the
    // winner row a fixed part of the page.
    WinnerEntryTemplate().build(*winner);
    // Must follow the build, because the builder adds the RectTransform that is placed here.
    engine::RectTransform::Of(winner->transform())->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {940, 100}, {0, 580});
    page->winnerEntry = winner->GetComponent<WinnerEntry>();
    BuildStandingsList<Page, Row>(panel, page, {940, 880}, -20);
    // Its list of winners fills the winner row above.
    BuildWinnersButton(panel, winners, {300, 90}, {-170, -780});
    Action(panel, "Continue", "Continue", {300, 100}, {170, -780}, [page] { page->OnContinueBtn(); });
    return page;
}

// A currency amount of a prize: its group holds a caption and, one level down, the value.
engine::Text* PrizeAmount(GameObject* parent, const std::string& name, const std::string& caption, float x) {
    // Only the value's text is returned, since the caption never changes. Groups are 260 wide and
    // callers place them at -290, 0 and 290, so neighbours are 30 apart and the three together
    // span 840 of the 900 wide layout.
    auto* group = Box(name, parent, {260, 120}, {x, 0});
    Label(Box("Caption", group, {260, 50}, {0, 30}), "Text", caption, 28);
    return Label(Box("Value", group, {260, 60}, {0, -25}), "Text", "", 40, kButton);
}

// A template because the reward and consolation pages are tied together only by names: each has a
// collectButton field and an OnClaimBtn method. The button is kept so the page can control it
// after building.
template <class Page>
void CollectButton(GameObject* panel, Page* page, float y) {
    page->collectButton = Action(panel, "Collect", "Collect", {320, 100}, {0, y}, [page] { page->OnClaimBtn(); });
}

// The true passed to PageObject is what makes the Animator lookup below succeed. The page holds
// parts for many kinds of prize at once, and keeps a handle on each so it can show those that
// apply.
CrownTournamentRewardPopup* CrownRewardPage(GameObject* root) {
    GameObject* panel = nullptr;
    auto* page = PageObject<CrownTournamentRewardPopup>(root, "CrownPage", panel, {960, 1300}, true);
    Label(Box("Title", panel, {900, 100}, {0, 560}), "Text", "You won in the crown tournament!", 52, kCrownGold);
    page->animator = page->GetComponent<engine::Animator>();
    // The order carries the meaning: index 0 is the clip for first place and index 1 the one for
    // second.
    page->clipName = {"FirstPlace", "SecondPlace"};
    // The starting sprite is fully transparent, so nothing is seen in this place until the page
    // sets a real prize picture.
    page->rewardImage = Picture(panel, "Prize", {220, 220}, {0, 350}, ColourSprite("PrizePicture", {0, 0, 0, 0}));
    // Makes one captioned plate for a way the cash is paid out. The four plates are 200 wide and
    // 220 apart, from -330 to 330, which leaves 20 between neighbours.
    auto kind = [&](const std::string& name, const std::string& caption, float x) {
        auto* image = Picture(panel, name, {200, 60}, {x, 200}, ColourSprite(name, kDark));
        Label(image->gameObject(), "Text", caption, 26);
        return image;
    };
    page->safeCashRewardImage = kind("Safe", "Safe", -330);
    page->paypalSafeImage = kind("PaypalSafe", "PayPal safe", -110);
    page->paypalImage = kind("Paypal", "PayPal", 110);
    page->giftCardImage = kind("GiftCard", "Gift card", 330);
    page->cashValueText = Label(Box("Cash", panel, {500, 90}, {0, 90}), "Text", "", 64, kButton);
    auto* layout = Box("Currencies", panel, {900, 140}, {0, -100});
    // The layout object is kept beside the three texts, so the whole currency row can be handled
    // at once.
    page->currenciesLayout = layout;
    page->tokensValueText = PrizeAmount(layout, "Tokens", "Tokens", -290);
    // Despite its name, tollsValueText holds the amount of rolls.
    page->tollsValueText = PrizeAmount(layout, "Rolls", "Rolls", 0);
    page->energyValueText = PrizeAmount(layout, "Energy", "ATM energy", 290);
    CollectButton(panel, page, -520);
    return page;
}

// The Royale prize is cash alone, so there are no currency groups or payout plates, and clipName
// lists just the first-place clip.
RoyaleTournamentRewardPopup* RoyaleRewardPage(GameObject* root) {
    GameObject* panel = nullptr;
    auto* page = PageObject<RoyaleTournamentRewardPopup>(root, "RoyalePage", panel, {960, 1000}, true);
    Label(Box("Title", panel, {900, 100}, {0, 400}), "Text", "You won in the Crown Royale!", 52, kRoyalePurple);
    page->animator = page->GetComponent<engine::Animator>();
    page->clipName = {"FirstPlace"};
    page->winnerCashValueText = Label(Box("Cash", panel, {500, 110}, {0, 100}), "Text", "", 72, kButton);
    CollectButton(panel, page, -380);
    return page;
}

// Has no animation, so PageObject adds no Animator. The three amounts have the same layout as in
// the crown reward page, but they go into fields named rankedText.
CrownTournamentConsolationPopup* ConsolationPage(GameObject* root) {
    GameObject* panel = nullptr;
    auto* page = PageObject<CrownTournamentConsolationPopup>(root, "CrownPage", panel, {960, 900});
    Label(Box("Title", panel, {900, 100}, {0, 340}), "Text", "Thanks for taking part!", 52, kCrownGold);
    Label(Box("Message", panel, {900, 60}, {0, 240}), "Text", "Your crowns earned you:", 34);
    auto* layout = Box("Currencies", panel, {900, 140}, {0, 60});
    page->rankedTextTokens = PrizeAmount(layout, "Tokens", "Tokens", -290);
    page->rankedTextRolls = PrizeAmount(layout, "Rolls", "Rolls", 0);
    page->rankedTextEnergy = PrizeAmount(layout, "Energy", "ATM energy", 290);
    CollectButton(panel, page, -330);
    return page;
}

// Wraps the shared frame of a container: full size, 60 percent black behind the pages, hidden at
// the end. The page builder is captured by value, so the template can run again after Configure
// has returned. Container must be named at the call, because a lambda can't be deduced to a
// std::function parameter.
template <class Container>
engine::ObjectTemplate ContainerTemplate(std::string name,
                                         std::function<void(GameObject&, Container&)> pages) {
    return {std::move(name), [pages](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
                // Added before the pages are built, since the builder writes the page pointers
                // into it and the tabs keep a reference to it.
                auto* container = root.AddComponent<Container>();
                pages(root, *container);
                root.SetActive(false);
            }};
}

}  // namespace

// ---------------------------------------------------------------- HUD buttons

CrownTournamentButton* BuildCrownTournamentButton(GameObject* parent, Vector2 position) {
    // The tap listener, the tournament button and the switch effect share one object. Callers get
    // the tournament button and can reach the other components through it, which LinkCrownsCounter
    // relies on.
    auto* go = Box("CrownTournament", parent, {260, 170}, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* tap = go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<CrownTournamentButton>();
    go->AddComponent<engine::Animator>();
    tap->AddListener([button] { button->OnButton(); });
    button->tournamentCrownObjects = TierObjects(go, "CrownTier", "Crown tournament", kCrownGold);
    button->royaleCrownObjects = TierObjects(go, "RoyaleTier", "Crown Royale", kRoyalePurple);
    // The two faces overlap, so the button starts on the crown tier and the Royale face waits for
    // the switch.
    button->royaleCrownObjects.contentBase->SetActive(false);
    go->AddComponent<CrownRoyaleSwitch>()->button = button;
    return button;
}

// Connects the crown counter to the tier change: the counter's event starts Play, and 0.3 seconds
// later the button is told that the switch has ended. The button must come from
// BuildCrownTournamentButton, which adds the CrownRoyaleSwitch looked up here. Call it once per
// pair, since a second call adds a second listener and the switch would be started twice for one
// event.
void LinkCrownsCounter(CrownsCurrencyWidget& counter, CrownTournamentButton& button) {
    counter.crownTournamentButton = &button;
    engine::Ref<CrownRoyaleSwitch> animation(button.GetComponent<CrownRoyaleSwitch>());
    counter.OnCollectEndAndSwapEffect.AddListener([animation] {
        if (auto* a = animation.Get()) a->Play();
    });
}

VarnelsCashButton* BuildVarnelsCashButton(GameObject* parent, Vector2 size, Vector2 position) {
    // The holder keeps the tooltip beside the button instead of inside it. The tooltip therefore
    // isn't raised with the button's canvas and isn't part of its tap area. The returned component
    // sits on the inner object, so moving or removing the whole block means working on its parent.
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
    // The locked and unlocked faces fill the same area, and the button component receives both so
    // it can show the one that fits.
    auto* locked = GameObject::Create("Locked", go);
    Stretch(*locked);
    Label(locked, "Text", "Cash tourney (locked)", 34, kDark);
    button->lockedState = locked;
    auto* open = GameObject::Create("Unlocked", go);
    Stretch(*open);
    Label(open, "Text", "Cash tourney", 40, kDark);
    button->unlockedState = open;
    // The badge hangs over the top right corner. Its centre is 30 inside the right edge and 10
    // below the top, so with a size of 110 by 44 it sticks out 25 to the right and 12 upward.
    auto* dot = Box("RedDot", go, {110, 44}, {size.x / 2 - 30, size.y / 2 - 10});
    dot->AddComponent<engine::Image>()->SetColor({0.9f, 0.15f, 0.15f, 1});
    Label(dot, "Text", "Prize!", 26);
    dot->AddComponent<RedDot>()->source = GlobalEnums::RedDotSource::TourneyButton;
    // Its centre is 70 above the button's top edge and it is 100 high, which leaves a gap of 20
    // between them.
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
    // The layout follows from the size, with a square of the button's height on the left for the
    // picture and the rest for the text. For 300 by 90 the picture is 74 wide at x -105, 8 from
    // the left edge, and the text box is 210 wide from -60 to 150. The width must be larger than
    // the height, or no room is left for the text.
    auto* go = Box("WinnersButton", parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* tap = go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<WinnersButton>();
    // Set per caller, so one button class can open the list that belongs to its place.
    button->type = type;
    button->defaultSprite = ColourSprite("DefaultWinner", {0.7f, 0.7f, 0.7f, 1});
    button->profileImage = Picture(go, "LatestWinner", {size.y - 16, size.y - 16},
                                   {-size.x / 2 + size.y / 2, 0}, button->defaultSprite);
    Label(Box("Text", go, {size.x - size.y, size.y}, {size.y / 2, 0}), "Text", "Winners", 40, kDark);
    tap->AddListener([button] { button->OnWinnersButton(); });
    return button;
}

// Serves two uses: the recycling list makes its rows from it, and the results page runs its
// builder on an object of its own. The builder therefore sets no position for the root; the layout
// group or the caller does that. The inner columns are measured from the row's centre.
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
                // This label has no box around it, so its own rectangle is given the size and
                // place that Box sets for the other columns.
                engine::RectTransform::Of(row->timePastText->transform())
                    ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {140, 60}, {320, 0});
                // One icon per prize kind; the row shows the one of its prize.
                const std::pair<CashoutRewardType, const char*> kinds[] = {
                    {CashoutRewardType::ATM_CASH_PCT, "Cash"},   {CashoutRewardType::ATM_JACKPOT, "Jackpot"},
                    {CashoutRewardType::GIFT_CARD, "Gift card"}, {CashoutRewardType::TOKENS, "Tokens"},
                    {CashoutRewardType::ROLLS, "Rolls"},
                };
                // The icons share one spot at the row's right end and are stored as pairs of kind
                // and image, so the row can find the one for its prize. A new prize kind needs an
                // entry in the table above, or no icon will match it.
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
    // Shortens the registrations below. It holds the UIManager by reference, which is fine because
    // it is used only within this call.
    auto setPopup = [&ui](UIPopupId id, engine::ObjectTemplate t) { SetPopupTemplate(ui, id, std::move(t)); };

    // This popup is registered without ContainerTemplate, because its template already builds a
    // complete popup on the root.
    setPopup(UIPopupId::ATMWinnersPopup, CashoutWinnersPopupTemplate());
    setPopup(UIPopupId::TournamentEntryPopup,
             ContainerTemplate<TournamentEntryPopup>(
                 "TournamentEntryPopup", [](GameObject& root, TournamentEntryPopup& c) {
                     // Both pages are built together and start hidden, so changing tabs needs no
                     // building. The container's address goes to the page builder for its tabs;
                     // builders of pages without tabs get just the root.
                     c.crownTournament =
                         EntryPage<CrownTournamentEntryPopup>(&root, &c, "CrownPage", "Crown tournament", kCrownGold);
                     c.royaleTournament =
                         EntryPage<RoyaleTournamentEntryPopup>(&root, &c, "RoyalePage", "Crown Royale", kRoyalePurple);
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
                 "TournamentResultsPopup", [](GameObject& root, TournamentResultsPopup& c) {
                     // Page type, row type, colour and winners type must all name the same tier.
                     // The compiler checks only that the fields exist, so a wrong winners type
                     // would compile and open the other tier's list.
                     c.crownTournament = ResultsPage<CrownTournamentResultsPopup, CrownTournamentEntry>(
                         &root, "CrownPage", "Crown tournament results", kCrownGold,
                         WinnersButton::WinnersType::CrownTournament);
                     c.royaleTournament = ResultsPage<RoyaleTournamentResultsPopup, RoyaleTournamentEntry>(
                         &root, "RoyalePage", "Crown Royale results", kRoyalePurple,
                         WinnersButton::WinnersType::CrownRoyale);
                 }));
    setPopup(UIPopupId::TournamentRewardsPopup,
             ContainerTemplate<TournamentRewardsPopup>(
                 "TournamentRewardsPopup", [](GameObject& root, TournamentRewardsPopup& c) {
                     // The two reward pages have separate builders instead of one template,
                     // because their contents differ: the crown page offers several kinds of prize
                     // and the Royale page only cash.
                     c.crownTournament = CrownRewardPage(&root);
                     c.royaleTournament = RoyaleRewardPage(&root);
                 }));
    setPopup(UIPopupId::TournamentLeaderboardPopup,
             ContainerTemplate<TournamentLeaderboardPopup>(
                 "TournamentLeaderboardPopup", [](GameObject& root, TournamentLeaderboardPopup& c) {
                     c.crownTournament = LeaderboardPage<CrownTournamentLeaderboardPopup, CrownTournamentEntry>(
                         &root, &c, "CrownPage", "Crown tournament", kCrownGold,
                         WinnersButton::WinnersType::CrownTournament);
                     c.royaleTournament = LeaderboardPage<RoyaleTournamentLeaderboardPopup, RoyaleTournamentEntry>(
                         &root, &c, "RoyalePage", "Crown Royale", kRoyalePurple,
                         WinnersButton::WinnersType::CrownRoyale);
                 }));
    setPopup(UIPopupId::TournamentConsolationPopup,
             ContainerTemplate<TournamentConsolationPopup>(
                 "TournamentConsolationPopup", [](GameObject& root, TournamentConsolationPopup& c) {
                     // Only a crown page is built here, so this container has no Royale page to
                     // switch to.
                     c.crownTournament = ConsolationPage(&root);
                 }));
}

}  // namespace CompetitionsTemplates
