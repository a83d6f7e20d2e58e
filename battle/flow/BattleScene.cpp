/*
 * Carries a level from start to result for the chapter scene that is loaded. InitScene comes
 * first, finding the paths, the skill point and the birth point; LevelStart then hands the level
 * to the registered wave generator and aims the towers at that birth point. A level ends through
 * LevelComplete, LevelFail, LevelExit or LevelPass, and the two that report a result go through
 * TakeResult so that it counts once. Pages, board, audio and generator may each be absent, and
 * every call to them is guarded for that.
 */
#include "battle/flow/BattleScene.h"

#include <string>

#include "battle/board/PlatformMgr.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/flow/BattlePages.h"
#include "battle/flow/FightingManager.h"
#include "battle/waves/Path.h"
#include "battle/waves/PathPoint.h"
#include "battle/waves/ScenePaths.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"

namespace game {

namespace {

// A borrowed pointer: the slot never deletes the generator, so whoever registers one must set
// nullptr before it dies.
struct GeneratorSlot {
    IEnemyGenerator* generator = nullptr;
};

}  // namespace

BattleScene* BattleScene::Instance() {
    engine::World* world = singleton_detail::RequireWorld(kTypeName);
    return world ? Instance(*world) : nullptr;
}

BattleScene* BattleScene::Instance(engine::World& world) {
    (void)FightingManager::Instance(world);
    return Singleton<BattleScene>::Instance(world);
}

void BattleScene::SetEnemyGenerator(engine::World& world, IEnemyGenerator* generator) {
    world.Slot<GeneratorSlot>().generator = generator;
}

IEnemyGenerator* BattleScene::GetEnemyGenerator(engine::World& world) {
    return world.Slot<GeneratorSlot>().generator;
}

// The object is kept by id and looked up on each call, so paths that went away with their scene
// read as missing rather than as a dangling pointer.
ScenePaths* BattleScene::scenePaths() const {
    engine::GameObject* object = scenePathsObject_ ? world().Find(scenePathsObject_) : nullptr;
    if (object && !object->IsDestroyed()) return object->GetComponent<ScenePaths>();
    // Paths loaded without InitScene (a scene shown on its own) are still found.
    return world().FindObjectOfType<ScenePaths>();
}

engine::Transform* BattleScene::skillPoint() const {
    engine::GameObject* object = skillPointObject_ ? world().Find(skillPointObject_) : nullptr;
    return object && !object->IsDestroyed() ? &object->transform() : nullptr;
}

// Uses FindInstance so that asking about the pause is not what brings the battle scene into being.
bool BattleScene::Paused(engine::World& world) {
    const BattleScene* scene = FindInstance(world);
    return scene ? scene->IsPaused() : world.time().timeScale == 0;
}

// Needs the chapter's scenes to be loaded already, since it searches them for objects. Calling it
// again for a new scene replaces the stored ids and the birth point.
void BattleScene::InitScene() {
    engine::World& w = world();
    if (PlatformMgr* board = PlatformMgr::Instance(w)) board->InitPlatformMgr();

    ScenePaths* paths = w.FindObjectOfType<ScenePaths>();
    scenePathsObject_ = paths ? paths->gameObject().id() : 0;
    if (paths == nullptr)
        platform::LogError("BattleScene: the loaded scenes have no ScenePaths; no enemy can walk");

    if (IBattlePages* pages = IBattlePages::Of(w)) pages->InGameShow();

    // Reset first, so a scene without a path or without a first point falls back to the origin
    // instead of keeping the previous scene's birth point.
    birthPoint = engine::Vec3::Zero();
    if (Path* first = paths ? paths->GetPath(0) : nullptr)
        if (PathPoint* point = first->GetPoint(0)) birthPoint = point->Position();
    engine::GameObject* skill = w.FindByName(kSkillPointName);
    skillPointObject_ = skill ? skill->id() : 0;
    if (skill == nullptr) platform::LogError("BattleScene: the loaded scenes have no \"SkillPoint\" object");
}

// The mode and level are stored before the generator runs, so whatever it reads from this object
// already belongs to the new level.
void BattleScene::LevelStart(LEVEL_TYPE levelType, int level) {
    curLevelType = levelType;
    levelID = level;
    if (IEnemyGenerator* generator = GetEnemyGenerator(world())) generator->GenerateEnemy(levelType, level);
    ResetTowerAimPoint();
    inLevelBattle = true;
    PlayMusicFor(true);
    if (IBattlePages* pages = IBattlePages::Of(world())) pages->CheckBossChallengeBtn(true);
}

// The canJump flag of DataManager is the token for one result. The first caller clears it and
// later ones get false until it is set again elsewhere. While locked the token is left alone, so a
// result can still be taken after unlocking.
bool BattleScene::TakeResult() {
    if (locked) return false;
    DataManager* data = DataManager::Instance(world());
    if (data == nullptr || !data->canJump) return false;
    data->canJump = false;
    return true;
}

void BattleScene::LevelComplete() {
    if (!TakeResult()) return;
    PlayMusicFor(false);
    if (IBattlePages* pages = IBattlePages::Of(world())) {
        pages->CheckBossChallengeBtn(false);
        pages->SetGameOver(true);
    }
}

// When the result was already taken nothing happens at all: the enemies stay and inLevelBattle
// keeps its value. This matters when several enemies get through together, as only the first one
// ends the level.
void BattleScene::LevelFail() {
    if (!TakeResult()) return;
    PlayMusicFor(false);
    if (IBattlePages* pages = IBattlePages::Of(world())) {
        pages->CheckBossChallengeBtn(false);
        pages->SetGameOver(false);
    }
    RemoveEnemies();
    inLevelBattle = false;
}

void BattleScene::LevelExit() {
    if (IBattlePages* pages = IBattlePages::Of(world())) pages->CheckBossChallengeBtn(false);
    RemoveEnemies();
    inLevelBattle = false;
}

// The field is cleared first and regardless of the result, so even when LevelComplete is refused
// the enemies are gone and the battle flag is down.
void BattleScene::LevelPass() {
    LevelExit();
    LevelComplete();
}

void BattleScene::PlayMusicFor(bool fighting) {
    GameAudioManager* audio = GameAudioManager::Instance(world());
    if (!audio) return;
    const std::string& clip = fighting ? audio->GameBgm : audio->UIBgm;
    // A new level of the same fight keeps the music going rather than starting it over.
    if (audio->MusicSource && audio->MusicSource->clip == clip && audio->MusicSource->isPlaying()) return;
    audio->PlayMusic(clip);
}

// Existing() is used here, unlike in the forwarding calls below, because clearing has no need to
// create a board.
void BattleScene::ClearScene() {
    RemoveEnemies();
    if (PlatformMgr* board = PlatformMgr::Existing()) board->ClearPlatforms();
}

void BattleScene::RemoveEnemies() {
    if (IEnemyGenerator* generator = GetEnemyGenerator(world())) generator->RemoveAll();
}

Path* BattleScene::GetPath(int id) const {
    ScenePaths* paths = scenePaths();
    return paths ? paths->GetPath(id) : nullptr;
}

// Position among the loaded scenes, used for the error text of GetBossPathID; the active scene
// stands in when there are no paths.
int BattleScene::SceneIndex() const {
    ScenePaths* paths = scenePaths();
    const engine::Scene* scene = paths ? paths->gameObject().scene() : world().scenes().GetActiveScene();
    engine::SceneManager& scenes = world().scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (scenes.GetSceneAt(i) == scene) return i;
    return -1;
}

// Callers must check for -1 before using the id as a path position.
int BattleScene::GetBossPathID(PathType pathType) const {
    ScenePaths* paths = scenePaths();
    const int id = paths ? paths->FirstPathOfType(pathType) : -1;
    if (id < 0)
        platform::LogError("场景 :" + std::to_string(SceneIndex()) +
                           "  找不到路径ID + PathType = " + std::string(EnumName(pathType)));
    return id;
}

// Relies on birthPoint from InitScene; before that call it holds no scene's start.
void BattleScene::ResetTowerAimPoint() {
    if (PlatformMgr* board = PlatformMgr::Existing()) board->SetAimPoint(birthPoint);
}

void BattleScene::DoubleAttack(bool on) {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->DoubleAttack(on);
}

void BattleScene::StarUp() {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->ResetLevelAndStar();
}

void BattleScene::DoSkillHurt(float bossDamage) {
    if (IEnemyGenerator* generator = GetEnemyGenerator(world())) generator->DoSkillHurt(bossDamage);
}

void BattleScene::DoMergeGuide() {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->DoMergeGuide();
}

void BattleScene::DoBattleGuide() {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->DoBattleGuide();
}

void BattleScene::LockPlatform(const std::vector<int>& indices) {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->LockPlatform(indices);
}

void BattleScene::UnlockPlatform(int index) {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->UnlockPlatform(index);
}

void BattleScene::UnlockBattlePlatform() {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->UnlockBattlePlatform();
}

void BattleScene::UnlockIdlePlatform() {
    if (PlatformMgr* board = PlatformMgr::Instance(world())) board->UnlockIdlePlatform();
}

}  // namespace game
