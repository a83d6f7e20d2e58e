#pragma once
// A coin that waits a moment, then flies along a curve to its target and switches itself
// off. It counts real time, so coins still fly while the battle is paused.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class EarnMoneyEffect : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "EarnMoneyEffect";

    engine::Vec3 Target;  // interface points (screen space)
    engine::Vec3 From;
    float delay = 0;
    float dt = 0;
    engine::GameObject* effect = nullptr;  // flash shown instead of the coin image
    engine::Image* moneyImg = nullptr;
    // Spread of the curve's control point, in canvas units.
    engine::Vec2 spreadX{-200, 200};
    engine::Vec2 spreadY{-500, 100};

    // `spr` empty keeps the template's image.
    void Init(engine::Vec3 fromPos, engine::Vec3 targetPos, bool isShowEffect, const std::string& spr);
    [[nodiscard]] engine::Vec3 PointAt(float t) const;

    void OnEnable() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    engine::Vec3 control_;
};

}  // namespace game
