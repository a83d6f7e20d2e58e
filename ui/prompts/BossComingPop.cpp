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
    // Counted in Update, not a timed action: a page opened over the battle hides this one with
    // the main page, which would drop a timed action and the level would never start.
    countdown_ = kShowSeconds;
}

void BossComingPop::Update() {
    if (countdown_ <= 0) return;
    countdown_ -= world().time().deltaTime;
    if (countdown_ <= 0) Finish();
}

void BossComingPop::Finish() {
    countdown_ = 0;
    gameObject().SetActive(false);
    if (std::function<void()> action = callback) action();
}

void BossComingPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
}

}  // namespace game
