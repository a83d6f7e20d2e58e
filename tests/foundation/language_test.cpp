/*
 * Checks how LanguageManager picks a language and translates keys, and how UIText labels follow
 * it. A valid number stored under LANGUAGE_KEY decides the language, and otherwise the device's
 * language does. Texts come from the rows in ConfigMgr's languages list, from which ListToDic
 * builds the lookup. A UIText joins its translated head, key and last parts, fills in the format
 * argument and writes the result to the Text on its object. Shown labels are registered with the
 * manager, so SetLanguage can refresh them; hidden ones catch up when shown again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

// Counts log lines and not occurrences, so a line that holds the fragment twice adds one.
int CountLines(const platform::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

struct LanguageWorld : foundation_test::GameTestWorld {
    explicit LanguageWorld(engine::SystemLanguage language = engine::SystemLanguage::English)
        : GameTestWorld(
              {.now = foundation_test::kNoon, .frame = foundation_test::kFrame, .language = language}) {}

    // Replaces the shipped table with these rows.
    void Table(std::vector<LanguageData> rows) {
        ConfigMgr::Instance()->languages.mDataList = std::move(rows);
        // The list is only the source of the lookup, so it is rebuilt here to bring the new rows
        // into use.
        LanguageManager::ListToDic();
    }
    UIText& Label(const std::string& key, bool active = true) {
        engine::GameObject& go = world->CreateObject("Label_" + key);
        // The object stays inactive until the key is set, so that activation finds a complete
        // label and its first refresh shows the right text.
        go.SetActive(false);
        go.AddComponent<engine::Text>();
        UIText& label = go.AddComponent<UIText>();
        label.key = key;
        go.SetActive(active);
        return label;
    }
};

TEST(LanguageManager, StartsFromTheDeviceLanguageWithoutStoringIt) {
    const std::pair<engine::SystemLanguage, LanguageType> cases[] = {
        {engine::SystemLanguage::ChineseSimplified, LanguageType::Chinese},
        {engine::SystemLanguage::ChineseTraditional, LanguageType::Chinese},
        {engine::SystemLanguage::Japanese, LanguageType::TrChinese},
        {engine::SystemLanguage::English, LanguageType::English},
        {engine::SystemLanguage::Other, LanguageType::English},  // German and the rest
    };
    for (const auto& [device, expected] : cases) {
        LanguageWorld t(device);
        EXPECT_EQ(LanguageManager::curLanguageType(), expected) << static_cast<int>(device);
        // Reading the language must not store it. A stored value would win from then on, even if
        // the device's language changed.
        EXPECT_FALSE(t.storage->HasKey("LANGUAGE_KEY"));
    }
}

TEST(LanguageManager, StoredChoiceWinsAndADamagedOneFallsBackToTheDevice) {
    {
        LanguageWorld t(engine::SystemLanguage::English);
        // Stored before the language is first read; 2 is the number of TrChinese.
        t.storage->SetInt("LANGUAGE_KEY", 2);
        EXPECT_EQ(LanguageManager::curLanguageType(), LanguageType::TrChinese);
    }
    LanguageWorld t(engine::SystemLanguage::ChineseSimplified);
    // 7 is no language number. The device is set to Chinese so that falling back to it can be told
    // from a plain default of English.
    t.storage->SetInt("LANGUAGE_KEY", 7);
    platform::LogCapture log;
    EXPECT_EQ(LanguageManager::curLanguageType(), LanguageType::Chinese);
    EXPECT_TRUE(log.Contains("LANGUAGE_KEY"));
}

TEST(LanguageManager, TranslateReadsTheChosenLanguagesColumnFirstRowFirst) {
    LanguageWorld t(engine::SystemLanguage::ChineseSimplified);
    // The columns are key, Chinese, English and TrChinese. In the source \\n stands for a
    // backslash and the letter n, the two characters that Translate turns into a line break.
    t.Table({{"Two_Lines", "一\\n二\\n三", "one\\ntwo\\nthree", "壹\\n貳"},
             {"Dup", "甲", "first", "甲"},
             {"Dup", "乙", "second", "乙"},
             {"Slash", "", "a\\b\\\\n", ""}});
    EXPECT_EQ(LanguageManager::curLanguageType(), LanguageType::Chinese);
    EXPECT_EQ(LanguageManager::Translate("Two_Lines"), "一\n二\n三");
    // Of two rows with the same key the first one counts.
    EXPECT_EQ(LanguageManager::Translate("Dup"), "甲");
    EXPECT_EQ(LanguageManager::Translate(""), "");
    // An unknown key is returned as it is, so the text alone can't show whether a row exists;
    // CheckLanguage can.
    EXPECT_EQ(LanguageManager::Translate("No_Such_Key"), "No_Such_Key");
    EXPECT_TRUE(LanguageManager::CheckLanguage("Dup"));
    EXPECT_FALSE(LanguageManager::CheckLanguage("No_Such_Key"));

    LanguageManager::SetLanguage(LanguageType::TrChinese);
    EXPECT_EQ(LanguageManager::Translate("Two_Lines"), "壹\n貳");
    LanguageManager::SetLanguage(LanguageType::English);
    EXPECT_EQ(LanguageManager::Translate("Two_Lines"), "one\ntwo\nthree");
    EXPECT_EQ(LanguageManager::Translate("Dup"), "first");
    // Only a backslash directly before n is replaced. The one before b stays, and of the two
    // before n the first stays.
    EXPECT_EQ(LanguageManager::Translate("Slash"), "a\\b\\\n");
}

TEST(LanguageManager, AKeyMissingFromTheChosenColumnReadsInEnglishLoggedOnce) {
    LanguageWorld t(engine::SystemLanguage::ChineseSimplified);
    // Opened before the rows are set, so a message logged while the lookup is built is counted
    // too.
    platform::LogCapture log;
    t.Table({{"Only_English", "", "plain", ""}, {"Both", "双", "both", "雙"}});
    EXPECT_EQ(LanguageManager::Translate("Only_English"), "plain");
    EXPECT_EQ(LanguageManager::Translate("Both"), "双");
    EXPECT_EQ(CountLines(log, "Only_English"), 1);
    LanguageManager::ListToDic();
    // Building the lookup again from the same rows must not repeat the message.
    EXPECT_EQ(CountLines(log, "Only_English"), 1);
    EXPECT_EQ(CountLines(log, "Both"), 0);
}

TEST(LanguageManager, ShippedTextsAreTranslatedInEveryLanguage) {
    LanguageWorld t(engine::SystemLanguage::English);
    const std::string english = LanguageManager::Translate("SETTING");
    LanguageManager::SetLanguage(LanguageType::Chinese);
    const std::string chinese = LanguageManager::Translate("SETTING");
    LanguageManager::SetLanguage(LanguageType::TrChinese);
    const std::string traditional = LanguageManager::Translate("SETTING");
    EXPECT_NE(english, chinese);
    EXPECT_NE(english, traditional);
    // An unknown key would come back as itself, so this shows that the shipped table really has a
    // Chinese text.
    EXPECT_NE(chinese, "SETTING");
}

TEST(LanguageManager, SetLanguageStoresRefreshesShownLabelsAndLaterTheHiddenOnes) {
    LanguageWorld t;
    t.Table({{"Title", "", "Old", ""}});
    UIText& shown = t.Label("Title");
    UIText& hidden = t.Label("Title");
    // Hiding a label takes it off the refresh list, which is why the count below is 1 for two
    // labels.
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(shown.TransText(), "Old");
    EXPECT_EQ(LanguageManager::actionCount(), 1u);

    // The settings page changes the table's meaning by switching language.
    ConfigMgr::Instance()->languages.mDataList = {{"Title", "", "New", ""}};
    // The list was just replaced without a call to ListToDic, so SetLanguage has to rebuild the
    // lookup itself. The row has only an English text, which TrChinese falls back to.
    LanguageManager::SetLanguage(LanguageType::TrChinese);
    EXPECT_EQ(t.storage->GetInt("LANGUAGE_KEY", -1), 2);
    EXPECT_EQ(LanguageManager::curLanguageType(), LanguageType::TrChinese);
    EXPECT_EQ(shown.TransText(), "New");
    // The hidden label keeps its old text until it is activated, which refreshes and registers it
    // again.
    EXPECT_EQ(hidden.TransText(), "Old");
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(hidden.TransText(), "New");
    EXPECT_EQ(LanguageManager::actionCount(), 2u);
}

TEST(LanguageManager, RegisteringTheSameRefreshTwiceKeepsOne) {
    LanguageWorld t;
    UIText& label = t.Label("X");
    // Activation has already registered this label. Callbacks with the same object and method
    // count as equal, so the list does not grow.
    LanguageManager::Resgiter(Callback::Of(&label, &UIText::Refresh));
    EXPECT_EQ(LanguageManager::actionCount(), 1u);
    // A newly built callback is enough to remove the entry; the caller need not keep the
    // registered one.
    LanguageManager::RemoveAction(Callback::Of(&label, &UIText::Refresh));
    EXPECT_EQ(LanguageManager::actionCount(), 0u);
}

TEST(UIText, ComposesHeadKeyAndLastAndFormatsTheArgument) {
    LanguageWorld t;  // the shipped table: MapOver is "You beat {0}% of players"
    UIText& label = t.Label("MapOver");
    label.SetFormat("MapOver", "37");
    EXPECT_EQ(label.TransText(), "You beat 37% of players");

    t.Table({{"Head", "", "[", ""}, {"Body", "", "{0} left", ""}, {"Tail", "", "]", ""}});
    // The arguments are key, last and head in that order, while the label shows head, key, last.
    label.SetTxt("Body", "Tail", "Head");
    EXPECT_EQ(label.TransText(), "[37 left]");  // SetTxt keeps the format argument
    // Setting the field alone does not redraw the label; Refresh does.
    label.formatStr = "3";
    label.Refresh();
    EXPECT_EQ(label.TransText(), "[3 left]");
    // Clears the head, the last part and the argument. With no argument the pattern is shown as it
    // is, braces included.
    label.SetTransText("Body");
    EXPECT_EQ(label.TransText(), "{0} left");
    EXPECT_TRUE(label.headStr.empty() && label.lastStr.empty() && label.formatStr.empty());
}

TEST(UIText, ABadPlaceholderIsLoggedAndTheTextShownUnformatted) {
    LanguageWorld t;
    // {1} asks for a second argument, but a label has only one, so formatting fails as a whole and
    // {0} is not filled in either.
    t.Table({{"Bad", "", "{1} of {0}", ""}});
    UIText& label = t.Label("Bad");
    platform::LogCapture log;
    label.SetFormat("Bad", "5");
    EXPECT_EQ(label.TransText(), "{1} of {0}");
    EXPECT_TRUE(log.Contains("Bad"));
}

TEST(UIText, FormatCases) {
    // Doubled braces stand for literal ones. A width of 3 pads on the left and -3 pads on the
    // right, and a format such as D2 has no effect because the argument is text. An index other
    // than 0 or an unmatched brace makes the call fail.
    const struct {
        const char* pattern;
        bool ok;
        const char* out;
    } cases[] = {
        {"{0}%", true, "7%"},     {"no slot", true, "no slot"},
        {"{0}{0}", true, "77"},   {"{{0}}", true, "{0}"},
        {"{0,3}|", true, "  7|"}, {"{0,-3}|", true, "7  |"},
        {"{0:D2}", true, "7"},    {"{1}", false, ""},
        {"{0", false, ""},        {"}", false, ""},
        {"{}", false, ""},        {"{x}", false, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(FormatWithArgument(c.pattern, "7", out), c.ok) << c.pattern;
        // The output is compared only on success, so nothing is promised about it after a failure.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.pattern;
        }
    }
}

TEST(UIText, FontHookAndAMissingTextControl) {
    LanguageWorld t;
    std::vector<FontSize> asked;
    // The hook belongs to this world and records each size it is asked for, so the test can also
    // see when it was not called.
    SetUITextFontProvider(*t.world, [&asked](FontSize size) {
        asked.push_back(size);
        return std::string(size == FontSize::Bold ? "bold" : "plain");
    });
    engine::GameObject& go = t.world->CreateObject("Styled");
    auto& text = go.AddComponent<engine::Text>();
    text.font = "own";
    go.AddComponent<UIText>();  // Defalut keeps the element's own font
    EXPECT_EQ(text.font, "own");
    engine::GameObject& bold = t.world->CreateObject("Bold");
    // Inactive until the size is set, so the font is looked up for Bold and not for the default
    // size.
    bold.SetActive(false);
    auto& boldText = bold.AddComponent<engine::Text>();
    bold.AddComponent<UIText>().size = FontSize::Bold;
    bold.SetActive(true);
    EXPECT_EQ(boldText.font, "bold");
    // Exactly one request: the label with the default size never asked for a font.
    EXPECT_EQ(asked, std::vector<FontSize>{FontSize::Bold});

    platform::LogCapture log;
    // This object gets a label but no Text to write to. Setting a key must then log the problem
    // and leave the label's text empty.
    engine::GameObject& bare = t.world->CreateObject("Bare");
    UIText& orphan = bare.AddComponent<UIText>();
    orphan.SetTransText("Confirm");
    EXPECT_EQ(orphan.TransText(), "");
    EXPECT_TRUE(log.Contains("has no Text"));
}

}  // namespace
