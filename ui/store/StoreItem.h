#pragma once
// The three views of store entries: the general StoreItem (price, countdown, sold-out and
// purchased states, award slots, discount badge), StoreDebrisItem (resource packs, double on
// the first money purchase) and StoreTechItem (one of the day's technology offers).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "progression/store/StoreDataManage.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// What the page does after a successful purchase of an entry; it returns what it paid.
using StoreSuccessAction = std::function<std::vector<PaidAward>(StoreAttr&)>;

class StoreItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "StoreItem";

    int storeId = 0;
    StoreAttr* storeAttr = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* otherNumTxt = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::Text* buyBtnTxt = nullptr;
    engine::Image* curIcon = nullptr;
    engine::Text* disCount = nullptr;
    engine::Text* info = nullptr;
    std::vector<engine::GameObject*> infoItems;
    std::vector<std::string> infoItemSprites;
    StoreSuccessAction successAction;

    void SetData(StoreAttr& attr);
    virtual void Refresh();
    void Click();
    // The button's state right now, for the page and tests: enabled and its label.
    [[nodiscard]] bool CanClick() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;

  protected:
    StoreAttr* Attr();
    void UpdateInfoItems(const StoreAttr& attr);
    void UpdateDiscount(const StoreAttr& attr);
    void UpdateInfo(const StoreAttr& attr);
    [[nodiscard]] bool IsPurchased(const StoreAttr& attr) const;
    void SetButton(bool enabled, std::string label);

  private:
    bool ticking_ = false;
};

class StoreDebrisItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "StoreDebrisItem";

    int storeId = 0;
    StoreAttr* storeAttr = nullptr;
    engine::Text* priceNum = nullptr;
    engine::Text* awardCount = nullptr;
    engine::Text* awardCountOnce = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Image* icon = nullptr;
    engine::Button* buyBtn = nullptr;

    void Refresh();
    void BuyClick();

    void Awake() override;
    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    StoreAttr* Attr();
    void Paid(StoreAttr& attr, bool ok, bool firstPurchase);
};

class StoreTechItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "StoreTechItem";

    StoreAttr* storeAttr = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::Text* buyBtnTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::Image* curIcon = nullptr;

    void SetData(StoreAttr& attr);
    void Refresh();
    void Click();

    void Awake() override;
    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
