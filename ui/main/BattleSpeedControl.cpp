/*
 * Runs the battle speed and pause buttons. The speed is an index into kSpeeds and is passed to the
 * world as steps per frame, while the pause goes through the shared UI hooks and game time. Since
 * pop-ups stop that same time, paused_ records only the player's own pause, and Update restores it
 * when something else lets time run.
 */
#include "ui/main/BattleSpeedControl.h"

#include <string>
#include <vector>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

void BattleSpeedControl::Load(engine::ComponentReader& reader) {
    reader.ComponentRef("speedBtn", speedBtn);
    reader.ComponentRef("speedText", speedText);
    reader.ComponentRef("pauseBtn", pauseBtn);
    reader.ObjectRef("pauseOverlay", pauseOverlay);
    reader.ComponentRef("resumeBtn", resumeBtn);
}

void BattleSpeedControl::Awake() {
    if (speedBtn) speedBtn->onClick.AddListener([this] { NextSpeed(); });
    if (pauseBtn) pauseBtn->onClick.AddListener([this] { SetPaused(true); });
    if (resumeBtn) resumeBtn->onClick.AddListener([this] { SetPaused(false); });
    // Takes over the speed the world already runs at: 4 steps give index 2. An unlisted number
    // leaves index 0.
    speedIndex_ = 0;
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        if (kSpeeds[i] == world().StepsThisFrame()) speedIndex_ = i;
    Refresh();
}

void BattleSpeedControl::OnDestroy() {
    // Releases the player's pause, since no button of this control would be left to end it.
    if (paused_) ui_hooks::ContinueGame(world());
    paused_ = false;
}

void BattleSpeedControl::NextSpeed() {
    // The remainder wraps the cycle: from index 2, (2 + 1) % 3 is 0, which is speed 1 again.
    SetSpeed(kSpeeds[(speedIndex_ + 1) % kSpeeds.size()]);
}

void BattleSpeedControl::SetSpeed(int stepsPerFrame) {
    // One past the last index stands for "not found" until a match replaces it.
    std::size_t index = kSpeeds.size();
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        if (kSpeeds[i] == stepsPerFrame) index = i;
    if (index == kSpeeds.size()) {
        platform::LogError("BattleSpeedControl: speed " + std::to_string(stepsPerFrame) +
                           " is none of 1, 2, 4; 1 is used");
        index = 0;
    }
    speedIndex_ = index;
    world().SetStepsPerFrame(Speed());
    Refresh();
}

void BattleSpeedControl::TogglePause() {
    SetPaused(!paused_);
}

void BattleSpeedControl::SetPaused(bool paused) {
    // Asking for the state already held sends no second pause or continue.
    if (paused == paused_) return;
    // Space over a pop-up that already holds the game changes nothing: that pop-up owns the pause.
    if (paused && world().time().timeScale == 0) return;
    paused_ = paused;
    if (paused)
        ui_hooks::PauseGame(world());
    else
        ui_hooks::ContinueGame(world());
    Refresh();
}

void BattleSpeedControl::Update() {
    // Only with the main page in front: Space in a pop-up belongs to that pop-up.
    if (world().input().GetKeyDown(engine::Key::Space) && MainPageInFront()) TogglePause();
    // A pop-up closing over the main page continues the game; the player's pause holds.
    if (paused_ && world().time().timeScale > 0) ui_hooks::PauseGame(world());
}

// The last page in the shown list is the one in front. With no manager or no shown page, nothing
// can cover the main page, so Space works.
bool BattleSpeedControl::MainPageInFront() const {
    UIManager* ui = UIManager::Instance(world());
    if (!ui) return true;
    const std::vector<BaseUIForm*>& shown = ui->PagesIn(UIPageState::SHOW);
    return shown.empty() || shown.back()->isMainPage;
}

void BattleSpeedControl::Refresh() {
    if (speedText) speedText->SetText("\u00d7" + std::to_string(Speed()));
    if (pauseOverlay) pauseOverlay->SetActive(paused_);
}

}  // namespace game
