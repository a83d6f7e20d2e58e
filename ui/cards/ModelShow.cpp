/*
 * Presents one tower card as an animated picture and reports back when the player confirms. Init
 * stores the callback, looks up the card and resets the animation; Update then advances it frame
 * by frame and Apply turns the two counters into scale and position. Confirm closes the form, and
 * OnDisable forgets the card, which also stops Update.
 */
#include "ui/cards/ModelShow.h"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/cards/TowerDataManage.h"
#include "ui/cards/CardTexts.h"
#include "ui/core/UiHooks.h"

namespace game {

bool ModelShow::Init(int id, std::function<void()> callback) {
    backAction = std::move(callback);
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    towerAttr = cards ? cards->GetData(id) : nullptr;
    if (towerAttr == nullptr) {
        platform::LogError("ModelShow: no tower card has id " + std::to_string(id));
        if (auto done = std::move(backAction)) done();
        backAction = nullptr;
        return false;
    }
    if (modAndHero) modAndHero->SetActive(true);
    if (heroModel) {
        heroModel->sprite = SpriteOf(world(), towerAttr->cfg->icon);
        heroModel->gameObject().SetActive(true);
    }
    if (heroName) heroName->SetTransText(towerAttr->cfg->name);
    ui_hooks::PlayUiSound(world(), playAniSound);
    scale_ = 0;
    clip_ = 0;
    growing_ = true;
    // Applied at once, so the picture starts at scale 0 and does not flash at its former size
    // before the first Update.
    Apply();
    return true;
}

void ModelShow::DOInit() {
    if (confirmBtn) confirmBtn->onClick.AddListener([this] { Confirm(); });
}

void ModelShow::Show() {
    BaseUIForm::Show();
    // Opened by name (a look at the page): present the first owned card.
    if (towerAttr == nullptr)
        if (const TowerDataManage* cards = TowerDataManage::Instance(world());
            cards && !cards->TowerAttrs().empty())
            Init(cards->TowerAttrs().front()->id, {});
}

void ModelShow::Update() {
    if (towerAttr == nullptr) return;
    if (growing_) {
        scale_ += kGrowPerFrame;
        // With 0.08 a frame the scale reaches 0.96 after 12 frames; the 13th would give 1.04 and
        // is cut to 1.
        if (scale_ > 1) {
            scale_ = 1;
            growing_ = false;
        }
    }
    // At 0.02 a frame the period of 4 takes 200 frames, then the clip wraps to 0 without a jump.
    clip_ = std::fmod(clip_ + kClipStepPerFrame, kTurnPeriod);
    Apply();
}

void ModelShow::Apply() {
    if (heroModel == nullptr) return;
    // A slow turn about the vertical axis, seen flat: the width follows the cosine.
    const float turn = std::cos(clip_ / kTurnPeriod * 2 * std::numbers::pi_v<float>);
    // The width runs from 1 facing front down to 0.35 edge-on, so the picture never vanishes.
    const float width = 0.35f + 0.65f * std::fabs(turn);
    // Twice the turn's frequency: two bobs per turn, 12 units up and down.
    const float bob = std::sin(clip_ / kTurnPeriod * 4 * std::numbers::pi_v<float>) * 12;
    engine::Transform& t = heroModel->transform();
    // A mirrored (negative) width would not draw: the back view is the front view narrowed.
    t.SetLocalScale({scale_ * width, scale_, 1});
    engine::Vec3 p = t.localPosition();
    p.y = bob;
    t.SetLocalPosition(p);
}

void ModelShow::Confirm() {
    // The callback is taken out before closing, so it runs last and may call Init again without
    // its new callback being cleared.
    auto done = std::move(backAction);
    backAction = nullptr;
    Close();
    if (done) done();
}

void ModelShow::OnDisable() {
    if (modAndHero) modAndHero->SetActive(false);
    // Without a card, the next Show by name picks the first one again.
    towerAttr = nullptr;
    growing_ = false;
}

void ModelShow::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ObjectRef("modAndHero", modAndHero);
    reader.ComponentRef<engine::Image>("heroModel", heroModel);
    reader.ComponentRef<UIText>("heroName", heroName);
    reader.ComponentRef<engine::Button>("confirmBtn", confirmBtn);
    playAniSound = reader.String("playAniSound", playAniSound);
}

}  // namespace game
