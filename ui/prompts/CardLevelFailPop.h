#pragma once
// A lost challenge level: play it again while plays are left today, or watch an advertisement
// for one more; closing returns to the normal levels.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

struct ActivityAttr;

class CardLevelFailPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "CardLevelFailPop";
    static constexpr int kChallengeActivity = 2;
    static constexpr int kAdPlacement = -4;

    engine::Text* countText = nullptr;
    engine::Button* adBtn = nullptr;
    engine::Button* reStart = nullptr;
    ActivityAttr* mActivityAttr = nullptr;
    bool isReStart = false;

    void Awake() override;
    void Show() override;
    void Close() override;
    void ReStartClick();
    void AdBtnClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    bool bound_ = false;
};

}  // namespace game
