#pragma once
// A row of star pictures: the first `count` are lit, up to `shown` are drawn at all.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class StarRow final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "StarRow";

    std::vector<engine::Image*> stars;
    std::string onSprite = "Art/UI/star_on.svg";
    std::string offSprite = "Art/UI/star_off.svg";

    // `shown` < 0: only the lit stars are drawn.
    void SetStars(int count, int shown = -1);
    [[nodiscard]] int lit() const { return lit_; }

    void Load(engine::ComponentReader& reader) override;

  private:
    int lit_ = 0;
};

}  // namespace game
