/*
 * Reads five image lists from the component data and merges them into one map from name to texture
 * path. Load has to run before Awake, which builds the map; if a list changes later,
 * BuildSpriteDic must be called again before GetSprite sees it.
 */
#include "battle/effects/ImageManager.h"

#include "engine/core/ComponentReader.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace game {

namespace {

// "Art/icons/coin.svg" -> "coin".
std::string StemOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

// Entries are a path (named after its file) or {"name": ..., "path": ...}; null is an empty
// slot. Anything else is a data fault, logged and left empty.
std::vector<SpriteRef> ReadSprites(engine::ComponentReader& reader, std::string_view key) {
    std::vector<SpriteRef> out;
    const platform::Json& list = reader.Json(key);
    if (list.is_null()) return out;
    if (!list.is_array()) {
        reader.Error(key, "expected a list of images");
        return out;
    }
    for (const platform::Json& entry : list) {
        SpriteRef sprite;
        if (entry.is_string()) {
            sprite.path = entry.get<std::string>();
            sprite.name = StemOf(sprite.path);
        } else if (entry.is_object() && entry.value("path", platform::Json()).is_string()) {
            // The condition above has already shown that "path" exists and is a string, so it can
            // be read directly.
            sprite.path = entry["path"].get<std::string>();
            const platform::Json& name = entry.value("name", platform::Json());
            // A missing or non-string name falls back to the file name, as for a plain path.
            sprite.name = name.is_string() ? name.get<std::string>() : StemOf(sprite.path);
        } else if (!entry.is_null()) {
            reader.Error(key, "an entry is neither a path nor {\"name\", \"path\"}; it is skipped");
        }
        // Null and faulty entries are added as empty sprites, so later entries keep their position
        // in the list.
        out.push_back(std::move(sprite));
    }
    return out;
}

}  // namespace

// Returns a reference into the map or to defaultSprite. BuildSpriteDic clears the map, so copy the
// string if it must outlast a rebuild.
const std::string& ImageManager::GetSprite(std::string_view name) const {
    auto it = spriteDic.find(name);
    return it == spriteDic.end() ? defaultSprite : it->second;
}

void ImageManager::BuildSpriteDic() {
    spriteDic.clear();
    for (const auto* list : {&mainIcons, &storeIcons, &currencyIcons, &technologyIcons, &towerIcons}) {
        for (const SpriteRef& sprite : *list) {
            // Drops the empty slots that ReadSprites keeps.
            if (sprite.name.empty() || sprite.path.empty()) continue;
            if (!spriteDic.emplace(sprite.name, sprite.path).second)
                platform::LogError(sprite.name + " this image have Add");
        }
    }
}

void ImageManager::Awake() {
    BuildSpriteDic();
}

void ImageManager::Load(engine::ComponentReader& reader) {
    mainIcons = ReadSprites(reader, "mainIcons");
    storeIcons = ReadSprites(reader, "storeIcons");
    technologyIcons = ReadSprites(reader, "technologyIcons");
    currencyIcons = ReadSprites(reader, "currencyIcons");
    towerIcons = ReadSprites(reader, "towerIcons");
    defaultSprite = reader.String("defaultSprite", defaultSprite);
}

}  // namespace game
