/*
 * Turns a list of template paths into object pools keyed by tower type, then hands out towers from
 * them. Load has to fill the list before Awake builds the pools; until then a creation request
 * finds no pool and yields nullptr. CreateTower joins a pooled tower with its card from
 * TowerDataManage. The card lookups are static and need no factory instance.
 */
#include "battle/towers/TowerFactory.h"

#include "battle/towers/Tower.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "platform/Log.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"

namespace game {

namespace {

// Reads the type from the template's data, so the pool's key is known before the pool is made. A
// Tower component without a textual tType is passed over.
std::optional<TOWER_TYPE> TemplateType(const engine::ObjectSource& source, const std::string& path) {
    for (const engine::ComponentSource& c : source.components) {
        if (c.type != "Tower") continue;
        auto it = c.fields.find("tType");
        if (it != c.fields.end() && it->is_string())
            return ParseEnumName<TOWER_TYPE>(it->get<std::string>(), path + ": Tower.tType");
    }
    return std::nullopt;
}

}  // namespace

void TowerFactory::Load(engine::ComponentReader& reader) {
    allTowers = reader.StringList("allTowers");
}

void TowerFactory::Awake() {
    // Keeps a repeated Awake from loading the templates again.
    if (built_) return;
    built_ = true;
    for (const std::string& path : allTowers) {
        std::shared_ptr<const engine::ObjectSource> source = world().resources().LoadTemplate(path);
        const std::optional<TOWER_TYPE> type = source ? TemplateType(*source, path) : std::nullopt;
        if (!type || *type == TOWER_TYPE::None) {
            platform::LogError("TowerFactory: " + path + " is no tower template; skipped");
            continue;
        }
        // With two templates of one type the earlier path in the list wins, and the later one is
        // dropped without a log line.
        if (towerPools.contains(*type)) continue;
        auto pool = std::make_unique<Pool>(world(), source, &transform(), kPoolSize);
        pool->Init();
        towerPools.emplace(*type, std::move(pool));
    }
}

std::vector<TowerAttr*> TowerFactory::GetTowerAttrListFromConfig() {
    std::vector<TowerAttr*> out;
    // The cards stay owned by the manager, and the list holds plain pointers to them. Without a
    // manager it is empty.
    if (const TowerDataManage* cards = TowerDataManage::Instance())
        for (const auto& card : cards->TowerAttrs()) out.push_back(card.get());
    return out;
}

std::vector<TowerAttr*> TowerFactory::AllAttrs() const {
    return GetTowerAttrListFromConfig();
}

TowerAttr* TowerFactory::GetTowerAttr(TOWER_TYPE tType) {
    if (const TowerDataManage* cards = TowerDataManage::Instance())
        for (const auto& card : cards->TowerAttrs())
            if (card->TowerType() == tType) return card.get();
    return nullptr;
}

Tower* TowerFactory::GenerateTower(TOWER_TYPE tType, int level, int star) {
    TowerFactory* factory = Instance();
    return factory ? factory->CreateTower(tType, level, star) : nullptr;
}

Tower* TowerFactory::CreateTower(TOWER_TYPE tType, int level, int star) {
    auto it = towerPools.find(tType);
    if (it == towerPools.end()) {
        platform::LogError("TowerFactory: no tower template for " + std::string(EnumName(tType)));
        return nullptr;
    }
    auto* tower = it->second->GetObject<Tower>();
    if (!tower) {
        platform::LogError("TowerFactory: the template of " + std::string(EnumName(tType)) + " has no Tower");
        return nullptr;
    }
    // A type without a card passes null, which Init accepts. Init runs for each tower taken, so a
    // reused one gets the requested level and star.
    return &tower->Init(GetTowerAttr(tType), level, star);
}

}  // namespace game
