#pragma once
// Small helpers the store and reward pages share: translated texts, image names resolved to
// pictures, the player's level and the reward pop-up of the store's reward map.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Image;
class World;
}  // namespace engine

namespace game {

struct PaidAward;

namespace store_ui {

[[nodiscard]] std::string Tr(engine::World& world, std::string_view key);
// The translated pattern with "{0}" replaced by `argument`.
[[nodiscard]] std::string TrFormat(engine::World& world, std::string_view key, std::string_view argument);
void SetText(engine::Text* label, std::string text);
void SetActive(engine::GameObject* go, bool on);
// The picture of an image name (the image manager's table), or the default picture.
[[nodiscard]] std::string Sprite(std::string_view name);
void SetSprite(engine::Image* image, std::string_view name);
// The quality frame behind a reward, 0 to 3.
[[nodiscard]] std::string QualityFrame(int quality);
[[nodiscard]] int PlayerLevel();
// ⌈level × 0.2⌉: the free gold entry's multiplier.
[[nodiscard]] int GoldMultiplier();
// Lists the paid lines in the store's reward map and shows the reward pop-up.
void ShowPaid(const std::vector<PaidAward>& paid);
// Plays an interface sound through the page hooks.
void PlayClick(engine::World& world);

}  // namespace store_ui
}  // namespace game
