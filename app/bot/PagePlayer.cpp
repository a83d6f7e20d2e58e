#include "app/bot/PagePlayer.h"

#include "app/bot/BotHand.h"

namespace app {

bool PagePlayer::Act(BotHand& hand) {
    (void)hand;
    (void)world_;
    due_ = false;
    return false;
}

void PagePlayer::OnResult(int level, bool won) {
    (void)level;
    (void)won;
    due_ = true;
}

}  // namespace app
