#pragma once
// A floating damage number over an enemy: the normal look coloured by the tower type, or the
// critical look. It rises and fades for fadeTime seconds of game time (it waits while the
// battle is paused), then switches itself off for reuse.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/config/Enums.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace game {

class HurtUIEffect : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "HurtUIEffect";

    float fadeTime = 1.5f;
    float _time = 0;
    engine::GameObject* critObj = nullptr;
    engine::GameObject* normalObj = nullptr;
    std::vector<engine::Color> colors;  // indexed by TOWER_TYPE
    engine::Vec3 curTran;               // the world point it stands over
    engine::Text* hurtNumTxt = nullptr;
    engine::Text* critNumTxt = nullptr;
    float riseSpeed = 60;  // canvas units per second

    void Init(engine::Vec3 pos, std::string num, TOWER_TYPE type, bool isCrit);

    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    engine::Vec3 start_;
};

}  // namespace game
