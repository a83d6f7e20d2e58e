#pragma once
// The box page: opens and pays a box, then reveals its lines one tap at a time (a tower met
// for the first time is presented instead), lists them all, and offers one extra card for a
// rewarded video.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/Enums.h"
#include "progression/boxes/BoxDataManager.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AwardCardItem;
class NewTowerShow;

class OpenBoxPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "OpenBoxPage";
    static constexpr std::string_view kTowerKey = "tower";
    // Seconds of the box's opening before taps count.
    static constexpr float kOpenSeconds = 0.6f;
    static constexpr float kCardSeconds = 0.25f;

    engine::Text* titleTxt = nullptr;
    engine::Button* adsBtn = nullptr;
    engine::Text* adsBtnTxt = nullptr;
    engine::Button* confirmBtn = nullptr;
    engine::Text* confirmTxt = nullptr;
    engine::Button* tapBtn = nullptr;
    engine::Text* tapTxt = nullptr;
    std::vector<std::string> boxSprite;  // per BoxType
    engine::Image* boxImg = nullptr;
    engine::GameObject* awardTran = nullptr;
    std::string awardPre = "AwardCardItem";
    std::vector<AwardCardItem*> awardCardItems;
    std::vector<BoxPageData> boxPageDatas;
    AwardCardItem* cardShowItem = nullptr;
    engine::GameObject* boxCardContent = nullptr;
    NewTowerShow* modelShow = nullptr;
    int curCardIndex = 0;
    BoxType boxtype = BoxType::ADS;
    bool isClick = false;
    bool isAdsing = false;

    void DOInit() override;
    void SetBox(BoxType type);
    void SetAction(std::function<void()> callback);
    void Show() override;
    void Update() override;
    void DoShowCardClick();
    void DoShowAllCard();
    void ADSClick();
    void CreatADSItem();
    void Close() override;
    void Load(engine::ComponentReader& reader) override;

    // The widgets in use (shown in the all-cards view).
    [[nodiscard]] std::vector<AwardCardItem*> ShownCards() const;

  private:
    void PopIn(engine::Transform& target, float from, float seconds);
    AwardCardItem* WidgetAt(std::size_t index);
    // Presents a tower met for the first time; false when it was presented before.
    bool PresentIfNew(int itemId, std::function<void()> after);
    void ShowBox(bool on);

    std::function<void()> closeBack_;
    float openLeft_ = 0;
    std::size_t used_ = 0;
};

}  // namespace game
