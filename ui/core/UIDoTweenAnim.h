#pragma once
// Open and close animation of a pop-up: the dimmed background fades in and the panel grows
// from 0.8 to full size on real time, so it plays while the battle is paused.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

namespace game {

class BaseUIForm;

class UIDoTweenAnim : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "UIDoTweenAnim";
    static constexpr float kStartScale = 0.8f;

    engine::Image* imageBg = nullptr;
    engine::Transform* contentNode = nullptr;
    engine::EaseCurve selfTweenLine;  // empty: OutBack
    float imageBgAlphaValue = 1;
    float icontentNodeScaleValue = 1;
    float imageBgTime = 1;
    float contentNodeTime = 1;
    engine::Button* closeBtn = nullptr;

    void HideDoTweenAnim();
    [[nodiscard]] bool isHiding() const { return hiding_; }

    void Awake() override;
    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void AfterHide();
    BaseUIForm* page_ = nullptr;
    engine::Color bgColor_;
    engine::TweenHandle bgTween_;
    engine::TweenHandle scaleTween_;
    bool hiding_ = false;
};

}  // namespace game
