#pragma once
// The seven-day sign-in pop-up: one card per day, day 7 in a big card of its own, the "got"
// mark on the days taken, and the sign button while a day can be collected.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class UIText;
struct DailyAwardAttr;

class DailyAwardChild : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "DailyAwardChild";
    DailyAwardAttr* curdata = nullptr;
    UIText* dayTxt = nullptr;
    engine::Image* awardImg = nullptr;
    UIText* decTxt = nullptr;
    engine::GameObject* gotObj = nullptr;
    engine::GameObject* todayObj = nullptr;  // the frame of the day to collect

    void Init(DailyAwardAttr& award);
    void Refresh();
    void Load(engine::ComponentReader& reader) override;
};

class DailyAwardPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "DailyAwardPop";
    static constexpr int kLastDay = 7;

    UIText* titleTxt = nullptr;
    UIText* getTxt = nullptr;
    engine::Button* getBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    std::string awardPre = "UI/UIPoolChild/DailyAwardChild";
    engine::Transform* awardListTran = nullptr;
    DailyAwardChild* lastDay = nullptr;
    std::vector<DailyAwardChild*> awards;

    void DOInit() override;
    void Show() override;
    void Refresh() override;
    void OnBack() override;
    void SignClick();
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
