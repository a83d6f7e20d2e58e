// Names the content and the code use resolve: every translation key a label or a call asks for
// has a row in CfgLanguage, and every picture and sound a scene, a template or the code names
// is shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigLoader.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/support/GameTestWorld.h"

namespace {

using namespace game;
namespace fs = std::filesystem;
using platform::Json;

const fs::path kData = MD_DATA_DIR;
const fs::path kSource = MD_SOURCE_DIR;
// The folders holding game code; the engine and the back ends name no content.
constexpr const char* kCodeFolders[] = {"app", "foundation", "battle", "progression",
                                        "ui",  "services",   "sdk",    "ads"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Relative(const fs::path& path, const fs::path& base) {
    return fs::relative(path, base).generic_string();
}

// Scene and template files: every JSON under data/ but the tables and the art list.
std::vector<fs::path> ContentFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = Relative(entry.path(), kData);
        if (rel.starts_with("Configs/") || rel.starts_with("Art/")) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<Json> ParseFile(const fs::path& path) {
    std::string error;
    std::optional<Json> json = platform::ParseJson(ReadFile(path), &error);
    if (!json) ADD_FAILURE() << Relative(path, kData) << " does not parse: " << error;
    return json;
}

// Calls `visit(component)` for every component object ({"type": ...}) in the tree.
template <class F>
void ForEachComponent(const Json& node, F&& visit) {
    if (node.is_object()) {
        if (auto it = node.find("type"); it != node.end() && it->is_string()) visit(node);
        for (const auto& [key, value] : node.items()) ForEachComponent(value, visit);
    } else if (node.is_array()) {
        for (const Json& value : node) ForEachComponent(value, visit);
    }
}

// Calls `visit(field, text)` for every string in the tree, list entries under their list's name.
template <class F>
void ForEachString(const Json& node, const std::string& field, F&& visit) {
    if (node.is_string()) {
        visit(field, node.get<std::string>());
    } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) ForEachString(value, key, visit);
    } else if (node.is_array()) {
        for (const Json& value : node) ForEachString(value, field, visit);
    }
}

// C++ text with comments blanked (line breaks kept, so positions still give line numbers).
std::string StripComments(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && next == '/')
                    state = Line;
                else if (c == '/' && next == '*')
                    state = Block;
                else if (c == '"')
                    state = String;
                else if (c == '\'')
                    state = Char;
                if (state == Line || state == Block) out[i] = ' ';
                break;
            case Line:
                if (c == '\n')
                    state = Code;
                else
                    out[i] = ' ';
                break;
            case Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case String:
            case Char:
                if (c == '\\')
                    ++i;
                else if ((state == String && c == '"') || (state == Char && c == '\''))
                    state = Code;
                break;
        }
    }
    return out;
}

struct Use {
    std::string name;
    std::string where;  // file:line
};

// Every match of `pattern` in the game code; each capture group that matched is one use.
std::vector<Use> ScanCode(const std::regex& pattern) {
    std::vector<Use> uses;
    for (const char* folder : kCodeFolders) {
        const fs::path dir = kSource / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = StripComments(ReadFile(entry.path()));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
                 it != std::sregex_iterator(); ++it) {
                const auto line = 1 + std::count(text.begin(), text.begin() + it->position(0), '\n');
                for (std::size_t g = 1; g < it->size(); ++g)
                    if ((*it)[g].matched)
                        uses.push_back(
                            {(*it)[g].str(), Relative(entry.path(), kSource) + ":" + std::to_string(line)});
            }
        }
    }
    return uses;
}

// The keys of CfgLanguage, read with the game's own loader.
std::set<std::string> LanguageKeys() {
    std::set<std::string> keys;
    const test_support::GameTestWorld t({.dataDir = kData.string()});
    if (std::optional<CfgLanguage> table = LoadJsonConfig<CfgLanguage>(*t.world))
        for (const LanguageData& row : table->mDataList) keys.insert(row.Key);
    return keys;
}

TEST(ContentTexts, EveryKeyALabelNamesHasATranslation) {
    const std::set<std::string> keys = LanguageKeys();
    ASSERT_FALSE(keys.empty()) << "CfgLanguage does not load";
    int labels = 0;
    for (const fs::path& file : ContentFiles()) {
        const std::optional<Json> json = ParseFile(file);
        if (!json) continue;
        ForEachComponent(*json, [&](const Json& c) {
            if (c["type"] != "UIText") return;
            ++labels;
            for (const char* field : {"key", "headStr", "lastStr"}) {
                auto it = c.find(field);
                if (it == c.end() || !it->is_string() || it->get<std::string>().empty()) continue;
                EXPECT_TRUE(keys.count(it->get<std::string>()))
                    << Relative(file, kData) << ": UIText." << field << " \"" << it->get<std::string>()
                    << "\" has no CfgLanguage row";
            }
        });
    }
    EXPECT_GT(labels, 0) << "no UIText found: the scan no longer sees the templates";
}

TEST(ContentTexts, EveryKeyTheCodeNamesHasATranslation) {
    const std::set<std::string> keys = LanguageKeys();
    ASSERT_FALSE(keys.empty()) << "CfgLanguage does not load";
    // A literal that is the whole argument, not the head of a concatenation.
    const std::string lit = "\"([^\"\\\\]+)\"\\s*";
    const std::string end = "(?=[,)])";
    const std::regex calls(
        // ShowMessage("key"), SetTransText("key"), TransText = "key", SetFormat("key", ...)
        "(?:ShowMessage|SetTransText|SetFormat)\\s*\\(\\s*" + lit + end + "|TransText\\s*=\\s*" + lit +
        "(?=;)" +
        // SetTxt("key", "last", "head"): each literal is a key
        "|SetTxt\\s*\\(\\s*" + lit + end + "(?:,\\s*" + lit + end + ")?(?:,\\s*" + lit + end + ")?" +
        // Translate("key") or Translate(world, "key")
        "|Translate\\s*\\(\\s*(?:[A-Za-z_][\\w.>()*-]*\\s*,\\s*)?" + lit + end);
    const std::vector<Use> uses = ScanCode(calls);
    EXPECT_FALSE(uses.empty()) << "no translated call found: the scan no longer sees the code";
    for (const Use& use : uses)
        EXPECT_TRUE(keys.count(use.name)) << use.where << ": \"" << use.name << "\" has no CfgLanguage row";
}

// Where a picture or sound name leads; empty when it resolves.
class Assets {
  public:
    [[nodiscard]] std::string Problem(const std::string& name) const {
        // The icon set is an input of the art tools only: the game reads files of data/.
        if (name.starts_with("icon:")) return "names the icon set; use its picture under data/Art/icons/";
        if (name.starts_with("/") || name.find("..") != std::string::npos ||
            name.find('\\') != std::string::npos)
            return "not a path inside data/";
        if (!fs::is_regular_file(kData / name)) return "data/" + name + " is missing";
        return {};
    }
};

bool HasMediaExtension(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : {".svg", ".png", ".jpg", ".wav", ".ogg", ".mp3"})
        if (lower.ends_with(ext)) return true;
    return false;
}

// Fields whose text is always a picture or a clip, whatever its form.
bool IsMediaField(const std::string& component, const std::string& field) {
    static const std::set<std::string> kFields{"sprite", "texture", "loadingBgSprs", "sprites", "textures"};
    return kFields.count(field) > 0 || (component == "AudioSource" && field == "clip");
}

TEST(ContentMedia, EveryPictureAndSoundAFileNamesIsShipped) {
    const Assets assets;
    int seen = 0;
    for (const fs::path& file : ContentFiles()) {
        const std::optional<Json> json = ParseFile(file);
        if (!json) continue;
        std::set<std::string> reported;
        ForEachComponent(*json, [&](const Json& c) {
            const std::string type = c["type"].get<std::string>();
            ForEachString(c, {}, [&](const std::string& field, const std::string& text) {
                if (field == "type" || text.empty()) return;
                if (!IsMediaField(type, field) && !HasMediaExtension(text) && !text.starts_with("icon:"))
                    return;
                ++seen;
                const std::string problem = assets.Problem(text);
                if (!problem.empty() && reported.insert(text).second)
                    ADD_FAILURE() << Relative(file, kData) << ": " << type << "." << field << " \"" << text
                                  << "\": " << problem;
            });
        });
    }
    EXPECT_GT(seen, 0) << "no picture found: the scan no longer sees the scenes";
}

TEST(ContentMedia, EveryPictureAndSoundTheCodeNamesIsShipped) {
    const Assets assets;
    const std::regex literal("\"((?:Art|Sounds)/[^\"\\\\]+\\.[A-Za-z0-9]+|icon:[^\"\\\\]+)\"");
    for (const Use& use : ScanCode(literal)) {
        const std::string problem = assets.Problem(use.name);
        EXPECT_TRUE(problem.empty()) << use.where << ": \"" << use.name << "\": " << problem;
    }
}

}  // namespace
