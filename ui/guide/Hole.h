#pragma once
// The mask guide's overlay: HoleImage draws the dark background everywhere except the hole
// and decides which presses it takes. A press inside the hole reaches the element below; a
// press outside is taken, unless an optional lesson waits for any tap: then that tap runs the
// lesson's callback once and still reaches the element below.

#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace game {

class HoleImage : public engine::Graphic {
  public:
    // The hole in screen points; an empty rectangle leaves no hole.
    engine::Rect hole{};
    bool holeActive = false;

    void SetUIClickedCallback(std::function<void()> action) { callback_ = std::move(action); }
    [[nodiscard]] bool HasCallback() const { return static_cast<bool>(callback_); }
    // True when a press at `p` is taken by the overlay.
    [[nodiscard]] bool Blocks(engine::Vec2 p) const;
    [[nodiscard]] bool Raycast(engine::Vec2 screenPoint) const override;

    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  protected:
    void Populate(engine::DrawList& list, const engine::UiDrawContext& ctx) override;

  private:
    std::function<void()> callback_;
};

}  // namespace game
