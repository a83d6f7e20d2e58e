/*
 * Shows a card's upgrade progress as a bar, a count text and an upgrade mark, using numbers its
 * caller passes in. It keeps no counts of its own, so each change needs a new call.
 */
#include "ui/rewards/CardItem.h"

#include <string>

#include "engine/ComponentReader.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/store/StoreUi.h"

namespace game {

// With 3 cards of 4 the bar stands at 0.75 and the text reads "3/4".
void CardItem::SetCurNum(int curNum, int targetNum, int partNum, int targetPartNum, bool isShowUp) {
    // A card at its last level has no target; it shows full rather than dividing by zero.
    if (fillImg)
        fillImg->SetFillAmount(targetNum > 0 ? static_cast<float>(curNum) / static_cast<float>(targetNum)
                                             : 1.0f);
    store_ui::SetText(fillTxt, std::to_string(curNum) + "/" + std::to_string(targetNum));
    // The non-zero tests matter when a target is 0, because 0 >= 0 would otherwise raise the mark.
    // isShowUp can hold the mark back but can't raise it alone.
    const bool up =
        partNum != 0 && curNum != 0 && curNum >= targetNum && partNum >= targetPartNum && isShowUp;
    store_ui::SetActive(upObj, up);
}

void CardItem::SetLevel(int level) {
    store_ui::SetText(levelTxt, std::to_string(level));
}

void CardItem::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("iconImg", iconImg);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("levelTxt", levelTxt);
    reader.ComponentRef<engine::Image>("fillImg", fillImg);
    reader.ComponentRef<engine::Text>("fillTxt", fillTxt);
    reader.ObjectRef("upObj", upObj);
}

}  // namespace game
