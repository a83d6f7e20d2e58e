#include "ui/main/HurtUIEffect.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// The last part of the life in which the number fades out.
constexpr float kFadePart = 0.4f;

}  // namespace

void HurtUIEffect::Init(engine::Vec3 pos, std::string num, TOWER_TYPE type, bool isCrit) {
    gameObject().SetActive(true);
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
        if (index >= 0 && index < static_cast<int>(colors.size()))
            hurtNumTxt->color = colors[static_cast<std::size_t>(index)];
        hurtNumTxt->color.a = 1;
    }
    _time = fadeTime;
    curTran = pos;
    const engine::Vec2 screen = engine::WorldToScreenPoint(world(), pos, world().mainCamera());
    start_ = engine::ScreenPointToUiWorld(screen);
    transform().SetPosition(start_);
}

void HurtUIEffect::Update() {
    const float dt = world().time().deltaTime;
    _time -= dt;
    if (_time <= 0) {
        gameObject().SetActive(false);
        return;
    }
    const float lived = fadeTime - _time;
    transform().SetPosition(start_ + engine::Vec3{0, riseSpeed * lived, 0});
    const float fadeSpan = fadeTime * kFadePart;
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
