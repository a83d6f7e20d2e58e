#pragma once
// Keeps one pool of enemies per enemy type, made from the templates listed in its resource
// template, and the list of boss types the generated boss levels cycle through.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace game {

class EnemyBase;
struct EnemyData;

class EnemyFactory final : public Singleton<EnemyFactory> {
  public:
    static constexpr std::string_view kTypeName = "EnemyFactory";
    static constexpr int kPoolSize = 8;

    // Template paths ("Enemy/Normal1"), one per type; set in the resource template.
    std::vector<std::string> allEnemies;
    std::map<EnemyType, std::unique_ptr<Pool>> enemyPool;
    std::vector<EnemyType> bosses;
    int defaultNum = kPoolSize;

    [[nodiscard]] static EnemyBase* GetEnemy(const EnemyData& record, int pathId);
    // nullptr (logged) when the record names no type or the type has no template.
    EnemyBase* CreateEnemy(const EnemyData& record, int pathId);
    [[nodiscard]] bool HasTemplate(EnemyType type) const { return enemyPool.contains(type); }
    // bosses[index mod count]; None (logged) when no template is a boss.
    [[nodiscard]] EnemyType GetBossEType(int index) const;
    // The path type of the type's template; Surficial when there is none.
    [[nodiscard]] PathType GetEnemyPathType(EnemyType type) const;

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

  private:
    std::map<EnemyType, PathType> pathTypes_;
    bool built_ = false;
};

}  // namespace game
