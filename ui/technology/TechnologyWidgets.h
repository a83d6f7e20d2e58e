#pragma once
// Pieces the technology pop-ups share: the view of one core (icon, name, stars, description
// with its value), a group of identical cores in a list, and a filter toggle.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class StarRow;
class TechnologyData;
class UIText;

// Cores of one (record, level) group, in acquisition order; empty when none is left.
[[nodiscard]] std::vector<TechnologyData*> CoreGroup(int recordId, int level);

// The first (record, level) group owned, for a pop-up opened without one; false without cores.
bool FirstCoreGroup(int& recordId, int& level);

class TechCoreView final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "TechCoreView";

    engine::Image* icon = nullptr;
    UIText* nameTxt = nullptr;
    engine::Text* decTxt = nullptr;
    StarRow* stars = nullptr;
    engine::GameObject* emptyObj = nullptr;  // shown without a core
    engine::GameObject* body = nullptr;      // hidden without a core

    // `withNext`: the next level's value after the current one (below the top level).
    void Show(const TechnologyData* core, bool withNext = false);
    void Load(engine::ComponentReader& reader) override;
};

class TechnologyPoolItem final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "TechnologyPoolItem";

    std::vector<TechnologyData*> curdatas;
    int recordId = 0;
    int level = 0;
    engine::Image* icon = nullptr;
    StarRow* stars = nullptr;
    engine::Text* countTxt = nullptr;
    UIText* nameTxt = nullptr;
    engine::GameObject* choiceObj = nullptr;
    engine::GameObject* placedObj = nullptr;
    engine::Button* button = nullptr;
    std::function<void(TechnologyPoolItem&)> onClick;

    void SetGroup(int record, int groupLevel, std::vector<TechnologyData*> cores);
    void SetChoice(bool on);

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;
};

class TechnologyTag final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "TechnologyTag";

    engine::GameObject* choiceImg = nullptr;
    engine::GameObject* noChoiceImg = nullptr;
    std::vector<engine::Vec2> textPos{{0, 0}, {0, 0}};  // label when selected, unselected
    engine::Text* title = nullptr;
    bool isChoice = false;
    engine::Button* button = nullptr;
    std::function<void()> choice;
    std::function<void()> cancel;

    void Tap();
    void SetChoice(bool on);

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
