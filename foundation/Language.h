#pragma once
// Translated texts. LanguageManager holds the current language, the key-to-text dictionary
// and the refresh callbacks of the labels on show; its state lives in the current world and
// starts on first use. UIText is the label component that rebuilds its text when shown and
// when the language changes.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "foundation/Callback.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

struct LanguageData;

enum class LanguageType : int { Chinese = 0, English = 1, TrChinese = 2 };

enum class FontSize : int { Defalut = 0, Min = 1, Normal = 2, Bold = 3 };

class LanguageManager {
  public:
    static constexpr std::string_view LANGUAGE_KEY = "LANGUAGE_KEY";
    // The names offered in the settings drop-down, indexed by LanguageType.
    static constexpr std::array<std::string_view, 3> languageTypeOptionTxt{"简体中文", "English", "繁體中文"};

    [[nodiscard]] static LanguageType curLanguageType();
    // Stores the choice and switches to it.
    static void SetCurLanguageType(LanguageType type);

    // The starting language: the stored choice, else the device's language (not stored).
    static void Init();
    static void ListToDic();
    // Stores `type`, rebuilds the dictionary and refreshes every label on show.
    static void SetLanguage(LanguageType type);
    // Empty for empty; a key the table lacks comes back unchanged; "\n" pairs become line feeds.
    [[nodiscard]] static std::string Translate(std::string_view str);
    [[nodiscard]] static bool CheckLanguage(std::string_view key);
    // The column of the current language; the dictionary falls back to English where it is empty.
    [[nodiscard]] static const std::string& GetType(const LanguageData& data);
    [[nodiscard]] static const std::string& GetType(const LanguageData& data, LanguageType type);
    // Adds the refresh unless an equal one (same object and method) is listed.
    static void Resgiter(const Callback& callback);
    static void RemoveAction(const Callback& callback);
    [[nodiscard]] static std::size_t actionCount();

    // The same in a given world (components use their own, which outlives any scope).
    [[nodiscard]] static std::string Translate(engine::World& world, std::string_view str);
    static void Resgiter(engine::World& world, const Callback& callback);
    // Never starts the state: nothing can be listed before it started.
    static void RemoveAction(engine::World& world, const Callback& callback);

    // The device language mapped to ours: Chinese of any script -> Chinese, Japanese ->
    // TrChinese, anything else -> English.
    [[nodiscard]] static LanguageType FromSystemLanguage(engine::SystemLanguage language);

  private:
    struct State;
    // The current world's state, started on first use; nullptr (logged) outside any world.
    static State* Current();
    static State& Started(engine::World& world);
};

// Font names behind the FontSize choices; set by the interface's page manager per world.
using FontProvider = std::function<std::string(FontSize)>;
void SetUITextFontProvider(engine::World& world, FontProvider provider);

class UIText : public engine::Component {
  public:
    FontSize size = FontSize::Defalut;
    engine::Text* m_text = nullptr;
    std::string key;
    std::string headStr;
    std::string lastStr;
    std::string formatStr;  // the "{0}" argument; empty: no formatting

    [[nodiscard]] std::string TransText() const;
    // key = text; head, last and format emptied; refreshed.
    void SetTransText(std::string text);
    void SetFormat(std::string textKey, std::string format);
    // Keeps the format argument.
    void SetTxt(std::string textKey, std::string last = {}, std::string head = {});
    void SetColor(engine::Color color);
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void TakeTextControl(bool logMissing = true);
    bool missingLogged_ = false;
};

// Replaces "{0}" with `argument` ("{{" and "}}" are literal braces; ",width" aligns, ":fmt"
// is ignored for text). False, with `out` untouched, when the pattern is malformed or names
// another argument.
bool FormatWithArgument(std::string_view pattern, std::string_view argument, std::string& out);

}  // namespace game
