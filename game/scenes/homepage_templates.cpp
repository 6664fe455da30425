/*
 * Builds the homepage, its tooltips and world popups, the extra widgets laid over the gameplay
 * screen, and a separate board tester scene. Small helpers make one control each, and the larger
 * builders combine them and store the parts in the fields of the game's widgets. Configure adds
 * the templates to the UI manager and wraps the gameplay screen's builder, so it has to run once
 * and after that screen's template has been registered. The tester is apart from this path:
 * RegisterAll registers it as a scene whose builder creates its own camera and canvas.
 */
#include "game/scenes/homepage_templates.h"

#include <functional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/caption.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/local_data_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/homepage/board_tester.h"
#include "game/homepage/board_tester_ui.h"
#include "game/homepage/breakable_reward_ui.h"
#include "game/homepage/breakables_count_widget.h"
#include "game/homepage/homepage_hud.h"
#include "game/homepage/homepage_screen.h"
#include "game/homepage/homepage_tooltips.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/homepage/world_popups.h"
#include "game/homepage/world_progress_widget.h"
#include "game/homepage/worlds_selector.h"
#include "game/homepage/worlds_slider.h"
#include "game/minigames/atm_alarms_currency_widget.h"
#include "game/player/player_manager.h"
#include "game/scenes/ads_templates.h"
#include "game/scenes/atm_attack_templates.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/competitions_templates.h"
#include "game/scenes/gameplay_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/store_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/vertical_group_layout_base.h"

namespace HomepageTemplates {

namespace {

using engine::GameObject;
using engine::Vector2;

using namespace GameScenes::Views;

// Adds the click handler to the shared five-argument builder, so most buttons here can be made and
// wired in one statement.
engine::Button* ButtonWithLabel(GameObject* parent, const std::string& name, const std::string& text,
                                Vector2 size, Vector2 position, std::function<void()> onClick) {
    // The qualified name is required: this function hides the one brought in by the using
    // directive, and an unqualified call with five arguments would not compile.
    auto* button = GameScenes::Views::ButtonWithLabel(parent, name, text, size, position);
    // An empty function is not registered, since calling an empty std::function throws.
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

// Text and placeholder are two labels on the same box, with the hint in grey; the input field gets
// both.
engine::InputField* Field(GameObject* parent, const std::string& name, const std::string& hint,
                          const std::string& text, Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* field = go->AddComponent<engine::InputField>();
    field->textComponent = Label(go, "Text", "", 40);
    field->placeholder = Label(go, "Placeholder", hint, 40, {0.6f, 0.6f, 0.6f, 1});
    // Sets the starting text without raising a change event, so building the form does not look
    // like typing.
    field->SetTextWithoutNotify(text);
    return field;
}

// The starting state is set without a notification, so listeners hear only of later changes.
engine::Toggle* Switch(GameObject* parent, const std::string& name, const std::string& text, bool on,
                       Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* toggle = go->AddComponent<engine::Toggle>();
    Label(go, "Label", text, 36);
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

// Makes the box and its caption only; no options are added here, so the dropdown is empty until
// its owner fills it.
engine::Dropdown* Choice(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->captionText = Label(go, "Caption", "", 36);
    return dropdown;
}

// ---------------------------------------------------------------- board tester

engine::ObjectTemplate GridCellTemplate() {
    return {"GridCell", [](GameObject& root) {
                // A square of 1 x 1 hundredths of a unit: the tester scales it to the cell.
                auto* sprite = root.AddComponent<engine::SpriteRenderer>();
                // A quarter turn about the x axis lays the sprite, which would otherwise stand
                // upright, flat on the board's ground.
                sprite->transform()->SetLocalRotation(engine::Quaternion::Euler({90, 0, 0}));
            }};
}

engine::ObjectTemplate DebugColliderBoundsTemplate() {
    // The renderer gets bounds around its origin and no mesh or material here; the tester is given
    // this template to mark collider bounds.
    return {"DebugColliderBounds", [](GameObject& root) {
                root.AddComponent<engine::MeshRenderer>()->localBounds = engine::Bounds({0, 0, 0}, {1, 1, 1});
            }};
}

engine::ObjectTemplate WorldBoardTemplate() {
    return {"WorldBoard", [](GameObject& root) { BoardTemplates::BuildBoard(root); }};
}

// ---------------------------------------------------------------- homepage

using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;
using TooltipId = GlobalEnums::TooltipId;
using CurrencyType = GlobalEnums::CurrencyType;

// Returns the Localize, which the widgets store. Callers that have to place the label reach its
// object through the returned component, as BuildBreakablesStatus does.
engine::Localize* LocalizedLabel(GameObject* parent, const std::string& name, const std::string& term,
                                 float size, engine::Color color = engine::Color::White()) {
    auto* label = Label(parent, name, "", size, color);
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

engine::Image* Picture(GameObject* parent, const std::string& name, Vector2 size, Vector2 position,
                       engine::Color color = kPanel) {
    auto* image = Box(name, parent, size, position)->AddComponent<engine::Image>();
    image->SetColor(color);
    // These pictures are often laid over buttons or the carousel and would swallow the touches if
    // they were raycast targets.
    image->raycastTarget = false;
    return image;
}

engine::RectTransform* RectOf(GameObject* go) {
    return engine::RectTransform::Of(go->transform());
}

// The panel is the empty track and a stretched child is the fill, which the slider sizes through
// fillRect. No handle is made.
engine::Slider* ProgressBar(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* slider = go->AddComponent<engine::Slider>();
    auto* fill = GameObject::Create("Fill", go);
    Stretch(*fill);
    fill->AddComponent<engine::Image>()->SetColor(kButton);
    slider->fillRect = RectOf(fill);
    return slider;
}

// Names a world of the carousel by the world's name, and marks the selected one, for a reader of
// the screen who does not see its size and tint.
class WorldItemCaption : public engine::Component {
public:
    engine::Ref<WorldsSliderItem> item;
    engine::Ref<engine::Caption> caption;

protected:
    // Checked each frame, and in the late step, so the caption follows world data that is set
    // after the item was built as well as a selection changed in the same frame.
    void LateUpdate() override {
        auto* element = item.Get();
        auto* c = caption.Get();
        if (!element || !c) return;
        // An item whose data is of another kind, or absent, keeps its present text; only the
        // selection mark is updated.
        if (auto* data = dynamic_cast<WorldsSliderItemCustomData*>(element->myCustomData.Get())) {
            auto* player = PlayerManager::Instance();
            const std::string name = player ? player->GetWorldFriendlyName(data->worldId) : std::string();
            // Falls back to the world's id when there is no player manager or the world has no
            // friendly name, so the item is not left nameless.
            c->text = name.empty() ? data->worldId : name;
        }
        auto* carousel = Glidereel_Scroll::Instance();
        // Selection is decided by comparing element ids. Without a carousel no item counts as
        // selected.
        c->selected = carousel && carousel->selectedElementID == element->elementID;
    }
};

// One world of the carousel: thumbnail, button and the world's id as its name.
engine::ObjectTemplate WorldItemTemplate() {
    // The parts are all on the root, so one object is picture, button and layout element at once;
    // WorldsSliderItem is then pointed at its neighbours.
    return {"WorldItem", [](GameObject& root) {
                root.AddComponent<engine::RectTransform>();
                auto* picture = root.AddComponent<engine::Image>();
                auto* button = root.AddComponent<engine::Button>();
                button->targetGraphic = picture;
                // The row's layout group does not stretch its children, so an item needs a layout
                // element to state its own size.
                root.AddComponent<engine::LayoutElement>();
                auto* data = root.AddComponent<WorldsSliderItemCustomData>();
                auto* item = root.AddComponent<WorldsSliderItem>();
                item->image = picture;
                item->button = button;
                // WorldItemCaption later reads the world id through this link, so the data
                // component has to be attached here and not merely present on the object.
                item->myCustomData = data;
                auto* caption = root.AddComponent<WorldItemCaption>();
                caption->item = item;
                caption->caption = root.AddComponent<engine::Caption>();
            }};
}

// The world carousel with its step buttons and the marks of locked and coming-soon worlds.
WorldsSlider* BuildWorldsSlider(GameObject& parent, Vector2 position) {
    // Nests the parts as holder, scroll view, viewport and row: the viewport clips, the row moves.
    // The slider component is added last and gets links to all of them.
    auto* holder = Box("WorldsCarousel", &parent, {1080, 520}, position);
    auto* background = Picture(holder, "WorldBackground", {1080, 520}, {0, 0}, {1, 1, 1, 1});
    auto* scrollView = Box("Worlds", holder, {1080, 300}, {0, 40});
    // Nearly transparent, but still a graphic, so the strip can receive drags between the items
    // without visibly covering the background.
    scrollView->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.01f});
    auto* scroll = scrollView->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    // Unrestricted movement without inertia means that the scroll view neither pulls the row back
    // at its ends nor lets it coast, which leaves the resting position to the slider.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    auto* viewport = GameObject::Create("Viewport", scrollView);
    Stretch(*viewport);
    viewport->AddComponent<engine::RectMask2D>();
    // The row starts with no width of its own; its items are centred in it and keep their own
    // sizes, as both force-expand flags are off.
    auto* row = Box("Row", viewport, {0, 135}, {0, 0});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    scroll->content = RectOf(row);
    scroll->viewport = RectOf(viewport);
    // Placed at the same height as the scroll view, y = 40, so the centre mark lies in the middle
    // of the strip of worlds.
    auto* centre = Box("Center", holder, {10, 10}, {0, 40});

    auto* slider = holder->AddComponent<WorldsSlider>();
    slider->scrollRect = scroll;
    slider->viewport = RectOf(viewport);
    slider->parentImagesList = RectOf(row);
    slider->center = RectOf(centre);
    slider->backgroundImage = background;
    // The slider receives the template, not finished items, and can build one item for each world.
    slider->imageElementUI = WorldItemTemplate();
    slider->selectRandomAtStart = false;
    auto* unavailable = Box("Unavailable", holder, {500, 300}, {0, 40});
    unavailable->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    // The dimming layer covers the middle of the carousel and must let drags through, or a locked
    // world could not be swiped away.
    unavailable->GetComponent<engine::Image>()->raycastTarget = false;
    slider->unavailableLayer = RectOf(unavailable);
    // The locked and coming-soon captions share one place below the worlds, so only one of them
    // should show at a time.
    slider->lockedText = Label(Box("LockedText", holder, {600, 70}, {0, -160}), "Text", "Locked", 44);
    slider->comingSoonText =
        Label(Box("ComingSoonText", holder, {600, 70}, {0, -160}), "Text", "Coming soon", 44);
    ButtonWithLabel(holder, "PreviousWorld", "Previous world", {300, 90}, {-330, -230},
                    [slider] { slider->SelectDownOrLeftButton_Click(); });
    ButtonWithLabel(holder, "NextWorld", "Next world", {300, 90}, {330, -230},
                    [slider] { slider->SelectUpOrRightButton_Click(); });
    return slider;
}

// Builds the two arrow buttons with one picture for each state. The widget receives the pictures
// one by one and can switch between them.
WorldsSelector* BuildWorldsSelector(GameObject& parent, Vector2 position) {
    auto* go = Box("WorldsSelector", &parent, {1080, 300}, position);
    auto* selector = go->AddComponent<WorldsSelector>();
    selector->backgroundImage = Picture(go, "Background", {1080, 300}, {0, 0}, {1, 1, 1, 1});
    selector->prevButton = ButtonWithLabel(go, "PrevWorld", "<", {120, 120}, {-440, 0},
                                           [selector] { selector->OnPrevButton(); });
    // The active and locked pictures lie exactly on top of each other, so the button's state is
    // told by which of them is on.
    selector->prevButtonActiveImage =
        Picture(selector->prevButton->gameObject(), "Active", {100, 100}, {0, 0});
    selector->prevButtonLockedImage =
        Picture(selector->prevButton->gameObject(), "Locked", {100, 100}, {0, 0});
    selector->nextButton = ButtonWithLabel(go, "NextWorldArrow", ">", {120, 120}, {440, 0},
                                           [selector] { selector->OnNextButton(); });
    auto* next = selector->nextButton->gameObject();
    selector->nextButtonActiveImage = Picture(next, "Active", {100, 100}, {0, 0});
    selector->nextButtonLockedImage = Picture(next, "Locked", {100, 100}, {0, 0});
    // The next arrow has two small icons in the same corner, for a locked world and for one that
    // is not available yet; the previous arrow needs neither.
    selector->nextButtonIconLockedImage = Picture(next, "LockedIcon", {40, 40}, {30, 30});
    selector->nextButtonIconNotAvailableImage = Picture(next, "NotAvailableIcon", {40, 40}, {30, 30});
    // The canvas sits on the next button alone, so its sorting can be raised without lifting the
    // rest of the selector.
    selector->canvasOverrideSortingForNextButton = next->AddComponent<engine::Canvas>();
    return selector;
}

// Used twice: on the homepage and, through AddWorldWidgets, over the gameplay screen. A change of
// size here shows in both.
WorldProgressWidget* BuildWorldProgress(GameObject& parent, Vector2 position) {
    auto* go = Box("WorldProgress", &parent, {900, 120}, position);
    auto* widget = go->AddComponent<WorldProgressWidget>();
    widget->worldImage = Picture(go, "WorldImage", {100, 100}, {-400, 0});
    widget->nextWorldImage = Picture(go, "NextWorldImage", {100, 100}, {400, 0});
    widget->progressSlider = ProgressBar(go, "Progress", {600, 50}, {0, 0});
    // The bar has no text of its own, so a caption gives it a name.
    widget->progressSlider->gameObject()->AddComponent<engine::Caption>()->Set("World progress");
    widget->canvasOverrideSorting = go->AddComponent<engine::Canvas>();
    ButtonWithLabel(go, "ProgressInfo", "Progress info", {200, 70}, {0, 70},
                    [widget] { widget->OnTooltipButton(); });
    return widget;
}

WorldBreakablesStatusWidget* BuildBreakablesStatus(GameObject& parent, Vector2 position) {
    // The homepage stacks this box in a vertical group, so the position passed in matters less
    // than the box's size and its place among its siblings.
    auto* go = Box("BreakablesStatus", &parent, {900, 260}, position);
    auto* left = LocalizedLabel(go, "BreakablesLeft", "TXT_HOMEPAGE_BREAKABLES_LEFT", 44);
    RectOf(left->gameObject())->SetPlacement({0.5f, 1}, {0.5f, 1}, {900, 70}, {0, -35});
    auto* reset = LocalizedLabel(go, "BreakablesReset", "TXT_HOMEPAGE_BREAKABLES_RESET", 44);
    // The same strip as the text above: the boxes left and the coming reset are shown in one place
    // and are not meant to be read together.
    RectOf(reset->gameObject())->SetPlacement({0.5f, 1}, {0.5f, 1}, {900, 70}, {0, -35});
    auto* panel = Box("RewardsPanel", go, {900, 160}, {0, -50});
    auto* highlight = Picture(panel, "Highlight", {900, 160}, {0, 0}, {1, 0.9f, 0.3f, 0.4f});
    // Hidden at first; the widget gets this object and can switch it on.
    highlight->gameObject()->SetActive(false);
    // Left before the widget so that its wake hooks the texts' callbacks.
    auto* widget = go->AddComponent<WorldBreakablesStatusWidget>();
    widget->breakablesLeftText = left;
    widget->breakablesResetText = reset;
    widget->rewardsPanel = panel;
    widget->completedWorldRewardsHighlightImage = highlight->gameObject();
    widget->canvasOverrideSorting = go->AddComponent<engine::Canvas>();
    for (int i = 0; i < 3; ++i) {
        // Three entries 300 apart: i = 0, 1 and 2 give x = -300, 0 and 300. At 260 wide they leave
        // gaps of 40 and fit the panel's 900.
        auto* entry = Box("Reward" + std::to_string(i + 1), panel, {260, 140}, {-300.0f + 300.0f * i, 0});
        auto* reward = entry->AddComponent<BreakableRewardUI>();
        auto* active = Box("Active", entry, {260, 140}, {0, 0});
        Label(active, "Text", "Reward ready", 34, kButton);
        // Both layers fill the entry and both are active when built, so the reward component has
        // to hide one of them.
        auto* locked = Box("Locked", entry, {260, 140}, {0, 0});
        Label(locked, "Text", "Reward locked", 34);
        reward->activeLayer = active;
        reward->lockedLayer = locked;
        // The order is that of the panel, left to right, so index 0 is "Reward1".
        widget->completedWorldRewards.emplace_back(reward);
    }
    return widget;
}

engine::ObjectTemplate HomepageScreenTemplate() {
    return {
        "HomepageScreen", [](GameObject& root) {
            Stretch(root);
            root.AddComponent<engine::Image>()->SetColor(kBackground);
            auto* screen = root.AddComponent<HomepageScreen>();

            // The HUD has an object of its own, stretched over the screen, which keeps the
            // currency bar and the profile button together.
            auto* hudObject = GameObject::Create("HomepageHud", &root);
            Stretch(*hudObject);
            auto* hud = hudObject->AddComponent<HomepageHud>();
            CurrenciesHud* bar = HudTemplates::BuildCurrencyBar(*hudObject, {CurrencyType::ROLLS, CurrencyType::TOKENS});
            // The alarms counter opens the security list; three counters across the bar.
            HudTemplates::AddCounter<AtmAlarmsCurrencyWidget>(*bar, AttackTemplates::AlarmsLook(), 350);
            // Runs after the alarms counter has been added, so all three are moved by the same
            // amount: a counter at x = 0 ends at -175. Adding a fourth counter means choosing a
            // new shift.
            for (auto& counter : bar->currencyWidgets)
                if (auto* rect = engine::RectTransform::Of(counter->transform()))
                    rect->SetAnchoredPosition({rect->anchoredPosition().x - 175, rect->anchoredPosition().y});
            hud->currenciesHud = bar;
            auto* profile = ButtonWithLabel(hudObject, "Profile", "Profile", {180, 110}, {-420, 700},
                                            [hud] { hud->OnProfileButton(); });
            // The button's own image doubles as the avatar, so the profile picture and the touch
            // area are the same object.
            hud->profileAvatar = profile->GetComponent<engine::Image>();
            screen->hud = hud;

            BuildWorldsSlider(root, {0, 380});
            // The selector takes the same place as the carousel. It is built second, so it is the
            // later sibling, and its background comes from Picture, which lets touches through to
            // the carousel.
            screen->worldsSelector = BuildWorldsSelector(root, {0, 380});
            screen->worldProgressWidget = BuildWorldProgress(root, {0, 60});

            // The jackpot, the breakables status and the two spacings are all created at {0, 0}
            // under one vertical group. The screen holds each of them, so parts of the column can
            // be switched individually; the spacings are plain empty boxes.
            auto* centre = Box("CenterBoardElements", &root, {1000, 500}, {0, -200});
            screen->centerBoardElementsGroup = centre->AddComponent<VerticalGroupLayoutBase>();
            screen->jackpotWidget = GameplayTemplates::BuildJackpotWidget(centre, {0, 0}, false);
            screen->spacing1 = Box("Spacing1", centre, {1000, 40}, {0, 0});
            screen->worldBreakablesStatusWidget = BuildBreakablesStatus(*centre, {0, 0});
            screen->spacing2 = Box("Spacing2", centre, {1000, 40}, {0, 0});

            ButtonWithLabel(&root, "Play", "Play", {500, 140}, {0, -520},
                            [screen] { screen->OnPlayButton(); });
            ButtonWithLabel(&root, "Shop", "Shop", {240, 110}, {-380, -700},
                            [screen] { screen->OnShopButton(); });
            // The screen stores the object and not the button, so that it can show or hide the
            // whole thing.
            screen->rewardsButton =
                ButtonWithLabel(&root, "Rewards", "Rewards", {240, 110}, {-120, -700}, [screen] {
                    screen->OnRewardsButton();
                })->gameObject();
            screen->varnelsCashButton =
                CompetitionsTemplates::BuildVarnelsCashButton(&root, {240, 110}, {140, -700});
            // Both fields point to the same button, so hiding it through one of them affects the
            // other as well.
            screen->tourneyButton = screen->varnelsCashButton;
            // The holder and the button inside it are the same size. The click handler is on the
            // inner button, while the screen switches the holder.
            screen->mrZindleWatchAnAdButtonHolder = Box("WatchAdHolder", &root, {240, 110}, {400, -700});
            ButtonWithLabel(screen->mrZindleWatchAnAdButtonHolder.Get(), "WatchAd", "Free rolls", {240, 110},
                            {0, 0}, [screen] { screen->OnMrZindleRewardButton(); });
            screen->OutOfRollsFloatingButtonHolder = Box("OutOfRollsHolder", &root, {300, 100}, {-350, -380});
            // The floating buttons are made by the store and ads templates; this screen decides
            // only where their holders stand and keeps the links.
            StoreTemplates::BuildOutOfRollsFloatingButton(screen->OutOfRollsFloatingButtonHolder.Get());
            screen->GetRollsFloatingButtonHolder = Box("GetRollsHolder", &root, {300, 100}, {350, -380});
            AdsTemplates::BuildGetRollsFloatingButton(screen->GetRollsFloatingButtonHolder.Get());
            AdsTemplates::BuildFreeDailyRollsButton(&root, {400, 560});
        }};
}

template <class T>
engine::ObjectTemplate TooltipTemplate(const std::string& name, const std::string& text, Vector2 position) {
    // Text and position are captured by value, because the function is run after TooltipTemplate
    // has returned. T is the component that identifies the tooltip and needs no fields for this.
    return {name, [text, position](GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f},
                                                                         {700, 120}, position);
                root.AddComponent<engine::Image>()->SetColor(kPanel);
                Label(&root, "Text", text, 38);
                root.AddComponent<T>();
                // Built hidden, with its text already in place.
                root.SetActive(false);
            }};
}

engine::ObjectTemplate WorldUnlockedPopupTemplate() {
    return {"WorldUnlockedPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<WorldUnlockedPopup>();
                auto* panel = PopupFrame(root, {900, 900});
                Label(Box("Title", panel, {800, 120}, {0, 330}), "Text", "New world unlocked!", 60, kButton);
                // Starts plain white, so a picture set later shows in its own colours.
                popup->worldUnlockedImage = Picture(panel, "WorldImage", {600, 300}, {0, 80}, {1, 1, 1, 1});
                auto* jackpot = LocalizedLabel(Box("Jackpot", panel, {800, 80}, {0, -130}), "Text",
                                               "TXT_WORLD_UNLOCKED_JACKPOT", 44);
                // The amount is left to the Localize term, and the popup reaches it through this
                // list.
                popup->jackpotValueTexts.emplace_back(jackpot);
                ButtonWithLabel(panel, "PlayNextWorld", "Play", {400, 120}, {0, -320},
                                [popup] { popup->OnPlayNextWorldButton(); });
                ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 390},
                                [popup] { popup->OnCloseButton(); });
            }};
}

engine::ObjectTemplate LastWorldCompletedPopupTemplate() {
    return {
        "LastWorldCompletedPopup", [](GameObject& root) {
            auto* popup = root.AddComponent<LastWorldCompletedPopup>();
            auto* panel = PopupFrame(root, {900, 700});
            Label(Box("Title", panel, {800, 120}, {0, 200}), "Text", "Every world completed!", 60, kButton);
            Label(Box("Message", panel, {800, 200}, {0, 0}), "Text", "More worlds are on their way.", 40);
            // The button covers the usual tap to continue, so it calls OnTap and there is no
            // separate close button.
            ButtonWithLabel(panel, "Continue", "Tap to continue", {500, 120}, {0, -220},
                            [popup] { popup->OnTap(); });
        }};
}

engine::ObjectTemplate BreakablesResetPopupTemplate() {
    return {
        "BreakablesResetPopup", [](GameObject& root) {
            auto* popup = root.AddComponent<BreakablesResetPopup>();
            auto* panel = PopupFrame(root, {900, 500});
            Label(Box("Title", panel, {800, 120}, {0, 80}), "Text", "All boxes cleared!", 60, kButton);
            Label(Box("Message", panel, {800, 100}, {0, -80}), "Text", "A new board is on its way...", 40);
            // One clip serves both the intro and the outro. It only measures time and calls back,
            // so the popup's texts do not move.
            auto* clip = root.AddComponent<TimedAnimation>();
            // The callbacks run after the clip's delay, when the popup may already be gone; a Ref
            // can be tested at that point, while a plain pointer could not.
            engine::Ref<BreakablesResetPopup> self = popup;
            // The popup announces the start of its intro, the clip waits 0.6 seconds and
            // OnIntroAnimDone carries the sequence on. The outro below works the same way in 0.4
            // seconds.
            popup->OnIntroAnimStart.emplace_back([clip, self] {
                clip->Play(0.6f, [self] {
                    if (auto* p = self.Get()) p->OnIntroAnimDone();
                });
            });
            popup->OnOutroAnimStart.emplace_back([clip, self] {
                clip->Play(0.4f, [self] {
                    if (auto* p = self.Get()) p->OnOutroAnimDone();
                });
            });
        }};
}

// Shows the entered world's progress each time the gameplay screen shows.
class WorldProgressBinding : public engine::Component {
public:
    engine::Ref<WorldProgressWidget> widget;

protected:
    // Reads the entered world at each enabling, so a screen reused for another world shows the
    // right progress. Without the widget or the player manager it does nothing and tries again at
    // the next enabling.
    void OnEnable() override {
        auto* player = PlayerManager::Instance();
        if (auto* w = widget.Get(); w && player) w->SetData(player->enteredWorldId);
    }
};

// The world's own widgets over the gameplay screen: the breakables counter, the world's progress
// and the way back to the game menu.
void AddWorldWidgets(GameObject& screen) {
    // Expects a finished gameplay screen, because it attaches to the root and fills a field of the
    // GameplayScreen component there.
    auto* counter = Box("BreakablesCounter", &screen, {600, 90}, {0, 300});
    auto* text = LocalizedLabel(counter, "Text", "TXT_BREAKABLES_COUNTER", 44);
    // The widget sits on the screen and not on the counter's box, so hiding the box does not
    // switch off the component that has to show it again.
    auto* widget = screen.AddComponent<BreakablesCountWidget>();
    widget->breakablesCounterHolder = counter;
    widget->breakablesText = text;
    auto* progress = BuildWorldProgress(screen, {0, 180});
    engine::Ref<WorldProgressWidget> progressRef = progress;
    screen.AddComponent<WorldProgressBinding>()->widget = progressRef;
    // Leaves the world through the same static method as the last-world popup, so no popup object
    // is needed for it.
    auto* home = ButtonWithLabel(&screen, "Home", "Home", {240, 100}, {-400, -800},
                                 [] { LastWorldCompletedPopup::LeaveWorld(); });
    // The button works without this link; the link only lets the gameplay screen get at the button
    // when that component is on the root.
    if (auto* gameplay = screen.GetComponent<GameplayScreen>()) gameplay->homeButton = home;
}

}  // namespace

engine::ObjectTemplate BoardTesterUITemplate() {
    return {
        "BoardTesterUI", [](GameObject& root) {
            // The panel is 1040 by 1880, which leaves a margin of 20 on each side of the 1080 by
            // 1920 canvas that the tester scene sets up.
            Stretch(root);
            auto* ui = root.AddComponent<BoardTesterUI>();
            auto* panel = Box("Panel", &root, {1040, 1880}, {0, 0});
            // Slightly transparent, so the board being tested can still be made out behind the
            // controls.
            panel->AddComponent<engine::Image>()->SetColor(
                {kBackground.r, kBackground.g, kBackground.b, 0.85f});
            Label(Box("Title", panel, {1000, 80}, {0, 880}), "Text", "<b>Board tester</b>", 56, kButton);

            // The rows of controls step down by 110 from y = 770 to 110; with a height of 90 that
            // leaves 20 between them. A new row needs the same step, or the layout text below has
            // to move.
            ui->sceneNameIF = Field(panel, "SceneName", "scene", "world_0", {420, 90}, {-290, 770});
            ButtonWithLabel(panel, "LoadScene", "Load scene", {260, 90}, {70, 770},
                            [ui] { ui->OnLoadSceneBtn(); });
            ButtonWithLabel(panel, "UnloadScene", "Unload scene", {260, 90}, {350, 770},
                            [ui] { ui->OnUnloadSceneBtn(); });
            ui->worldIdIF = Field(panel, "WorldId", "world id", "world_0", {420, 90}, {-290, 660});
            // This button spans x from -60 to 480, the same stretch as the two scene buttons above
            // it together, so the columns line up.
            ButtonWithLabel(panel, "LoadWorld", "Load template", {540, 90}, {210, 660},
                            [ui] { ui->OnLoadWorldBtn(); });
            // Starts empty and shows its hint, unlike the two fields above, which begin with
            // "world_0".
            ui->seedIF = Field(panel, "Seed", "seed", "", {420, 90}, {-290, 550});
            ButtonWithLabel(panel, "CreateUserLayout", "Player layout", {540, 90}, {210, 550},
                            [ui] { ui->OnCreateUserLayout(); });

            // This row holds the arguments of the Add button: the type, whether to add all, the
            // count and the occupancy check. The row below does the same for removing, with the
            // type alone.
            ui->objTypeAddDropdown = Choice(panel, "AddType", {300, 90}, {-360, 440});
            ui->allObjToggle = Switch(panel, "AddAll", "All", true, {160, 90}, {-120, 440});
            ui->randomObjCountIF = Field(panel, "AddCount", "count", "", {160, 90}, {50, 440});
            ui->checkOccToggle = Switch(panel, "CheckOccupancy", "Occupancy", true, {220, 90}, {250, 440});
            ButtonWithLabel(panel, "AddToLayout", "Add", {120, 90}, {440, 440},
                            [ui] { ui->OnAddToLayoutBtn(); });
            ui->objTypeRemDropdown = Choice(panel, "RemoveType", {300, 90}, {-360, 330});
            ButtonWithLabel(panel, "RemoveFromLayout", "Remove", {260, 90}, {-60, 330},
                            [ui] { ui->OnRemFromLayoutBtn(); });
            // Acts on the layout directly and takes no value from the fields of its row.
            ButtonWithLabel(panel, "MoveCrown", "Move crown", {300, 90}, {300, 330},
                            [ui] { ui->OnChangeSuperCrownLocationBtn(); });

            ButtonWithLabel(panel, "CreateObjects", "Build objects", {320, 90}, {-340, 220},
                            [ui] { ui->OnCreateObjectsBtn(); });
            ButtonWithLabel(panel, "ClearLayout", "Clear layout", {320, 90}, {0, 220},
                            [ui] { ui->OnClearLayoutBtn(); });
            ButtonWithLabel(panel, "Exit", "Exit", {320, 90}, {340, 220}, [ui] { ui->OnExitBtn(); });
            // Both drawing aids start switched off, and this is set without raising a change
            // event.
            ui->showGridToggle = Switch(panel, "ShowGrid", "Show grid", false, {480, 90}, {-260, 110});
            ui->showObjectsBoundsToggle =
                Switch(panel, "ShowBounds", "Show bounds", false, {480, 90}, {260, 110});

            auto* layout = Label(Box("Layout", panel, {1000, 900}, {0, -400}), "Text", "", 40);
            // Anchored to the top, so a longer layout grows downwards and its first line stays in
            // place under the toggles.
            layout->SetAlignment(engine::TextAnchor::UpperCenter);
            ui->layoutText = layout;
        }};
}

// Creates two root objects: one with the camera, the canvas link and the tester, the other with
// the canvas itself.
void BuildBoardTesterScene() {
    auto* root = GameObject::Create("BoardTester");
    auto* cameraObject = GameObject::Create("Main Camera", root);
    // The tag is how a main camera is found, so the tester's camera needs it as much as a game
    // scene's does.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // From 12 up and 8 back, a downward pitch of 55 degrees meets the ground 12 / tan 55 = 8.4
    // ahead, at about z = 0.4, so the camera looks almost at the origin of the board.
    cameraObject->transform()->SetLocalPosition({0, 12, -8});
    cameraObject->transform()->SetLocalRotation(engine::Quaternion::Euler({55, 0, 0}));

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Halfway between matching the width and matching the height, so neither side alone decides
    // the scale on screens of another shape.
    scaler->matchWidthOrHeight = 0.5f;
    // The canvas is a root object of its own, so the holder is what ties it to this scene's
    // objects.
    root->AddComponent<UIManagerCanvasRefHolder>()->canvasReference = canvas;

    auto* tester = root->AddComponent<BoardTester>();
    // The catalogue is borrowed from the local data manager. If that manager does not exist, the
    // tester starts without a catalogue and the rest of its setup still goes ahead.
    if (auto* local = LocalDataManager::Instance())
        tester->boardObjectsCatalogDataSO = local->boardObjectsCatalogDataSO;
    tester->boardTesterUITemplate = BoardTesterUITemplate();
    tester->visualGridCellTemplate = GridCellTemplate();
    // A light and a dark grey, so the tester can set neighbouring cells apart.
    tester->gridColor1 = {0.85f, 0.85f, 0.85f, 1};
    tester->gridColor2 = {0.35f, 0.35f, 0.35f, 1};
    tester->boardObjectTemplate = BoardTemplates::BoardObjectTemplate();
    tester->debugColliderBoundsTemplate = DebugColliderBoundsTemplate();
    tester->worldBoardTemplate = WorldBoardTemplate();
}

// Run it once: the entries are appended without a check for an existing id, and a second run would
// also wrap the gameplay builder again and add the world widgets twice.
void Configure(UIManager& ui) {
    ui.screensData.push_back({UIScreenId::MainMenu, HomepageScreenTemplate()});
    for (auto& data : ui.screensData) {
        // Entries without a usable template are passed over, as there would be no builder to call.
        // If the gameplay entry is registered later than this, it does not get the world widgets.
        if (data.id != UIScreenId::Gameplay || !data.screenTemplate) continue;
        // The old builder is copied out before the field is overwritten. The new function holds
        // that copy, so it calls the original and not itself.
        auto build = data.screenTemplate.build;
        data.screenTemplate.build = [build](GameObject& root) {
            // The original goes first, because AddWorldWidgets looks for the GameplayScreen
            // component that it adds.
            build(root);
            AddWorldWidgets(root);
        };
    }
    ui.popupsData.push_back({UIPopupId::WorldUnlockedPopup, WorldUnlockedPopupTemplate()});
    ui.popupsData.push_back({UIPopupId::LastWorldCompletedPopup, LastWorldCompletedPopupTemplate()});
    ui.popupsData.push_back({UIPopupId::BreakablesResetPopup, BreakablesResetPopupTemplate()});
    ui.tooltipData.push_back(
        {TooltipId::HomepageWorldNavigationLockedTooltip,
         TooltipTemplate<HomepageWorldNavigationLockedTooltip>(
             "WorldLockedTooltip", "Collect tokens to unlock the next world", {0, 560})});
    // Shares its position with the locked-world tooltip, since both explain the same next-world
    // arrow.
    ui.tooltipData.push_back({TooltipId::HomepageWorldNavigationNotAvailableTooltip,
                              TooltipTemplate<HomepageWorldNavigationNotAvailableTooltip>(
                                  "WorldComingSoonTooltip", "The next world is coming soon", {0, 560})});
    ui.tooltipData.push_back(
        {TooltipId::HomepageWorldProgressTooltip,
         TooltipTemplate<HomepageWorldProgressTooltip>(
             "WorldProgressTooltip", "Collect tokens to fill the bar and open the next world", {0, 200})});
}

void RegisterAll(engine::App& app) {
    // Only the builder is registered; the camera, canvas and tester are created when the scene is
    // loaded.
    app.RegisterScene(kBoardTesterScene, [] { BuildBoardTesterScene(); });
}

}  // namespace HomepageTemplates
