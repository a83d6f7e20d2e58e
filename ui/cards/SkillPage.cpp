/*
 * Builds the skill tab's rows and handles equipping a skill. SkillPage::DOInit creates a row per
 * skill from the template and gives each its skill and a pointer back to the page;
 * SkillPage::Refresh passes on to the rows, which read the current numbers from their skill.
 * Equipping changes the one current skill that the rows share through SkillDataManage, so a click
 * ends by refreshing the whole page. DOInit has to run before OnEnable does anything.
 */
#include "ui/cards/SkillPage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/SkillAttr.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/technology/TechnologyAttr.h"
#include "ui/cards/CardTexts.h"

namespace game {

namespace {

std::string Percent(float share) {
    return PlainNumberText(share * 100) + "%";
}

}  // namespace

// The row keeps pointers to both, so the skill and the page must outlive it. Only the icon and
// name are set here; the rest waits for Refresh.
void SkillPageChild::Init(SkillAttr& attr, SkillPage& page) {
    skill = &attr;
    skillPage = &page;
    if (icon) icon->sprite = SpriteOf(world(), attr.GetIcon());
    if (nameTxt) nameTxt->SetTransText(attr.cfg->name);
}

void SkillPageChild::Awake() {
    if (equipedBtn) equipedBtn->onClick.AddListener([this] { EquipClick(); });
}

void SkillPageChild::Refresh() {
    if (skill == nullptr) return;
    const SkillAttr& s = *skill;
    if (titleTxt) titleTxt->SetTransText("Upgrade_Skill_Info_Title");
    // The description gets the bare number, 25 for a share of 0.25, while valueTxt below gets it
    // with a percent sign.
    if (decTxt) decTxt->SetFormat(s.cfg->desc, PlainNumberText(s.CurHurtBossValue() * 100));
    const int level = s.Level();
    const auto& up = s.cfg->upPoint;
    // The level is the index of the releases needed for the next one. With upPoint {10, 30}, level
    // 1 and 15 releases, the need is 30 and the bar is half full. Outside the list the need is 0
    // and the bar is drawn full, which also avoids dividing by zero.
    const int need =
        level >= 0 && level < static_cast<int>(up.size()) ? up[static_cast<std::size_t>(level)] : 0;
    if (numBarImg) numBarImg->SetFillAmount(need > 0 ? static_cast<float>(s.CurReleaseNum()) / need : 1.0f);
    if (numBarTxt) numBarTxt->SetText(std::to_string(s.CurReleaseNum()) + "/" + std::to_string(need));
    if (valueTxt) valueTxt->SetText(Percent(s.CurHurtBossValue()));
    const bool unlocked = s.IsUnlock();
    if (limitedTxt) {
        limitedTxt->gameObject().SetActive(!unlocked);
        if (!unlocked) limitedTxt->SetFormat("limited", std::to_string(s.cfg->limitedLevel));
    }
    // Below its unlock level a row shows only when it unlocks.
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{valueTxt, numBarTxt, numBarImg, titleTxt})
        if (c) c->gameObject().SetActive(unlocked);
    if (equipedBtn) equipedBtn->gameObject().SetActive(unlocked);
    const bool hasNext = unlocked && !s.IsMax();
    if (nextItem) nextItem->SetActive(hasNext);
    // The equip button and the next value are hidden by now, so a locked row needs no more text.
    if (!unlocked) return;
    const SkillDataManage* skills = SkillDataManage::Instance(world());
    // Compared by address: the row must hold the manager's own SkillAttr, as DOInit arranges, not
    // a copy.
    const bool equipped = skills && skills->CurSkillAttr == skill;
    if (equipedBtn) equipedBtn->SetInteractable(!equipped);
    if (equipedBtnTxt) equipedBtnTxt->SetTransText(equipped ? "EQIUPED" : "EQIUP");
    if (hasNext && nextValueTxt) {
        const auto& arr = s.cfg->hurtBossArr;
        // The share after the next upgrade: at level 1 it is the entry at index 2. A list that
        // ends earlier leaves the text empty.
        const auto next = static_cast<std::size_t>(level + 1);
        nextValueTxt->SetText(next < arr.size() ? Percent(arr[next]) : "");
    }
}

void SkillPageChild::EquipClick() {
    if (skill == nullptr || !skill->IsUnlock()) return;
    SkillDataManage* skills = SkillDataManage::Instance(world());
    if (skills == nullptr) return;
    skills->SetSkill(static_cast<SkillType>(skill->id));
    // The id is stored under the manager's own key, next to the change in memory, so the two
    // agree.
    world().store().SetInt(SkillDataManage::kCurSkillKey, skill->id);
    // The whole page, not just this row: the row equipped before must get its button back.
    if (skillPage) skillPage->Refresh();
}

void SkillPageChild::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<UIText>("nameTxt", nameTxt);
    reader.ComponentRef<UIText>("decTxt", decTxt);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Button>("equipedBtn", equipedBtn);
    reader.ComponentRef<UIText>("equipedBtnTxt", equipedBtnTxt);
    reader.ComponentRef<UIText>("limitedTxt", limitedTxt);
    reader.ComponentRef<engine::Text>("valueTxt", valueTxt);
    reader.ComponentRef<engine::Text>("nextValueTxt", nextValueTxt);
    reader.ObjectRef("nextItem", nextItem);
    reader.ComponentRef<engine::Text>("numBarTxt", numBarTxt);
    reader.ComponentRef<engine::Image>("numBarImg", numBarImg);
}

void SkillPage::DOInit() {
    // A second call would add the rows again. The first call must already find the skill manager
    // and listTran, since later ones return here.
    if (inited_) return;
    inited_ = true;
    if (titleTxt) titleTxt->SetTransText("Skill");
    const SkillDataManage* skills = SkillDataManage::Instance(world());
    if (skills == nullptr || listTran == nullptr) return;
    // Rows are placed by hand, half a step down and then a full step apart: -115, -345, -575.
    float y = -kRowStep / 2;
    for (const auto& attr : skills->skillAttrs()) {
        engine::GameObject* go = world().resources().Instantiate(pre, listTran);
        SkillPageChild* row = go ? go->GetComponent<SkillPageChild>() : nullptr;
        if (row == nullptr) {
            platform::LogError("SkillPage: the row template " + pre + " has no SkillPageChild");
            // A template without the row component is removed again, and y stays put so that no
            // gap is left.
            if (go) world().Destroy(*go);
            continue;
        }
        go->SetName("Skill_" + std::to_string(attr->id));
        if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, y});
        y -= kRowStep;
        go->SetActive(true);
        row->Init(*attr, *this);
        list.push_back(row);
    }
}

void SkillPage::OnEnable() {
    // Before DOInit there are no rows to fill.
    if (inited_) Refresh();
}

void SkillPage::Refresh() {
    for (SkillPageChild* row : list)
        if (row) row->Refresh();
}

void SkillPage::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    pre = reader.String("pre", pre);
    reader.TransformRef("listTran", listTran);
}

}  // namespace game
