#pragma once
// The boost pop-up: a boost's name, effect and time left, today's five grant segments, and a
// rewarded video that grants ten more minutes (the fifth grant of the day pays 50 diamonds).

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/Enums.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TimeItemPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TimeItemPop";

    TimeItemType type = TimeItemType::Damage;
    engine::Text* nameTxt = nullptr;
    engine::Text* descTxt = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::Text* awardTxt = nullptr;
    engine::Text* watchTxt = nullptr;
    engine::Image* icon = nullptr;
    engine::Button* watchBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    std::vector<engine::Image*> segments;
    engine::GameObject* teachObj = nullptr;
    std::string segmentOn = "Art/UI/progress_fill_yellow.svg";
    std::string segmentOff = "Art/UI/progress_back.svg";

    // Hands the pop-up its boost (before Show).
    void SetType(TimeItemType _type);
    void DOInit() override;
    void Refresh() override;
    void TimeRefresh() override;
    void WatchClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    static constexpr int kBonusIcons = 8;
    // The bonus diamonds fly from the watch button to the main page's shop button.
    void FlyDiamonds();
    bool watching_ = false;
};

}  // namespace game
