#pragma once
// Text forms shared by the card, tool and technology pages.

#include <string>
#include <string_view>

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

// "have/need"; when short, the owned part is wrapped in red markup.
[[nodiscard]] std::string CountText(long long have, long long need);
// CountText on `label`, drawn red as a whole when short (the renderer drops markup colours).
void SetCountText(engine::Text* label, long long have, long long need);
// A picture by image name through the image manager; empty without one.
[[nodiscard]] std::string SpriteOf(engine::World& world, std::string_view name);
// The picture of a name the image manager lists; empty for a name it does not know.
[[nodiscard]] std::string KnownSprite(engine::World& world, std::string_view name);

}  // namespace game
