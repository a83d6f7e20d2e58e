/*
 * Drives the tutorial of a world from one persistent object. InstallGuideHooks connects the
 * board's signals and creates a starter, which makes the guide once the main page is visible. Each
 * frame the guide keeps the mask on the element being taught, or offers the turn to the registered
 * teach objects, and moves a finger between two platforms during a board lesson. Two steps run
 * side by side, DataManager's CurStep and curStep here, and a restart has to set both. Elements
 * and platforms are remembered by object id, because pages and scenes may go away under a lesson.
 */
#include "ui/guide/GuideManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "battle/board/BoardGuide.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/flow/FightingManager.h"
#include "battle/towers/Tower.h"
#include "engine/Signal.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/guide/Hole.h"
#include "ui/guide/LevelToolLesson.h"
#include "ui/guide/TeachObject.h"
#include "ui/main/MainPage.h"

namespace game {

namespace {

// Upper bound for a stored step and for advancing; it relies on Teach_End having the highest value
// of the steps.
constexpr int kLastStep = static_cast<int>(TeachStep::Teach_End);
// Gap between the highlighted element and the arrow, and between the arrow and its text.
constexpr float kArrowGap = 64;
constexpr float kTextGap = 84;
// A tower is picked at its body, a cell at its top.
constexpr float kTowerLift = 0.6f;
constexpr float kCellLift = 0.2f;

// Lives in the world's slot: the scoped connections disconnect when they are destroyed, so they
// have to be kept for as long as the board's signals should reach the guide.
struct GuideInstall {
    bool installed = false;
    std::vector<engine::ScopedConnection> connections;
};

// The board's questions to the tutorial, answered by the guide of the world while it lives.
class BoardGuideUi final : public IBoardGuide {
  public:
    // These answers go through Existing(), which does not create a guide: before there is one the
    // questions give false and the commands do nothing.
    bool InMergeGuide() const override {
        const GuideManager* g = GuideManager::Existing();
        return g && g->inMergeGuide;
    }
    bool InBattleGuide() const override {
        const GuideManager* g = GuideManager::Existing();
        return g && g->inBattleGuide;
    }
    void HideHints() override {
        if (GuideManager* g = GuideManager::Existing()) g->MergeGuideHide();
    }
    void ShowMergeGuide() override {
        if (GuideManager* g = GuideManager::Existing()) g->ShowFingerAgain();
    }
    // One call serves both lessons, because ShowFingerAgain accepts either running flag and the
    // finger's end points are already stored.
    void ShowBattleGuide() override { ShowMergeGuide(); }
    void EndMergeGuide() override {
        if (GuideManager* g = GuideManager::Existing()) g->MergeGuideEnd();
    }
    void EndBattleGuide() override {
        if (GuideManager* g = GuideManager::Existing()) g->BattleGuideEnd();
    }
};

// The guide of a world, set while it lives: asked every frame by every lesson.
struct GuideSlot {
    // The pointer is used together with the id: Existing() returns it only while the world still
    // finds the object under that id.
    GuideManager* guide = nullptr;
    engine::ObjectId id = 0;
};

// Makes the guide once the start-up has handed over to the main page.
class GuideStarter final : public engine::Component {
  public:
    // Polls until the main page is visible, then makes the guide a single time; done_ turns the
    // later frames into an early return.
    void Update() override {
        if (done_) return;
        UIManager* manager = UIManager::Instance(world());
        const BaseUIForm* main = manager ? manager->mainPage() : nullptr;
        if (main == nullptr || !main->IsVisible()) return;
        done_ = true;
        (void)GuideManager::Instance(world());
    }

  private:
    bool done_ = false;
};

// Gives null for a missing manager, a main page of another type and a hidden page alike, so
// callers can read null as "the player is not on the main page".
MainPage* VisibleMainPage(engine::World& world) {
    UIManager* manager = UIManager::Instance(world);
    auto* main = manager ? dynamic_cast<MainPage*>(manager->mainPage()) : nullptr;
    return main && main->IsVisible() ? main : nullptr;
}

float SineInOut(float t) {
    return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
}

// Two towers can be merged when type and level agree. A missing tower, or a tower compared with
// itself, gives false, so callers may pass RelativeTower() unchecked.
bool SameTower(const Tower* a, const Tower* b) {
    return a && b && a != b && a->tType == b->tType && a->Level() == b->Level();
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Searches depth first: a child's whole subtree comes before its next sibling, and the first match
// wins when a name occurs twice. The root's own name is not tested.
engine::Transform* FindByName(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* deeper = FindByName(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// An object already marked as destroyed counts as gone even while the world still finds it.
GuideManager* GuideManager::Existing() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return nullptr;
    const GuideSlot& slot = world->Slot<GuideSlot>();
    const engine::GameObject* go = slot.guide ? world->Find(slot.id) : nullptr;
    return go && !go->IsDestroyed() ? slot.guide : nullptr;
}

void GuideManager::Awake() {
    // The slot is filled before the stored step is read, so code reached from there that asks
    // Existing() already finds this guide.
    world().Slot<GuideSlot>() = {this, gameObject().id()};
    world().DontDestroyOnLoad(gameObject());
    ReadStoredStep();
    HideFinger();
    // The mask starts closed whatever state the template saved, since an open one would make
    // MaskShowing() true and keep Update from offering lessons.
    if (hole) {
        hole->holeActive = false;
        hole->gameObject().SetActive(false);
    }
    (void)GlobalMessage::Instance(world());
}

// Chooses the first step in a fixed order: tutorial switched off, then the stored step, then the
// scene's start step. A main step below FirstBuy is raised to it beforehand, so the fallback
// further down does not pick it up.
void GuideManager::ReadStoredStep() {
    platform::KeyValueStore& store = world().store();
    DataManager* data = DataManager::Instance(world());
    if (data && static_cast<int>(data->CurStep) < static_cast<int>(TeachStep::FirstBuy)) {
        platform::LogError("Teach_Step_Key holds no lesson; the tutorial starts from its first lesson");
        data->SetTeach(TeachStep::FirstBuy);
        if (MainPage* main = VisibleMainPage(world())) main->TeachInfo();
    }
    // The end is also saved, so a later start with the tutorial switched on again finds it
    // finished.
    if (data && data->isNotTeach) {
        SetTeachStep(TeachStep::Teach_End);
        SaveTeachStep(TeachStep::Teach_End);
        return;
    }
    if (store.HasKey(kTeachStepKey)) {
        // The default of -1 lies outside the accepted range of 0 to kLastStep, so an unreadable
        // value takes the same path as a wrong one.
        const int stored = store.GetInt(kTeachStepKey, -1);
        if (stored >= 0 && stored <= kLastStep) {
            // A returning player keeps the step reached; the scene's value only seeds a new save.
            SetTeachStep(static_cast<TeachStep>(stored));
            return;
        }
        // Falls back to the main step, or to the scene's start step without a DataManager. Saving
        // it below overwrites the bad value, so the next start does not meet it again.
        const TeachStep restart = data ? data->CurStep : testStartTeachStep;
        platform::LogError("teachStep holds " + std::to_string(stored) + ", which is no step; the lesson " +
                           std::string(EnumName(restart)) + " starts again");
        SetTeachStep(restart);
        SaveTeachStep(restart);
        return;
    }
    SetTeachStep(testStartTeachStep);
    SaveTeachStep(testStartTeachStep);
}

// Changes the step in memory, looks up its condition and tells the listeners. It does not store
// anything: callers that want the step to survive a restart call SaveTeachStep as well.
void GuideManager::SetTeachStep(TeachStep step) {
    curStep = step;
    curTeachCondition = nullptr;
    for (const TeachConditionInfo& c : allConditions)
        if (c.relativeStep == step) {
            // Points into allConditions, so that vector must not grow while the pointer is in use.
            // With several conditions for one step the first in the list counts; with none the
            // pointer stays null.
            curTeachCondition = &c;
            break;
        }
    // A listener may remove itself.
    const auto listeners = doTeach_;
    // Works on the copy but checks the live list before each call, so a listener removed by an
    // earlier one is not called any more. One added meanwhile waits for the next change.
    for (const auto& [owner, action] : listeners)
        if (std::any_of(doTeach_.begin(), doTeach_.end(),
                        [o = owner](const auto& e) { return e.first == o; }))
            action(step);
}

void GuideManager::SaveTeachStep(TeachStep step) {
    platform::KeyValueStore& store = world().store();
    store.SetInt(kTeachStepKey, static_cast<int>(step));
    store.Save();
}

// Lets the guide catch up when the main step has run ahead, for example from 3 to 5, and skips the
// lessons between. It does not move curStep back, and it waits while a mask is open so that the
// step does not change under a lesson being shown.
void GuideManager::SyncWithMainStep() {
    const DataManager* data = DataManager::Instance(world());
    if (data == nullptr || MaskShowing()) return;
    if (static_cast<int>(data->CurStep) > static_cast<int>(curStep)) {
        SetTeachStep(data->CurStep);
        SaveTeachStep(data->CurStep);
    }
}

// An owner has one action: registering again replaces the old one and moves it to the end of the
// order. The owner pointer serves as a key and is not dereferenced.
void GuideManager::Register(const void* owner, std::function<void(TeachStep)> action) {
    Remove(owner);
    doTeach_.emplace_back(owner, std::move(action));
}

void GuideManager::Remove(const void* owner) {
    std::erase_if(doTeach_, [owner](const auto& e) { return e.first == owner; });
}

void GuideManager::AddTeachObject(TeachObject& object) {
    for (const auto& [id, t] : teachObjects_)
        if (t == &object) return;
    // The id is kept beside the pointer so that Update can ask the world whether the object still
    // exists before it touches the pointer.
    teachObjects_.emplace_back(object.gameObject().id(), &object);
}

void GuideManager::RemoveTeachObject(TeachObject& object) {
    std::erase_if(teachObjects_, [&object](const auto& e) { return e.second == &object; });
    if (curTeachObject() == &object) {
        curTeachObject_ = 0;
        curEntry_ = nullptr;
        if (hole) {
            hole->SetUIClickedCallback(nullptr);
            hole->holeActive = false;
            hole->gameObject().SetActive(false);
        }
    }
}

bool GuideManager::SideRoleDue(const TeachSideRole& role, const TeachObject& at) const {
    return LevelToolLesson::RoleDue(world(), role, at, levelToolRunning_);
}

// Showing a forward role starts the tool lesson; a role marked `back` does not. Update clears the
// flag once the player is on the main page, time is running and the lesson is no longer due.
void GuideManager::SideLessonShown(const TeachSideRole& role) {
    if (role.lesson == LevelToolLesson::kName && !role.back) levelToolRunning_ = true;
}

// Resolves the stored id anew on each call. The object must exist, be registered and still report
// that it is teaching, so null can also mean that the lesson has ended on the object's side. An id
// of 0 stands for no lesson.
TeachObject* GuideManager::curTeachObject() const {
    if (curTeachObject_ == 0) return nullptr;
    engine::GameObject* go = world().Find(curTeachObject_);
    if (go == nullptr || go->IsDestroyed()) return nullptr;
    for (const auto& [id, t] : teachObjects_)
        if (id == curTeachObject_ && t->IsTeaching()) return t;
    return nullptr;
}

// Both the flag and the active object are needed; callers may use `hole` without a null check once
// this is true.
bool GuideManager::MaskShowing() const {
    return hole && hole->holeActive && hole->gameObject().activeSelf();
}

engine::Rect GuideManager::HoleRect() const {
    return hole ? hole->hole : engine::Rect{};
}

// ----- mask guide -----

void GuideManager::SetThisToTeachMask(engine::RectTransform* rect, engine::Image* image,
                                      TeachObject& teachObject, const RelativeTeachStep& step,
                                      std::string_view textKey) {
    if (hole == nullptr) return;
    (void)image;  // the hole frame keeps its own art: a copy of the element's sprite would hide its labels
    curTeachObject_ = teachObject.gameObject().id();
    // Keeps the address of the caller's step, and FollowTarget reads its arrow direction every
    // frame, so the step must outlive the lesson.
    curEntry_ = &step;
    hole->gameObject().SetActive(true);
    hole->holeActive = true;
    hole->hole = rect ? rect->GetWorldRect() : engine::Rect{};
    SetActive(maskRect ? &maskRect->gameObject() : nullptr, rect != nullptr);
    SetActive(arrowAnchor ? &arrowAnchor->gameObject() : nullptr, true);
    // Clears the texts for all directions first, so that a text from the previous lesson does not
    // stay visible beside the new one.
    for (engine::Text* t : arrowTeachTxt)
        if (t) {
            t->SetText("");
            t->gameObject().SetActive(false);
        }
    // The direction serves twice, as a quarter turn for the arrow and as the index of its text: a
    // value of 2 turns the arrow by 180 degrees and shows the third text. A list that is too short
    // shows no text.
    const auto dir = static_cast<std::size_t>(step.arrowDir);
    if (arrowAnchor) arrowAnchor->transform().SetLocalEulerAngles({0, 0, static_cast<float>(dir) * 90.0f});
    if (dir < arrowTeachTxt.size() && arrowTeachTxt[dir]) {
        arrowTeachTxt[dir]->gameObject().SetActive(true);
        arrowTeachTxt[dir]->SetText(LanguageManager::Translate(world(), textKey));
    }
    // An optional step gets an alpha of 0, so the mask is there but does not darken the screen.
    hole->color = {0, 0, 0, step.Optional ? 0.0f : kMaskAlpha};
    // Without this call the frame and arrow would stay where the last lesson left them until
    // Update follows the element.
    FollowTarget();
}

// Variant for a lesson that points at no element: the mask opens with an empty hole, and frame,
// arrow and texts are hidden because there is nothing to place them on.
void GuideManager::SetThisToTeachMask(TeachObject& teachObject, const RelativeTeachStep& step) {
    if (hole == nullptr) return;
    curTeachObject_ = teachObject.gameObject().id();
    curEntry_ = &step;
    hole->gameObject().SetActive(true);
    hole->holeActive = true;
    hole->hole = {};
    SetActive(maskRect ? &maskRect->gameObject() : nullptr, false);
    SetActive(arrowAnchor ? &arrowAnchor->gameObject() : nullptr, false);
    for (engine::Text* t : arrowTeachTxt) SetActive(t ? &t->gameObject() : nullptr, false);
    hole->color = {0, 0, 0, step.Optional ? 0.0f : kMaskAlpha};
}

// Closes the mask and, for a lesson that belongs to the sequence, goes on to the next step and
// saves it. An independent lesson leaves the step alone.
void GuideManager::SetTeachMaskDisable(const RelativeTeachStep& step, bool independent) {
    (void)step;
    if (MaskShowing()) {
        hole->SetUIClickedCallback(nullptr);
        hole->holeActive = false;
        hole->gameObject().SetActive(false);
        // Cleared before SetTeachStep runs, so a listener of the new step does not find the
        // finished lesson as the current one.
        curTeachObject_ = 0;
        curEntry_ = nullptr;
    }
    if (independent) return;
    // The clamp holds the step at Teach_End: finishing a lesson there sets and saves the same step
    // again.
    const TeachStep next = static_cast<TeachStep>(std::clamp(static_cast<int>(curStep) + 1, 0, kLastStep));
    SetTeachStep(next);
    SaveTeachStep(next);
}

void GuideManager::SetUIClickCallback(std::function<void()> action) {
    if (hole) hole->SetUIClickedCallback(std::move(action));
}

// Runs every frame during a mask lesson because the element can move, and puts hole, frame, arrow
// and text back around it. A lesson without a target leaves them untouched.
void GuideManager::FollowTarget() {
    TeachObject* t = curTeachObject();
    engine::RectTransform* target = t ? t->Target() : nullptr;
    if (target == nullptr || hole == nullptr) return;
    const engine::Rect r = target->GetWorldRect();
    hole->hole = r;
    const engine::Vec2 c = r.Center();
    if (maskRect) {
        maskRect->transform().SetPosition(engine::ScreenPointToUiWorld(c));
        // The frame stands out by 12 on each side: an element of 100 by 40 gets a frame of 124 by
        // 64 around the same centre.
        maskRect->SetSizeDelta({r.w + 24, r.h + 24});
    }
    // `along` leads from the element's centre towards the arrow, opposite to where the arrow
    // points, and `reach` is half the element's size on that axis. Without an entry the arrow
    // points down from above.
    engine::Vec2 along{0, 1};
    float reach = r.h / 2;
    switch (curEntry_ ? curEntry_->arrowDir : DIR::DOWN) {
        case DIR::UP:  // points up from below
            along = {0, -1};
            break;
        case DIR::DOWN:
            along = {0, 1};
            break;
        case DIR::LEFT:  // points left from the right
            along = {1, 0};
            reach = r.w / 2;
            break;
        case DIR::RIGHT:
            along = {-1, 0};
            reach = r.w / 2;
            break;
    }
    // For an element 80 high and an arrow pointing down, the arrow sits 40 + 64 = 104 above the
    // centre and its text another 84 higher, at 188.
    const engine::Vec2 arrow = c + along * (reach + kArrowGap);
    if (arrowAnchor) arrowAnchor->transform().SetPosition(engine::ScreenPointToUiWorld(arrow));
    for (engine::Text* text : arrowTeachTxt) {
        if (text == nullptr || !text->gameObject().activeSelf()) continue;
        engine::Vec2 at = arrow + along * kTextGap;
        const float half = text->rectTransform() ? text->rectTransform()->sizeDelta().x / 2 : 200;
        // Keeps the text 8 units inside the canvas at both sides: one 300 wide has its centre no
        // nearer than 158 to the left edge. Only x is limited.
        at.x = std::clamp(at.x, half + 8, engine::kCanvasWidth - half - 8);
        text->transform().SetPosition(engine::ScreenPointToUiWorld(at));
    }
}

// ----- board guides -----

engine::Vec2 GuideManager::BoardPoint(engine::ObjectId platform, float lift) const {
    // Turns a platform into a screen point, raised by `lift` in the world before the projection. A
    // platform that no longer exists gives the zero point.
    const engine::GameObject* go = world().Find(platform);
    if (go == nullptr) return {};
    return engine::WorldToScreenPoint(world(), go->transform().position() + engine::Vec3{0, lift, 0});
}

// Stores the platforms' ids beside the points, so that Update can work the points out again when
// the view changes. The finger is set on the source at once and does not flash at its former
// place.
void GuideManager::StartFinger(const Platform& from, const Platform& to) {
    fingerFromPlatform_ = from.gameObject().id();
    fingerToPlatform_ = to.gameObject().id();
    fingerFrom_ = BoardPoint(fingerFromPlatform_, kTowerLift);
    fingerTo_ = BoardPoint(fingerToPlatform_, kCellLift);
    fingerTime_ = 0;
    fingerShown_ = true;
    SetActive(guideFinger, true);
    if (guideFinger) guideFinger->transform().SetPosition(engine::ScreenPointToUiWorld(fingerFrom_));
}

// Hides the finger but leaves the lesson flags and end points as they are, so ShowFingerAgain can
// resume the same movement from its start.
void GuideManager::HideFinger() {
    fingerShown_ = false;
    SetActive(guideFinger, false);
}

// Does nothing outside a board lesson, because the stored points would then belong to a lesson
// that is over.
void GuideManager::ShowFingerAgain() {
    if (!inMergeGuide && !inBattleGuide) return;
    fingerTime_ = 0;
    fingerShown_ = true;
    SetActive(guideFinger, true);
}

namespace {

// The tutorial step the board can still teach from: the lesson restarts where the towers it
// needs are missing (a damaged or edited save, or a restart in the middle of a lesson).
void RestartBoardLesson(engine::World& world, GuideManager& guide) {
    const PlatformMgr* board = PlatformMgr::Existing();
    // One tower anywhere on the board is enough to continue with the second purchase; an empty or
    // missing board goes back to the first.
    int towers = 0;
    if (board)
        for (const Platform* p : board->allPlatforms) towers += p->RelativeTower() != nullptr;
    const TeachStep restart = towers > 0 ? TeachStep::SceondBuy : TeachStep::FirstBuy;
    platform::LogError("the board does not hold the towers of the lesson; the tutorial goes back to " +
                       std::string(EnumName(restart)));
    // The main step has to go back together with the guide's own: if it stayed ahead,
    // SyncWithMainStep would pull curStep forward again in the next frame.
    if (DataManager* data = DataManager::Instance(world)) data->SetTeach(restart);
    // With a flag left set, Update would offer no mask lesson and CheckBoardLesson would return
    // early.
    guide.inMergeGuide = guide.inBattleGuide = false;
    guide.SetTeachStep(restart);
    guide.SaveTeachStep(restart);
    if (MainPage* main = VisibleMainPage(world)) main->TeachInfo();
}

}  // namespace

// Takes the pair the board proposes if its towers match, otherwise the first matching pair on the
// board. Without a pair the lesson cannot be shown and the tutorial goes back to a purchase.
void GuideManager::DoMergeGuide(Platform& from, Platform& to) {
    Platform* a = &from;
    Platform* b = &to;
    if (!SameTower(a->RelativeTower(), b->RelativeTower())) {
        a = b = nullptr;
        if (const PlatformMgr* board = PlatformMgr::Existing()) {
            const auto& all = board->allPlatforms;
            for (std::size_t i = 0; i < all.size() && !a; ++i)
                for (std::size_t j = i + 1; j < all.size(); ++j)
                    if (SameTower(all[i]->RelativeTower(), all[j]->RelativeTower())) {
                        // The later platform becomes the source and the earlier one the target:
                        // with matching towers at 1 and 4 the finger moves from 4 to 1. Setting
                        // `a` also ends the outer loop.
                        a = all[j];
                        b = all[i];
                        break;
                    }
        }
    }
    if (a == nullptr) {
        HideFinger();
        RestartBoardLesson(world(), *this);
        return;
    }
    inMergeGuide = true;
    StartFinger(*a, *b);
}

void GuideManager::MergeGuideHide() {
    fingerShown_ = false;
    SetActive(guideFinger, false);
}

// The flag falls first, so a later request to show the finger is ignored. The main step then
// becomes DoMove, and the guide's own step follows through SyncWithMainStep if it is behind.
void GuideManager::MergeGuideEnd() {
    inMergeGuide = false;
    HideFinger();
    if (DataManager* data = DataManager::Instance(world())) data->SetTeach(TeachStep::DoMove);
    if (MainPage* main = VisibleMainPage(world())) main->Refresh();
}

void GuideManager::DoBattleGuide(Platform& from, Platform& to) {
    Platform* source = from.RelativeTower() ? &from : nullptr;
    Platform* target = to.State() == PlatformState::Empty ? &to : nullptr;
    if (const PlatformMgr* board = PlatformMgr::Existing()) {
        // Source and target are replaced independently of each other: a proposed platform that
        // fits is kept, and the first idle one with a tower or the first empty battle one fills in
        // for the other.
        for (Platform* p : board->platformsIlde)
            if (!source && p->RelativeTower()) source = p;
        for (Platform* p : board->platformsBattle)
            if (!target && p->State() == PlatformState::Empty) target = p;
    }
    if (source == nullptr || target == nullptr) {
        HideFinger();
        RestartBoardLesson(world(), *this);
        return;
    }
    inBattleGuide = true;
    StartFinger(*source, *target);
}

void GuideManager::BattleGuideHide() {
    MergeGuideHide();
}

// Ends the lesson of moving a tower into battle: it advances the main step and refreshes the page
// before the level starts. A filled startGame hook takes the place of the call to FightingManager.
void GuideManager::BattleGuideEnd() {
    inBattleGuide = false;
    HideFinger();
    engine::World& w = world();
    if (DataManager* data = DataManager::Instance(w)) data->SetTeach(TeachStep::TowerUp);
    if (MainPage* main = VisibleMainPage(w)) main->Refresh();
    if (UiHooks& h = UiHooks::Of(w); h.startGame)
        h.startGame();
    else if (FightingManager* flow = FightingManager::Instance(w))
        flow->StartGame();
}

// Looks each frame for a merge or move lesson that is due but cannot be shown with the towers on
// the board, so the player does not get stuck in it. A lesson already running is left alone.
void GuideManager::CheckBoardLesson() {
    const DataManager* data = DataManager::Instance(world());
    if (data == nullptr || inMergeGuide || inBattleGuide) return;
    if (data->CurStep != TeachStep::DoMerge && data->CurStep != TeachStep::DoMove) return;
    const PlatformMgr* board = PlatformMgr::Existing();
    const MainPage* main = VisibleMainPage(world());
    // While a merge runs the towers are in transition, and a board without platforms is not built
    // yet; judging either would restart the lesson too early.
    if (board == nullptr || main == nullptr || board->RunningMerges() > 0 || board->allPlatforms.empty())
        return;
    if (TeachConditionInfo::GetContionValue(TeachCondition::MaxLevel) != 1) return;
    bool teachable = false;
    const auto& all = board->allPlatforms;
    for (std::size_t i = 0; i < all.size() && !teachable; ++i) {
        // Moving needs a single tower, while merging needs two that match, so just the merge
        // lesson goes on to compare pairs.
        if (data->CurStep == TeachStep::DoMove) {
            teachable = all[i]->RelativeTower() != nullptr;
            continue;
        }
        for (std::size_t j = i + 1; j < all.size() && !teachable; ++j)
            teachable = SameTower(all[i]->RelativeTower(), all[j]->RelativeTower());
    }
    if (!teachable) RestartBoardLesson(world(), *this);
}

// ----- lessons -----

void GuideManager::AttachLessons() {
    // Called every frame, but does its work when the number of known pages has changed. A lesson
    // whose page is still missing is skipped and gets its next try with the next change.
    UIManager* manager = UIManager::Instance(world());
    if (manager == nullptr || manager->pageDic.size() == attachedPages_) return;
    attachedPages_ = manager->pageDic.size();
    // Growing the list keeps the ids found so far; 0 marks a lesson without an element.
    attached_.resize(lessons.size(), 0);
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const platform::Json& lesson = lessons[i];
        if (!lesson.is_object()) continue;
        // An element may move (the boss button rides the level bar): once on it, the lesson stays.
        if (attached_[i] != 0 && world().Find(attached_[i])) continue;
        const std::string page = lesson.value("page", "");
        const std::string path = lesson.value("path", "");
        if (page.empty() || !manager->PageExistByName(page)) continue;
        BaseUIForm* form = manager->GetPageByName(page);
        // If the path fails, its last part is searched in the whole form: "Top/Bar/Boss" becomes
        // "Boss", and a path without a slash is used as it is.
        engine::Transform* at = form ? form->transform().Find(path) : nullptr;
        // Elements that move between parents are found by their name.
        if (at == nullptr && form) at = FindByName(form->transform(), path.substr(path.rfind('/') + 1));
        if (at == nullptr) {
            platform::LogError("GuideManager: the lesson element " + page + "/" + path + " does not exist");
            continue;
        }
        attached_[i] = at->gameObject().id();
        TeachObject* existing = at->gameObject().GetComponent<TeachObject>();
        if (std::optional<TeachSideRole> role = ParseSideRole(lesson, "GuideManager lessons")) {
            // A side lesson shares the element with the step lessons that point at it.
            TeachObject& t = existing ? *existing : at->gameObject().AddComponent<TeachObject>();
            t.sideRoles.push_back(std::move(*role));
            continue;
        }
        // An element that already has steps or an independent lesson keeps them. A TeachObject
        // that so far carries just side roles goes on and receives its steps here.
        if (existing && (!existing->relativeStep.empty() || existing->isIndependent)) continue;
        TeachObject& t = existing ? *existing : at->gameObject().AddComponent<TeachObject>();
        t.relativeStep =
            ParseTeachSteps(lesson.value("relativeStep", platform::Json::array()), "GuideManager lessons");
        t.teachStr = lesson.value("teachStr", t.teachStr);
        t.isControlGame = lesson.value("isControlGame", false);
        t.isIndependent = lesson.value("isIndependent", false);
        t.independentRecorderKey = lesson.value("independentRecorderKey", "");
        if (auto it = lesson.find("independentCondition"); it != lesson.end())
            t.independentCondition = ParseTeachCondition(*it, "GuideManager lessons");
        // Hints are looked up below the same form; an entry that is no string or is not found is
        // left out.
        if (auto it = lesson.find("shownWith"); it != lesson.end() && it->is_array())
            for (const platform::Json& with : *it)
                if (engine::Transform* hint =
                        with.is_string() ? form->transform().Find(with.get<std::string>()) : nullptr)
                    t.shownWith.push_back(&hint->gameObject());
    }
}

// The order matters: new elements are attached and the step is brought up to date before a lesson
// is chosen, and an outdated mask is closed first, so another lesson can open in the same frame.
void GuideManager::Update() {
    AttachLessons();
    SyncWithMainStep();
    engine::World& w = world();
    if (curTeachObject_ != 0) {
        TeachObject* t = curTeachObject();
        // Null covers an element that is destroyed, unregistered or no longer teaching. The step
        // does not advance here, so the interrupted lesson can be offered again.
        if (t == nullptr || !t->LessonReachable()) {
            // Its page went away: the lesson waits until the element can be pressed again.
            if (t) t->ForgetLesson();
            curTeachObject_ = 0;
            curEntry_ = nullptr;
            if (hole) {
                hole->SetUIClickedCallback(nullptr);
                hole->holeActive = false;
                hole->gameObject().SetActive(false);
            }
        } else {
            FollowTarget();
        }
    }
    // Back on the battle with nothing left to upgrade: the tool lesson has led the player home.
    if (levelToolRunning_ && !MaskShowing() && VisibleMainPage(w) && w.time().timeScale != 0 &&
        !LevelToolLesson::Due(w))
        levelToolRunning_ = false;
    if (!MaskShowing() && !inMergeGuide && !inBattleGuide) {
        // Iterates over a copy because TryTeach may change the list of teach objects.
        const auto objects = teachObjects_;
        for (const auto& [id, t] : objects) {
            // The id is checked before `t` is used, since an object may have been destroyed since
            // it was registered.
            engine::GameObject* go = w.Find(id);
            if (go == nullptr || go->IsDestroyed() || !t->isActiveAndEnabled()) continue;
            // The first object that takes the turn ends the round, so one lesson is opened per
            // frame, in the order of registration.
            if (t->TryTeach()) break;
        }
    }
    CheckBoardLesson();
    if (inMergeGuide || inBattleGuide) {
        // The camera may move: the points follow the platforms.
        fingerFrom_ = BoardPoint(fingerFromPlatform_, kTowerLift);
        fingerTo_ = BoardPoint(fingerToPlatform_, kCellLift);
    }
    if (fingerShown_ && guideFinger) {
        // Unscaled time keeps the finger moving while the game is paused with a time scale of 0.
        fingerTime_ += w.time().unscaledDeltaTime;
        // The movement repeats: after two and a half periods `t` is 0.5 and the finger is halfway,
        // and at each full period it jumps back to the source.
        const float t = std::fmod(fingerTime_, kFingerSeconds) / kFingerSeconds;
        const engine::Vec2 p = fingerFrom_ + (fingerTo_ - fingerFrom_) * SineInOut(t);
        guideFinger->transform().SetPosition(engine::ScreenPointToUiWorld(p));
    }
}

void GuideManager::OnDestroy() {
    // Clears the slot if it still names this guide, so one that has registered itself since is not
    // wiped out.
    if (GuideSlot& slot = world().Slot<GuideSlot>(); slot.guide == this) slot = {};
    doTeach_.clear();
    teachObjects_.clear();
    Singleton<GuideManager>::OnDestroy();
}

void GuideManager::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::RectTransform>("maskRect", maskRect);
    reader.ComponentRef<engine::RectTransform>("maskBG", maskBG);
    reader.ComponentRef<engine::Image>("maskImage", maskImage);
    reader.ComponentRef<engine::RectTransform>("anchor", anchor);
    reader.ComponentRef<engine::RectTransform>("arrowAnchor", arrowAnchor);
    reader.ComponentRef<HoleImage>("hole", hole);
    reader.ComponentRefList<engine::Text>("arrowTeachTxt", arrowTeachTxt);
    // Conditions are appended in the order of the list, which decides which one SetTeachStep finds
    // first.
    if (reader.Has("allConditions") && reader.Json("allConditions").is_array())
        for (const platform::Json& c : reader.Json("allConditions"))
            allConditions.push_back(ParseTeachCondition(c, reader.file()));
    if (reader.Has("testStartTeachStep") &&
        !ParseTeachStep(reader.Json("testStartTeachStep"), testStartTeachStep))
        platform::LogError(reader.file() + ": testStartTeachStep is no step; FirstBuy is used");
    reader.ObjectRef("guideFinger", guideFinger);
    // Lessons stay as raw JSON here, because the pages they point at may not exist yet;
    // AttachLessons turns them into teach objects as pages appear.
    if (reader.Has("lessons")) {
        if (reader.Json("lessons").is_array())
            lessons = reader.Json("lessons");
        else
            platform::LogError(reader.file() + ": lessons is no list; the guide points at nothing");
    }
}

void RegisterGuideComponents(engine::ComponentRegistry& registry) {
    registry.Register<GuideManager>("GuideManager");
    registry.Register<TeachObject>("TeachObject");
    registry.Register<HoleImage>("HoleImage");
    registry.Register<GlobalMessage>("GlobalMessage");
}

void InstallGuideHooks(engine::World& world) {
    GuideInstall& install = world.Slot<GuideInstall>();
    // A second call for the same world would connect the signals again, and the board lessons
    // would then be started twice per signal.
    if (install.installed) return;
    install.installed = true;
    IBoardGuide::Set(world, std::make_unique<BoardGuideUi>());
    engine::World* w = &world;
    PlatformMgr::Events& board = PlatformMgr::Signals(world);
    // Uses Instance instead of Existing, so a signal that arrives before the starter has acted
    // still gets a guide.
    install.connections.push_back(board.mergeGuide.Connect([w](Platform& from, Platform& to) {
        if (GuideManager* g = GuideManager::Instance(*w)) g->DoMergeGuide(from, to);
    }));
    install.connections.push_back(board.battleGuide.Connect([w](Platform& from, Platform& to) {
        if (GuideManager* g = GuideManager::Instance(*w)) g->DoBattleGuide(from, to);
    }));
    engine::GameObject& starter = world.CreateObject("GuideStarter");
    // The starter has to outlast the scene changes of the start-up, since the main page it waits
    // for is shown after them.
    world.DontDestroyOnLoad(starter);
    starter.AddComponent<GuideStarter>();
}

}  // namespace game
