#pragma once
// Wires the demo scene's controls: the slider sets the walker's speed, the button turns it
// round, and the status label says both.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace app {

class PathWalker;

class DemoController final : public engine::Component {
  public:
    PathWalker* walker = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* button = nullptr;
    engine::Text* status = nullptr;

    [[nodiscard]] int turns() const { return turns_; }

    void Start() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Show();
    int turns_ = 0;
    engine::ObjectId sliderObject_ = 0;
    engine::ObjectId buttonObject_ = 0;
    std::uint64_t sliderListener_ = 0;
    std::uint64_t buttonListener_ = 0;
};

}  // namespace app
