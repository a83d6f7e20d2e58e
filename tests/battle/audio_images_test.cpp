// Images by name: the shipped lists and the merge rule for names met twice.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "battle/effects/ImageManager.h"
#include "battle/flow/BattleScene.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "tests/support/GameTestWorld.h"

namespace {

// Looks up sprites by name in an image manager made in two ways. One test takes the shared
// instance and compares it with the shipped list on disk; the other builds a manager from JSON
// text, which lets it plant duplicates and bad entries. The world registers the component types
// first, since both ways need the manager's type to be known.
struct ImageWorld : test_support::GameTestWorld {
    ImageWorld() { game::RegisterBattleFlowComponents(world->registry()); }
};

TEST(ImageManager, TheShippedListsNameEveryIconOnceAndUnknownNamesGetTheDefault) {
    ImageWorld w;
    // Capturing starts before Instance makes the manager, because duplicates are logged while the
    // lists are merged.
    platform::LogCapture log;
    const game::ImageManager& images = *game::ImageManager::Instance();
    EXPECT_FALSE(log.Contains("this image have Add"));

    std::ifstream file(std::string(MD_DATA_DIR) + "/Art/icons.json");
    std::stringstream text;
    text << file.rdbuf();
    const platform::Json icons = platform::Json::parse(text.str())["icons"];
    // With an empty list the loop would compare nothing and still pass.
    ASSERT_FALSE(icons.empty());
    for (const auto& [name, path] : icons.items())
        EXPECT_EQ(images.GetSprite(name), path.get<std::string>()) << name;

    // An empty default would make the two fallback checks below prove nothing.
    ASSERT_FALSE(images.defaultSprite.empty());
    EXPECT_EQ(images.GetSprite("no such image"), images.defaultSprite);
    EXPECT_EQ(images.GetSprite(""), images.defaultSprite);
}

TEST(ImageManager, ANameMetTwiceKeepsTheFirstImageInListOrder) {
    ImageWorld w;
    // Merge order is main, store, currency, technology, tower: "coin" in currency wins over
    // technology although technology is listed first here.
    const char* text = R"({"name": "Images", "components": [{"type": "ImageManager",
        "technologyIcons": ["Art/Tech/coin.svg"],
        "currencyIcons": [{"name": "coin", "path": "Art/Currency/coin.svg"}, null, 7],
        "mainIcons": ["Art/Main/star.svg", {"name": "star", "path": "Art/Other/star.svg"}],
        "defaultSprite": "Art/default.svg"}]})";
    std::string error;
    std::shared_ptr<const engine::ObjectSource> source =
        engine::ParseObjectSource(text, "images.json", error);
    ASSERT_TRUE(source) << error;
    platform::LogCapture log;
    engine::GameObject* object = w.world->resources().Instantiate(source);
    ASSERT_NE(object, nullptr);
    const game::ImageManager& images = *object->GetComponent<game::ImageManager>();

    // A bare path takes its name from the file, so Art/Tech/coin.svg is also called coin and loses
    // to the currency entry.
    EXPECT_EQ(images.GetSprite("coin"), "Art/Currency/coin.svg");
    EXPECT_EQ(images.GetSprite("star"), "Art/Main/star.svg");
    EXPECT_TRUE(log.Contains("coin this image have Add"));
    EXPECT_TRUE(log.Contains("star this image have Add"));
    EXPECT_TRUE(log.Contains("images.json")) << "the entry that is no image is reported";
    // Six entries leave two names: one coin and one star are dropped as repeats, and null and 7
    // add nothing.
    EXPECT_EQ(images.spriteDic.size(), 2u);
}

}  // namespace
