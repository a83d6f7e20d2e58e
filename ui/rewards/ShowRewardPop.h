#pragma once
// The reward pop-up: lists the store's reward map (picture, count, quality frame). In its
// special mode after a coin level it pays the level's diamonds when it closes, or twice that
// after a rewarded video, and returns the game to normal levels.

#include <string>
#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ShowRewardPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "ShowRewardPop";
    static constexpr int kCoinLevelPlacement = -9;

    std::string showItem = "RewardRow";        // row template with children "icon", "count"
    engine::GameObject* scrollRect = nullptr;  // parent of the rows
    bool isSpecial = false;
    engine::Button* adBtn = nullptr;
    engine::Text* adBtnTxt = nullptr;
    engine::Button* determine = nullptr;
    engine::Text* determineTxt = nullptr;
    engine::Text* titleTxt = nullptr;
    std::vector<engine::GameObject*> rows;

    void DOInit() override;
    void Show() override;
    void GetAward(int _times);
    void ADBClick();
    void Close() override;
    void Load(engine::ComponentReader& reader) override;

    // The rows shown: (icon picture, count text, frame picture).
    struct Row {
        std::string icon;
        std::string count;
        std::string frame;
    };
    [[nodiscard]] std::vector<Row> ShownRows() const;

  private:
    [[nodiscard]] bool IsCoinLevel() const;
    void BackToNormal();
    bool paid_ = false;
    bool adsing_ = false;
};

}  // namespace game
