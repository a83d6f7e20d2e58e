#include "ui/prompts/BossComingPop.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "foundation/Language.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

void BossComingPop::DOInit() {
    AttachUnderMainPage(*this);
}

void BossComingPop::Show() {
    AttachUnderMainPage(*this);
    ShowOverBattle(*this);
    if (titleTxt) titleTxt->SetTransText("BossComing");
    CancelAllInvokes();
    Invoke(kShowSeconds, [this] { Finish(); });
}

void BossComingPop::Finish() {
    gameObject().SetActive(false);
    if (std::function<void()> action = callback) action();
}

void BossComingPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
}

}  // namespace game
