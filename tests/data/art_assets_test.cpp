// The shipped art and sound: the art list resolves, pictures are drawable SVG, clips are valid
// WAV, every name the game asks for exists, and the generators reproduce the committed files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Root of every data path below. The build has to define the macro as a string.
const fs::path kData = MD_DATA_DIR;

// Binary mode keeps the bytes exact, which the WAV length checks depend on. A file that cannot be
// opened yields an empty string instead of an error, and callers notice it because the content
// fails their checks.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

json LoadArtList() {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    const json doc = json::parse(ReadFile(kData / "Art" / "icons.json"), nullptr, false);
    // The order matters: looking up a missing key in a const object is not allowed, so contains()
    // has to come before doc["icons"].
    if (doc.is_discarded() || !doc.contains("icons") || !doc["icons"].is_object()) {
        ADD_FAILURE() << "data/Art/icons.json is missing or has no \"icons\" object";
        // The failure is already recorded; the empty object lets the caller go on without handling
        // a special value.
        return json::object();
    }
    return doc["icons"];
}

// Returns the raw status of std::system, of which only 0 has a fixed meaning here: the script ran
// and found no difference. A machine without python3 gets a nonzero status and fails too. The
// quotes keep a source path with spaces in one piece.
int RunTool(const std::string& script) {
    const std::string cmd = std::string("python3 \"") + MD_SOURCE_DIR + "/tools/" + script + "\" --check";
    return std::system(cmd.c_str());
}

TEST(ArtList, EveryEntryIsAnExistingFileInsideTheDataFolder) {
    const json icons = LoadArtList();
    ASSERT_FALSE(icons.empty());
    for (const auto& [name, value] : icons.items()) {
        SCOPED_TRACE(name);
        // Stops the test on a wrong type, because get<std::string>() would throw on it.
        ASSERT_TRUE(value.is_string());
        const std::string rel = value.get<std::string>();
        // Together with the ban on \"..\" below, this keeps the joined path under the data folder.
        EXPECT_TRUE(rel.starts_with("Art/")) << rel;
        EXPECT_EQ(rel.find(".."), std::string::npos) << rel;
        EXPECT_TRUE(fs::is_regular_file(kData / rel)) << rel;
    }
}

TEST(ArtList, HoldsEveryNameTheGameShows) {
    const json icons = LoadArtList();
    std::vector<std::string> wanted;
    // Collects full names such as tower/GuangFa first; the comparison with the list happens once
    // at the end.
    const auto add = [&](const std::string& prefix, std::initializer_list<const char*> names) {
        for (const char* n : names) wanted.push_back(prefix + n);
    };
    add("tower/",
        {"GuangFa", "BingNv", "HuoNv", "ZhouSi", "XiaoNaJia", "LianJinDaShi", "NiuTou", "FuWang", "XiaoPao",
         "HuoQiangShou", "XiaoHei", "MeiDuSha", "ChenMoShuShi", "SiLingFaShi", "XiaoY", "TongKuNvWang"});
    add("enemy/",
        {"Normal1", "Normal2", "Normal3", "Normal4", "Normal5", "Normal6", "Normal7", "Normal8", "Normal9",
         "Normal10", "Normal11", "Normal12", "Normal13", "Normal14", "Normal15", "Special1"});
    add("projectile/", {"BezierBullet", "DisperseBullet", "SacredSanctionBullet", "SatelliteBullet",
                        "EffectBullet", "EffectLastBullet", "ElectronicBullet", "LineRenderBullet"});
    add("effect/", {"slow", "freeze", "paralysis", "poison", "fire", "thunder", "mergeFlash", "coins", "hit",
                    "lightning", "beam", "shadow"});
    add("currency/", {"Coin", "Diamond", "PartCoin", "TechDebirs", "ADSBox", "ClassicBox", "SuperBox"});
    add("box/", {"ADS", "Normal", "Super", "Chapter", "Boss", "CardLevel"});
    add("skill/", {"Lighting", "Fire", "Freeze"});
    add("toolcard/", {"LevelUpTool", "SlotPosTool"});
    add("boost/", {"Damage", "Reward", "AutoMerge"});
    add("pack/", {"QualityCard0", "QualityCard1", "QualityCard2", "QualityCard3"});
    add("tech/", {"OfflineReward", "CriticalDamage", "TowerRange", "Damage", "CriticalProbability",
                  "ShootSpeed", "MonsterHpReduce", "BossHpReduce", "SkillChargeReduce", "PropProbability",
                  "AutoMergeTime", "BuyTowerUpgrade", "DebrisUseReduce", "DebrisGotIncrease"});
    add("button/",
        {"buy", "skill", "autoMerge", "doubleDamage", "doubleReward", "towers", "technology", "store",
         "tasks", "settings", "map", "boxes", "dailyAward", "giftBag", "activity", "close"});
    add("board/", {"platformBench", "platformBattle", "platformLocked", "markerEmpty", "markerRaycasted",
                   "markerCanMerge", "trashBody", "trashLid", "rangeRing"});
    for (const char* scene : {"YongChi_1", "BingYuan", "GongChang", "TaiKong", "JiaoWai", "Orgrimmar1",
                              "Orgrimmar2", "JinBiGuan"}) {
        // Each scene needs two pictures, its ground and its path, so the eight scenes add sixteen
        // names.
        wanted.push_back(std::string("ground/") + scene);
        wanted.push_back(std::string("path/") + scene);
    }
    add("ui/",
        {"panel", "button_green", "button_blue", "roundButton_yellow", "progressBack", "progressFill",
         "hpBack", "hpFill", "coin", "levelBadge", "doorLeft", "doorRight", "loadingBg1", "loadingBg2"});
    // A non-fatal check, so a single run lists every name that is absent.
    for (const std::string& name : wanted) EXPECT_TRUE(icons.contains(name)) << name;
}

// Every image name a configuration table uses must resolve, or a page shows the default picture.
TEST(ArtList, ResolvesEveryImageNamedByTheTables) {
    const json icons = LoadArtList();
    // A set, so a picture named many times in one table is reported once, and the reports come out
    // in sorted order.
    std::set<std::string> missing;
    for (const auto& entry : fs::directory_iterator(kData / "Configs")) {
        const json doc = json::parse(ReadFile(entry.path()), nullptr, false);
        if (doc.is_discarded()) continue;  // the table tests report broken tables
        // Walks the document with an explicit stack, so image names are found at any depth. The
        // pointers refer into doc, which is const and outlives the loop.
        std::vector<const json*> stack{&doc};
        while (!stack.empty()) {
            const json* node = stack.back();
            stack.pop_back();
            if (node->is_object()) {
                for (const auto& [key, value] : node->items()) {
                    // Handles a single picture name; the check below handles a list of them under
                    // \"icons\". Values of other types are passed over without a report.
                    if (key == "icon" && value.is_string() && !icons.contains(value.get<std::string>()))
                        missing.insert(entry.path().filename().string() + ": " + value.get<std::string>());
                    if (key == "icons" && value.is_array())
                        for (const json& v : value)
                            if (v.is_string() && !icons.contains(v.get<std::string>()))
                                missing.insert(entry.path().filename().string() + ": " +
                                               v.get<std::string>());
                    // Here value is a reference into the document and not a copy, so its address
                    // stays valid after this iteration. Plain numbers and strings are pushed as
                    // well and simply popped again.
                    stack.push_back(&value);
                }
            } else if (node->is_array()) {
                for (const json& v : *node) stack.push_back(&v);
            }
        }
    }
    for (const std::string& m : missing) ADD_FAILURE() << "no picture for " << m;
}

// Types must tell apart at a glance: no two towers (or enemies) share a picture or an emoji.
TEST(ArtList, TowersAndEnemiesLookDifferent) {
    // Parsed here instead of through LoadArtList because the emoji section of the same file is
    // needed as well.
    const json doc = json::parse(ReadFile(kData / "Art" / "icons.json"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    for (const std::string prefix : {"tower/", "enemy/"}) {
        // New sets for each prefix: a tower may share a picture or emoji with an enemy, but not
        // with another tower.
        std::set<std::string> files, emoji;
        int count = 0;
        for (const auto& [name, value] : doc["icons"].items()) {
            if (!name.starts_with(prefix)) continue;
            ++count;
            // insert() reports false in second when the value was already there, which means an
            // earlier entry uses the same picture.
            EXPECT_TRUE(files.insert(value.get<std::string>()).second) << name << " shares its picture";
            // Must be fatal, since the next statement looks the name up in a const object, where
            // an absent key is not allowed.
            ASSERT_TRUE(doc["emoji"].contains(name)) << name;
            EXPECT_TRUE(emoji.insert(doc["emoji"][name].get<std::string>()).second)
                << name << " shares its emoji";
        }
        // Also guards the loop itself: with no matching names, the uniqueness checks would pass
        // without testing anything. Adding a tower or enemy means changing this number.
        EXPECT_EQ(count, 16) << prefix;
    }
}

// The game rasterises SVG with a small renderer: a root <svg> and nothing it skips silently.
TEST(ArtFiles, EverySvgIsAPlainSvgDocument) {
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "Art")) {
        if (entry.path().extension() != ".svg") continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        const std::string text = ReadFile(entry.path());
        std::size_t start = 0;
        // Steps over an optional XML declaration; the + 2 moves past the closing ?> itself.
        if (text.starts_with("<?xml")) start = text.find("?>") + 2;
        start = text.find_first_not_of(" \t\r\n", start);
        ASSERT_NE(start, std::string::npos);
        // The root must follow directly after white space, so a comment or doctype in front of it
        // fails here.
        EXPECT_EQ(text.compare(start, 4, "<svg"), 0);
        EXPECT_NE(text.find("viewBox=\""), std::string::npos);
        EXPECT_NE(text.rfind("</svg>"), std::string::npos);
        // Matches the beginning of a tag, so \"<text\" also rejects <textPath>.
        for (const char* tag : {"<text", "<filter", "<use", "<pattern", "<clipPath", "<mask", "<image"})
            EXPECT_EQ(text.find(tag), std::string::npos) << tag;
    }
    // Without this, an Art folder holding no SVG at all would pass.
    EXPECT_GT(seen, 0);
}

TEST(ArtFiles, IconLicenceShipsWithTheIcons) {
    const std::string licence = ReadFile(kData / "LICENSES" / "fluent-emoji-flat-LICENSE.txt");
    // A licence file that is absent reads as empty text, so these searches fail in that case as
    // well.
    EXPECT_NE(licence.find("MIT License"), std::string::npos);
    EXPECT_NE(licence.find("Microsoft Corporation"), std::string::npos);
    EXPECT_NE(licence.find("THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
}

// Result of ReadWav. When ok is false, error says why and the other fields may be only partly
// filled. first and last are read as 16-bit values, so they are real samples only if bits is 16
// and channels is 1.
struct WavInfo {
    bool ok = false;
    std::string error;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::uint32_t dataBytes = 0;
    std::int16_t first = 0, last = 0;
};

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622 = 22050. The casts to unsigned
// char stop bytes above 0x7F from being sign-extended into the higher ones. The caller must make
// sure that at + 3 is inside the string.
std::uint32_t Le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

// Checks the outer header, then walks the chunks in file order, taking what it needs from the
// format and data chunks and stepping over unknown ones.
WavInfo ReadWav(const fs::path& path) {
    WavInfo w;
    const std::string s = ReadFile(path);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        w.error = "no RIFF/WAVE header";
        return w;
    }
    // The stored length leaves out the first 8 bytes, the RIFF mark and the length itself. A
    // truncated file or one with extra bytes at the end fails here.
    if (Le32(s, 4) + 8 != s.size()) {
        w.error = "RIFF length does not match the file";
        return w;
    }
    std::size_t at = 12;
    bool fmt = false;
    // A chunk header takes 8 bytes, four for the id and four for the length; fewer remaining bytes
    // end the walk.
    while (at + 8 <= s.size()) {
        const std::string id = s.substr(at, 4);
        const std::uint32_t len = Le32(s, at + 4);
        // Has to precede every read of the chunk's content, as the reads below do no bounds checks
        // of their own.
        if (at + 8 + len > s.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        // The last field read ends at byte 16 of the content, so a shorter chunk is treated as
        // absent.
        if (id == "fmt " && len >= 16) {
            fmt = true;
            w.format = Le16(s, at + 8);
            w.channels = Le16(s, at + 10);
            w.rate = static_cast<int>(Le32(s, at + 12));
            w.bits = Le16(s, at + 22);
        } else if (id == "data") {
            w.dataBytes = len;
            // One sample needs two bytes; with less, first and last keep their zeros.
            if (len >= 2) {
                w.first = static_cast<std::int16_t>(Le16(s, at + 8));
                w.last = static_cast<std::int16_t>(Le16(s, at + 8 + len - 2));
            }
        }
        // Chunks are padded to an even length, and the stored length leaves the padding out: a
        // length of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    // Both parts are required, in whichever order they appear in the file.
    w.ok = fmt && w.dataBytes > 0;
    if (!w.ok) w.error = "no fmt or empty data chunk";
    return w;
}

// The name is the file name without folder and extension. music selects the length limits and adds
// the loop check.
struct Clip {
    const char* name;
    bool music;
};

// Interface sounds by UIEffect, the board, the eight projectile kinds, hits and deaths, music.
constexpr Clip kClips[] = {
    {"Click_1", false},
    {"Click_2", false},
    {"Click_3", false},
    {"TowerStar", false},
    {"BossComing", false},
    {"OpenBox", false},
    {"OpenBoxCard", false},
    {"StarUPNum", false},
    {"StarUPStar", false},
    {"TowerPosMax", false},
    {"GameSuccess", false},
    {"GameFailed", false},
    {"UnlockPos", false},
    {"Skill_Lighting", false},
    {"Skill_Fire", false},
    {"Skill_Cold", false},
    {"pickup", false},
    {"takeDown", false},
    {"born", false},
    {"merge", false},
    {"platformFull", false},
    {"shoot_BezierBullet", false},
    {"shoot_DisperseBullet", false},
    {"shoot_SacredSanctionBullet", false},
    {"shoot_SatelliteBullet", false},
    {"shoot_EffectBullet", false},
    {"shoot_EffectLastBullet", false},
    {"shoot_ElectronicBullet", false},
    {"shoot_LineRenderBullet", false},
    {"hit", false},
    {"hit_critical", false},
    {"hit_bomb", false},
    {"enemy_death", false},
    {"boss_death", false},
    {"coin", false},
    {"skill_ready", false},
    {"UIBgm", true},
    {"BGM2", true},
};

TEST(SoundFiles, EveryClipIsShortMonoPcmAndTheMusicLoops) {
    for (const Clip& clip : kClips) {
        SCOPED_TRACE(clip.name);
        const fs::path path = kData / "Sounds" / (std::string(clip.name) + ".wav");
        ASSERT_TRUE(fs::is_regular_file(path));
        const WavInfo w = ReadWav(path);
        // Ends the whole test at the first unreadable clip, so later clips in the table are not
        // examined until it is repaired.
        ASSERT_TRUE(w.ok) << w.error;
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        // Two bytes per sample at 22050 samples give 44100 bytes per second, so a 20-second track
        // holds 882000 bytes. The formula is valid only for the mono 16-bit format checked just
        // above.
        const double seconds = w.dataBytes / (2.0 * 22050);
        if (clip.music) {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            EXPECT_LT(fs::file_size(path), 2u * 1024 * 1024);
            // A seamless loop: the last sample leads smoothly into the first.
            EXPECT_LT(std::abs(w.last - w.first), 3000) << w.first << " -> " << w.last;
        } else {
            EXPECT_LE(seconds, 3.0);
        }
    }
}

TEST(SoundFiles, ArtAndSoundStayWithinTheSizeBudget) {
    std::uintmax_t total = 0;
    for (const char* dir : {"Art", "Sounds"})
        for (const auto& entry : fs::recursive_directory_iterator(kData / dir))
            if (entry.is_regular_file()) total += entry.file_size();
    // The limit is 15 MiB for both folders together, counting every regular file and not just
    // pictures and clips.
    EXPECT_LT(total, 15u * 1024 * 1024);
}

TEST(ArtGenerators, CommittedFilesMatchTheirGenerators) {
    // The message names the command that rewrites the files, which is the same script without
    // --check.
    EXPECT_EQ(RunTool("draw_art.py"), 0) << "run python3 tools/draw_art.py";
    EXPECT_EQ(RunTool("synth_sounds.py"), 0) << "run python3 tools/synth_sounds.py";
    EXPECT_EQ(RunTool("draw_card_art.py"), 0) << "run python3 tools/draw_card_art.py";
    // Must stay after the other checks: GTEST_SKIP leaves the test at once, and only pick_icons.py
    // depends on the installed icon set.
    if (!fs::is_regular_file(fs::path(MD_SOURCE_DIR) /
                             "node_modules/@iconify-json/fluent-emoji-flat/icons.json"))
        GTEST_SKIP() << "icon set not installed (npm install); pick_icons.py not checked";
    EXPECT_EQ(RunTool("pick_icons.py"), 0) << "run python3 tools/pick_icons.py";
}

// Kept apart from the art generators, so a skip there for want of the icon set does not mark these
// checks as skipped.
TEST(SceneGenerators, CommittedScenesAndTemplatesMatchTheirGenerators) {
    EXPECT_EQ(RunTool("gen_scenes.py"), 0) << "run python3 tools/gen_scenes.py";
    EXPECT_EQ(RunTool("gen_combat.py"), 0) << "run python3 tools/gen_combat.py";
    EXPECT_EQ(RunTool("gen_card_pages.py"), 0) << "run python3 tools/gen_card_pages.py";
}

}  // namespace
