#pragma once
// The main page's battle speed and pause buttons. Speed runs the world's fixed step one, two
// or four times per shown frame, so a faster battle still takes every step; pause (also the
// Space key) freezes game time and shows a dimmed overlay until the player goes on.

#include <array>
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BattleSpeedControl final : public engine::Component {
  public:
    static constexpr std::array<int, 3> kSpeeds{1, 2, 4};

    engine::Button* speedBtn = nullptr;
    engine::Text* speedText = nullptr;
    engine::Button* pauseBtn = nullptr;
    engine::GameObject* pauseOverlay = nullptr;
    engine::Button* resumeBtn = nullptr;

    // Steps per shown frame now (1, 2 or 4).
    [[nodiscard]] int Speed() const { return kSpeeds[speedIndex_]; }
    [[nodiscard]] bool PausedByPlayer() const { return paused_; }
    // The next speed of the cycle 1, 2, 4, 1.
    void NextSpeed();
    void SetSpeed(int stepsPerFrame);
    void TogglePause();
    void SetPaused(bool paused);

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
    [[nodiscard]] bool MainPageInFront() const;

    std::size_t speedIndex_ = 0;
    bool paused_ = false;
};

}  // namespace game
