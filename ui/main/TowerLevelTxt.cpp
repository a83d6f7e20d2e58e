/*
 * Keeps a level label over a world point: SetState stores the point and Place projects it, once at
 * showing and again in each LateUpdate.
 */
#include "ui/main/TowerLevelTxt.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace game {

void TowerLevelTxt::SetState(bool isShow, engine::Vec3 pos, int level) {
    worldPos_ = pos;
    level_ = level;
    if (levelTxt) levelTxt->SetText("Lv." + std::to_string(level));
    gameObject().SetActive(isShow);
    // Placing at once spares a newly shown label a moment at its previous spot.
    if (isShow) Place();
}

void TowerLevelTxt::DestoryThis() {
    world().Destroy(gameObject());
}

void TowerLevelTxt::Place() {
    const engine::Vec2 screen =
        engine::WorldToScreenPoint(world(), worldPos_, world().mainCamera()) + deltaPos;
    transform().SetPosition(engine::ScreenPointToUiWorld(screen));
}

// The camera may have moved during the frame's updates.
void TowerLevelTxt::LateUpdate() {
    Place();
}

void TowerLevelTxt::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Text>("levelTxt", levelTxt);
    // The key deltaPos wins, then screenOffset, and with neither the header's (0, 60) stays.
    deltaPos = reader.Vec2("deltaPos", reader.Vec2("screenOffset", deltaPos));
}

}  // namespace game
