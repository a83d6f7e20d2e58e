/*
 * Runs one board cell: it holds at most one tower, shows the cell's markers and keeps the cell's
 * content in the key-value store as one packed number. Init rebuilds the tower from that number,
 * while CreateTower and ChangeTower make new ones; all three end in PlaceNewTower, which plays the
 * birth and then decides about shooting. SetState keeps marker, collider and lock tag in step with
 * the state. Markers are borrowed from EffectsManager through Show and go back through Release.
 */
#include "battle/board/Platform.h"

#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/towers/Tower.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/config/Constant.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/TowerDataManage.h"

namespace game {

namespace {
constexpr float kMarkerLift = 0.02f;  // above the cell's top so the marker is not hidden by it

// Star 1 stands in when there is no card data; BuyLevel does the same for the level.
int CardStar(TOWER_TYPE type) {
    const TowerDataManage* cards = TowerDataManage::Instance();
    return cards ? cards->GetTowerStar(type) : 1;
}

int BuyLevel() {
    const TowerDataManage* cards = TowerDataManage::Instance();
    return cards ? cards->GetTowerLevel() : 1;
}
}  // namespace

void Platform::Load(engine::ComponentReader& reader) {
    index = reader.Int("index", index);
    inBattle = reader.Bool("inBattle", inBattle);
    reader.ComponentRef("fullEffect", fullEffect);
    reader.ObjectRef("lockTag", lockTag);
}

void Platform::Awake() {
    collider_ = gameObject().GetComponent<engine::BoxCollider>();
    SetPhysicsLayer();
    if (lockTag) lockTag->SetActive(false);
}

void Platform::OnDestroy() {
    if (PlatformMgr* board = PlatformMgr::Existing()) board->Forget(*this);
    Release(emptyEffect, emptyId_);
    Release(raycastedEffect, raycastedId_);
    Release(canMergeEffect, canMergeId_);
}

void Platform::SetPhysicsLayer() {
    gameObject().SetLayer(PhysicsLayer::PLATFORM);
}

// A tower awaiting a merge is saved one level higher, so a save made during the merge already
// holds its outcome: level 4 with incomingMerge_ set is stored as level 5. An empty cell is stored
// as 0, which Init reads as empty.
int Platform::SavedValue() const {
    if (!relativeTower_) return 0;
    const int level = relativeTower_->Level() + (incomingMerge_ ? 1 : 0);
    return Pack(relativeTower_->tType, level);
}

void Platform::Init() {
    const int value = world().store().GetInt(SaveKey(), 0);
    if (value == 0) {
        SetState(PlatformState::Empty);
        return;
    }
    const int typeValue = value >> TOWER_LEVEL_BYTES;
    int level = value & 0xFFFF;
    const auto type = static_cast<TOWER_TYPE>(typeValue);
    // The stored type is a plain number cast to the enum, so it may match no tower; an empty enum
    // name gives that away.
    const bool known = !EnumName(type).empty() && type != TOWER_TYPE::None;
    if (!known || level <= 0) {
        // A damaged cell stays empty; the value is kept so nothing is lost by reading it.
        platform::LogError(SaveKey() + ": stored tower " + std::to_string(value) + " (type " +
                           std::to_string(typeValue) + ", level " + std::to_string(level) +
                           ") is not a tower; the platform stays empty");
        SetState(PlatformState::Empty);
        return;
    }
    PlatformMgr* board = PlatformMgr::Instance(world());
    Tower* tower = board ? board->GenerateTower(type, level, CardStar(type)) : nullptr;
    if (!tower) {
        platform::LogError(SaveKey() + ": no tower template for " + std::string(EnumName(type)) +
                           "; the platform stays empty");
        SetState(PlatformState::Empty);
        return;
    }
    // A restored tower may shoot after its birth only on a battle platform.
    PlaceNewTower(*tower, inBattle);
}

bool Platform::CreateTower(TOWER_TYPE type) {
    PlatformMgr* board = PlatformMgr::Instance(world());
    Tower* tower = board ? board->GenerateTower(type, BuyLevel(), CardStar(type)) : nullptr;
    if (!tower) return false;
    PlaceNewTower(*tower, false);
    return true;
}

// Shooting stays off during the birth action. shootAfter says whether it may start afterwards, and
// only a battle platform honours it: CreateTower passes false, ChangeTower true.
void Platform::PlaceNewTower(Tower& tower, bool shootAfter) {
    tower.gameObject().SetName("Tower_" + std::to_string(index));
    tower.ChangePlatform(this);
    tower.GotoPlatform();
    SetState(PlatformState::Filled);
    OnSelected(true);
    tower.SetCanShoot(false);
    const engine::ObjectId towerId = tower.gameObject().id();
    // The tower can be merged away or replaced before its birth ends, so the callback keeps its
    // id, not its pointer, and switches shooting only if that same object still stands here. It is
    // set before DoBorn so that it is in place when the action begins.
    tower.OnActionCallback([this, towerId, shootAfter] {
        engine::GameObject* go = world().Find(towerId);
        if (go && relativeTower_ && &relativeTower_->gameObject() == go)
            relativeTower_->SetCanShoot(shootAfter && inBattle);
        OnSelected(false);
    });
    tower.DoBorn();
}

bool Platform::ChangeTower(TOWER_TYPE type) {
    Tower* old = relativeTower_;
    if (!old) return false;
    const int level = old->Level();
    PlatformMgr* board = PlatformMgr::Instance(world());
    // The new tower is made before the old one is given up, so a failure leaves the cell as it
    // was. The level carries over, while the star comes from the new type's card.
    Tower* fresh = board ? board->GenerateTower(type, level, CardStar(type)) : nullptr;
    if (!fresh) return false;
    old->SetCanShoot(false);
    old->ReturnToPool();
    relativeTower_ = nullptr;
    PlaceNewTower(*fresh, true);
    Save();
    return true;
}

void Platform::MergeTo(Platform& target) {
    Tower* tower = relativeTower_;
    if (!tower || !target.relativeTower_) return;
    PlatformMgr* board = PlatformMgr::Instance(world());
    if (!board) return;
    // The target is marked before this cell lets go of its tower. SetRelativeTower(nullptr) then
    // makes this cell Empty, and the board carries the tower on from the local pointer.
    target.OnSelected(true);
    target.SetIncomingMerge(true);
    tower->SetPointerEnabled(false);
    tower->SetCanShoot(false);
    SetRelativeTower(nullptr);
    board->BeginMerge(*this, target, *tower);
}

void Platform::SetState(PlatformState state) {
    state_ = state;
    ShowEmptyMarker(inBattle && state == PlatformState::Empty);
    // A locked cell has no active collider, so pointer casts pass it by, and it drops its hover
    // and merge markers too.
    if (collider_) collider_->SetEnabled(state != PlatformState::Locked);
    if (lockTag) lockTag->SetActive(state == PlatformState::Locked);
    if (state == PlatformState::Locked) {
        SetRaycasted(false);
        HideMerge();
    }
}

void Platform::SetRelativeTower(Tower* tower) {
    relativeTower_ = tower;
    SetState(tower ? PlatformState::Filled : PlatformState::Empty);
}

void Platform::OnSelected(bool selected) {
    isSelected_ = selected;
}

// Shows or hides the marker for a tower being offered to this cell. Type and level must both
// match: level 3 over level 3 of one type lights it, level 3 over level 4 clears it.
void Platform::CanMerge(TOWER_TYPE type, int level) {
    const bool equal = relativeTower_ && relativeTower_->tType == type && relativeTower_->Level() == level;
    if (!equal) {
        HideMerge();
        return;
    }
    Show(canMergeEffect, canMergeId_, &EffectsManager::GetPlatformCanMerge);
}

void Platform::HideMerge() {
    Release(canMergeEffect, canMergeId_);
}

void Platform::SetRaycasted(bool on) {
    if (on)
        Show(raycastedEffect, raycastedId_, &EffectsManager::GetPlatformRaycasted);
    else
        Release(raycastedEffect, raycastedId_);
}

void Platform::ShowEmptyMarker(bool on) {
    if (on)
        Show(emptyEffect, emptyId_, &EffectsManager::GetPlatformEmpty);
    else
        Release(emptyEffect, emptyId_);
}

template <class Take>
void Platform::Show(PoolObject*& effect, std::uint64_t& id, Take take) {
    // A marker already held is kept, so repeated calls do not take more from the pool. The id is
    // stored with the pointer because Release needs it to find the object.
    if (effect) return;
    EffectsManager* effects = EffectsManager::Instance(world());
    effect = effects ? (effects->*take)(MarkerPoint(), engine::Quat::Identity()) : nullptr;
    id = effect ? effect->gameObject().id() : 0;
}

void Platform::ShowFullEffect() {
    if (!fullEffect) return;
    fullEffect->gameObject().SetActive(true);
    fullEffect->Stop(true, true);
    fullEffect->Play();
}

void Platform::Save(bool flush) {
    platform::KeyValueStore& store = world().store();
    store.SetInt(SaveKey(), SavedValue());
    if (flush) store.Save();
}

// Empties the cell in memory only; the stored value stays until Save is called. state_ is set
// directly because SetState would show the empty marker again on a battle platform.
void Platform::Clear() {
    if (relativeTower_) {
        Tower* tower = relativeTower_;
        relativeTower_ = nullptr;
        tower->ReturnToPool();
    }
    state_ = PlatformState::Empty;
    isSelected_ = false;
    incomingMerge_ = false;
    Release(emptyEffect, emptyId_);
    Release(raycastedEffect, raycastedId_);
    Release(canMergeEffect, canMergeId_);
}

void Platform::Release(PoolObject*& effect, std::uint64_t& id) {
    if (!effect) return;
    effect = nullptr;
    // The effect may have been destroyed in the meantime, so it is looked up by id and the old
    // pointer is not followed. Both fields are reset first, which lets Show take a fresh marker
    // later.
    engine::GameObject* go = world().Find(id);
    id = 0;
    if (!go || go->IsDestroyed()) return;
    if (auto* e = go->GetComponent<PoolObject>()) e->ReturnToPool();
}

// The point lies just above the top face of the collider, or 0.02 above the platform's own
// position when it has none.
engine::Vec3 Platform::MarkerPoint() const {
    engine::Vec3 p = transform().position();
    if (collider_) p.y += collider_->center.y + collider_->size.y * 0.5f * transform().lossyScale().y;
    p.y += kMarkerLift;
    return p;
}

}  // namespace game
