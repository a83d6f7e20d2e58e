#pragma once
// Game-wide constants and the physics layer numbers used by pointer casts and collisions.

#include <array>
#include <string_view>

namespace game {

namespace Constant {

// log base 1.5 of 10: tower level divisor in the damage and enemy strength formulas.
inline constexpr float LOG_1P5_TO_10 = 5.6788740158081055f;
// log base 1.1 of 10: level divisor of enemy strength.
inline constexpr float LOG_1P1_TO_10 = 24.158849716186523f;
// log base 1.14 of 10: level-within-five divisor of enemy strength.
inline constexpr float LOG_1P14_TO_10 = 17.573200225830078f;
// Seconds between two automatic merges.
inline constexpr float AUTOMERGE_INTERVAL = 0.2f;
inline constexpr int TOWER_TYPES = 4;
inline constexpr int TOWER_NUMBERS = 4;
// Last level of the configured chapters; the endless chapters begin above it.
inline constexpr int MAX_LEVEL = 1950;
// Configured chapters; endless chapters are numbered from MAX_CHAPTER + 1.
inline constexpr int MAX_CHAPTER = 20;
// Scenes cycled by the endless chapters.
inline constexpr std::array<std::string_view, 5> SCENE_NAME = {"YongChi_1", "BingYuan", "GongChang",
                                                               "TaiKong", "JiaoWai"};
inline constexpr std::string_view SPECIALSCENE_COIN = "Orgrimmar1";
inline constexpr std::string_view SPECIALSCENE_CHALLENGE = "Orgrimmar2";
inline constexpr std::string_view SPECIALSCENE_PVP = "JinBiGuan";

}  // namespace Constant

namespace PhysicsLayer {

inline constexpr int PLATFORM = 9;
inline constexpr int TRASH = 10;
inline constexpr int TOWER = 11;
inline constexpr int PLANE = 12;
inline constexpr int ENEMY = 13;

}  // namespace PhysicsLayer

}  // namespace game
