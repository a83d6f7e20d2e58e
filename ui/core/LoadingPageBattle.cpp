/*
 * Covers a change of level with two sliding door halves. Show places the halves, builds one tween
 * for each and plays them shut; the end of that movement starts LoadingGame through DTAniCallback.
 * Once the scene is loaded, the same tweens run backwards to open the doors, and CloseDelay hides
 * the page a little later. ResetImage has to run before the tweens are built, because they take
 * their end points from halfWidth_.
 */
#include "ui/core/LoadingPageBattle.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "platform/Log.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

namespace {

void SetBarVisible(engine::Slider* bar, bool on) {
    if (bar) bar->gameObject().SetActive(on);
}

// Drops the trailing zeros of std::to_string: 1080 becomes "1080.000000", then "1080." and at last
// "1080". The point stops the erasing, so the zeros of the whole number stay.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void LoadingPageBattle::Show() {
    // The bar stays hidden until the doors are shut; DTAniCallback shows it.
    SetBarVisible(loadingBar, false);
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    loadPrecent = 0;
    if (loadingBar) loadingBar->SetValueWithoutNotify(0);
    ShowBackground();
    ResetImage();
    PlayDTAni();
    // This lock is released by the last step of LoadingGame.
    if (UiHooks& h = UiHooks::Of(world()); h.doLocked) h.doLocked(true);
}

// Sizes the halves from the parent's rectangle, or from the canvas constants when there is none.
// With a width of 1920 each half is 960 wide: the left one spans -960 to 0 and the right one 0 to
// 960, measured from the centre.
void LoadingPageBattle::ResetImage() {
    const engine::Transform* parent = transform().parent();
    const auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vec2 size =
        parentRect ? parentRect->size() : engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight};
    const float w = size.x;
    const float h = size.y;
    platform::LogDebug(Number(w) + "--" + Number(h));
    halfWidth_ = w / 2;
    // Each half is pinned at its inner edge, so (-w/2, 0) and (w/2, 0) put them edge to edge.
    if (imgLeft) {
        imgLeft->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        imgLeft->SetPivot({0, 0.5f});
        imgLeft->SetSizeDelta({w / 2, h});
        imgLeft->SetAnchoredPosition({-w / 2, 0});
    }
    if (imgRight) {
        imgRight->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        imgRight->SetPivot({1, 0.5f});
        imgRight->SetSizeDelta({w / 2, h});
        imgRight->SetAnchoredPosition({w / 2, 0});
    }
}

void LoadingPageBattle::MakeDoorTweens() {
    // Tweens of an earlier showing do not end by themselves, since auto-kill is off, so they are
    // killed before new ones replace them.
    aniLeft.Kill();
    aniRight.Kill();
    engine::TweenManager& tweens = world().tweens();
    auto door = [&tweens, this](engine::RectTransform* img, float openX,
                                float closedX) -> engine::TweenHandle {
        if (img == nullptr) return {};
        auto& t = tweens
                      .To([img] { return img->anchoredPosition(); },
                          [img](engine::Vec2 p) { img->SetAnchoredPosition(p); }, engine::Vec2{closedX, 0},
                          doorTime, img->gameObject().id())
                      .From(engine::Vec2{openX, 0});
        // Auto-kill is off because the finished tween is needed again to open the doors. It starts
        // paused, and PlayDTAni sets both halves going together.
        t.SetEase(engine::Ease::OutQuad).SetUpdate(true).SetAutoKill(false).Pause();
        return t;
    };
    // Open: each half just off its side of the screen.
    aniLeft = door(imgLeft, -2 * halfWidth_, -halfWidth_);
    // With a width of 1920 the right half moves from 1920 to 960, and the left one mirrors it from
    // -1920 to -960.
    aniRight = door(imgRight, 2 * halfWidth_, halfWidth_);
    // Only one door carries the completion callback, otherwise the load would start twice. The
    // right one takes over when the left is missing.
    engine::TweenHandle lead = aniLeft ? aniLeft : aniRight;
    if (engine::Tween* t = lead.Get()) t->OnComplete([this] { DTAniCallback(); });
}

void LoadingPageBattle::PlayDTAni() {
    doorsClosed_ = false;
    MakeDoorTweens();
    if (!aniLeft && !aniRight) {
        DTAniCallback();  // no doors in the template: load at once
        return;
    }
    aniLeft.Restart();
    aniRight.Restart();
}

void LoadingPageBattle::DTAniCallback() {
    doorsClosed_ = true;
    SetBarVisible(loadingBar, true);
    StartRoutine(LoadingGame());
}

// The page closes dtTime after the doors start to open, so dtTime should not be less than
// doorTime. The defaults leave half a second to spare: 1 against 0.5.
void LoadingPageBattle::PlayDTAniBackwards() {
    doorsClosed_ = false;
    aniLeft.PlayBackwards();
    aniRight.PlayBackwards();
    SetBarVisible(loadingBar, false);
    StartRoutine(CloseDelay(dtTime));
}

// Real time: the start pop-up of the new level pauses the game clock meanwhile.
engine::Routine LoadingPageBattle::CloseDelay(float delay) {
    co_await engine::RealSeconds(delay);
    Close();
}

// Unlike LoadingPage there is no black panel: the doors begin to open first, and the main page and
// the battle start behind them while CloseDelay runs on its own.
engine::Routine LoadingPageBattle::LoadingGame() {
    engine::World& w = world();
    if (UiHooks& h = UiHooks::Of(w); h.clearScene) h.clearScene();
    ui_hooks::SetTimeRefreshFlag(w, false);
    const std::string scene = ChapterScene();
    platform::LogDebug("场景跳转" + scene);
    co_await LoadChapterScene(scene);
    // Looked up after the wait and then used for all the remaining steps.
    UiHooks& h = UiHooks::Of(w);
    if (h.initScene) h.initScene();
    PlayDTAniBackwards();
    if (UIManager* m = UIManager::Instance(w)) m->ShowMainPage();
    ui_hooks::SetTimeRefreshFlag(w, true);
    if (h.markFirstAndNeedLock) h.markFirstAndNeedLock();
    if (h.startGame) h.startGame();
    if (h.doLocked) h.doLocked(false);
}

// The tweens hold raw pointers to the door images and do not end by themselves, so they must not
// outlive the page.
void LoadingPageBattle::OnDestroy() {
    aniLeft.Kill();
    aniRight.Kill();
}

void LoadingPageBattle::Load(engine::ComponentReader& reader) {
    LoadingPageBase::Load(reader);
    dtTime = reader.Float("dtTime", dtTime);
    doorTime = reader.Float("doorTime", doorTime);
    reader.ComponentRef<engine::RectTransform>("imgLeft", imgLeft);
    reader.ComponentRef<engine::RectTransform>("imgRight", imgRight);
    reader.ObjectRef("root", root);
}

}  // namespace game
