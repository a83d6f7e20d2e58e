#pragma once
// Images by name for every page: the scene's image lists merged into one map, with a default
// image for names it does not know. An image is a data path to a texture.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"

namespace game {

// One entry of an image list: its name and its texture path.
struct SpriteRef {
    std::string name;
    std::string path;
};

class ImageManager final : public Singleton<ImageManager> {
  public:
    static constexpr std::string_view kTypeName = "ImageManager";

    std::map<std::string, std::string, std::less<>> spriteDic;
    std::vector<SpriteRef> mainIcons;
    std::vector<SpriteRef> storeIcons;
    std::vector<SpriteRef> technologyIcons;
    std::vector<SpriteRef> currencyIcons;
    std::vector<SpriteRef> towerIcons;
    std::string defaultSprite;

    // The texture path of that name, or defaultSprite.
    [[nodiscard]] const std::string& GetSprite(std::string_view name) const;
    // Merges the five lists in the order main, store, currency, technology, tower; a name met
    // twice keeps its first image.
    void BuildSpriteDic();

    // Built at once, so pages can ask as soon as the manager exists.
    void Awake() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
