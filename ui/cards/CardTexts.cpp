/*
 * Builds the "have/need" texts and picture lookups that the card pop-ups share.
 */
#include "ui/cards/CardTexts.h"

#include "battle/effects/ImageManager.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

const engine::Color kShortColor{1.0f, 0.32f, 0.32f, 1};

}  // namespace

// Having exactly enough is not short: 5 of 5 gives plain "5/5", while 3 of 5 wraps only the 3.
std::string CountText(long long have, long long need) {
    const std::string owned = std::to_string(have);
    const std::string needed = std::to_string(need);
    if (have < need) return "<color=red>" + owned + "</color>/" + needed;
    return owned + "/" + needed;
}

void SetCountText(engine::Text* label, long long have, long long need) {
    if (label == nullptr) return;
    label->SetText(CountText(have, need));
    // The colour is set in both cases, so a label that was red turns white once enough is owned.
    label->color = have < need ? kShortColor : engine::Color::White();
}

std::string SpriteOf(engine::World& world, std::string_view name) {
    const ImageManager* images = ImageManager::Instance(world);
    return images ? images->GetSprite(name) : std::string();
}

std::string KnownSprite(engine::World& world, std::string_view name) {
    const ImageManager* images = ImageManager::Instance(world);
    // The list is checked first, so callers can test for an empty result and choose another
    // picture.
    if (images == nullptr || images->spriteDic.find(name) == images->spriteDic.end()) return {};
    return images->GetSprite(name);
}

}  // namespace game
