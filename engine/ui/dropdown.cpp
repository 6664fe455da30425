/*
 * Keeps a chosen index in step with its caption, and builds the option list from scratch each time
 * it opens. Show creates two temporary canvases, a blocker under the root canvas and the list
 * under the dropdown itself, and holds them in blocker_ and list_. Picking an item goes through
 * Set, which updates the caption and notifies, and then through Hide. Hide also runs on a click on
 * the blocker and when the dropdown is disabled, so the temporary objects do not outlive its
 * active state.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

namespace engine {

void Dropdown::Set(int value, bool notify) {
    if (options.empty()) return;
    // Out-of-range values are pulled in before the comparison: with 3 options, 7 becomes 2, and
    // nothing is notified if 2 was already chosen.
    int clamped = Mathf::Clamp(value, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // The index is checked again because options is public and can shrink without value_ being
    // changed; the caption is then blanked.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                  ? &options[static_cast<size_t>(value_)]
                                  : nullptr;
    if (Text* caption = captionText.Get()) caption->SetText(shown ? shown->text : "");
    if (Image* image = captionImage.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        // An option without a picture disables the image, which would otherwise be drawn with no
        // sprite.
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    // The index goes back to 0 without notifying, so listeners do not hear of the reset.
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Show();
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded() || options.empty()) return;
    Canvas* canvas = Canvas::FindEnclosing(gameObject());
    if (!canvas) return;
    Canvas* root = canvas->rootCanvas();
    int order = canvas->EffectiveSortingOrder();

    // A full-screen blocker just below the list: a click beside the list closes it.
    GameObject* blocker = GameObject::Create("Blocker", root->gameObject());
    auto* blockerRect = blocker->AddComponent<RectTransform>();
    blockerRect->SetPlacement(Vector2::Zero(), Vector2::One(), Vector2::Zero(), Vector2::Zero());
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    // The blocker sits one step under the list and far above the dropdown's own canvas: for order
    // 5, the blocker gets 30004 and the list 30005.
    blockerCanvas->sortingOrder = order + 29999;
    auto* shade = blocker->AddComponent<Image>();
    // Invisible, but still a raycast target, which is what lets the blocker catch clicks.
    shade->SetColor(Color::Clear());
    blocker->AddComponent<Button>()->AddListener([this] { Hide(); });
    blocker_ = blocker;

    Rect own = rectTransform()->rect();
    GameObject* list = GameObject::Create("Dropdown List", gameObject());
    auto* listRect = list->AddComponent<RectTransform>();
    float itemHeight = own.height > 0 ? own.height : 40.0f;
    float height = itemHeight * static_cast<float>(options.size());
    // With its pivot on the top edge and its anchors on the dropdown's bottom edge, the list hangs
    // below the dropdown. For 3 options of height 40 it is 120 high, and the items start at 0, -40
    // and -80.
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetPlacement({0, 0}, {1, 0}, {0, height}, {0, 0});
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = order + 30000;
    list->AddComponent<Image>();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list);
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->SetPivot({0.5f, 1.0f});
        itemRect->SetPlacement({0, 1}, {1, 1}, {0, itemHeight}, {0, -itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>();
        auto* toggle = item->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        int index = static_cast<int>(i);
        // The toggle's new state is ignored: picking the item already chosen changes no value but
        // still closes the list. For a new value, onValueChanged listeners run before Hide, while
        // the list is still open.
        toggle->onValueChanged.AddListener([this, index](bool) {
            Set(index, true);
            Hide();
        });
        GameObject* label = GameObject::Create("Item Label", item);
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->SetPlacement(Vector2::Zero(), Vector2::One(), Vector2::Zero(), Vector2::Zero());
        auto* text = label->AddComponent<Text>();
        text->SetText(options[i].text);
        // The label covers its whole item, so it is kept out of pointer hits to leave them to the
        // item's image.
        text->raycastTarget = false;
        text->SetFontSize(itemHeight * 0.5f);
    }
    list_ = list;
}

void Dropdown::Hide() {
    // Gone from view at once; the objects go at the end of the frame (a list item may be running).
    for (Ref<GameObject>* part : {&list_, &blocker_})
        if (GameObject* go = part->Get()) {
            go->SetActive(false);
            Destroy(go);
            // Emptying the reference makes IsExpanded false at once, so Show can open a new list
            // in the same frame and a second Hide does nothing.
            part->Reset();
        }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
