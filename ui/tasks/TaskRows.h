#pragma once
// What the list entries of the task-area pages share: the reward icon of an item id and the
// parts every row shows (icon, count, description, progress, claim button).

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
class World;
}  // namespace engine

namespace game {

class UIText;

// The picture of an item id: a currency's own icon, else the image named by the id.
[[nodiscard]] std::string RewardIcon(engine::World& world, int itemId);

// The common row of a task or an achievement.
class TaskRow : public engine::Component {
  public:
    int rewardID = 0;
    int rewardCount = 0;
    engine::Image* awardImg = nullptr;
    engine::Text* awardCountTxt = nullptr;
    UIText* descTxt = nullptr;
    engine::Text* fillTxt = nullptr;
    engine::Slider* fillImg = nullptr;
    engine::CanvasGroup* canvas = nullptr;
    engine::Button* getBtn = nullptr;
    UIText* getBtnTxt = nullptr;

    // 0 collectable (top), 1 in progress, 2 collected (bottom).
    [[nodiscard]] int Rank() const { return rank_; }

  protected:
    // Shows the row; `state` as Rank.
    void Show(const std::string& descKey, int current, int target, int state);
    void LoadRow(engine::ComponentReader& reader);
    int rank_ = 1;
};

}  // namespace game
