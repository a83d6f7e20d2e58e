// The settings pop-up and the exit question, driven through pointer and key events: switches
// and their stored keys, the language and its re-translated captions, and redeem codes
// against a services door that answers with rewards, with none, or not at all.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/effects/GameAudioManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "services/SDKManager.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/MessagePop.h"
#include "ui/settings/ExitPage.h"
#include "ui/settings/OptionPop.h"

namespace {

using game::GRewardItem;
using game::GRewardType;
using game::OptionPop;
using mainpage_test::GameWorld;

// Opens the settings pop-up from the main page as a player would and checks what reaches the
// store, the labels, the balances and the redeem request. SettingsWorld replaces that request with
// a hook that records the code in codes and keeps the answer callback in pending, so a test
// decides when, and whether, the server replies. Calling pending runs the pop-up's answer
// handling, and after two steps the balances and the message can be read. The hook holds a pointer
// to this object, so the object must not be copied or moved.
struct SettingsWorld : GameWorld {
    SettingsWorld() : GameWorld(3) {
        // Installed before the pop-up is opened, so the first code already goes to the hook.
        game::OptionPopHooks::Of(*world).getCDKey = [this](const std::string& code,
                                                           game::OptionPopHooks::Answer answer) {
            codes.push_back(code);
            pending = std::move(answer);
        };
    }
    OptionPop& Open() {
        Tap(*main->optionBtn);
        // Gives the opening time to finish before a test taps on the page.
        Step(20);
        OptionPop* pop = ui().GetPage<OptionPop>();
        EXPECT_TRUE(pop && pop->IsVisible());
        return *pop;
    }
    // Sends the whole text as one event with no target of its own, so the input field must have
    // the focus; this is why Redeem taps it first.
    void Type(const std::string& text) {
        engine::PlatformEvent ev;
        ev.kind = engine::PlatformEventKind::TextInput;
        ev.text = text;
        world->PushEvent(ev);
        Step();
    }
    // Opens the redeem panel, types `code` and confirms it.
    void Redeem(OptionPop& pop, const std::string& code) {
        Tap(*pop.codeBtn);
        Tap(*pop.reedomInput);
        // An empty code sends no text event, so the field is confirmed just as it was.
        if (!code.empty()) Type(code);
        Tap(*pop.codeConfirmBtn);
    }
    // Returns an empty string when the pop-up was never created, is hidden or has no text, so a
    // test can compare with "" to show that no message is up. PageExist comes first because
    // GetPage could create the page.
    [[nodiscard]] std::string Message() {
        if (!ui().PageExist<game::MessagePop>()) return {};
        game::MessagePop* m = ui().GetPage<game::MessagePop>();
        return m->IsVisible() && m->messageTxt ? m->messageTxt->text() : std::string();
    }
    float Diamonds() { return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Diamond); }

    std::vector<std::string> codes;
    game::OptionPopHooks::Answer pending;
};

// The third field stays 0, and the type defaults to the one the game accepts as a reward in the
// tests below.
GRewardItem Item(int id, int count, GRewardType type = GRewardType::添加物品) {
    return {id, count, 0, type};
}

TEST(OptionPop, TheMusicAndSoundSwitchesShowTheirMarkAndStoreTheSetting) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    game::GameAudioManager& audio = *game::GameAudioManager::Instance();
    // The image marks the switched-off state, so it is hidden while the music plays.
    EXPECT_FALSE(pop.musiceImg->activeSelf());
    t.Tap(*pop.musicBtn);
    EXPECT_FALSE(audio.GameMusic());
    EXPECT_TRUE(pop.musiceImg->activeSelf());
    // The tap itself writes the setting as 0 or 1; -1 would mean that nothing was stored.
    EXPECT_EQ(t.storage->GetInt("BGMUSIC_KEY", -1), 0);
    t.Tap(*pop.musicBtn);
    EXPECT_TRUE(audio.GameMusic());
    EXPECT_FALSE(pop.musiceImg->activeSelf());
    EXPECT_EQ(t.storage->GetInt("BGMUSIC_KEY", -1), 1);

    t.Tap(*pop.soundBtn);
    EXPECT_FALSE(audio.GameSound());
    EXPECT_TRUE(pop.soundImg->activeSelf());
    // The music mark stays as it was, since the two switches must not share their state.
    EXPECT_FALSE(pop.musiceImg->activeSelf());

    // The volume slider takes effect at once.
    pop.musicSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(audio.musicVolum, 0.25f);
}

TEST(OptionPop, ChoosingALanguageStoresItAndReTranslatesTheCaptionsAndTheUidLine) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    EXPECT_EQ(pop.uidTxt->text(), "UID:" + game::SDKManager::Instance()->GetUserName());
    ASSERT_EQ(pop.languageDropdown->options().size(), 3u);
    // The position in the list is also the LanguageType value, which is why choosing index 0
    // stores 0 below.
    EXPECT_EQ(pop.languageDropdown->value(), static_cast<int>(game::LanguageType::English));
    // The drop-down opens on a click; the first option is 简体中文.
    t.Tap(*pop.languageDropdown);
    ASSERT_TRUE(pop.languageDropdown->IsExpanded());
    // The item is picked by its own index, because the order in which the world returns its
    // objects need not be the order of the list.
    engine::DropdownItem* first = nullptr;
    for (engine::DropdownItem* item : t.world->FindObjectsOfType<engine::DropdownItem>())
        if (item->index == 0) first = item;
    ASSERT_NE(first, nullptr);
    t.Tap(*first);
    EXPECT_FALSE(pop.languageDropdown->IsExpanded());
    EXPECT_EQ(t.storage->GetInt("LANGUAGE_KEY", -1), 0);
    EXPECT_EQ(pop.titleTxt->TransText(), "设置");
    // This line is put together from a translated prefix and the user name, so re-translating
    // plain captions is not enough; it has to be composed again.
    EXPECT_EQ(pop.uidTxt->text(), "玩家ID:" + game::SDKManager::Instance()->GetUserName());
    // Labels of the main page behind re-translate too.
    EXPECT_EQ(t.main->mapBtnTxt->TransText(), "地图");
    // Set from code this time: the language must change for SetValue just as it does for a tap on
    // an item.
    pop.languageDropdown->SetValue(2);
    EXPECT_EQ(pop.titleTxt->TransText(), "設定");
}

TEST(OptionPop, ARedeemAnswerPaysEveryRewardInOrderThenSaysSoAndCloses) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    const float diamonds = t.Diamonds();
    const float gold = t.Gold();
    t.Redeem(pop, "GIFT2024");
    ASSERT_EQ(t.codes, std::vector<std::string>{"GIFT2024"});
    EXPECT_FALSE(pop.reedomContent->activeSelf());  // closed as soon as the request left
    // The redeem panel has gone, but the pop-up itself stays until the answer arrives.
    EXPECT_TRUE(pop.IsVisible());
    // Id 8193 appears twice, so 50 + 25 = 75 diamonds shows that a repeated reward adds up and
    // does not replace the first. Id 8192 pays the 300 gold.
    t.pending("ok", std::vector<GRewardItem>{Item(8193, 50), Item(8192, 300), Item(8193, 25)});
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Diamonds(), diamonds + 75);
    EXPECT_FLOAT_EQ(t.Gold(), gold + 300);
    EXPECT_FALSE(pop.IsVisible());
    EXPECT_EQ(t.Message(), game::LanguageManager::Translate("REEDOM_SUCCESS"));
}

TEST(OptionPop, ARedeemAnswerWithoutRewardsOrWithoutAnAnswerPaysNothing) {
    // An empty list and std::nullopt are different answers, the first with no rewards and the
    // second with no list at all. Both must close the page with the same failure message.
    for (const bool empty : {true, false}) {
        SettingsWorld t;
        OptionPop& pop = t.Open();
        const float diamonds = t.Diamonds();
        t.Redeem(pop, "SPENT");
        ASSERT_TRUE(t.pending);
        if (empty)
            t.pending("", std::vector<GRewardItem>{});
        else
            t.pending("", std::nullopt);
        t.Step(2);
        EXPECT_FALSE(pop.IsVisible());
        EXPECT_EQ(t.Message(), game::LanguageManager::Translate("REEDOM_FAILED"));
        EXPECT_FLOAT_EQ(t.Diamonds(), diamonds);
    }
    // No answer at all: the panel is already closed and nothing else happens.
    SettingsWorld t;
    OptionPop& pop = t.Open();
    t.Redeem(pop, "LOST");
    // pending is left uncalled, and these steps would bring out a late message or a page closing
    // by itself.
    t.Step(30);
    EXPECT_TRUE(pop.IsVisible());
    EXPECT_FALSE(pop.reedomContent->activeSelf());
    EXPECT_EQ(t.Message(), "");
}

TEST(OptionPop, RewardLinesTheGameCannotPayAreRefusedAndLoggedTheOthersPaid) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    const float diamonds = t.Diamonds();
    t.Redeem(pop, "MIXED");
    // Starts after the code has been sent, so the lines counted below come from handling the
    // answer.
    platform::LogCapture log;
    t.pending("", std::vector<GRewardItem>{
                      Item(-1, -1),                          // a malformed line
                      Item(0x2FFF, 10),                      // no such currency
                      Item(8193, 0),                         // nothing
                      Item(8193, -500),                      // a charge in disguise
                      Item(8193, 2'000'000'000),             // far beyond any gift
                      Item(8193, 5, GRewardType::消耗物品),  // not a reward
                      Item(8193, 40),                        // the one good line
                  });
    t.Step(2);
    // Of the ids that pay diamonds only the 40 arrives. The 0, the -500, the 2,000,000,000 and the
    // 5 of the other type leave the balance alone.
    EXPECT_FLOAT_EQ(t.Diamonds(), diamonds + 40);
    int refused = 0;
    // The comparison adds 1 for a line that contains "refused" and 0 otherwise. Seven reward lines
    // less the good one make 6, so every refusal needs a log line of its own.
    for (const std::string& line : log.Lines()) refused += line.find("refused") != std::string::npos;
    EXPECT_EQ(refused, 6);
    // One paid line is enough for the success message, although six were refused.
    EXPECT_EQ(t.Message(), game::LanguageManager::Translate("REEDOM_SUCCESS"));
}

TEST(OptionPop, AnEmptyCodeFailsAtOnceAndKeepsThePanelOpen) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    t.Redeem(pop, "");
    EXPECT_TRUE(t.codes.empty());
    // A code that is sent closes the panel at once; here nothing was sent, so the player can type
    // again.
    EXPECT_TRUE(pop.reedomContent->activeSelf());
    EXPECT_EQ(t.Message(), game::LanguageManager::Translate("REEDOM_FAILED"));
}

#ifndef NDEBUG
TEST(OptionPop, DeveloperCodesWorkOnlyWithTheirPrefixSetInADebugBuild) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    const float diamonds = t.Diamonds();
    t.Redeem(pop, "dev8193");  // no prefix set: an ordinary code
    EXPECT_EQ(t.codes.size(), 1u);
    // Set only after the first try, so that the same text, dev8193, is tested without the prefix
    // and with it.
    game::SDKManager::Instance()->reedomStr = "dev";
    // Redeem does not clear the field, so the code before is removed first; otherwise "de" could
    // arrive as "dev8193de".
    pop.reedomInput->SetText("");
    t.Redeem(pop, "de");  // shorter than the prefix: to the server
    EXPECT_EQ(t.codes.size(), 2u);
    pop.reedomInput->SetText("");
    t.Redeem(pop, "dev8193");
    EXPECT_EQ(t.codes.size(), 2u);
    // What follows the prefix, 8193, names the item. The grant is paid without a request, so codes
    // stays at 2, and no message is shown.
    EXPECT_FLOAT_EQ(t.Diamonds(), diamonds + OptionPop::kDeveloperGrant);
    EXPECT_EQ(t.Message(), "");
    pop.reedomInput->SetText("");
    t.Redeem(pop, "devxyz");  // names no item: nothing
    // A rest that names no item is dropped and not passed on to the server: still two codes and
    // the same balance.
    EXPECT_EQ(t.codes.size(), 2u);
    EXPECT_FLOAT_EQ(t.Diamonds(), diamonds + OptionPop::kDeveloperGrant);
}
#endif

TEST(OptionPop, TheRestoreButtonStaysHiddenWhileThereIsNothingToRestore) {
    SettingsWorld t;
    OptionPop& pop = t.Open();
    EXPECT_FALSE(pop.resumeBtn->activeSelf());
}

TEST(ExitPage, TheBackKeyAsksAndCancelGoesBackToTheGame) {
    SettingsWorld t;
    // The key enters as a platform event, so the whole path from the input to the page is covered.
    engine::PlatformEvent key;
    key.kind = engine::PlatformEventKind::KeyDown;
    key.key = engine::Key::Back;
    t.world->PushEvent(key);
    t.Step(20);
    ASSERT_TRUE(t.ui().PageExist<game::ExitPage>());
    game::ExitPage* exit = t.ui().GetPage<game::ExitPage>();
    ASSERT_TRUE(exit->IsVisible());
    t.Tap(*exit->cancelBtn);
    EXPECT_FALSE(exit->IsVisible());
    // Cancelling closes the page and must leave no request to quit behind.
    EXPECT_FALSE(t.world->quitRequested());
    // The same object is shown again, so the exit pointer from above is still the page that gets
    // tapped.
    t.ui().ShowPage<game::ExitPage>();
    t.Step(20);
    t.Tap(*exit->sureBtn);
    // Confirming sets a request that can be read from the world; the test itself runs on.
    EXPECT_TRUE(t.world->quitRequested());
}

}  // namespace
