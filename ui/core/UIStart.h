#pragma once
// The start component of the first scene: shows the loading background and bar, loads
// "BattleEmpty" and then the current chapter's scene, prepares the managers in their order,
// fades the black cover out and hands over to the main page and the first level.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
class RawImage;
class Slider;
class World;
}  // namespace engine

namespace game {

class UIStart : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "UIStart";
    static constexpr std::string_view kVersionKey = "Version";
    static constexpr std::string_view kEmptyScene = "BattleEmpty";

    // A developer code handed to the services at start (debug builds only); empty by default.
    std::string reedomStr;
    // Switches the tutorial off (a scene setting); a new player is taught by default.
    bool IsNotTeach = false;
    engine::Slider* loadingBar = nullptr;
    engine::RawImage* loadingBg = nullptr;
    std::array<std::string, 2> loadingBgSprs;  // [0] English, [1] every other language
    float loadPrecent = 0;

    void SetLoadingBar(float value);
    engine::Routine LoadingGame();

    void Awake() override;
    void Start() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    // Counts the bar on by one point per step until `target`.
    engine::Routine RaiseBarTo(float target);
    void HandOver();
};

// Registers UIStart by its type name.
void RegisterStartComponents(engine::ComponentRegistry& registry);

}  // namespace game
