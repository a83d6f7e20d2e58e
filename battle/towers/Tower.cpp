/*
 * Ties a tower's numbers, its place on the board and its handling by the player together. Init
 * computes the attributes, hands them to the shoot controller and projectile, and registers with
 * the board. A press lifts the tower and stops its fire, a drag previews the cell below, and Drop
 * ends in a sale, a merge, a swap, a move or a return. The tower and its cell point at each other,
 * and whoever moves a tower must keep both links in step. Merged towers are destroyed, while sold
 * ones go back to the pool.
 */
#include "battle/towers/Tower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/board/BoardGuide.h"
#include "battle/board/BoardTaps.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/board/Trash.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/flow/BattlePages.h"
#include "battle/flow/BattleScene.h"
#include "battle/projectiles/TowerBullet.h"
#include "battle/towers/ActionController.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/TowerDot.h"
#include "battle/towers/TowerStats.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/config/Constant.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/technology/TechnologyDataManage.h"

namespace game {

namespace {

// Badge colours by level: one step of the ramp per level, repeating every ten.
constexpr std::array<engine::Color, 10> kLevelColors = {{
    {0.62f, 0.66f, 0.70f, 0.9f},  // grey
    {0.36f, 0.78f, 0.36f, 0.9f},  // green
    {0.25f, 0.62f, 0.95f, 0.9f},  // blue
    {0.66f, 0.40f, 0.95f, 0.9f},  // purple
    {0.98f, 0.62f, 0.16f, 0.9f},  // orange
    {0.95f, 0.30f, 0.30f, 0.9f},  // red
    {0.20f, 0.85f, 0.85f, 0.9f},  // cyan
    {0.98f, 0.45f, 0.75f, 0.9f},  // pink
    {0.98f, 0.86f, 0.20f, 0.9f},  // gold
    {1.00f, 1.00f, 1.00f, 0.9f},  // white
}};

// Up to this level Drop sells without asking; without card data that is level 1.
int BuyLevel() {
    const TowerDataManage* cards = TowerDataManage::Instance();
    return cards ? cards->GetTowerLevel() : 1;
}

}  // namespace

void Tower::Load(engine::ComponentReader& reader) {
    const std::string type = reader.String("tType");
    if (!type.empty()) {
        // An empty or unknown name keeps the type the tower already has.
        if (auto value = ParseEnumName<TOWER_TYPE>(type, reader.file() + ": Tower.tType")) tType = *value;
    }
    reader.TransformRef("look", look_);
    reader.ComponentRef("badge", badge_);
    reader.ComponentRef("mark", mark_);
    LoadCombat(reader);
}

void Tower::Awake() {
    collider_ = gameObject().GetComponent<engine::SphereCollider>();
    if (!look_) look_ = transform().Find("Look");
    if (!badge_)
        if (engine::Transform* b = transform().Find("Badge"))
            badge_ = b->gameObject().GetComponent<engine::ShapeRenderer>();
    SetPhysicsLayer();
    AwakeCombat();
}

// The board holds a callback that captures this tower, so the registration must end before the
// tower does.
void Tower::OnDestroy() {
    RemoveLabel();
    if (listening_)
        if (PlatformMgr* board = PlatformMgr::Existing()) board->RemoveTower(this);
    listening_ = false;
    PoolObject::OnDestroy();
}

void Tower::SetPhysicsLayer() {
    gameObject().SetLayer(PhysicsLayer::TOWER);
}

// Runs again when a pooled tower is reused, so it resets what the last use left behind.
// CaculateAttr must come before InitCombat, which passes the fresh interval and range on to the
// shoot controller and the projectile.
Tower& Tower::Init(TowerAttr* card, int level, int starValue) {
    baseAttr = card;
    level_ = std::max(1, level);
    star = std::max(1, starValue);
    hit = false;
    onMouseDown = false;
    doubleAtk_ = false;
    CaculateAttr();
    InitCombat();
    // Guards against registering twice. Without a board the flag stays false, and the next Init
    // tries again.
    if (!listening_) {
        if (PlatformMgr* board = PlatformMgr::Existing()) {
            board->RegistTower(this, [this](EnemyBase* enemy) { OnEnemyDie(enemy); });
            listening_ = true;
        }
    }
    RemoveLabel();
    if (IBattlePages* pages = IBattlePages::Of(world())) {
        levelTxt = pages->CreateTowerLabel();
        // The id is kept next to the pointer because the label's object can be destroyed
        // elsewhere; Label checks it before the pointer is used.
        labelId_ = levelTxt ? levelTxt->LabelObject() : 0;
    }
    ShowLevelLabel(false);
    SetPointerEnabled(true);
    RefreshBadge();
    DoIdle();
    return *this;
}

// The card's own configuration wins over the one looked up by type. The result may be nullptr.
const TowerData* Tower::Config() const {
    if (baseAttr && baseAttr->cfg) return baseAttr->cfg;
    const ConfigMgr* config = ConfigMgr::Instance(world());
    return config ? config->FindTower(tType) : nullptr;
}

float Tower::BornLength() const {
    return actionController ? actionController->BornLength() : ActionController::kDefaultBornLength;
}

float Tower::MergeLength() const {
    return actionController ? actionController->MergeLength() : ActionController::kDefaultMergeLength;
}

ITowerLabel* Tower::Label() const {
    if (!levelTxt || labelId_ == 0) return nullptr;
    engine::GameObject* go = world().Find(labelId_);
    return go && !go->IsDestroyed() ? levelTxt : nullptr;
}

void Tower::ShowLevelLabel(bool show) {
    // Over the head of the picture, not its foot, so the number does not hide the tower.
    if (ITowerLabel* label = Label()) label->SetState(show, transform().position() + kLabelLift, level_);
}

// The pointer and id are cleared even if the label's object is already gone, so the next Init
// starts without a stale label.
void Tower::RemoveLabel() {
    if (ITowerLabel* label = Label()) label->DestoryThis();
    levelTxt = nullptr;
    labelId_ = 0;
}

void Tower::RefreshBadge() {
    if (!badge_) return;
    // Needs level_ to be at least 1, which Init ensures. Level 1 gives step 0, level 10 step 9 and
    // level 11 step 0 again, with the mark picture numbered one higher than the step.
    const auto step = static_cast<size_t>((level_ - 1) % static_cast<int>(kLevelColors.size()));
    badge_->color = kLevelColors[step];
    if (!mark_) return;
    mark_->color = {kLevelColors[step].r, kLevelColors[step].g, kLevelColors[step].b, 1};
    mark_->sprite = "Art/Board/level_mark_" + std::to_string(step + 1) + ".svg";
}

void Tower::SetPointerEnabled(bool on) {
    if (collider_) collider_->SetEnabled(on);
}

// ----- actions -----

// Birth and merge animations and their end callbacks run on the action controller's one
// timer, so an action started by the board and one started by the turret never overlap.
void Tower::DoIdle() {
    if (actionController) actionController->DoIdle();
}

// Register the end callback before calling this: without an action controller it runs at once,
// inside this call, so that waiting code still goes on.
void Tower::DoBorn() {
    if (actionController)
        actionController->DoBorn();
    else
        RunActionCallbackNow();
}

void Tower::DoMerge() {
    if (actionController)
        actionController->DoMerge();
    else
        RunActionCallbackNow();
}

void Tower::MergeStart() {
    ShowLevelLabel(false);
    if (actionController) actionController->MergeStart();
}

void Tower::OnActionCallback(std::function<void()> callback) {
    if (actionController)
        actionController->SetActionCallback(std::move(callback));
    else
        onActionOver_ = std::move(callback);
}

void Tower::RunActionCallbackNow() {
    if (!onActionOver_) return;
    // Emptied before the call, so the callback may register the next one.
    std::function<void()> callback = std::move(onActionOver_);
    onActionOver_ = nullptr;
    callback();
}

// ----- placing -----

void Tower::GotoPlatform() {
    if (!relactivePlatform) return;
    transform().SetParent(&relactivePlatform->transform(), true);
    transform().SetPosition(relactivePlatform->transform().position());
    transform().SetRotation(engine::Quat::Identity());
    SetCanShoot(relactivePlatform->inBattle);
    ShowLevelLabel(true);
}

// With nullptr the tower is taken off the board and destroyed, and the caller must stop using it.
// With a cell it links both sides but leaves the former cell's link alone, so the caller must
// clear or refill that one.
Tower* Tower::ChangePlatform(Platform* platform) {
    if (!platform) {
        // The cell is cleared only while it still points at this tower; by now it may hold another
        // or have been emptied by the caller.
        if (relactivePlatform && relactivePlatform->RelativeTower() == this)
            relactivePlatform->SetRelativeTower(nullptr);
        relactivePlatform = nullptr;
        SetCanShoot(false);
        if (listening_)
            if (PlatformMgr* board = PlatformMgr::Existing()) board->RemoveTower(this);
        listening_ = false;
        RemoveLabel();
        gameObject().SetActive(false);
        world().Destroy(gameObject());
        return nullptr;
    }
    relactivePlatform = platform;
    platform->SetRelativeTower(this);
    if (platform->inBattle) SetCanShoot(true);
    return this;
}

void Tower::LevelUp() {
    ++level_;
    CaculateAttr();
    RefreshBadge();
    ShowLevelLabel(true);
    if (DataManager* data = DataManager::Instance(world())) data->MergeTowerCall(level_);
    if (EffectsManager* effects = EffectsManager::Instance(world()))
        effects->GetMergeEffect(transform().position());
    Platform* platform = relactivePlatform;
    if (!platform) return;
    // In the battle row the tower skips the merge clip and goes on fighting. On the bench the cell
    // stays selected, which blocks pickups and drops until the clip ends.
    if (platform->inBattle) {
        platform->OnSelected(false);
    } else {
        platform->OnSelected(true);
        // Set before DoMerge, which may run it immediately. The tower may have left the cell by
        // the time the clip ends, and then that cell's selection is no longer its business.
        OnActionCallback([this, platform] {
            if (relactivePlatform == platform) platform->OnSelected(false);
        });
        DoMerge();
    }
    platform->Save();
}

// Only raises, never lowers: with a card level of 5, a level 3 tower becomes 5 while a level 7
// tower stays 7. The attributes are computed again whenever level or star differs from the card.
void Tower::ResetLevelAndStar() {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    if (!cards) return;
    const int cardLevel = cards->GetTowerLevel();
    const int cardStar = cards->GetTowerStar(tType);
    if (level_ == cardLevel && star == cardStar) return;
    if (level_ < cardLevel) {
        level_ = cardLevel;
        RefreshBadge();
        ShowLevelLabel(true);
        if (EffectsManager* effects = EffectsManager::Instance(world()))
            effects->GetMergeEffect(transform().position());
        if (relactivePlatform) relactivePlatform->Save();
    }
    if (star < cardStar) star = cardStar;
    CaculateAttr();
}

// The pending action goes first, so no callback fires for a tower in the pool. The cell's link is
// not cleared here, and relactivePlatform is forgotten, so the caller must empty the cell
// beforehand, as Sell does.
void Tower::ReturnToPool() {
    if (actionController) actionController->CancelAction();
    onActionOver_ = nullptr;
    RemoveLabel();
    SetCanShoot(false);
    if (listening_)
        if (PlatformMgr* board = PlatformMgr::Existing()) board->RemoveTower(this);
    listening_ = false;
    hit = false;
    onMouseDown = false;
    relactivePlatform = nullptr;
    PoolObject::ReturnToPool();
}

// ----- pointer -----

bool Tower::CastBoard(engine::Vec2 screen, int mask, engine::RaycastHit& out) const {
    const engine::Camera* cam = world().mainCamera();
    if (!cam) return false;
    // A sphere instead of a thin ray lets a pointer slightly beside a cell still find it.
    return world().physics().SphereCast(cam->ScreenPointToRay(screen), kCastRadius, out, kRayLength, mask);
}

Platform* Tower::PlatformUnder(engine::Vec2 screen) const {
    engine::RaycastHit h;
    if (!CastBoard(screen, engine::LayerMask(PhysicsLayer::PLATFORM), h) || !h.gameObject()) return nullptr;
    return h.gameObject()->GetComponentInParent<Platform>();
}

void Tower::OnPointerDown(const engine::PointerEvent&) {
    onMouseDown = false;
    // A selected cell is busy, with a merge clip or an open sale question, so its tower cannot be
    // lifted.
    if (BattleScene::Paused(world()) || !relactivePlatform || relactivePlatform->Selected()) return;
    relactivePlatform->OnSelected(true);
    if (IBoardGuide* guide = IBoardGuide::Of(world())) guide->HideHints();
    // From here until Drop the tower counts as lifted; OnPointerDrag and OnPointerUp do nothing
    // without this flag.
    hit = true;
    onMouseDown = true;
    SetCanShoot(false);
    ShowLevelLabel(true);
    if (PlatformMgr* board = PlatformMgr::Existing()) board->CanMerge(tType, level_);
    PlayBoardSound(world(), "pickup");
}

void Tower::OnPointerDrag(const engine::PointerEvent& ev) {
    if (!hit) return;
    const engine::Camera* cam = world().mainCamera();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(ev.position);
    engine::Physics& physics = world().physics();
    engine::RaycastHit ground;
    // The tower follows the point on the ground plane, while the cell below is found by a separate
    // cast along the same ray. Missing the plane leaves the tower where it was.
    if (physics.Raycast(ray, ground, kRayLength, engine::LayerMask(PhysicsLayer::PLANE))) {
        transform().SetPosition(ground.point);
        ShowLevelLabel(true);
    }

    PlatformMgr* board = PlatformMgr::Existing();
    EffectsManager* effects = EffectsManager::Instance(world());
    Trash* trash = Trash::Instance();
    engine::RaycastHit h;
    const int mask = engine::LayerMask(PhysicsLayer::PLATFORM) | engine::LayerMask(PhysicsLayer::TRASH);
    if (physics.SphereCast(ray, kCastRadius, h, kRayLength, mask) && h.gameObject()) {
        // Over the trash no cell is marked and no range shown. The early return also keeps the
        // close at the end from undoing the open.
        if (h.gameObject()->layer() == PhysicsLayer::TRASH) {
            if (trash && trash->State() != TrashState::OPEN) trash->Open();
            if (board) board->RaycastPlatform(nullptr);
            if (effects) effects->HideTowerRange();
            return;
        }
        Platform* platform = h.gameObject()->GetComponentInParent<Platform>();
        if (platform && platform->State() != PlatformState::Locked && platform->inBattle) {
            if (effects)
                if (engine::GameObject* circle = effects->GetTowerRange(range))
                    circle->transform().SetPosition(platform->transform().position());
        } else if (effects) {
            // Bench and locked cells show no range: their towers do not shoot.
            effects->HideTowerRange();
        }
        if (board) board->RaycastPlatform(platform);
    } else {
        if (effects) effects->HideTowerRange();
        if (board) board->RaycastPlatform(nullptr);
    }
    if (trash && trash->State() == TrashState::OPEN) trash->Close();
}

void Tower::OnPointerUp(const engine::PointerEvent& ev) {
    if (!hit) return;
    // The drop is the same for a tap; a tap also asks for the tower's info.
    const bool tap = BoardTaps::IsTap(ev.pressPosition, ev.position);
    Drop(ev.position);
    // Drop may have sold or merged the tower, and both clear relactivePlatform; the info is then
    // not asked for.
    if (tap && relactivePlatform) BoardTaps::Of(world()).towerTapped.Emit(*this);
}

void Tower::SendBack() {
    GotoPlatform();
}

// Decides what a release does, in this order: trash, no cell, busy cell, locked cell, occupied
// cell, free cell. Paths that refuse the move call SendBack, which also turns firing back on for a
// battle cell.
void Tower::Drop(engine::Vec2 screen) {
    hit = false;
    onMouseDown = false;
    Platform* own = relactivePlatform;
    if (!own) return;
    // Must come before the target is tested: dropped on its own cell, the tower would otherwise
    // find it busy.
    own->OnSelected(false);
    PlayBoardSound(world(), "takeDown");
    PlatformMgr* board = PlatformMgr::Existing();
    if (EffectsManager* effects = EffectsManager::Instance(world())) effects->HideTowerRange();
    if (board) {
        board->RaycastPlatform(nullptr);
        board->HideMerge();
    }
    IBoardGuide* guide = IBoardGuide::Of(world());
    // Read once up front, so each branch below goes by the lesson that was running at the release.
    // Either flag being true also means guide is not null.
    const bool mergeGuide = guide && guide->InMergeGuide();
    const bool battleGuide = guide && guide->InBattleGuide();
    // A lesson's move is the only move: anything else goes back and the finger shows again.
    const auto showGuide = [guide, mergeGuide, battleGuide] {
        if (mergeGuide) guide->ShowMergeGuide();
        if (battleGuide) guide->ShowBattleGuide();
    };

    if (Trash* trash = Trash::Instance(); trash && trash->InTrash()) {
        if (mergeGuide || battleGuide) {
            SendBack();
            trash->Close();
            showGuide();
            return;
        }
        // With a buy level of 3, a level 3 tower is sold at once and a level 4 tower brings up the
        // question.
        if (level_ <= BuyLevel()) {
            Sell();
            return;
        }
        IBattlePages* pages = IBattlePages::Of(world());
        if (!pages) {
            Sell();
            return;
        }
        // The cell stays busy while the question is open, so nothing else lands on it.
        own->OnSelected(true);
        const engine::ObjectId self = gameObject().id();
        // The answer may come after the tower was pooled, destroyed or moved. It counts only if
        // the object still exists and the tower and the cell still point at each other; otherwise
        // it is dropped without effect.
        auto alive = [this, self, own] {
            engine::GameObject* go = world().Find(self);
            return go && !go->IsDestroyed() && relactivePlatform == own && own->RelativeTower() == this;
        };
        const bool asked = pages->AskSellTower(
            [this, own, alive] {
                if (!alive()) return;
                own->OnSelected(false);
                Sell();
            },
            [this, own, alive] {
                if (!alive()) return;
                own->OnSelected(false);
                SendBack();
                if (Trash* t = Trash::Instance()) t->Close();
            });
        // If the question could not be shown, no answer will come, so the cell is freed and the
        // sale goes through as it does without pages.
        if (!asked) {
            own->OnSelected(false);
            Sell();
        }
        return;
    }

    Platform* target = PlatformUnder(screen);
    if (!target) {
        SendBack();
        showGuide();
        return;
    }
    // The other tower there is still merging or waiting for a sale answer, so neither a merge nor
    // a swap may touch it.
    if (target->Selected()) {
        SendBack();
        return;
    }
    if (target->State() == PlatformState::Locked) {
        SendBack();
        if (mergeGuide) guide->ShowMergeGuide();
        return;
    }
    Tower* other = target->RelativeTower();
    if (other && other != this) {
        // Two level 3 towers of one type become one of level 4: the tower on the target cell rises
        // and the dragged one is destroyed. Its old cell is emptied first.
        if (other->tType == tType && other->Level() == level_) {
            other->LevelUp();
            own->SetRelativeTower(nullptr);
            ChangePlatform(nullptr);
            if (mergeGuide) guide->EndMergeGuide();
        } else {
            // The swap needs no clearing, as each step overwrites a link. With A lifted from cell
            // 1 onto B in cell 2, cell 1 first points to B, and then cell 2, still pointing to B,
            // is set to A.
            other->ChangePlatform(own);
            other->GotoPlatform();
            ChangePlatform(target);
            GotoPlatform();
        }
    } else {
        if (mergeGuide) {
            guide->ShowMergeGuide();
            SendBack();
            return;
        }
        // Clearing comes before linking, so a drop on the tower's own cell works too: the link is
        // emptied and then set again.
        own->SetRelativeTower(nullptr);
        ChangePlatform(target);
        GotoPlatform();
        if (battleGuide) guide->EndBattleGuide();
    }
    // Reached only after a merge, swap or move. Refused drops return earlier with nothing to
    // store, and a sale saves by itself.
    if (board) board->Save();
}

void Tower::Sell() {
    Platform* own = relactivePlatform;
    // Must come before ReturnToPool, which forgets the cell. The save comes last, so the stored
    // board no longer holds this tower.
    if (own) own->SetRelativeTower(nullptr);
    ReturnToPool();
    if (Trash* trash = Trash::Instance()) trash->Close();
    if (DataManager* data = DataManager::Instance(world())) data->SellTower();
    if (PlatformMgr* board = PlatformMgr::Existing()) board->Save();
}

void Tower::LoadCombat(engine::ComponentReader& reader) {
    const std::string damageName = reader.String("damageType");
    if (!damageName.empty())
        if (auto v = ParseEnumName<TowerDamageType>(damageName, reader.file() + ": Tower.damageType"))
            damageType = *v;
    const std::string dotName = reader.String("dotType");
    if (!dotName.empty())
        if (auto v = ParseEnumName<DotType>(dotName, reader.file() + ": Tower.dotType")) dotType = *v;
    dDuration = reader.Float("dDuration", dDuration);
    dInterval = reader.Float("dInterval", dInterval);
    dUserData = reader.Float("dUserData", dUserData);
    bulletTemplate = reader.String("bulletTemplate", bulletTemplate);
    reader.TransformRef("firePoint", firePoint);
    anchorSelf = reader.Bool("anchorSelf", anchorSelf);
    bulletDelay = reader.Float("bulletDelay", bulletDelay);
    if (bulletDelay < 0) {
        reader.Error("bulletDelay", "a shot cannot leave before it starts; using 0");
        bulletDelay = 0;
    }
}

// Sets the back links itself, so they are there whether or not the two controllers have already
// looked the tower up in their own Awake.
void Tower::AwakeCombat() {
    shootController = gameObject().GetComponent<ShootController>();
    actionController = gameObject().GetComponent<ActionController>();
    if (shootController) shootController->tower = this;
    if (actionController) actionController->tower = this;
    RefreshFirePosition();
}

void Tower::InitCombat() {
    if (shootController) shootController->Init(attackInterval, range);
    if (actionController) actionController->tower = this;
    RefreshFirePosition();
    // The projectile is made once and kept for later Inits, which only give it the new numbers. A
    // template without a TowerBullet is logged and its object destroyed; bullet stays null, and
    // the tower then fires nothing.
    if (!bullet && !bulletTemplate.empty()) {
        engine::Transform* muzzle = firePoint ? firePoint : &transform();
        if (engine::GameObject* made = world().resources().Instantiate(bulletTemplate, muzzle)) {
            made->transform().SetPosition(muzzle->position());
            made->transform().SetRotation(muzzle->rotation());
            bullet = made->GetComponent<TowerBullet>();
            if (!bullet) {
                platform::LogError("Tower: \"" + bulletTemplate + "\" is no projectile template");
                world().Destroy(*made);
            }
        }
    }
    if (bullet) {
        bullet->Init(*this);
        bullet->Hide();
    }
}

engine::Vec2 Tower::HorizontalPosition() const {
    const engine::Vec3 p = transform().position();
    return {p.x, p.z};
}

// Caches the muzzle position, so it must be called again after each turn; the action controller
// does so at the end of LateUpdate.
void Tower::RefreshFirePosition() {
    firePosition_ = firePoint ? firePoint->position() : transform().position();
}

bool Tower::Critical() const {
    // A probability of 0.2 makes about one hit in five critical, and 0 makes none, since the draw
    // is not below 0.
    return world().random().RandomFloat(0, 1) < criticalProb;
}

// A service that is not there simply adds no bonus, so attributes can be computed without
// technology, player or purchase data.
TowerBonuses Tower::CurrentBonuses() {
    TowerBonuses bonuses;
    if (const TechnologyDataManage* tech = TechnologyDataManage::Instance())
        bonuses.technology = TowerTechnology{
            tech->GetTechnology(Technology::CriticalDamage), tech->GetTechnology(Technology::TowerRange),
            tech->GetTechnology(Technology::Damage), tech->GetTechnology(Technology::CriticalProbability)};
    const PlayerDataManage* player = PlayerDataManage::Instance();
    bonuses.doubleDamage = player && player->IsDoubleDamage();
    const DataManagerHooks* hooks = DataManager::Hooks();
    bonuses.vip = hooks && hooks->isVip && hooks->isVip();
    return bonuses;
}

// Follows both shared pointers without a check. CaculateAttr calls this before it makes new ones,
// so they must hold a value from the start.
TowerStats Tower::Stats() const {
    return {attackInterval, range,       bulletRange,    criticalProb,       criticalPercent,
            damage,         *lastDamage, damageCritical, *lastdamageCritical};
}

void Tower::CaculateAttr() {
    const TowerBonuses bonuses = CurrentBonuses();
    const TowerStats s = TowerStats::Compute(Config(), level_, star, bonuses, Stats());
    attackInterval = s.attackInterval;
    range = s.range;
    bulletRange = s.bulletRange;
    criticalProb = s.criticalProb;
    criticalPercent = s.criticalPercent;
    damage = s.damage;
    damageCritical = s.damageCritical;
    // New objects: effects already running keep the numbers they were made with.
    lastDamage = std::make_shared<HugeFloat>(s.lastDamage);
    lastdamageCritical = std::make_shared<HugeFloat>(s.lastdamageCritical);
    // Remembers which bonuses these numbers were computed with, so DoubleAttack and CheckVIP apply
    // a factor only when the state really changes.
    doubleAtk_ = bonuses.doubleDamage;
    vipApplied_ = bonuses.vip;
    // The search radius and timer follow the new numbers; a running countdown goes on.
    if (shootController) shootController->SetAttributes(attackInterval, range);
}

// Changes the shared numbers in place, unlike CaculateAttr, so whoever holds the same lastDamage
// object sees the new value.
void Tower::ApplyDamageFactor(float factor) {
    damage.Multiply(factor);
    lastDamage->Multiply(factor);
    damageCritical.Multiply(factor);
    lastdamageCritical->Multiply(factor);
}

void Tower::DoubleAttack(bool on) {
    // A repeated call must not multiply again. On and off cancel out, 100 to 200 and back to 100,
    // and the VIP factor stacks: with both, 100 becomes 400.
    if (on == doubleAtk_) return;
    doubleAtk_ = on;
    ApplyDamageFactor(on ? 2.0f : 0.5f);
}

void Tower::CheckVIP() {
    const DataManagerHooks* hooks = DataManager::Hooks();
    const bool vip = hooks && hooks->isVip && hooks->isVip();
    if (vip == vipApplied_) return;
    vipApplied_ = vip;
    ApplyDamageFactor(vip ? 2.0f : 0.5f);
}

// What the effect carries depends on its type: slow and freeze take the configured dUserData,
// paralysis nothing, and poison and fire the tower's shared damage numbers with the critical
// chance. A tower without an effect gives nullptr, so the caller must check.
std::unique_ptr<TowerDot> Tower::GetDot() const {
    switch (dotType) {
        case DotType::Slow:
            return TowerDot::GetDot(DotType::Slow, tType, dDuration, dInterval, false,
                                    std::make_shared<HugeFloat>(dUserData, 0));
        case DotType::Freeze:
            return TowerDot::GetDot(DotType::Freeze, tType, dDuration,
                                    std::make_shared<HugeFloat>(dUserData, 0));
        case DotType::Paralysis:
            return TowerDot::GetDot(DotType::Paralysis, tType, dDuration, nullptr);
        case DotType::Poison:
        case DotType::Fire: {
            auto dot = TowerDot::GetDot(dotType, tType, dDuration, dInterval, true, lastDamage);
            dot->UserData2(lastdamageCritical).UserData3(criticalProb);
            return dot;
        }
        case DotType::None:
            break;
    }
    return nullptr;
}

// The shoot controller goes first, as it drops the target when it switches off; an aim left in
// place would turn the turret away again in LateUpdate.
void Tower::SetCanShoot(bool on) {
    canShoot_ = on;
    if (shootController) shootController->SetCanShoot(on);
    // Off the battle row (or lifted) the turret faces forward again.
    if (!on && actionController) actionController->Reset();
}

// The fixed point holds while the search keeps finding nothing, because the shoot controller sets
// an aim only when its target changes. The first enemy found replaces it.
void Tower::SetAimPoint(engine::Vec3 point) {
    if (actionController) actionController->SetTargetPoint(point);
}

// The board's callback for a dying enemy; a tower reacts only if that enemy is its own target, and
// then searches at once.
void Tower::OnEnemyDie(EnemyBase* enemy) {
    if (shootController && enemy && shootController->target == enemy) shootController->TargetDie();
}

}  // namespace game
