/*
 * Builds one pool of enemies per enemy type and hands out enemies ready to walk. Awake() reads
 * type, path kind and boss mark from each template's description, without building an object for
 * it, and fills the pools and lookup tables. GetEnemy() finds the factory and passes on to
 * CreateEnemy(), which picks the pool by the record's type and runs Init() on the copy. The
 * lookups depend on Awake() having run.
 */
#include "battle/enemies/EnemyFactory.h"

#include "battle/enemies/EnemyBase.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "foundation/config/ConfigRecords.h"
#include "platform/Log.h"

namespace game {

namespace {

// The EnemyBase fields of a template, read from its description without building it.
const platform::Json* EnemyFields(const engine::ObjectSource& source) {
    for (const engine::ComponentSource& c : source.components)
        if (c.type == "EnemyBase") return &c.fields;
    return nullptr;
}

template <class E>
std::optional<E> EnumField(const platform::Json& fields, const char* key, const std::string& where) {
    // A missing key and a value that is no string both give nullopt; the caller decides whether
    // that is an error or a default.
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_string()) return std::nullopt;
    return ParseEnumName<E>(it->get<std::string>(), where);
}

}  // namespace

void EnemyFactory::Load(engine::ComponentReader& reader) {
    allEnemies = reader.StringList("allEnemies");
    defaultNum = reader.Int("defaultNum", defaultNum);
}

void EnemyFactory::Awake() {
    // A second call would report each template as a duplicate and list nothing new.
    if (built_) return;
    built_ = true;
    for (const std::string& path : allEnemies) {
        std::shared_ptr<const engine::ObjectSource> source = world().resources().LoadTemplate(path);
        const platform::Json* fields = source ? EnemyFields(*source) : nullptr;
        // A bad template costs only its own type: the loop logs it and goes on with the rest.
        if (!fields) {
            platform::LogError("EnemyFactory: " + path + " is no enemy template; skipped");
            continue;
        }
        const std::optional<EnemyType> type =
            EnumField<EnemyType>(*fields, "eType", path + ": EnemyBase.eType");
        if (!type) {
            platform::LogError("EnemyFactory: " + path + " names no enemy type; skipped");
            continue;
        }
        if (enemyPool.contains(*type)) {
            platform::LogError("EnemyFactory: a second template for " + std::string(EnumName(*type)) + " (" +
                               path + "); the first is kept");
            continue;
        }
        auto pool = std::make_unique<Pool>(world(), source, &transform(), defaultNum);
        pool->Init();
        enemyPool.emplace(*type, std::move(pool));
        // The path kind is optional, unlike the type: without one the enemy counts as Surficial.
        pathTypes_[*type] = EnumField<PathType>(*fields, "pathType", path + ": EnemyBase.pathType")
                                .value_or(PathType::Surficial);
        auto boss = fields->find("isBoss");
        // Bosses are kept in the order of allEnemies, so reordering that list changes which boss
        // an index gives in GetBossEType().
        if (boss != fields->end() && boss->is_boolean() && boss->get<bool>()) bosses.push_back(*type);
    }
}

EnemyBase* EnemyFactory::GetEnemy(const EnemyData& record, int pathId) {
    EnemyFactory* factory = Instance();
    return factory ? factory->CreateEnemy(record, pathId) : nullptr;
}

EnemyBase* EnemyFactory::CreateEnemy(const EnemyData& record, int pathId) {
    // The value already parsed is preferred; the name is looked up only when the record carries
    // none.
    const std::optional<EnemyType> type =
        record.eTypeValue ? record.eTypeValue : EnumFromName<EnemyType>(record.eType);
    if (!type) {
        platform::LogError("EnemyFactory: \"" + record.eType + "\" is no enemy type");
        return nullptr;
    }
    auto it = enemyPool.find(*type);
    if (it == enemyPool.end()) {
        platform::LogError("EnemyFactory: no template for " + record.eType);
        return nullptr;
    }
    auto* enemy = it->second->GetObject<EnemyBase>();
    if (!enemy) {
        platform::LogError("EnemyFactory: the template of " + record.eType + " has no EnemyBase");
        return nullptr;
    }
    return &enemy->Init(record, pathId);
}

// Wraps any index into the list, negative ones included. With three bosses, index 4 gives 1, and
// -1 gives (-1 + 3) % 3 = 2; the added n is needed because % keeps the sign in C++.
EnemyType EnemyFactory::GetBossEType(int index) const {
    if (bosses.empty()) {
        platform::LogError("EnemyFactory: no enemy template is marked as a boss");
        return EnemyType::None;
    }
    const int n = static_cast<int>(bosses.size());
    return bosses[static_cast<size_t>(((index % n) + n) % n)];
}

// A type without a template gets the same default as a template without a path kind.
PathType EnemyFactory::GetEnemyPathType(EnemyType type) const {
    auto it = pathTypes_.find(type);
    return it == pathTypes_.end() ? PathType::Surficial : it->second;
}

}  // namespace game
