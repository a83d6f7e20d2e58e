/*
 * Shows one option in the caption and builds the open list only while it is needed. Show creates
 * two objects under the root canvas, a stretched click catcher and a list with one row per option,
 * and Hide destroys both. Only their ids are kept, so whether the list is open is looked up afresh
 * each time. A click on a row returns through OnItemChosen, which closes the list and then sets
 * the value, while a click on the catcher just closes it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The open list and its click catcher draw above every page.
constexpr int kListSortingOrder = 30000;
constexpr int kBlockerSortingOrder = 29999;

// Id 0 stands for no object. An object that can still be found but is already marked destroyed
// counts as gone.
GameObject* Alive(World& world, ObjectId id) {
    GameObject* go = id ? world.Find(id) : nullptr;
    return go && !go->IsDestroyed() ? go : nullptr;
}

void AddSortingCanvas(GameObject& go, int order) {
    auto& canvas = go.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = order;
}

}  // namespace

// Resets the index without running onValueChanged.
void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs low <=
    // high. With 3 options an old value of 5 becomes 2, and no event is sent.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    v = std::clamp(v, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    // Choosing the current index again neither refreshes the caption nor notifies. The caption is
    // updated before the event, so listeners already see the new text.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // With no options value_ is still 0, so the size check is what leaves the caption blank.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
    if (captionText) captionText->SetText(has ? options_[static_cast<size_t>(value_)].text : std::string());
    if (captionImage) {
        captionImage->sprite = has ? options_[static_cast<size_t>(value_)].image : std::string();
        // An Image without a sprite would draw a plain rectangle, so it is disabled instead.
        captionImage->SetEnabled(!captionImage->sprite.empty());
    }
}

bool Dropdown::IsExpanded() const {
    return Alive(world(), list_) != nullptr;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options_.empty()) return;
    Canvas* canvas = FindCanvas(gameObject());
    const auto* self = gameObject().GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Transform& root = canvas->rootCanvas()->transform();
    World& w = world();

    GameObject& blocker = CreateUiObject(w, "Blocker", &root);
    AddSortingCanvas(blocker, kBlockerSortingOrder);
    blocker.GetComponent<RectTransform>()->Stretch();
    // A clear image emits no draw command, but its rect still takes raycasts, which is how the
    // catcher receives clicks.
    blocker.AddComponent<Image>().color = Color::Clear();
    blocker.AddComponent<DropdownBlocker>().dropdown = gameObject().id();
    blocker_ = blocker.id();

    const Rect at = self->GetWorldRect();
    const float rowH = itemHeight > 0 ? itemHeight : at.h;
    const float listH = rowH * static_cast<float>(options_.size());
    GameObject& list = CreateUiObject(w, "Dropdown List", &root);
    AddSortingCanvas(list, kListSortingOrder);
    auto* listRt = list.GetComponent<RectTransform>();
    // With both anchors on one point, the size delta is the list's full size.
    listRt->SetAnchors({0, 0}, {0, 0});
    listRt->SetSizeDelta({at.w, listH});
    // Below the dropdown, or above it when there is no room below.
    if (at.y - listH >= 0) {
        // The pivot is the list's top left corner, so it hangs from the dropdown's bottom edge.
        // With at.y 200 and five rows of 30 it ends at 50; with at.y 100 it would end at -50, so
        // the other branch is taken.
        listRt->SetPivot({0, 1});
        listRt->SetAnchoredPosition({at.x, at.y});
    } else {
        listRt->SetPivot({0, 0});
        listRt->SetAnchoredPosition({at.x, at.y + at.h});
    }
    list.AddComponent<Image>().color = listColor;
    list_ = list.id();

    const int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 24);
    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject& item =
            CreateUiObject(w, "Item " + std::to_string(i) + ": " + options_[i].text, &list.transform());
        auto* rt = item.GetComponent<RectTransform>();
        // Rows stretch across the list's top edge, so a width delta of 0 means full width. Row 2
        // with rowH 30 sits at -60.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, rowH});
        rt->SetAnchoredPosition({0, -rowH * static_cast<float>(i)});
        auto& bg = item.AddComponent<Image>();
        bg.color = static_cast<int>(i) == value_ ? Color{0.85f, 0.85f, 0.85f, 1} : Color::White();
        auto& entry = item.AddComponent<DropdownItem>();
        // The id is stored instead of a pointer, so a click that outlives the dropdown finds
        // nothing.
        entry.dropdown = gameObject().id();
        entry.index = static_cast<int>(i);

        GameObject& label = CreateUiObject(w, "Item Label", &item.transform());
        auto* lrt = label.GetComponent<RectTransform>();
        lrt->Stretch();
        lrt->SetOffsetMin({16, 0});
        lrt->SetOffsetMax({-8, 0});
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[i].text);
        text.fontSize = fontSize;
        text.alignment = TextAnchor::MiddleLeft;
        text.color = itemTextColor;
        text.raycastTarget = false;
    }
}

// Does nothing when the list is closed, because both ids are then 0.
void Dropdown::Hide() {
    World& w = world();
    for (ObjectId* id : {&list_, &blocker_}) {
        if (GameObject* go = Alive(w, *id)) {
            go->SetActive(false);
            w.Destroy(*go);
        }
        *id = 0;
    }
}

// Closing comes first, so listeners of the value change run with the list already gone.
void Dropdown::OnItemChosen(int index) {
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!ClickCounts()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under this object, so disabling the dropdown has
    // to remove it explicitly.
    if (!world().isQuitting()) Hide();
}

void DropdownItem::OnPointerClick(const PointerEvent&) {
    if (!ClickCounts()) return;
    // OnItemChosen destroys the list that holds this item, so nothing of the item is read after
    // the call.
    if (GameObject* go = Alive(world(), dropdown))
        if (auto* d = go->GetComponent<Dropdown>()) d->OnItemChosen(index);
}

void DropdownBlocker::OnPointerClick(const PointerEvent&) {
    if (GameObject* go = Alive(world(), dropdown))
        if (auto* d = go->GetComponent<Dropdown>()) d->Hide();
}

}  // namespace engine
