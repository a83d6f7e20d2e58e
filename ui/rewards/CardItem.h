#pragma once
// The progress widget of a card: its picture, name and level, and how many cards of the next
// upgrade it has, with a mark when the upgrade can be bought.

#include <string_view>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CardItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "CardItem";

    engine::Image* iconImg = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* levelTxt = nullptr;
    engine::Image* fillImg = nullptr;
    engine::Text* fillTxt = nullptr;
    engine::GameObject* upObj = nullptr;

    void SetCurNum(int curNum, int targetNum, int partNum, int targetPartNum, bool isShowUp);
    void SetLevel(int level);
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
