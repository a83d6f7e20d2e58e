/*
 * Shows damage numbers that start at the screen position of a world point, rise, fade and can
 * absorb later hits. Awake lists an instance in a registry held by the world and OnDestroy removes
 * it, so FindMergeable can search the instances without owning them. MergeHit suits a number that
 * CanMerge has accepted; otherwise InitMerging starts a new sum. From then on Update counts _time
 * down and derives height and alpha from it.
 */
#include "ui/main/HurtUIEffect.h"

#include <algorithm>
#include <vector>
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

// The last part of the life in which the number fades out.
constexpr float kFadePart = 0.4f;
// Room kept between the top bar and a number's middle (interface units).
constexpr float kTopBarMargin = 24.0f;

// Holds plain pointers, not ownership. Switched-off instances stay listed until they are
// destroyed, which is why CanMerge also tests activeSelf.
struct HurtRegistry {
    std::vector<HurtUIEffect*> effects;
};

}  // namespace

void HurtUIEffect::Awake() {
    world().Slot<HurtRegistry>().effects.push_back(this);
}

void HurtUIEffect::OnDestroy() {
    std::erase(world().Slot<HurtRegistry>().effects, this);
}

// Id 0 means "no enemy": Init leaves source_ at 0, so plain numbers cannot be joined.
HurtUIEffect* HurtUIEffect::FindMergeable(engine::World& world, std::uint64_t source) {
    if (source == 0) return nullptr;
    for (HurtUIEffect* effect : world.Slot<HurtRegistry>().effects)
        if (effect->CanMerge(source)) return effect;
    return nullptr;
}

// Alpha goes back to 1 in both looks because Update may have faded the text during an earlier use.
void HurtUIEffect::ShowText(std::string num, TOWER_TYPE type, bool isCrit) {
    if (critObj) critObj->SetActive(isCrit);
    if (normalObj) normalObj->SetActive(!isCrit);
    if (isCrit) {
        if (critNumTxt) {
            critNumTxt->SetText(std::move(num));
            critNumTxt->color.a = 1;
        }
    } else if (hurtNumTxt) {
        hurtNumTxt->SetText(std::move(num));
        const int index = static_cast<int>(type);
        // A type outside the colour list keeps the text's previous colour instead of reading past
        // the end.
        if (index >= 0 && index < static_cast<int>(colors.size()))
            hurtNumTxt->color = colors[static_cast<std::size_t>(index)];
        // Must follow the colour assignment, which overwrites alpha as well.
        hurtNumTxt->color.a = 1;
    }
}

void HurtUIEffect::Init(engine::Vec3 pos, std::string num, TOWER_TYPE type, bool isCrit) {
    gameObject().SetActive(true);
    ShowText(std::move(num), type, isCrit);
    source_ = 0;
    _time = fadeTime;
    curTran = pos;
    // The point is projected once, so the number keeps its screen position even if the enemy or
    // camera moves on.
    const engine::Vec2 screen = engine::WorldToScreenPoint(world(), pos, world().mainCamera());
    start_ = engine::ScreenPointToUiWorld(screen);
    transform().SetPosition(start_);
}

void HurtUIEffect::InitMerging(engine::Vec3 pos, const HugeFloat& damage, TOWER_TYPE type, bool isCrit,
                               std::uint64_t source) {
    // Init has to run first: it clears source_, which is set again right after.
    Init(pos, damage.ToString(), type, isCrit);
    source_ = source;
    total_ = damage;
    type_ = type;
    crit_ = isCrit;
    lastHit_ = world().time().time;
}

bool HurtUIEffect::CanMerge(std::uint64_t source) const {
    // With fadeTime 1.5 the fade takes the last 0.6 s, so hits can join during the first 0.9 s,
    // and then only within 0.4 s of the previous hit.
    if (source == 0 || source_ != source || !gameObject().activeSelf()) return false;
    // Once fading it is done: a later hit starts a number of its own.
    return _time > fadeTime * kFadePart && world().time().time - lastHit_ <= kMergeWindow;
}

// The life is not extended and the tower type of the first hit is kept.
void HurtUIEffect::MergeHit(const HugeFloat& damage, bool isCrit) {
    total_ = total_ + damage;
    crit_ = crit_ || isCrit;
    lastHit_ = world().time().time;
    ShowText(total_.ToString(), type_, crit_);
}

// Returns false and leaves `out` untouched when there is no visible main page or no bar; Update
// then applies no limit.
bool HurtUIEffect::Ceiling(float& out) const {
    UIManager* ui = UIManager::Instance(world());
    const BaseUIForm* main = ui ? ui->mainPage() : nullptr;
    const engine::Transform* bar =
        main && main->gameObject().activeInHierarchy() ? main->transform().Find("TopBar") : nullptr;
    const auto* rect = bar ? bar->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    // Interface positions are screen points with y up: the bar's lower edge is its y.
    out = rect->GetWorldRect().y;
    return true;
}

void HurtUIEffect::Update() {
    const float dt = world().time().deltaTime;
    _time -= dt;
    if (_time <= 0) {
        gameObject().SetActive(false);
        return;
    }
    // Height is computed from start_ and the time lived, not added up per frame, so the limit
    // below cannot build up an error. At 60 units per second, 0.5 s gives 30 units.
    const float lived = fadeTime - _time;
    engine::Vec3 p = start_ + engine::Vec3{0, riseSpeed * lived, 0};
    if (float ceiling = 0; Ceiling(ceiling)) p.y = std::min(p.y, ceiling - kTopBarMargin);
    transform().SetPosition(p);
    const float fadeSpan = fadeTime * kFadePart;
    // For a 0.6 s fade, 0.3 s left gives alpha 0.5.
    const float a = _time < fadeSpan && fadeSpan > 0 ? _time / fadeSpan : 1.0f;
    if (hurtNumTxt) hurtNumTxt->color.a = a;
    if (critNumTxt) critNumTxt->color.a = a;
}

void HurtUIEffect::Load(engine::ComponentReader& reader) {
    fadeTime = reader.Float("fadeTime", fadeTime);
    riseSpeed = reader.Float("riseSpeed", riseSpeed);
    reader.ObjectRef("critObj", critObj);
    reader.ObjectRef("normalObj", normalObj);
    reader.ComponentRef<engine::Text>("hurtNumTxt", hurtNumTxt);
    reader.ComponentRef<engine::Text>("critNumTxt", critNumTxt);
    // Cleared so that loading again replaces the colours instead of appending to them.
    colors.clear();
    const platform::Json& list = reader.Json("colors");
    if (list.is_array()) {
        for (const auto& c : list) {
            if (c.is_string())
                colors.push_back(engine::Color::FromHex(c.get<std::string>().c_str()));
            else
                reader.Error("colors", "expected \"#rrggbb\" texts");
        }
    }
}

}  // namespace game
