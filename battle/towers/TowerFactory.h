#pragma once
// Makes towers from one pool per tower type (five made in advance), built from the templates
// listed in its resource template, and answers the tower card of a type.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace game {

class Tower;
class TowerAttr;

class TowerFactory final : public Singleton<TowerFactory> {
  public:
    static constexpr std::string_view kTypeName = "TowerFactory";
    static constexpr int kPoolSize = 5;

    // Template paths ("Tower/GuangFa"), one per type; set in the resource template.
    std::vector<std::string> allTowers;
    std::map<TOWER_TYPE, std::unique_ptr<Pool>> towerPools;

    // The cards, shared with TowerDataManage (one list, the same objects).
    [[nodiscard]] std::vector<TowerAttr*> AllAttrs() const;
    [[nodiscard]] static std::vector<TowerAttr*> GetTowerAttrListFromConfig();
    [[nodiscard]] static Tower* GenerateTower(TOWER_TYPE tType, int level, int star);
    // nullptr (logged) when the type has no template.
    Tower* CreateTower(TOWER_TYPE tType, int level, int star);
    // The first card of that type; nullptr when none.
    [[nodiscard]] static TowerAttr* GetTowerAttr(TOWER_TYPE tType);

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

  private:
    bool built_ = false;
};

}  // namespace game
