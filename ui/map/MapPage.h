#pragma once
// The chapter map: one marker per chapter along a path, the passed ones ticked off, the
// current one with its flag. The current chapter's marker loads its scene again through the
// loading page.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIText;

class MapPageItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "MapPageItem";
    enum class Mark { Passed, Current, Later };

    engine::GameObject* flag = nullptr;
    engine::GameObject* standImg = nullptr;
    engine::GameObject* outImg = nullptr;
    UIText* chapterNumTxt = nullptr;
    engine::Button* clickBack = nullptr;
    std::string currentSprite;  // the stand image of the current chapter
    std::string laterSprite;    // and of the chapters still ahead
    int chapter = 0;
    Mark mark = Mark::Later;

    void Init(int chapterNumber);
    void SetMark(Mark m);
    void Load(engine::ComponentReader& reader) override;
};

class MapPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "MapPage";

    std::string itemPre = "UI/UIPoolChild/MapPageItem";
    std::vector<MapPageItem*> items;
    std::vector<engine::GameObject*> itemTran;  // one position per marker
    engine::Button* closeBtn = nullptr;

    void DOInit() override;
    void Show() override;
    void CloseClick() { Close(); }
    // The first chapter on the map: the positions slide along so the current one is shown.
    [[nodiscard]] int FirstChapter() const;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ChapterClick(const MapPageItem& item);
    void Mark();
};

}  // namespace game
