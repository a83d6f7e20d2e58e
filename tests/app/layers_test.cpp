// Every #include of the product folders points down the layer order (or within its folder).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. render sits beside the game folders: it uses engine and platform only, and
// only app uses it.
struct Folder {
    std::string_view name;
    // A fraction lets a folder sit between two others without renumbering: sdk at 3.5 is above ads
    // at 3 and below services at 4. Folders of equal rank, such as render and foundation, may not
    // include each other.
    double rank;
};
// This table is both the rule and the list of folders that the tree scan walks. With tests ranked
// highest, no product folder may include from it.
constexpr Folder kFolders[] = {
    {"platform", 0}, {"engine", 1},      {"render", 2}, {"foundation", 2}, {"ads", 3},   {"sdk", 3.5},
    {"services", 4}, {"progression", 5}, {"battle", 6}, {"ui", 7},         {"app", 100}, {"tests", 200},
};

// A name outside the table gives nullopt. MayInclude answers false for it, while the tree scan
// passes over such an include.
std::optional<double> RankOf(std::string_view folder) {
    for (const Folder& f : kFolders)
        if (f.name == folder) return f.rank;
    return std::nullopt;
}

// True when a file of `from` may include a header of `to`.
bool MayInclude(std::string_view from, std::string_view to) {
    if (from == to) return true;
    if (from == "render") return to == "engine" || to == "platform";
    // This has to come before the rank comparison, since by rank alone ui (7) could include render
    // (2).
    if (to == "render") return from == "app";
    const std::optional<double> a = RankOf(from);
    const std::optional<double> b = RankOf(to);
    // Strictly lower: services (4) may include sdk (3.5), ads (3) may not, and equal ranks fail.
    // An unknown name on either side gives false.
    return a && b && *b < *a;
}

// The first path segment of `#include "x/..."`, or empty for any other line.
std::string IncludedFolder(const std::string& line) {
    std::string_view s = line;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    constexpr std::string_view kInclude = "#include \"";
    if (!s.starts_with(kInclude)) return {};
    s.remove_prefix(kInclude.size());
    const std::size_t slash = s.find('/');
    const std::size_t quote = s.find('"');
    // A slash behind the closing quote belongs to trailing text. `#include "a.h"  // b/c`
    // therefore gives an empty result and not a made-up folder.
    if (slash == std::string_view::npos || quote == std::string_view::npos || slash > quote) return {};
    return std::string(s.substr(0, slash));
}

// Tries the rule and the line parser on fixed examples, so a mistake in the table or the parser
// shows here and not as a strange verdict on the source tree.
TEST(Layers, TheRuleAllowsDownwardAndSameFolderIncludesOnly) {
    struct Case {
        std::string_view from, to;
        bool allowed;
    };
    const Case cases[] = {
        {"ui", "battle", true},
        {"battle", "ui", false},
        {"battle", "progression", true},
        {"progression", "battle", false},
        {"services", "progression", false},
        {"services", "sdk", true},
        {"sdk", "ads", true},
        {"ads", "sdk", false},
        {"foundation", "services", false},
        {"foundation", "engine", true},
        {"engine", "foundation", false},
        {"render", "engine", true},
        {"render", "foundation", false},
        {"foundation", "render", false},
        {"app", "render", true},
        {"app", "ui", true},
        {"ui", "app", false},
        {"battle", "tests", false},
        {"battle", "battle", true},
        {"platform", "engine", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    EXPECT_EQ(IncludedFolder("#include \"battle/towers/Tower.h\""), "battle");
    EXPECT_EQ(IncludedFolder("  #include \"ui/core/UIManager.h\"  // the pages"), "ui");
    EXPECT_EQ(IncludedFolder("#include <engine/World.h>"), "");
    EXPECT_EQ(IncludedFolder("// #include \"ui/core/UIManager.h\""), "");
}

// Reads every C++ file of the ranked folders except tests, line by line, and gathers the breaches
// before failing, so one run lists them all.
TEST(Layers, NoProductFileIncludesAFolderAboveItsOwn) {
    const fs::path root = MD_SOURCE_DIR;
    std::vector<std::string> upward;
    int files = 0;
    for (const Folder& folder : kFolders) {
        if (folder.name == "tests") continue;
        const fs::path dir = root / folder.name;
        // Only ads may be absent. Any other missing folder ends the test, because a renamed folder
        // would otherwise drop out of the scan unnoticed.
        ASSERT_TRUE(fs::is_directory(dir) || folder.name == "ads") << dir;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".cc"))
                continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string to = IncludedFolder(line);
                // Names without a rank, such as a library's own folder, are let through here;
                // MayInclude alone would refuse them.
                if (to.empty() || !RankOf(to) || MayInclude(folder.name, to)) continue;
                // data() works as a C string here because the names are views of whole string
                // literals, which end in a null character.
                upward.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) +
                                 ": " + folder.name.data() + " includes " + to + ": " + line);
            }
        }
    }
    // Had no files been read, `upward` would be empty and the final check would pass, so a minimum
    // count shows that the real tree was scanned.
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
    std::string report;
    for (const std::string& u : upward) report += "  " + u + "\n";
    EXPECT_TRUE(upward.empty()) << upward.size() << " upward include(s):\n" << report;
}

}  // namespace
