#pragma once
// The skill tab: one row per skill with its unlock level, its boss share now and at the next
// level, the releases counted toward that level and the equip button.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SkillAttr;
class SkillPage;
class UIText;

class SkillPageChild final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "SkillPageChild";

    engine::Image* icon = nullptr;
    UIText* nameTxt = nullptr;
    UIText* decTxt = nullptr;
    UIText* titleTxt = nullptr;
    engine::Button* equipedBtn = nullptr;
    UIText* equipedBtnTxt = nullptr;
    UIText* limitedTxt = nullptr;
    engine::Text* valueTxt = nullptr;
    engine::Text* nextValueTxt = nullptr;
    engine::GameObject* nextItem = nullptr;
    engine::Text* numBarTxt = nullptr;
    engine::Image* numBarImg = nullptr;
    SkillAttr* skill = nullptr;
    SkillPage* skillPage = nullptr;

    void Init(SkillAttr& attr, SkillPage& page);
    void Refresh();
    void EquipClick();

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;
};

class SkillPage final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "SkillPage";
    static constexpr float kRowStep = 230;

    UIText* titleTxt = nullptr;
    std::string pre = "UI/UIPoolChild/SkillPageChild";
    engine::Transform* listTran = nullptr;
    std::vector<SkillPageChild*> list;

    void DOInit();
    void Refresh();

    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    bool inited_ = false;
};

}  // namespace game
