#pragma once
// Dismantles cores of one group for technology debris: how many (one to all), and what they
// give back.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class TechCoreView;
class UIText;

class TechnologyReducePop final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TechnologyReducePop";

    UIText* titleTxt = nullptr;
    UIText* starTitleTxt = nullptr;
    UIText* tipTxt = nullptr;
    TechCoreView* view = nullptr;
    engine::Text* countTxt = nullptr;
    engine::Text* rewardTxt = nullptr;
    engine::Button* plusBtn = nullptr;
    engine::Button* minusBtn = nullptr;
    engine::Button* maxBtn = nullptr;
    UIText* maxBtnTxt = nullptr;
    engine::Button* reduceBtn = nullptr;
    UIText* reduceBtnTxt = nullptr;
    engine::Button* closeBtn = nullptr;
    int recordId = 0;
    int level = 0;
    int count = 1;

    void SetGroup(int record, int groupLevel, int startCount);
    void DOInit() override;
    void Refresh() override;
    void Plus();
    void Minus();
    void Max();
    void ReduceClick();
    // Debris `count` cores of the group give.
    [[nodiscard]] int Reward() const;
    void Load(engine::ComponentReader& reader) override;

  private:
    [[nodiscard]] int GroupSize() const;
};

}  // namespace game
