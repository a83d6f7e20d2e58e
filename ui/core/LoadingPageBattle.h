#pragma once
// The loading page between levels of different chapters (and into and out of activity
// levels): two door halves close over the battle, the chapter scene loads behind them, and
// the doors open on the new battle. The doors move on real time.

#include <string_view>

#include "engine/core/Tween.h"
#include "ui/core/LoadingPage.h"

namespace engine {
class RectTransform;
}

namespace game {

class LoadingPageBattle : public LoadingPageBase {
  public:
    static constexpr std::string_view kTypeName = "LoadingPageBattle";

    float dtTime = 1;       // seconds before the page closes once the doors open
    float doorTime = 0.5f;  // seconds a door takes
    engine::TweenHandle aniLeft;
    engine::TweenHandle aniRight;
    engine::RectTransform* imgLeft = nullptr;
    engine::RectTransform* imgRight = nullptr;
    engine::GameObject* root = nullptr;

    void Show() override;
    void ResetImage();
    void PlayDTAni();
    void DTAniCallback();
    void PlayDTAniBackwards();
    engine::Routine CloseDelay(float delay);
    engine::Routine LoadingGame();
    // True while the doors cover the screen.
    [[nodiscard]] bool doorsClosed() const { return doorsClosed_; }

    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void MakeDoorTweens();
    float halfWidth_ = 0;
    bool doorsClosed_ = false;
};

}  // namespace game
