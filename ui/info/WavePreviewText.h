#pragma once
// The level bar's line of the enemies the current level sends, boss flagged; it changes
// when the level (or its drawn batch) changes and never writes to the store.

#include <string>
#include <tuple>

#include "engine/core/Component.h"
#include "foundation/config/Enums.h"

namespace engine {
class Text;
}

namespace game {

class WavePreviewText final : public engine::Component {
  public:
    engine::Text* text = nullptr;

    [[nodiscard]] const std::string& Shown() const { return shown_; }
    void Refresh();

    void Load(engine::ComponentReader& reader) override;
    void Update() override;

  private:
    std::tuple<LEVEL_TYPE, int, int> key_{LEVEL_TYPE::Normal, -1, -1};
    std::string shown_;
};

}  // namespace game
