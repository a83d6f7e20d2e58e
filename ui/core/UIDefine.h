#pragma once
// Enumerations and constants shared by the page manager, the pages and their users.

#include <string_view>

namespace game {

// Layer of a page; later layers draw above earlier ones.
enum class PageType : int { Main = 0, Popup = 1, System = 2 };
inline constexpr int kPageLayerCount = 3;

enum class UIPageState : int { IDLE = 1, SHOW = 2, HIDE = 3, CLOSE = 4 };

// Look of a pooled button (the boost buttons switch between them).
enum class ButtonState : int { Normal = 0, UnlockMessage = 1, Unlock = 2 };

namespace UIDefine {
inline constexpr std::string_view LanguageKEY = "LANGUAGE_KEY";
inline constexpr std::string_view TimeManageKey = "TIME_MANAGE_KEY";
inline constexpr int Technology_Unlock_Level = 50;
inline constexpr int Daily_Task_Unlock_Level = 30;
}  // namespace UIDefine

inline constexpr std::string_view UIPageURL = "UI/UIPage/";
inline constexpr std::string_view UIPOOL_PATH = "UI/UIPoolChild/";
// Store key of the reserved-strip mode (int 1 on, 0 off).
inline constexpr std::string_view kIsOtherUIKey = "isOtherUI";
// Top of the page area in reserved-strip mode, as a fraction of the screen height.
inline constexpr float kReservedStripTop = 0.94f;

}  // namespace game
