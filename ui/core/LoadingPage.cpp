/*
 * Loads a chapter scene behind a progress bar and restarts the battle in it. Show resets the bar
 * and starts the LoadingGame routine, which clears the old battle, waits for LoadChapterScene,
 * sets up the new scene and closes the page. The last steps, from showing the main page to
 * starting the game, run in the callback given to the manager's black panel. Hooks that are not
 * set are skipped, and the time refresh flag stays off from before the load until that callback.
 */
#include "ui/core/LoadingPage.h"

#include <algorithm>
#include <utility>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "platform/Log.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

namespace {

// The bar follows the scene load up to this progress; the load then waits for activation.
constexpr float kLoadHold = 0.9f;
// Once loaded, the bar counts on by one point per this many seconds of real time.
constexpr float kBarStepSeconds = 0.01f;
constexpr float kSettleSeconds = 0.5f;

}  // namespace

// The larger value wins: with the bar at 42, a call with 30 leaves it at 42, and 150 is cut to
// 100. A new load therefore has to set loadPrecent back to 0 itself, as the Show methods do.
void LoadingPageBase::SetLoadingBar(float value) {
    loadPrecent = std::max(loadPrecent, std::clamp(value, 0.0f, 100.0f));
    if (loadingBar) loadingBar->SetValueWithoutNotify(loadPrecent / 100.0f);
}

// Leaves out the base Close, so there is no sound, no report to the manager and no return to the
// previous page. This matches the Show methods of the loading pages, which do not register the
// page either.
void LoadingPageBase::Close() {
    gameObject().SetActive(false);
}

// An empty texture name leaves the background as it is.
void LoadingPageBase::ShowBackground() {
    if (loadingBg == nullptr) return;
    const std::string& texture = ui_hooks::IsEnglish(world()) ? loadingBgSprs[0] : loadingBgSprs[1];
    if (!texture.empty()) loadingBg->texture = texture;
}

std::string LoadingPageBase::ChapterScene() const {
    UiHooks& h = UiHooks::Of(world());
    std::string scene = h.curChapterScene ? h.curChapterScene() : std::string();
    if (scene.empty()) platform::LogError(gameObject().name() + ": no chapter scene to load");
    return scene;
}

// The scene name is taken by value because the routine still uses it after its first wait, when
// the caller's string may be gone. An empty name leaves `op` null: nothing is loaded, but the
// managers are still prepared and the bar still runs to 100.
engine::Routine LoadingPageBase::LoadChapterScene(std::string scene) {
    std::shared_ptr<engine::AsyncOperation> op;
    if (!scene.empty()) {
        op = world().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
        // Activation is held back so that the new scene does not take over before the managers are
        // prepared and the bar is full.
        op->allowSceneActivation = false;
    }
    while (op && !op->isDone() && op->progress() < kLoadHold) {
        SetLoadingBar(op->progress() * 100);
        co_await engine::EndOfFrame();
    }
    if (op && op->failed())
        platform::LogError(gameObject().name() + ": the scene \"" + scene + "\" could not be loaded");
    if (UIManager* manager = UIManager::Instance(world())) manager->Init();
    if (UiHooks& h = UiHooks::Of(world()); h.prepareManagers) h.prepareManagers();
    // From 90 this takes ten steps, about 0.1 seconds. With no scene to load it starts at 0 and
    // takes a hundred steps, about one second.
    while (loadPrecent < 100) {
        SetLoadingBar(loadPrecent + 1);
        co_await engine::RealSeconds(kBarStepSeconds);
    }
    if (op) op->allowSceneActivation = true;
    // Callers go on to initScene after this routine, so the activated scene gets the rest of the
    // frame and the settle time first.
    co_await engine::EndOfFrame();
    co_await engine::RealSeconds(kSettleSeconds);
}

void LoadingPageBase::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Slider>("loadingBar", loadingBar);
    reader.ComponentRef<engine::RawImage>("loadingBg", loadingBg);
    const std::vector<std::string> sprs = reader.StringList("loadingBgSprs");
    // A list of the wrong length is reported, but its first one or two entries are still used.
    if (!sprs.empty() && sprs.size() != 2)
        reader.Error("loadingBgSprs", "expected two textures (English, other)");
    for (std::size_t i = 0; i < std::min<std::size_t>(2, sprs.size()); ++i) loadingBgSprs[i] = sprs[i];
}

void LoadingPage::Show() {
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    loadPrecent = 0;
    if (loadingBar) loadingBar->SetValueWithoutNotify(0);
    ShowBackground();
    StartRoutine(LoadingGame());
}

engine::Routine LoadingPage::LoadingGame() {
    engine::World& w = world();
    if (UiHooks& h = UiHooks::Of(w); h.clearScene) h.clearScene();
    ui_hooks::SetTimeRefreshFlag(w, false);
    co_await LoadChapterScene(ChapterScene());
    if (UiHooks& h = UiHooks::Of(w); h.initScene) h.initScene();
    Close();
    UIManager* manager = UIManager::Instance(w);
    if (manager == nullptr) co_return;
    // The callback captures the world and not the page, which is already closed by now. It looks
    // up the manager and the hooks again when it runs.
    manager->ShowBlackPanel(
        false,
        [wp = &w] {
            if (UIManager* m = UIManager::Instance(*wp)) m->ShowMainPage();
            ui_hooks::SetTimeRefreshFlag(*wp, true);
            UiHooks& h = UiHooks::Of(*wp);
            if (h.markFirstAndNeedLock) h.markFirstAndNeedLock();
            if (h.startGame) h.startGame();
        },
        0);
}

}  // namespace game
