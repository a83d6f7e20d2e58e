#pragma once
// The level label that floats above a tower: follows the tower's world point through the
// battle camera while shown.

#include <string_view>

#include "battle/flow/BattlePages.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace game {

class TowerLevelTxt : public engine::Component, public ITowerLabel {
  public:
    static constexpr std::string_view kTypeName = "TowerLevelTxt";

    engine::Text* levelTxt = nullptr;
    engine::Vec2 deltaPos{0, 60};  // screen offset above the tower's foot point

    // Shows "Lv.<level>" over `pos` (world space), or hides the label.
    void SetState(bool isShow, engine::Vec3 pos, int level) override;
    // Removes the label for good.
    void DestoryThis() override;
    [[nodiscard]] engine::ObjectId LabelObject() const override { return gameObject().id(); }
    [[nodiscard]] int level() const { return level_; }

    void LateUpdate() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Place();
    engine::Vec3 worldPos_;
    int level_ = 0;
};

}  // namespace game
