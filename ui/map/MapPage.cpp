/*
 * Fills the map's fixed slots with markers once, then renumbers and restyles those same markers at
 * every Show. FirstChapter picks which stretch of chapters the slots cover, and Mark compares each
 * marker's chapter with the current one to choose its look. Only the current chapter's marker
 * reacts to a click, which closes the map and brings up the loading page.
 */
#include "ui/map/MapPage.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "services/SDKManager.h"
#include "services/VideoADSType.h"
#include "ui/core/LoadingPage.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

// Without a config this gives 0, so DOInit creates no markers.
int ChapterCount() {
    const ConfigMgr* cfg = ConfigMgr::Instance();
    return cfg ? static_cast<int>(cfg->checkPoints.mDataList.size()) : 0;
}

int CurrentChapter() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp ? cp->GetCurChapterID() : 1;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void MapPageItem::Init(int chapterNumber) {
    chapter = chapterNumber;
    if (chapterNumTxt) chapterNumTxt->SetFormat("Chapter", std::to_string(chapterNumber));
}

void MapPageItem::SetMark(Mark m) {
    mark = m;
    SetActive(flag, m == Mark::Current);
    SetActive(standImg, m != Mark::Passed);
    SetActive(outImg, m == Mark::Passed);
    // Markers are reused for other chapters, so the button is switched both ways here, not just
    // turned off.
    if (clickBack) clickBack->SetInteractable(m == Mark::Current);
    if (auto* img = standImg ? standImg->GetComponent<engine::Image>() : nullptr) {
        const std::string& sprite = m == Mark::Current ? currentSprite : laterSprite;
        // An empty sprite name leaves the image as it is.
        if (!sprite.empty()) img->sprite = sprite;
    }
}

void MapPageItem::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("flag", flag);
    reader.ObjectRef("standImg", standImg);
    reader.ObjectRef("outImg", outImg);
    reader.ComponentRef<UIText>("chapterNumTxt", chapterNumTxt);
    reader.ComponentRef<engine::Button>("clickBack", clickBack);
    currentSprite = reader.String("currentSprite", "");
    laterSprite = reader.String("laterSprite", "");
}

int MapPage::FirstChapter() const {
    const int slots = static_cast<int>(itemTran.size());
    const int total = ChapterCount();
    // The current chapter sits in the middle of the path once the player is past it.
    const int first = CurrentChapter() - slots / 2;
    // With 5 slots, 20 chapters and chapter 10 current, the map starts at 8 and shows 8 to 12. At
    // chapter 19 the start of 17 is cut to 16, so the last slot holds chapter 20. The outer max
    // keeps the start at 1 for early chapters and when there are fewer chapters than slots.
    return std::max(1, std::min(first, total - slots + 1));
}

void MapPage::DOInit() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { CloseClick(); });
    // Fewer chapters than slots leaves the remaining slots empty.
    const int count = std::min(static_cast<int>(itemTran.size()), ChapterCount());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go =
            world().resources().Instantiate(itemPre, &itemTran[static_cast<std::size_t>(i)]->transform());
        MapPageItem* item = go ? go->GetComponent<MapPageItem>() : nullptr;
        if (item == nullptr) {
            platform::LogError("MapPage: the template " + itemPre + " has no MapPageItem");
            if (go) world().Destroy(*go);
            continue;
        }
        go->SetActive(true);
        // The listener holds the marker rather than a chapter number, because Mark gives the
        // marker a new chapter and state later.
        if (item->clickBack) item->clickBack->onClick.AddListener([this, item] { ChapterClick(*item); });
        items.push_back(item);
    }
}

void MapPage::Show() {
    BaseUIForm::Show();
    if (SDKManager* sdk = SDKManager::Instance(world())) sdk->ShowADS(InterADSType::MapPage);
    Mark();
}

// Starting at 8 with chapter 10 current, markers 8 and 9 become Passed, 10 Current, 11 and 12
// Later. Each marker is a child of its slot, so the slot is what moves to the end of the drawing
// order.
void MapPage::Mark() {
    const int first = FirstChapter();
    const int current = CurrentChapter();
    for (std::size_t i = 0; i < items.size(); ++i) {
        MapPageItem* item = items[i];
        item->Init(first + static_cast<int>(i));
        const MapPageItem::Mark m = item->chapter < current    ? MapPageItem::Mark::Passed
                                    : item->chapter == current ? MapPageItem::Mark::Current
                                                               : MapPageItem::Mark::Later;
        item->SetMark(m);
    }
    // The current marker is drawn over its neighbours.
    for (std::size_t i = 0; i < items.size() && i < itemTran.size(); ++i)
        if (items[i]->mark == MapPageItem::Mark::Current) itemTran[i]->transform().SetAsLastSibling();
}

void MapPage::ChapterClick(const MapPageItem& item) {
    // Repeats the rule SetMark applies to the button, so the state at the time of the click
    // decides.
    if (item.mark != MapPageItem::Mark::Current) return;
    Close();
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPage<LoadingPage>();
}

void MapPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    itemPre = reader.String("itemPre", itemPre);
    reader.ObjectRefList("itemTran", itemTran);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
