#pragma once
// The small panel that tells of what the player tapped on the board: a tower (range circle,
// damage per second, interval, effect, what the next merge gives) or an enemy (hit points,
// speed, effects). Any other press closes it.

#include <string>

#include "engine/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace game {

class Tower;
class EnemyBase;
struct TowerInfo;

class BoardInfoPanel final : public engine::Component {
  public:
    enum class Shows { Nothing, Tower, Enemy };

    engine::GameObject* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;

    [[nodiscard]] Shows Showing() const { return shows_; }
    [[nodiscard]] const std::string& BodyText() const { return bodyText_; }
    void ShowTower(Tower& tower);
    void ShowEnemy(EnemyBase& enemy);
    void Hide();

    // The panel's lines for a tower and for an enemy.
    [[nodiscard]] static std::string TowerLines(const TowerInfo& info);
    [[nodiscard]] static std::string EnemyLines(const EnemyBase& enemy);

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void SetTexts(const std::string& head, const std::string& lines);
    [[nodiscard]] Tower* ShownTower() const;
    [[nodiscard]] EnemyBase* ShownEnemy() const;
    void HideRange();

    engine::ScopedConnection tapped_;
    Shows shows_ = Shows::Nothing;
    engine::ObjectId shownId_ = 0;
    bool tappedThisFrame_ = false;
    bool ownsRange_ = false;
    std::string bodyText_;
    engine::Vec2 pressAt_;
};

}  // namespace game
