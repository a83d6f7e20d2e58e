/*
 * Plays a pop-up's open and close tweens and closes its page once the fade-out is done. Awake
 * records the background's starting colour and shrinks the panel, OnEnable tweens both to their
 * configured values, and HideDoTweenAnim fades the background back before AfterHide closes the
 * page and restores the start look. The flag hiding_ spans the whole closing phase, so a second
 * close request during it changes nothing.
 */
#include "ui/core/UIDoTweenAnim.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/core/BaseUIForm.h"

namespace game {

void UIDoTweenAnim::Awake() {
    if (contentNode) contentNode->SetLocalScale(engine::Vec3::One() * kStartScale);
    if (imageBg) bgColor_ = imageBg->color;
    if (closeBtn) closeBtn->onClick.AddListener([this] { HideDoTweenAnim(); });
    page_ = gameObject().GetComponent<BaseUIForm>();
}

void UIDoTweenAnim::OnEnable() {
    // Enabling the object mid-close must not kill the fade-out, because its completion callback is
    // what runs AfterHide and clears hiding_.
    if (hiding_) return;
    engine::TweenManager& tweens = world().tweens();
    bgTween_.Kill();
    scaleTween_.Kill();
    if (imageBg) {
        engine::Image* bg = imageBg;
        bgTween_ = tweens
                       .To([bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; },
                           imageBgAlphaValue, imageBgTime, bg->gameObject().id())
                       .SetEase(engine::Ease::OutCubic)
                       .SetUpdate(true);
    }
    if (contentNode) {
        auto& t = tweens.DOScale(*contentNode, icontentNodeScaleValue, contentNodeTime).SetUpdate(true);
        if (selfTweenLine.empty())
            t.SetEase(engine::Ease::OutBack);
        else
            t.SetEase(selfTweenLine);
        scaleTween_ = t;
    }
}

void UIDoTweenAnim::HideDoTweenAnim() {
    if (hiding_) return;
    hiding_ = true;
    scaleTween_.Kill();
    // The panel disappears at once and only the background fades. Without a background there is no
    // tween to wait for, so AfterHide runs directly.
    if (contentNode) contentNode->gameObject().SetActive(false);
    bgTween_.Kill();
    if (imageBg == nullptr) {
        AfterHide();
        return;
    }
    engine::Image* bg = imageBg;
    bgTween_ = world()
                   .tweens()
                   .To([bg] { return bg->color.a; }, [bg](float a) { bg->color.a = a; }, bgColor_.a,
                       imageBgTime, gameObject().id())
                   .SetEase(engine::Ease::OutCubic)
                   .SetUpdate(true)
                   .OnComplete([this] { AfterHide(); });
}

// Closing comes before the reset, so the panel is switched back on only after the page was told to
// close. The next OnEnable then starts from scale 0.8 and the recorded alpha again.
void UIDoTweenAnim::AfterHide() {
    if (page_)
        page_->Close();
    else
        gameObject().SetActive(false);
    if (imageBg) imageBg->color = bgColor_;
    if (contentNode) {
        contentNode->SetLocalScale(engine::Vec3::One() * kStartScale);
        contentNode->gameObject().SetActive(true);
    }
    hiding_ = false;
}

void UIDoTweenAnim::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("imageBg", imageBg);
    reader.TransformRef("contentNode", contentNode);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    imageBgAlphaValue = reader.Float("imageBgAlphaValue", imageBgAlphaValue);
    icontentNodeScaleValue = reader.Float("icontentNodeScaleValue", icontentNodeScaleValue);
    imageBgTime = reader.Float("imageBgTime", imageBgTime);
    contentNodeTime = reader.Float("contentNodeTime", contentNodeTime);
    const platform::Json& keys = reader.Json("selfTweenLine");
    if (keys.is_array()) {
        std::vector<engine::EaseKey> list;
        for (const auto& k : keys) {
            // One bad key discards the whole list, so selfTweenLine keeps its previous value
            // instead of a partial curve.
            if (!k.is_array() || k.size() < 2 || !k[0].is_number() || !k[1].is_number()) {
                reader.Error("selfTweenLine", "expected [time, value(, inTangent, outTangent)] keys");
                list.clear();
                break;
            }
            engine::EaseKey key;
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
            // Tangents count only as a pair: [0, 0, 1] sets time and value and leaves both
            // tangents at their defaults.
            if (k.size() >= 4 && k[2].is_number() && k[3].is_number()) {
                key.inTangent = k[2].get<float>();
                key.outTangent = k[3].get<float>();
            }
            list.push_back(key);
        }
        if (!list.empty()) selfTweenLine = engine::EaseCurve(std::move(list));
    }
}

}  // namespace game
