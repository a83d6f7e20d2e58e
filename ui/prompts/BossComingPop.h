#pragma once
// The warning before a boss level: two seconds of game time, then the level starts.

#include <functional>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace game {

class UIText;

class BossComingPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "BossComingPop";
    static constexpr float kShowSeconds = 2.0f;

    std::function<void()> callback;
    UIText* titleTxt = nullptr;

    void DOInit() override;
    void Show() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Finish();
    float countdown_ = 0;  // game seconds until the level starts; 0 when not counting
};

}  // namespace game
