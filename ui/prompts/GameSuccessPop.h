#pragma once
// The won-level page: advances the level, prepares the chapter or boss box, and after its
// countdown starts the next level directly or through the battle loading page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/Enums.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace game {

class UIText;

// Told of every finished level as its result page opens (autoplay, logs).
struct LevelResults {
    std::function<void(int level, bool won)> onResult;

    static LevelResults& Of(engine::World& world);
    static void Report(engine::World& world, int level, bool won);
};

class GameSuccessPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "GameSuccessPop";

    int level = 0;
    std::vector<std::string> bgSpr;
    engine::Image* bg = nullptr;
    UIText* titleTxt = nullptr;
    UIText* levelTxt = nullptr;  // the level that was won
    float showTime = 1.5f;
    float countdown = 0;
    // The box the box page shows after the countdown, when there is one.
    bool hasBox = false;
    BoxType box = BoxType::Boss;

    void DOInit() override;
    void Show() override;
    void Update() override;
    void Close() override;
    void DoSuccess();
    void Load(engine::ComponentReader& reader) override;

  private:
    void LevelCompletion();
    bool counting_ = false;
    LEVEL_TYPE mode_ = LEVEL_TYPE::Normal;
};

}  // namespace game
