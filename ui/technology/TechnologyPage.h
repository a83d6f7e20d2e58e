#pragma once
// The technology page: the typed core slots (Elite in the centre, Attack, Defend and Assist
// around it), each locked until its level, and the totals of the placed cores. It is a page
// of its own (the main page's Technology button) and the technology tab of the hero page.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class StarRow;
class TechnologyData;
class UIText;
struct TechnologySlotData;

// One slot: locked with its level, open and empty (the add picture) or holding a core.
class TechCoreItem final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "TechCoreItem";

    const TechnologySlotData* posConfig = nullptr;
    engine::Image* bgImg = nullptr;
    engine::Image* coreImg = nullptr;
    engine::GameObject* addImg = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::GameObject* unlockObj = nullptr;
    UIText* unlockTxt = nullptr;
    StarRow* starImg = nullptr;
    TechnologyData* slotedTechData = nullptr;
    // Indexed Elite 0, Attack 1, Assist 2, Defend 3.
    std::vector<std::string> technologyBgNormal;
    std::vector<std::string> technologyBgLock;
    std::vector<std::string> technologyBgUnlock;
    bool needShowLock = false;
    engine::Button* button = nullptr;

    void Init(const TechnologySlotData& slot, bool showRequirement);
    void Refresh();
    void Click();
    [[nodiscard]] bool IsUnlocked() const;

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;
};

class TechnologyPage final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TechnologyPage";
    static constexpr int kMaxDefendSlots = 5;

    std::string centerCorePre = "UI/UIPoolChild/TechCoreItem";
    std::vector<engine::RectTransform*> centerTran;
    std::string coreItemPre = "UI/UIPoolChild/TechCoreItem";
    std::vector<engine::RectTransform*> coreItemTran;  // 0 Attack, 1 Defend (its children), 2 Assist
    std::vector<TechCoreItem*> coreItems;
    engine::Button* bagBtn = nullptr;
    UIText* bagBtnTxt = nullptr;
    engine::Text* allValueTxt = nullptr;
    engine::GameObject* allValuePanel = nullptr;
    engine::Button* allValueBtn = nullptr;
    engine::GameObject* technologyTeachObj = nullptr;
    std::array<bool, 4> needShowLock{true, true, true, true};
    engine::Button* closeBtn = nullptr;
    // Inside the hero page the page has no close button of its own.
    bool embedded = false;

    void DOInit() override;
    void Show() override;
    void Close() override;
    void Refresh() override;
    // The hero page closed with this tab in it.
    void OnTabClosed();
    void BagBtnClick();
    void AllValueTxtShow();
    void AllValueTxtClose();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    TechCoreItem* MakeSlot(const std::string& pre, engine::RectTransform* parent);
    void Listen(bool on);
    bool listening_ = false;
};

// Technology slot classes as the pages index them: Elite 0, Attack 1, Assist 2, Defend 3.
[[nodiscard]] int SlotPictureIndex(int technologyType);
// The player's level as the slots read it.
[[nodiscard]] int TechnologyPlayerLevel();

}  // namespace game
