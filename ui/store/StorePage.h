#pragma once
// The store page: the diamond entry, three boxes, the one-time pack, the resource packs, the
// free gem and gold offers and the day's four technology offers (unlocked past level 50).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class StoreItem;
class StoreDebrisItem;
class StoreTechItem;
class StoreAttr;

class StorePage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "StorePage";
    static constexpr int kTechnologyUnlockLevel = 50;

    std::array<StoreItem*, 4> storeItems{};
    StoreItem* incrediblePack = nullptr;
    std::vector<StoreDebrisItem*> debrisItems;
    engine::Text* debrisTitleTxt = nullptr;
    engine::Text* technologyTitleTxt = nullptr;
    std::string storeTechItemPre = "StoreTechItem";
    std::vector<StoreTechItem*> storeTechItems;
    engine::GameObject* listTran = nullptr;
    engine::GameObject* techItemMask = nullptr;
    engine::Text* techMaskTxt = nullptr;
    engine::GameObject* boxTeach = nullptr;
    engine::GameObject* scoreTeach = nullptr;
    engine::GameObject* scoreBtn = nullptr;
    engine::Button* freeGemBtn = nullptr;
    engine::Button* freeGoldBtn = nullptr;
    engine::Button* backBtn = nullptr;
    engine::Text* diamondTxt = nullptr;
    engine::Text* goldTxt = nullptr;

    void DOInit() override;
    void Refresh() override;
    void TimeRefresh() override;
    void ADSBoxTeachClick();
    void SupperBoxSuccessTeach();
    void AdsBoxTeach();
    void StoreBuy(StoreAttr& entry);
    void Load(engine::ComponentReader& reader) override;

  private:
    void RefreshBalance();
};

}  // namespace game
