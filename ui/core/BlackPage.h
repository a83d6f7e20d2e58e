#pragma once
// The black fade overlay over everything: fades in and stays opaque, or fades out and closes,
// or stays opaque for a while and then fades out. It counts real time while the battle is
// paused, so a fade ends whatever the time scale.

#include <functional>
#include <string>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Image;
}

namespace game {

enum class BlackState : int { None = 0, FadingIn = 1, Opaque = 2, FadingOut = 3, Done = 4 };

class BlackPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "BlackPage";

    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;
    engine::Image* blackImg = nullptr;
    bool isStay = false;

    // Opaque to clear over `outTime` (fadeOutTime when 0); then closes and runs the callback.
    void FadeOut(std::function<void()> callback, float outTime);
    // Clear to opaque over fadeInTime (the time argument is not used); then the callback.
    void FadeIn(std::function<void()> callback, float inTime);
    // Opaque for `stayTime`, then fades out over fadeOutTime and closes. `key` is not shown.
    void FadeStay(float stayTime, const std::string& key, std::function<void()> callback);

    [[nodiscard]] BlackState state() const { return state_; }
    [[nodiscard]] float alpha() const;

    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Begin(BlackState state, float duration, float alpha);
    void SetAlpha(float a);
    float timer_ = 0;
    float duration_ = 0;
    float stayLeft_ = 0;
    BlackState state_ = BlackState::None;
    std::function<void()> fadeInCallback_;
    std::function<void()> fadeOutCallback_;
};

}  // namespace game
