/*
 * Pins down how the JSON helpers treat good, bad and ill-fitting input. Parsing reports failure
 * through an optional string instead of throwing, and the typed getters fall back to the caller's
 * default. A getter's complaint goes to the error string when one is passed and to the log
 * otherwise, which LogCapture makes visible here.
 */
#include "platform/Json.h"
#include "platform/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Json, KeepsMemberOrderThroughParseAndDump) {
    // The keys are deliberately not in alphabetical order, so an object type that sorts its
    // members would fail the comparison.
    const std::string text = R"({"star":2,"debrisNum":5,"isNew":false,"isAttack":true,"a":[1,2.5,"x"]})";
    std::string error;
    const auto parsed = ParseJson(text, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(DumpJson(*parsed), text);
}

TEST(Json, BadTextIsAnErrorNotAThrow) {
    const std::vector<std::string> bad = {
        "",    "{",          "[1,]",           R"({"a":1}garbage)",      R"({"a":})",
        "nul", R"({"a" 1})", "\"unterminated", std::string(100000, '['),  // would exhaust the stack when
                                                                          // destroyed
    };
    for (const std::string& text : bad) {
        // Declared inside the loop, so a message left by one bad text cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty()) << text.substr(0, 20);
    }
    EXPECT_FALSE(ParseJson("{", nullptr));
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseJson("[\"" + std::string(1000, '[') + "\"]"));
}

TEST(Json, TypedGettersAcceptWhatFitsAndReportWhatDoesNot) {
    // 1099511627776 is 2^40: too large for a 32-bit int, yet well inside 64 bits, so it separates
    // JsonGetInt from JsonGetInt64.
    const auto json = ParseJson(R"({"int":3,"intFloat":3.0,"half":3.5,"text":"3","big":1099511627776,
        "neg":-2,"flag":true,"obj":{"k":1},"arr":[1],"nothing":null})");
    ASSERT_TRUE(json);
    struct IntCase {
        const char* key;
        int expected;
        bool reported;
    };
    // A missing key gives the default silently, while a key that is present but does not fit also
    // reports. 3.0 is accepted as 3, 3.5 is not, and null counts as present.
    const std::vector<IntCase> ints = {
        {"int", 3, false},      {"intFloat", 3, false}, {"neg", -2, false},
        {"missing", -1, false}, {"half", -1, true},     {"text", -1, true},
        {"big", -1, true},      {"flag", -1, true},     {"nothing", -1, true},
    };
    for (const IntCase& c : ints) {
        std::string error;
        EXPECT_EQ(JsonGetInt(*json, c.key, -1, &error), c.expected) << c.key;
        EXPECT_EQ(!error.empty(), c.reported) << c.key;
        if (c.reported) {
            EXPECT_NE(error.find(c.key), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_EQ(JsonGetInt64(*json, "big", 0, &error), 1099511627776);
    EXPECT_EQ(JsonGetFloat(*json, "half", 0, &error), 3.5f);
    EXPECT_EQ(JsonGetFloat(*json, "int", 0, &error), 3.0f);
    EXPECT_TRUE(JsonGetBool(*json, "flag", false, &error));
    EXPECT_EQ(JsonGetString(*json, "text", "", &error), "3");
    EXPECT_NE(JsonGetObject(*json, "obj", &error), nullptr);
    EXPECT_NE(JsonGetArray(*json, "arr", &error), nullptr);
    // The getters above share one string, so this single check covers all of them.
    EXPECT_TRUE(error.empty()) << error;

    EXPECT_EQ(JsonGetString(*json, "int", "fallback", &error), "fallback");
    EXPECT_EQ(JsonGetArray(*json, "obj", &error), nullptr);
    EXPECT_FALSE(JsonGetBool(*json, "int", false, &error));
    // Three faults were added to the same string, and three lines joined by newlines hold two of
    // them.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << "one line per fault:\n" << error;

    // Without an error text the fault goes to the log; a non-object reads as all-missing.
    LogCapture log;
    EXPECT_EQ(JsonGetInt(*json, "text", 9), 9);
    EXPECT_TRUE(log.Contains("\"text\""));
    EXPECT_EQ(JsonGetInt(Json::array(), "int", 4), 4);
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The byte 0xFF can never occur in valid UTF-8.
    Json value = {{"name", std::string("ok\xff")}};
    EXPECT_FALSE(DumpJson(value).empty());
    EXPECT_EQ(DumpJson(Json{{"t", "广告"}}), R"({"t":"广告"})");
}

}  // namespace
}  // namespace platform
