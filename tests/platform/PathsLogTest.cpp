/*
 * Finds the data and save folders, reads and writes files, and follows log lines to captures,
 * stderr and the log file. Tests that touch the disk work in a TempDir, and ScopedEnv swaps
 * environment variables so that the user's own settings cannot decide a result. The stderr level
 * and the log file belong to the whole process, so a test that changes them must set the level
 * back to Info and close its file, or later tests would inherit them.
 */
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tests/platform/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets (or clears, with nullptr) an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv or unsetenv runs, because either may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset is removed again rather than left empty, since programs can tell
    // the two apart.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Not owned: the name must outlive this object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, DataDirComesFromFlagThenEnvironmentThenBesideTheExecutable) {
    test::TempDir dir;
    // Canonical, so that a symlink in the temporary folder's own path cannot make equal folders
    // compare as different strings.
    const fs::path root = fs::canonical(dir.path());
    fs::create_directories(root / "data");
    fs::create_directories(root / "build" / "dev" / "app");
    fs::create_directories(root / "other");
    // The program file is never created; its path alone is enough for the search.
    const std::string exe = (root / "build" / "dev" / "app" / "merge-defense").string();

    {
        ScopedEnv env("MD_DATA_DIR", (root / "other").c_str());
        EXPECT_EQ(ResolveDataDir((root / "data").string(), exe), (root / "data").string());
        EXPECT_EQ(ResolveDataDir(std::nullopt, exe), (root / "other").string());
    }
    // Cleared for the rest of the test, so that the steps after the environment get their turn.
    ScopedEnv env("MD_DATA_DIR", nullptr);
    EXPECT_EQ(ResolveDataDir(std::nullopt, exe), (root / "data").string()) << "found three folders up";

    fs::create_directories(root / "build" / "dev" / "app" / "data");
    EXPECT_EQ(ResolveDataDir(std::nullopt, exe), (root / "build" / "dev" / "app" / "data").string())
        << "the nearest wins";

    // From f up to the root is six steps, so root/data exists but lies too far up. The empty
    // answer shows that the climb is bounded.
    const fs::path lonely = root / "a" / "b" / "c" / "d" / "e" / "f";
    fs::create_directories(lonely);
    EXPECT_EQ(ResolveDataDir(std::nullopt, (lonely / "exe").string()), "") << "nothing found";
    fs::create_directories(root / "a" / "b" / "c" / "share" / "merge-defense");
    // Relative entries start at the program's folder: three steps up from a/b/c/d/e/f is a/b/c,
    // which holds share/merge-defense. The second entry does not exist yet.
    const std::vector<std::string> installed = {"../../../share/merge-defense",
                                                (root / "usr-share").string()};
    EXPECT_EQ(ResolveDataDir(std::nullopt, (lonely / "exe").string(), installed),
              (root / "a" / "b" / "c" / "share" / "merge-defense").string())
        << "an installed prefix, found relative to the program";
    fs::create_directories(root / "usr-share");
    EXPECT_EQ(ResolveDataDir(std::nullopt, (lonely / "exe").string(),
                             {"../nowhere", (root / "usr-share").string()}),
              (root / "usr-share").string())
        << "the compiled-in installed folder";
    // Usable data folders exist at this point, and the missing flag folder must still not fall
    // back to them.
    EXPECT_EQ(ResolveDataDir((root / "missing").string(), exe), (root / "missing").string())
        << "a flag is taken as given, for the caller to report";
}

TEST(Paths, SaveDirComesFromFlagThenXdgThenHomeAndIsCreated) {
    test::TempDir dir;
    const fs::path root = fs::canonical(dir.path());
    const fs::path flag = root / "flag" / "saves";
    EXPECT_EQ(ResolveSaveDir(flag.string()), flag.string());
    EXPECT_TRUE(fs::is_directory(flag));

    // HOME points into the temporary folder for the rest of the test, so no folder is created in
    // the real home.
    ScopedEnv home("HOME", (root / "home").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        EXPECT_EQ(ResolveSaveDir(std::nullopt), (root / "xdg" / "merge-defense").string());
    }
    {
        // The XDG rules demand an absolute path, so a relative value counts as unset and HOME
        // decides.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(ResolveSaveDir(std::nullopt),
                  (root / "home" / ".local" / "share" / "merge-defense").string());
    }
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "merge-defense"));

    // A plain file where a parent folder is needed makes creation fail for every user, even root,
    // which permissions would not.
    test::WriteFile((root / "file").string(), "x");
    LogCapture log;
    std::string error;
    EXPECT_EQ(ResolveSaveDir((root / "file" / "saves").string(), &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("[ERROR]"));
}

TEST(Paths, ReadTextFileTellsMissingFromUnreadable) {
    test::TempDir dir;
    const std::string path = dir.File("t.json");
    // The length is given because the text holds a NUL: without it the string would end after 12
    // bytes. The 15 bytes are 14 of text and the literal's own terminator.
    test::WriteFile(path, std::string("{\"a\":\"中\"}\n\0x", 15));
    // Both start with the opposite of what is expected, so the checks prove that the call sets
    // them.
    std::string out = "old", error;
    bool missing = true;
    ASSERT_TRUE(ReadTextFile(path, out, &error, &missing));
    EXPECT_EQ(out, std::string("{\"a\":\"中\"}\n\0x", 15));
    EXPECT_FALSE(missing);

    out = "kept";
    EXPECT_FALSE(ReadTextFile(dir.File("absent"), out, &error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(out, "kept");
    // A folder exists but cannot be read as text: a failure that is not "missing".
    EXPECT_FALSE(ReadTextFile(dir.path().string(), out, &error, &missing));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(error.empty());
}

TEST(Paths, RelativePathsThatLeaveTheirFolderAreRefused) {
    struct Case {
        std::string_view path;
        bool plain;
        bool canonical;
    };
    using namespace std::string_view_literals;
    // The last two columns are the answers without and with the stricter flag, which also refuses
    // empty steps, "." steps and a trailing slash. The row with a NUL needs the sv suffix: as a
    // plain C string it would end at "Art" and be a valid path.
    const Case cases[] = {
        {"Art/ui/button.png", true, true},
        {"a..b/..c", true, true},  // dots inside a name are no parent step
        {"icon:red-apple", true, true},
        {"", false, false},
        {"/etc/passwd", false, false},
        {"..", false, false},
        {"Art/../../save.db", false, false},
        {"Art/..", false, false},
        {"Art\\..\\x", false, false},
        {"Art\0/x"sv, false, false},
        {"Art//x.png", true, false},
        {"./Art", true, false},
        {"Art/", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(IsSafeRelativePath(c.path), c.plain);
        EXPECT_EQ(IsSafeRelativePath(c.path, true), c.canonical);
    }
}

TEST(Paths, AtomicWriteReplacesTheWholeFile) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.txt");
    ASSERT_TRUE(WriteTextFileAtomic(path, "a=1\nb=2\n"));
    // The second text is shorter, so writing over the old bytes in place would leave "b=2" at the
    // end.
    ASSERT_TRUE(WriteTextFileAtomic(path, "a=3\n"));
    EXPECT_EQ(test::ReadFile(path), "a=3\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    std::string error;
    EXPECT_FALSE(WriteTextFileAtomic(dir.File("no/such/folder/x"), "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Log, CaptureSeesEveryLevelInTheLineFormat) {
    // Captures ignore this level: the debug and warning lines below must still reach them.
    SetStderrLevel(LogLevel::Error);
    {
        LogCapture outer;
        LogDebug("debug line");
        {
            // Captures nest: the inner one starts empty, and the outer one goes on receiving the
            // lines logged meanwhile.
            LogCapture inner;
            LogWarning("广告加载失败");
            EXPECT_EQ(inner.Lines(), std::vector<std::string>{"[WARNING] 广告加载失败"});
        }
        LogError("after inner");
        EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"[DEBUG] debug line", "[WARNING] 广告加载失败",
                                                           "[ERROR] after inner"}));
    }
    SetStderrLevel(LogLevel::Info);
}

TEST(Log, FileGetsLinesAppendedAndFlushedAsWritten) {
    test::TempDir dir;
    const std::string path = dir.File("game.log");
    test::WriteFile(path, "[INFO] earlier run\n");
    ASSERT_TRUE(SetLogFile(path));
    LogInfo("Init Ads Module");
    LogDebug("below the file level");
    // Read while the log is still open: nothing may wait in a buffer. File lines carry the time.
    const std::regex written(
        "\\[INFO\\] earlier run\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\[INFO\\] Init Ads Module\n");
    // regex_match must cover the whole file, so a lost earlier line or a debug line that got
    // through would both fail.
    EXPECT_TRUE(std::regex_match(test::ReadFile(path), written)) << test::ReadFile(path);
    SetLogFile("");
    LogInfo("not in the file");
    EXPECT_TRUE(std::regex_match(test::ReadFile(path), written)) << test::ReadFile(path);

    LogCapture log;
    EXPECT_FALSE(SetLogFile(dir.File("no/such/folder/game.log")));
    EXPECT_TRUE(log.Contains("[ERROR]"));
}

TEST(Log, ARepeatedErrorIsWrittenOnceWithItsCount) {
    LogCapture log;
    // Each error comes 250 times: one first line and 249 repeats. It is written at first, at 10
    // and 100 repeats, and with the total at the flush, so two errors give the 8 lines added to
    // the 250 infos.
    for (int frame = 0; frame < 250; ++frame) {
        // Two errors every frame, as a damaged stored value once caused.
        LogError("OVERWORLDPERSON_PERCENT holds 700");
        // The two errors alternate, so repeats must be counted by text and not by comparing with
        // the line before.
        LogError("OVERWORLDPERSON_NEXTCHECKTIME holds \"x\"");
        LogInfo("infos are never held back");
    }
    // The totals of 249 appear only with this flush, so it comes before the lines are copied.
    FlushLogRepeats();
    const std::vector<std::string> lines = log.Lines();
    auto count = [&](std::string_view text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    };
    EXPECT_EQ(count("[ERROR] OVERWORLDPERSON_PERCENT holds 700"), 1);
    EXPECT_EQ(count("[ERROR] OVERWORLDPERSON_PERCENT holds 700 (repeated 10 times so far)"), 1);
    EXPECT_EQ(count("[ERROR] OVERWORLDPERSON_PERCENT holds 700 (repeated 100 times so far)"), 1);
    EXPECT_EQ(count("[ERROR] OVERWORLDPERSON_PERCENT holds 700 (repeated 249 times)"), 1);
    EXPECT_EQ(count("[ERROR] OVERWORLDPERSON_NEXTCHECKTIME holds \"x\" (repeated 249 times)"), 1);
    EXPECT_EQ(count("[INFO] infos are never held back"), 250);
    EXPECT_EQ(lines.size(), 250u + 8u);

    log.Clear();
    LogError("OVERWORLDPERSON_PERCENT holds 700");
    EXPECT_TRUE(log.Contains("holds 700")) << "a fresh capture sees the first again";
}

TEST(Log, TheFileRotatesAtItsBound) {
    test::TempDir dir;
    const std::string path = dir.File("game.log");
    ASSERT_TRUE(SetLogFile(path, 4096));
    // A line takes about 75 bytes with its time and level, so 200 lines make some 15,000 bytes,
    // over three times the bound. The file therefore rotates more than once, which gives the check
    // for ".2" its meaning.
    for (int i = 0; i < 200; ++i) LogInfo("line " + std::to_string(i) + std::string(40, '.'));
    SetLogFile("");
    EXPECT_LE(fs::file_size(path), 4096u + 64u);
    EXPECT_LE(fs::file_size(path + ".1"), 4096u + 64u);
    EXPECT_TRUE(test::ReadFile(path).find("line 199") != std::string::npos);
    EXPECT_FALSE(fs::exists(path + ".2")) << "one older file is kept";
}

}  // namespace
}  // namespace platform

namespace {

TEST(Log, TraceLinesReachTheFileAlwaysAndTheConsoleOnlyWhenVerbose) {
    platform::test::TempDir dir;
    const std::string path = dir.File("game.log");
    ASSERT_TRUE(platform::SetLogFile(path));
    // The trace carries level Error, which would pass Warning, and must still stay off the
    // console; its level only sets the tag.
    platform::SetStderrLevel(platform::LogLevel::Warning);
    testing::internal::CaptureStderr();
    platform::LogTrace(platform::LogLevel::Error, "Init KorvoSDK");
    platform::LogError("a real problem");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERROR] a real problem\n");
    platform::SetStderrLevel(platform::LogLevel::Debug);
    testing::internal::CaptureStderr();
    platform::LogTrace(platform::LogLevel::Error, "Init KorvoSDK again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERROR] Init KorvoSDK again\n");
    platform::SetLogFile("");
    platform::SetStderrLevel(platform::LogLevel::Info);
    const std::string file = platform::test::ReadFile(path);
    // The newline is part of the search, because the later line "Init KorvoSDK again" starts with
    // the same words.
    EXPECT_NE(file.find("[ERROR] Init KorvoSDK\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[ERROR] Init KorvoSDK again"), std::string::npos) << file;
}

}  // namespace
