#pragma once
// One reward card of the box and reward pages: the item's picture on a frame of its quality,
// its name and count, and for a technology core its stars and effect.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class AwardCardItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "AwardCardItem";

    std::vector<std::string> bgSprite;  // frame per quality
    std::string bgDefaultSpr;
    engine::Image* bgImg = nullptr;
    std::vector<std::string> partCoinSpr;  // card-part picture per quality
    engine::Text* countTxt = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Image* curIcon = nullptr;
    engine::GameObject* starObj = nullptr;
    std::vector<engine::GameObject*> stars;
    engine::Text* technologyDes = nullptr;
    engine::Text* technologyNameTxt = nullptr;

    // What the card shows, for the pages and tests.
    int itemId = 0;
    int count = 0;
    int quality = 0;

    void Init(int id, int _count, int quailty);
    void Load(engine::ComponentReader& reader) override;

  private:
    void ShowTechnology(int id);
};

}  // namespace game
