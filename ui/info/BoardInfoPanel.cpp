/*
 * Fills and closes the panel for one tapped tower or enemy. Towers arrive through the towerTapped
 * signal, while enemies are looked up in Update when a tap is released. The shown object is
 * remembered by id and found again each frame, so the panel closes by itself when the object is
 * gone. The range circle is shared with tower dragging, and ownsRange_ tells whether this panel
 * may hide it.
 */
#include "ui/info/BoardInfoPanel.h"

#include "progression/levels/WavePreview.h"

#include <cstdio>
#include <utility>

#include "battle/board/BoardTaps.h"
#include "battle/board/Platform.h"
#include "battle/effects/EffectsManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyPick.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerInfo.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

namespace game {

namespace {

// Rounds to the given number of digits: 1.256 with 2 digits gives "1.26". The buffer limits the
// text to 31 characters.
std::string Fixed(float value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(value));
    return buf;
}

std::string DotName(DotType dot) {
    return dot == DotType::None ? "none" : std::string(EnumName(dot));
}

}  // namespace

void BoardInfoPanel::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("panel", panel);
    reader.ComponentRef("title", title);
    reader.ComponentRef("body", body);
}

void BoardInfoPanel::Awake() {
    // The flag lets Update tell this tap from a press elsewhere; without it the same press could
    // close the panel just opened. The connection is kept in a member, so it ends with the panel.
    tapped_ = BoardTaps::Of(world()).towerTapped.Connect([this](Tower& tower) {
        ShowTower(tower);
        tappedThisFrame_ = true;
    });
    if (panel) panel->SetActive(false);
}

void BoardInfoPanel::OnDisable() {
    Hide();
}

std::string BoardInfoPanel::TowerLines(const TowerInfo& info) {
    const TowerStats& s = info.now;
    std::string lines = "DPS " + info.dps.ToString() + "   every " + Fixed(s.attackInterval, 2) + " s";
    // The chance is a fraction and is shown as a percentage, while the multiplier is printed as it
    // is: 0.25 and 2 give "crit 25% x2.00".
    lines += "\nRange " + Fixed(s.range, 1) + "   crit " + Fixed(s.criticalProb * 100, 0) + "% x" +
             Fixed(s.criticalPercent, 2);
    lines += "\nEffect: " + DotName(info.dot);
    // Without a next level the line is left out. A level 3 tower that can merge shows "Next merge
    // Lv.4".
    if (info.next)
        lines += "\nNext merge Lv." + std::to_string(info.level + 1) + ": DPS " + info.nextDps.ToString() +
                 ", range " + Fixed(info.next->range, 1);
    return lines;
}

std::string BoardInfoPanel::EnemyLines(const EnemyBase& enemy) {
    std::string lines = "HP " + enemy.hp.ToString() + " / " + enemy.MaxHp().ToString();
    lines += "\nSpeed " + Fixed(enemy.walk.speed, 2);
    // The normal speed appears only while the enemy is slowed, and not when it is unset or zero.
    if (enemy.normalSpeed > 0 && enemy.walk.speed < enemy.normalSpeed)
        lines += " (normal " + Fixed(enemy.normalSpeed, 2) + ")";
    std::string effects;
    // The position in dots is the DotType value, so the index gives the name and empty slots are
    // skipped.
    for (std::size_t i = 0; i < enemy.dots.size(); ++i) {
        if (!enemy.dots[i]) continue;
        if (!effects.empty()) effects += ", ";
        effects += DotName(static_cast<DotType>(i));
    }
    lines += "\nEffects: " + (effects.empty() ? std::string("none") : effects);
    return lines;
}

// Gives back the circle of the previous target first; otherwise a bench tower tapped next would
// leave the old circle on the board.
void BoardInfoPanel::ShowTower(Tower& tower) {
    HideRange();
    shows_ = Shows::Tower;
    shownId_ = tower.gameObject().id();
    const TowerInfo info = TowerInfo::Of(tower);
    const TowerData* card = tower.Config();
    const std::string name = card && !card->name.empty() ? LanguageManager::Translate(world(), card->name)
                                                         : std::string(EnumName(info.type));
    SetTexts(name + "  Lv." + std::to_string(info.level) + "  star " + std::to_string(info.star),
             TowerLines(info));
    // Bench towers do not shoot: their range would mislead.
    const bool shoots = tower.relactivePlatform && tower.relactivePlatform->inBattle;
    if (EffectsManager* effects = EffectsManager::Instance(world()); effects && shoots)
        if (engine::GameObject* circle = effects->GetTowerRange(info.now.range)) {
            circle->transform().SetPosition(tower.transform().position());
            ownsRange_ = true;
        }
}

void BoardInfoPanel::ShowEnemy(EnemyBase& enemy) {
    HideRange();
    shows_ = Shows::Enemy;
    shownId_ = enemy.gameObject().id();
    const std::string head = EnemyDisplayName(world(), enemy.eType) + (enemy.isBoss ? "  (boss)" : "");
    SetTexts(head, EnemyLines(enemy));
}

// May be called with nothing shown. Clearing bodyText_ keeps BodyText in step with the closed
// panel.
void BoardInfoPanel::Hide() {
    HideRange();
    shows_ = Shows::Nothing;
    shownId_ = 0;
    bodyText_.clear();
    if (panel) panel->SetActive(false);
}

// Does nothing once a drag has taken the circle over, because Update has then cleared ownsRange_.
void BoardInfoPanel::HideRange() {
    if (!ownsRange_) return;
    ownsRange_ = false;
    if (EffectsManager* effects = EffectsManager::Instance(world())) effects->HideTowerRange();
}

void BoardInfoPanel::SetTexts(const std::string& head, const std::string& lines) {
    // Kept so that Update can compare new lines with it and leave the text alone when nothing
    // changed.
    bodyText_ = lines;
    if (title) title->SetText(head);
    if (body) body->SetText(lines);
    if (panel) panel->SetActive(true);
}

// Looks the tower up by id instead of keeping a pointer, which would dangle after its destruction.
// A tower without a platform counts as gone.
Tower* BoardInfoPanel::ShownTower() const {
    if (shows_ != Shows::Tower) return nullptr;
    engine::GameObject* go = world().Find(shownId_);
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return nullptr;
    Tower* tower = go->GetComponent<Tower>();
    return tower && tower->relactivePlatform ? tower : nullptr;
}

EnemyBase* BoardInfoPanel::ShownEnemy() const {
    if (shows_ != Shows::Enemy) return nullptr;
    engine::GameObject* go = world().Find(shownId_);
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return nullptr;
    EnemyBase* enemy = go->GetComponent<EnemyBase>();
    // An enemy with no hit points or in the Dead state counts as gone even while its object is
    // still active.
    return enemy && enemy->hp.GreaterThan0() && enemy->State() != EnemyState::Dead ? enemy : nullptr;
}

void BoardInfoPanel::Update() {
    engine::Input& input = world().input();
    // Reads and resets the flag in one step, so a tower tap protects the panel for a single
    // Update.
    const bool towerTap = std::exchange(tappedThisFrame_, false);
    if (input.GetMouseButtonDown(0)) pressAt_ = input.mousePosition();
    if (input.GetMouseButtonDown(0) && !towerTap) {
        // A press on a tower starts its drag, which owns the range circle from now on.
        engine::GameObject* pressed = input.pressedObject();
        // Must come before Hide, which would otherwise remove the circle the drag is now using.
        if (pressed && pressed->GetComponentInParent<Tower>()) ownsRange_ = false;
        if (shows_ != Shows::Nothing) Hide();
    }
    // Handled after the press, so tapping a second enemy closes the first one's panel on the press
    // and opens the new one on the release.
    if (input.GetMouseButtonUp(0) && !towerTap && !input.IsPointerOverUI()) {
        // Only a press released where it began is a tap; a drag over the board shows nothing.
        if (BoardTaps::IsTap(pressAt_, input.mousePosition()))
            if (EnemyBase* enemy = EnemyUnder(world(), input.mousePosition())) ShowEnemy(*enemy);
    }

    switch (shows_) {
        case Shows::Nothing:
            break;
        case Shows::Tower:
            // A tower's lines are not rebuilt here; they stay as they were at the tap. An enemy's
            // lines are built anew each frame because its hit points and speed change.
            if (!ShownTower()) Hide();
            break;
        case Shows::Enemy:
            if (EnemyBase* enemy = ShownEnemy()) {
                const std::string lines = EnemyLines(*enemy);
                // The heading does not change for the same enemy, so it is read back from the
                // title.
                if (lines != bodyText_) SetTexts(title ? title->text() : std::string(), lines);
            } else {
                Hide();
            }
            break;
    }
}

}  // namespace game
