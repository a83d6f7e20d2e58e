#pragma once
// The pop-up the back key opens over the main page: leave the game, or go on playing.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class ExitPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "ExitPage";
    engine::Button* sureBtn = nullptr;
    engine::Button* cancelBtn = nullptr;

    void DOInit() override;
    void OnSure();
    void OnCancel() { Close(); }
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
