/*
 * Looks up groups of identical cores in the manager's (record, level) dictionary and draws them,
 * either as one detailed core or as a list entry with a count. The views hold plain pointers to
 * cores and read them only while being filled, so a change in the data shows up after the next
 * Show or SetGroup call. Clicks on list entries and filter toggles are passed on through callbacks
 * that the owner assigns.
 */
#include "ui/technology/TechnologyWidgets.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/cards/CardTexts.h"
#include "ui/cards/StarRow.h"
#include "ui/technology/TechnologyTexts.h"

namespace game {

namespace {

// Cores have five levels; the unlit stars show how far a core can go.
constexpr int kShownStars = 5;

}  // namespace

// Uses find at both levels, so an unknown record or level gives an empty list and adds nothing to
// the dictionary. The list is returned by value: a caller can keep it while the manager's own
// lists change, but the pointers still refer to the same cores.
std::vector<TechnologyData*> CoreGroup(int recordId, int level) {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance();
    if (tech == nullptr) return {};
    const auto& dic = tech->infoDic();
    const auto record = dic.find(recordId);
    if (record == dic.end()) return {};
    const auto group = record->second.find(level);
    return group == record->second.end() ? std::vector<TechnologyData*>{} : group->second;
}

// The first (record, level) group owned; false without cores.
bool FirstCoreGroup(int& recordId, int& level) {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance();
    if (tech == nullptr) return false;
    // Groups with no cores left are skipped. The two outputs are written only on success, so a
    // caller's earlier values survive a false result.
    for (const auto& [record, levels] : tech->infoDic())
        for (const auto& [groupLevel, cores] : levels)
            if (!cores.empty()) {
                recordId = record;
                level = groupLevel;
                return true;
            }
    return false;
}

// Switches between the empty object and the body first. Without a core it returns there, leaving
// the old icon and texts in place inside the hidden body.
void TechCoreView::Show(const TechnologyData* core, bool withNext) {
    if (emptyObj) emptyObj->SetActive(core == nullptr);
    if (body) body->SetActive(core != nullptr);
    if (core == nullptr) return;
    const TechnologyStaticData& record = *core->staticAttr->cfg;
    if (icon) icon->sprite = SpriteOf(world(), record.icon);
    if (nameTxt) nameTxt->SetTransText(record.name);
    if (stars) stars->SetStars(core->Level(), kShownStars);
    // Stays null unless a next level was asked for, the core is below its maximum and the manager
    // has data for level + 1; the description then shows the current value alone.
    const TechnologyStaticData* next = nullptr;
    if (withNext && !core->IsMax())
        if (TechnologyDataManage* tech = TechnologyDataManage::Instance(world()))
            if (TechnologyStaticAttr* attr = tech->GetStaticData(core->Type(), core->Level() + 1))
                next = attr->cfg;
    if (decTxt) decTxt->SetText(CoreDescText(world(), record, next));
}

void TechCoreView::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<UIText>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("decTxt", decTxt);
    reader.ComponentRef<StarRow>("stars", stars);
    reader.ObjectRef("emptyObj", emptyObj);
    reader.ObjectRef("body", body);
}

// Takes the list by value and moves it in. An empty list is stored too, but the visuals keep their
// former content because there is no core to read them from.
void TechnologyPoolItem::SetGroup(int record, int groupLevel, std::vector<TechnologyData*> cores) {
    recordId = record;
    level = groupLevel;
    curdatas = std::move(cores);
    const TechnologyData* first = curdatas.empty() ? nullptr : curdatas.front();
    if (first == nullptr) return;
    const TechnologyStaticData& cfg = *first->staticAttr->cfg;
    if (icon) icon->sprite = SpriteOf(world(), cfg.icon);
    if (nameTxt) nameTxt->SetTransText(cfg.name);
    if (stars) stars->SetStars(first->Level(), kShownStars);
    if (countTxt) countTxt->SetText("x" + std::to_string(curdatas.size()));
    // One equipped core is enough to mark the entire group: three cores with one in use show "x3"
    // and the placed marker.
    bool placed = false;
    for (const TechnologyData* core : curdatas) placed = placed || core->IsEquiped();
    if (placedObj) placedObj->SetActive(placed);
}

void TechnologyPoolItem::SetChoice(bool on) {
    if (choiceObj) choiceObj->SetActive(on);
}

void TechnologyPoolItem::Awake() {
    if (button)
        button->onClick.AddListener([this] {
            // The callback is looked up at click time, so the owner may assign it after Awake has
            // run.
            if (onClick) onClick(*this);
        });
}

void TechnologyPoolItem::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<StarRow>("stars", stars);
    reader.ComponentRef<engine::Text>("countTxt", countTxt);
    reader.ComponentRef<UIText>("nameTxt", nameTxt);
    reader.ObjectRef("choiceObj", choiceObj);
    reader.ObjectRef("placedObj", placedObj);
    reader.ComponentRef<engine::Button>("button", button);
}

// The new state is set before the callback runs, so a callback that reads isChoice sees the result
// of the tap, and one that calls SetChoice is not overwritten afterwards.
void TechnologyTag::Tap() {
    if (isChoice) {
        SetChoice(false);
        if (cancel) cancel();
        return;
    }
    SetChoice(true);
    if (choice) choice();
}

// Changes the state and the look without calling choice or cancel, so code can set a tag without
// triggering its filter action.
void TechnologyTag::SetChoice(bool on) {
    isChoice = on;
    if (choiceImg) choiceImg->SetActive(on);
    if (noChoiceImg) noChoiceImg->SetActive(!on);
    if (title && textPos.size() >= 2)
        if (auto* rt = title->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(textPos[on ? 0 : 1]);
}

void TechnologyTag::Awake() {
    if (button) button->onClick.AddListener([this] { Tap(); });
}

void TechnologyTag::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("choiceImg", choiceImg);
    reader.ObjectRef("noChoiceImg", noChoiceImg);
    if (reader.Has("textPos")) {
        const std::vector<float> v = reader.FloatList("textPos");
        // Four floats are read as x, y for the selected label, then x, y for the unselected one:
        // 0, 4, 0, -4 gives (0, 4) and (0, -4). A shorter list leaves the defaults.
        if (v.size() >= 4) textPos = {{v[0], v[1]}, {v[2], v[3]}};
    }
    reader.ComponentRef<engine::Text>("title", title);
    isChoice = reader.Bool("isChoice", isChoice);
    reader.ComponentRef<engine::Button>("button", button);
}

}  // namespace game
