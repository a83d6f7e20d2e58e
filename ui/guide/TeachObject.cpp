/*
 * Highlights one element for a lesson and finishes the lesson when it is pressed. Start registers
 * the element with the guide and the message bus; from then on a poll, a page refresh or a step
 * message may find a due entry and hand it to the guide's mask. The entry in force is held in
 * entry_, with sideRole_ set as well for a side lesson, and a press counts only while entry_ is
 * set. OnTeachBtnClicked clears both, takes the mask down, and then records a one-off lesson or
 * announces the step change.
 */
#include "ui/guide/TeachObject.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/guide/GuideManager.h"

namespace game {

namespace {

// Gives the whole subtree one layer, so the children end on the root's layer whatever they had
// before.
void SetLayerDeep(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::Transform* child : go.transform().children()) SetLayerDeep(child->gameObject(), layer);
}

}  // namespace

engine::RectTransform* TeachObject::Target() const {
    return targetRecttransform ? targetRecttransform : gameObject().GetComponent<engine::RectTransform>();
}

void TeachObject::Start() {
    // Only a stored 1 means done. Without a key the state starts at 0 for each new object, so the
    // lesson can show again.
    if (isIndependent && !independentRecorderKey.empty())
        independentState_ = world().store().GetInt(independentRecorderKey, 0) == 1 ? 1 : 0;
    BindPress();
    if (GuideManager* guide = GuideManager::Existing()) {
        guide->AddTeachObject(*this);
        // The callback captures this and is registered under this, which is why OnDestroy has to
        // remove it before the element is gone.
        guide->Register(this, [this](TeachStep s) { CheckTeachValid(s); });
    }
    if (GlobalMessage* bus = GlobalMessage::Instance(world())) bus->RegisterMessageHandler(this);
    registered_ = true;
}

// A listener id of 0 means not bound yet, so a repeated call adds no second listener. The listener
// tests entry_ at the time of the press: the button's ordinary presses, with no lesson in force,
// do nothing here.
void TeachObject::BindPress() {
    if (pressListener_ != 0) return;
    if (auto* button = gameObject().GetComponent<engine::Button>())
        pressListener_ = button->onClick.AddListener([this] {
            if (entry_) OnTeachBtnClicked();
        });
}

void TeachObject::OnEnable() {
    // An enable that comes before Start has registered the element is skipped; later ones look for
    // a lesson at once instead of waiting for the next poll.
    if (registered_) (void)TryTeach();
}

void TeachObject::OnDestroy() {
    if (GuideManager* guide = GuideManager::Existing()) {
        guide->Remove(this);
        guide->RemoveTeachObject(*this);
    }
    if (GlobalMessage* bus = GlobalMessage::Existing(world())) bus->RemoveMessageHandler(this);
}

// Goes from the element outwards: its own activity, the hints, its interactable state, then its
// page. An element under no page needs only the first three.
bool TeachObject::Reachable(bool withHints) const {
    if (!gameObject().activeInHierarchy()) return false;
    // An empty list sets no condition. Null entries count as hidden, so a list holding nothing but
    // nulls keeps the lesson back.
    if (withHints && !shownWith.empty() &&
        std::none_of(shownWith.begin(), shownWith.end(),
                     [](const engine::GameObject* go) { return go && go->activeInHierarchy(); }))
        return false;
    if (const auto* selectable = gameObject().GetComponent<engine::Selectable>();
        selectable && !selectable->IsInteractable())
        return false;
    const BaseUIForm* page = gameObject().GetComponentInParent<BaseUIForm>();
    if (page == nullptr) return true;
    if (!page->IsVisible()) return false;
    // Showing any page over the main page stops the battle's time.
    if (page->isMainPage) return world().time().timeScale != 0;
    const UIManager* manager = UIManager::Instance(world());
    if (manager == nullptr) return false;
    // A visible current page settles the question alone; the search below runs only when that page
    // is unset or hidden.
    if (manager->currentPage && manager->currentPage->IsVisible()) return manager->currentPage == page;
    // The page in front closed (a pop-up over this one): the one page still shown is in front.
    for (const auto& [name, other] : manager->pageDic)
        if (manager->PageExistByName(name) && other != page && !other->isMainPage && other->IsVisible())
            return false;
    return true;
}

// Returns a pointer into relativeStep, which Highlight keeps in entry_, so the vector must not
// change while a lesson is in force. With anyKind set, kind is ignored.
const RelativeTeachStep* TeachObject::DueEntry(RecieveTeach kind, bool anyKind) const {
    const GuideManager* guide = GuideManager::Existing();
    const DataManager* data = DataManager::Instance(world());
    if (guide == nullptr || data == nullptr) return nullptr;
    // A lesson of the sequence shows while the main tutorial is at its step.
    if (guide->curStep != data->CurStep) return nullptr;
    for (const RelativeTeachStep& e : relativeStep) {
        if (e.relativeStep != guide->curStep || (!anyKind && e.recieveType != kind)) continue;
        // The condition belongs to the guide's step and not to the entry, so when it fails no
        // later entry could pass and the search ends.
        if (guide->curTeachCondition && !guide->curTeachCondition->ReachAll()) return nullptr;
        return &e;
    }
    return nullptr;
}

bool TeachObject::TryTeach() {
    GuideManager* guide = GuideManager::Existing();
    if (guide == nullptr || guide->MaskShowing() || guide->inMergeGuide || guide->inBattleGuide) return false;
    // Side roles go before the Reachable test below because they do not wait for the shownWith
    // hints; that test would hold them back.
    if (TrySideRoles()) return true;
    if (!Reachable()) return false;
    if (isIndependent) {
        if (independentState_ != 0 || !independentCondition.ReachAll()) return false;
        // Copied into a member because entry_ keeps its address after this call. An element
        // without steps gets a default entry, so that entry_ is still set and the press is
        // accepted.
        independentEntry_ = relativeStep.empty() ? RelativeTeachStep{} : relativeStep.front();
        Highlight(independentEntry_);
        return true;
    }
    // Polled every frame, which covers the three ways a lesson is told to look.
    const RelativeTeachStep* entry = DueEntry(RecieveTeach::CheckWhenShown, true);
    if (entry == nullptr) return false;
    Highlight(*entry);
    return true;
}

bool TeachObject::TrySideRoles() {
    GuideManager* guide = GuideManager::Existing();
    if (guide == nullptr || sideRoles.empty() || !Reachable(false)) return false;
    for (const TeachSideRole& role : sideRoles) {
        if (!guide->SideRoleDue(role, *this)) continue;
        // Both pointers refer into sideRoles. Appending to a deque leaves them valid, but erasing
        // this role during its lesson would not.
        sideRole_ = &role;
        entry_ = &role.entry;
        // A role without a text of its own uses the element's teachStr.
        guide->SetThisToTeachMask(Target(), targetMaskImage, *this, role.entry,
                                  role.teachStr.empty() ? std::string_view(teachStr) : role.teachStr);
        if (role.entry.Optional) guide->SetUIClickCallback([this] { OnTeachBtnClicked(); });
        guide->SideLessonShown(role);
        return true;
    }
    return false;
}

// Unlike TryTeach, this takes only entries that wait for page refreshes, and it tests the enabled
// state itself because the guide calls it through a callback.
bool TeachObject::CheckTeachValid(TeachStep s) {
    if (!isActiveAndEnabled() || isIndependent) return false;
    const GuideManager* guide = GuideManager::Existing();
    if (guide == nullptr || guide->curStep != s) return false;
    const RelativeTeachStep* entry = DueEntry(RecieveTeach::PageRefresh, false);
    if (entry == nullptr || !Reachable() || guide->MaskShowing()) return false;
    Highlight(*entry);
    return true;
}

void TeachObject::HandleMessage(GameMessageType type) {
    // One-off lessons do not depend on the step, so they ignore its changes and are found by
    // TryTeach alone.
    if (type != GameMessageType::TeachStepChanged || !isActiveAndEnabled() || isIndependent) return;
    const GuideManager* guide = GuideManager::Existing();
    const RelativeTeachStep* entry = DueEntry(RecieveTeach::GlobalMessage, false);
    if (entry == nullptr || guide == nullptr || guide->MaskShowing() || !Reachable()) return;
    Highlight(*entry);
}

void TeachObject::Highlight(const RelativeTeachStep& entry) {
    entry_ = &entry;
    SetThisToTeachMask();
}

void TeachObject::SetThisToTeachMask() {
    GuideManager* guide = GuideManager::Existing();
    if (guide == nullptr || entry_ == nullptr) return;
    if (_type == TeachObjectType::SceneObject) {
        // Saved before the guide gets the object, so that OnTeachBtnClicked has the layer to put
        // back.
        normalLayer_ = gameObject().layer();
        guide->SetThisToTeachMask(*this, *entry_);
    } else {
        guide->SetThisToTeachMask(Target(), targetMaskImage, *this, *entry_, teachStr);
    }
    // In an optional lesson a tap anywhere ends in the same handler as a press on the element.
    if (entry_->Optional) guide->SetUIClickCallback([this] { OnTeachBtnClicked(); });
}

// Clears the lesson before it tells the others, so a second call for the same press finds entry_
// null and returns.
void TeachObject::OnTeachBtnClicked() {
    const RelativeTeachStep* entry = entry_;
    if (entry == nullptr) return;
    if (isControlGame) ui_hooks::ContinueGame(world());
    GuideManager* guide = GuideManager::Existing();
    if (guide && entry->Optional) guide->SetUIClickCallback(nullptr);
    // A copy, since the entry is still needed after entry_ is cleared and the guide has been
    // called.
    const RelativeTeachStep done = *entry;
    entry_ = nullptr;
    if (sideRole_) {
        // A side lesson's press moves no step; the guide finds its next press itself.
        sideRole_ = nullptr;
        if (guide) guide->SetTeachMaskDisable(done, true);
        return;
    }
    // One-off lessons pass true, as side lessons do; only a lesson of the step sequence passes
    // false.
    if (guide) guide->SetTeachMaskDisable(done, isIndependent);
    if (isIndependent) {
        independentState_ = 1;
        if (!independentRecorderKey.empty()) {
            world().store().SetInt(independentRecorderKey, 1);
            // Saved at once, so that a finished one-off lesson does not return if the game ends
            // soon after.
            world().store().Save();
        }
    }
    if (_type == TeachObjectType::SceneObject) SetLayerDeep(gameObject(), normalLayer_);
    // Sent last, when this lesson is fully closed: a handler may highlight the next element during
    // the call, and that can be this one again.
    if (done.isSendTeachMes)
        if (GlobalMessage* bus = GlobalMessage::Existing(world()))
            bus->SendGlobalMessage(GameMessageType::TeachStepChanged);
}

void TeachObject::Load(engine::ComponentReader& reader) {
    // Any value other than 1 gives a UI element.
    _type = reader.Int("_type", 0) == 1 ? TeachObjectType::SceneObject : TeachObjectType::UiElement;
    if (reader.Has("relativeStep"))
        relativeStep = ParseTeachSteps(reader.Json("relativeStep"), reader.file());
    reader.ComponentRef<engine::RectTransform>("targetRecttransform", targetRecttransform);
    reader.ComponentRef<engine::Image>("targetMaskImage", targetMaskImage);
    isIndependent = reader.Bool("isIndependent", false);
    independentRecorderKey = reader.String("independentRecorderKey", "");
    if (reader.Has("independentCondition"))
        independentCondition = ParseTeachCondition(reader.Json("independentCondition"), reader.file());
    teachStr = reader.String("teachStr", teachStr);
    isControlGame = reader.Bool("isControlGame", false);
    reader.ObjectRefList("shownWith", shownWith);
}

}  // namespace game
