#pragma once
// The loading page shown when the player moves to another chapter: clears the battle, loads
// the chapter scene with a bar that only moves forward, restarts the battle and fades in.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class AsyncOperation;
class RawImage;
class Slider;
}  // namespace engine

namespace game {

// What the two loading pages share: the bar, the background and the scene load.
class LoadingPageBase : public BaseUIForm {
  public:
    engine::Slider* loadingBar = nullptr;
    engine::RawImage* loadingBg = nullptr;
    std::array<std::string, 2> loadingBgSprs;  // [0] English, [1] every other language
    float loadPrecent = 0;

    // Shows value / 100 on the bar; the bar never moves back within one load.
    void SetLoadingBar(float value);
    // Hides the page object.
    void Close() override;
    void Load(engine::ComponentReader& reader) override;

  protected:
    void ShowBackground();
    // Loads the current chapter scene replacing the open ones: the bar follows the load up to
    // 0.9, the managers are prepared, the bar counts on to 100 in real time, the scene
    // activates, then half a second passes.
    engine::Routine LoadChapterScene(std::string scene);
    // The scene of the current chapter (empty, logged, when nobody says).
    [[nodiscard]] std::string ChapterScene() const;
};

class LoadingPage : public LoadingPageBase {
  public:
    static constexpr std::string_view kTypeName = "LoadingPage";

    void Show() override;
    engine::Routine LoadingGame();
};

}  // namespace game
