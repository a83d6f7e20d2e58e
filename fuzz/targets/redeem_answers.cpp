// The server's answer to a redeem code (reward lines).

#include "fuzz/FuzzTarget.h"
#include "sdk/user/RewardAnswer.h"

MD_FUZZ_TARGET(redeem_answers) {
    (void)game::ParseRewardAnswer(md_fuzz::AsText(data, size));
}
