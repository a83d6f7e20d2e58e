#pragma once
// A newly won hero presented large: it grows in, turns slowly and bobs, frame by frame so it
// moves while the battle is paused. The confirm button ends the show and runs the callback.

#include <functional>
#include <string>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class TowerAttr;
class UIText;

class ModelShow final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "ModelShow";
    static constexpr float kGrowPerFrame = 0.08f;
    static constexpr float kClipStepPerFrame = 0.02f;
    static constexpr float kTurnPeriod = 4.0f;  // clip seconds per full turn

    engine::GameObject* modAndHero = nullptr;  // the stage
    engine::Image* heroModel = nullptr;
    UIText* heroName = nullptr;
    engine::Button* confirmBtn = nullptr;
    std::string playAniSound = "Click_1";
    std::function<void()> backAction;
    TowerAttr* towerAttr = nullptr;

    // Presents the card of item `id`; `callback` runs when the player confirms. False (logged,
    // callback run at once) when no card has that id.
    bool Init(int id, std::function<void()> callback);
    void Confirm();
    [[nodiscard]] float modelScale() const { return scale_; }
    [[nodiscard]] float clipTime() const { return clip_; }

    void DOInit() override;
    void Show() override;
    void Update() override;
    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Apply();
    float scale_ = 0;
    float clip_ = 0;
    bool growing_ = false;
};

}  // namespace game
