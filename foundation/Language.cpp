/*
 * Translates keys into the chosen language and keeps labels in step with it. Each world has its
 * own state: first use picks the language from the store or the device and builds a key-to-text
 * map from the config rows. SetLanguage saves a new choice, rebuilds that map and then runs the
 * registered callbacks. UIText registers its Refresh while enabled; Refresh looks up its parts,
 * joins them, fills in an optional argument and hands the result to the Text.
 */
#include "foundation/Language.h"

#include <cctype>
#include <unordered_set>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

struct LanguageManager::State {
    bool started = false;
    std::unordered_map<std::string, std::string> languageDic;
    LanguageType languageType = LanguageType::English;
    CallbackList translateActions;
    // Keys already reported as missing from a language's column.
    std::unordered_set<std::string> missingLogged;
};

namespace {

LanguageType MapSystemLanguage(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional:
            return LanguageType::Chinese;
        case engine::SystemLanguage::Japanese:
            return LanguageType::TrChinese;
        default:
            return LanguageType::English;
    }
}

bool IsLanguageType(int value) {
    return value >= 0 && value <= 2;
}

// A stored choice beats the device language. A number outside 0 to 2, say 7, is logged and passed
// over but stays in the store until SetLanguage overwrites it.
void ChooseStartLanguage(engine::World& world, LanguageType& type) {
    platform::KeyValueStore& store = world.store();
    if (store.HasKey(LanguageManager::LANGUAGE_KEY)) {
        const int stored = store.GetInt(LanguageManager::LANGUAGE_KEY, -1);
        if (IsLanguageType(stored)) {
            type = static_cast<LanguageType>(stored);
            return;
        }
        platform::LogError("LANGUAGE_KEY holds " + std::to_string(stored) +
                           ", which is no language; the device language is used");
    }
    type = LanguageManager::FromSystemLanguage(world.systemLanguage());
}

void RebuildDictionary(engine::World& world, LanguageType type,
                       std::unordered_map<std::string, std::string>& dic,
                       std::unordered_set<std::string>& missingLogged) {
    dic.clear();
    ConfigMgr* config = ConfigMgr::Instance(world);
    // Without a config the map stays empty and Translate hands back the keys themselves; Started
    // does not try again, so it takes ListToDic or SetLanguage to fill it.
    if (config == nullptr) return;
    for (const LanguageData& row : config->languages.mDataList) {
        const std::string& text = LanguageManager::GetType(row, type);
        // GetType returns a reference into the row, so equal addresses mean English is the column
        // in use; an empty English text is then stored as it is, without a report.
        if (&text != &row.English && text.empty()) {
            // An untranslated key still reads, in English; said once per key and language.
            if (missingLogged.insert(std::to_string(static_cast<int>(type)) + ":" + row.Key).second)
                platform::LogError("LanguageManager: \"" + row.Key + "\" has no text in language " +
                                   std::to_string(static_cast<int>(type)) + "; English is shown");
            dic.try_emplace(row.Key, row.English);
            continue;
        }
        dic.try_emplace(row.Key, text);  // the first row of a key wins
    }
}

struct UITextFonts {
    FontProvider provider;
};

}  // namespace

LanguageType LanguageManager::FromSystemLanguage(engine::SystemLanguage language) {
    return MapSystemLanguage(language);
}

// Starts the state on first use. The flag is set before the work, so a nested call made while the
// map is built gets the state as it stands instead of starting over.
LanguageManager::State& LanguageManager::Started(engine::World& world) {
    State& state = world.Slot<State>();
    if (!state.started) {
        state.started = true;
        ChooseStartLanguage(world, state.languageType);
        RebuildDictionary(world, state.languageType, state.languageDic, state.missingLogged);
    }
    return state;
}

LanguageManager::State* LanguageManager::Current() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) {
        platform::LogError("LanguageManager used outside any world");
        return nullptr;
    }
    return &Started(*world);
}

LanguageType LanguageManager::curLanguageType() {
    State* s = Current();
    return s ? s->languageType : LanguageType::English;
}

void LanguageManager::SetCurLanguageType(LanguageType type) {
    SetLanguage(type);
}

// Picks the language again but leaves the map and the shown labels alone; the texts change over
// with ListToDic or SetLanguage.
void LanguageManager::Init() {
    if (State* s = Current()) ChooseStartLanguage(*CurrentWorld(), s->languageType);
}

// Refills the map without running the callbacks, so labels keep their old text until their next
// Refresh.
void LanguageManager::ListToDic() {
    if (State* s = Current())
        RebuildDictionary(*CurrentWorld(), s->languageType, s->languageDic, s->missingLogged);
}

void LanguageManager::SetLanguage(LanguageType type) {
    State* s = Current();
    if (s == nullptr) return;
    if (!IsLanguageType(static_cast<int>(type))) {
        platform::LogError("SetLanguage: " + std::to_string(static_cast<int>(type)) +
                           " is no language; ignored");
        return;
    }
    s->languageType = type;
    CurrentWorld()->store().SetInt(LANGUAGE_KEY, static_cast<int>(type));
    // The map has to be rebuilt before the callbacks run, because UIText::Refresh reads it at
    // once; the other way round labels would show the previous language.
    RebuildDictionary(*CurrentWorld(), s->languageType, s->languageDic, s->missingLogged);
    s->translateActions.Invoke();
}

std::string LanguageManager::Translate(std::string_view str) {
    if (str.empty()) return {};
    engine::World* world = CurrentWorld();
    if (world == nullptr) {
        platform::LogError("LanguageManager used outside any world");
        return std::string(str);
    }
    return Translate(*world, str);
}

// A string that is no key comes back unchanged, which lets callers pass plain text such as a
// number through the same path.
std::string LanguageManager::Translate(engine::World& world, std::string_view str) {
    if (str.empty()) return {};
    const State& s = Started(world);
    auto it = s.languageDic.find(std::string(str));
    if (it == s.languageDic.end()) return std::string(str);
    const std::string& text = it->second;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Table texts spell a line break as a backslash and an n; the pair becomes one newline
        // character. A backslash at the very end has no partner and is copied.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool LanguageManager::CheckLanguage(std::string_view key) {
    State* s = Current();
    return s && s->languageDic.contains(std::string(key));
}

const std::string& LanguageManager::GetType(const LanguageData& data) {
    return GetType(data, curLanguageType());
}

// The result refers into data, so it lives no longer than the row; RebuildDictionary also compares
// its address, which a returned copy would defeat.
const std::string& LanguageManager::GetType(const LanguageData& data, LanguageType type) {
    switch (type) {
        case LanguageType::Chinese:
            return data.Chinese;
        case LanguageType::TrChinese:
            return data.TrChinese;
        case LanguageType::English:
            break;
    }
    return data.English;
}

void LanguageManager::Resgiter(const Callback& callback) {
    if (State* s = Current()) s->translateActions.AddUnique(callback);
}

void LanguageManager::RemoveAction(const Callback& callback) {
    if (engine::World* world = CurrentWorld()) RemoveAction(*world, callback);
}

void LanguageManager::Resgiter(engine::World& world, const Callback& callback) {
    Started(world).translateActions.AddUnique(callback);
}

// Takes the slot directly rather than through Started, so removing a callback does not set off a
// language choice and a map build.
void LanguageManager::RemoveAction(engine::World& world, const Callback& callback) {
    world.Slot<State>().translateActions.Remove(callback);
}

std::size_t LanguageManager::actionCount() {
    State* s = Current();
    return s ? s->translateActions.size() : 0;
}

// Set this before the labels find their Text: the font is assigned in TakeTextControl, and a label
// that already holds its Text does not ask again.
void SetUITextFontProvider(engine::World& world, FontProvider provider) {
    world.Slot<UITextFonts>().provider = std::move(provider);
}

// Puts argument in place of each {0}; {{ and }} give single braces. A width pads: {0,5} with 42
// gives three spaces and then 42, {0,-5} puts the spaces after it. On a lone brace, another index
// or a malformed item it returns false and out keeps its old value.
bool FormatWithArgument(std::string_view pattern, std::string_view argument, std::string& out) {
    std::string result;
    result.reserve(pattern.size() + argument.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                result += '}';
                ++i;
                continue;
            }
            return false;
        }
        if (c != '{') {
            result += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            result += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return false;
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        i = close;
        // Index: only argument 0 exists.
        std::size_t p = 0;
        while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p]))) ++p;
        if (p == 0) return false;
        for (std::size_t k = 0; k < p; ++k)
            if (item[k] != '0') return false;
        while (p < item.size() && item[p] == ' ') ++p;
        int width = 0;
        if (p < item.size() && item[p] == ',') {
            ++p;
            while (p < item.size() && item[p] == ' ') ++p;
            const bool left = p < item.size() && item[p] == '-';
            if (left) ++p;
            const std::size_t digits = p;
            // Stopping at 10000 keeps the width within 99999: 123456 ends at 12345, and the 6 left
            // over fails the check for a colon below.
            while (p < item.size() && std::isdigit(static_cast<unsigned char>(item[p])) && width < 10000)
                width = width * 10 + (item[p++] - '0');
            if (p == digits) return false;
            while (p < item.size() && item[p] == ' ') ++p;
            if (left) width = -width;
        }
        // Whatever follows a colon is accepted and ignored, since the argument is already text:
        // {0:N2} inserts it as it is.
        if (p < item.size() && item[p] != ':') return false;
        const int length = engine::Utf8Length(argument);
        const int pad = (width < 0 ? -width : width) - length;
        if (width > 0 && pad > 0) result.append(static_cast<std::size_t>(pad), ' ');
        result += argument;
        if (width < 0 && pad > 0) result.append(static_cast<std::size_t>(pad), ' ');
    }
    out = std::move(result);
    return true;
}

std::string UIText::TransText() const {
    return m_text ? m_text->text() : std::string();
}

void UIText::SetTransText(std::string text) {
    key = std::move(text);
    headStr.clear();
    lastStr.clear();
    formatStr.clear();
    Refresh();
}

// format is the argument, not the pattern; the pattern is the translated text. With a text of
// "Wave {0}" and format "3" the label reads "Wave 3".
void UIText::SetFormat(std::string textKey, std::string format) {
    key = std::move(textKey);
    formatStr = std::move(format);
    headStr.clear();
    lastStr.clear();
    Refresh();
}

void UIText::SetTxt(std::string textKey, std::string last, std::string head) {
    key = std::move(textKey);
    lastStr = std::move(last);
    headStr = std::move(head);
    Refresh();
}

void UIText::SetColor(engine::Color color) {
    if (m_text == nullptr) TakeTextControl();
    if (m_text) m_text->color = color;
}

// Finds the Text on this object and may give it a font. A miss is logged once per component, and
// not when logMissing is false, so Awake's early look does not use up that one report.
void UIText::TakeTextControl(bool logMissing) {
    m_text = gameObject().GetComponent<engine::Text>();
    if (m_text == nullptr) {
        if (logMissing && !missingLogged_)
            platform::LogError("UIText on '" + gameObject().name() + "' has no Text to show \"" + key + "\"");
        missingLogged_ = missingLogged_ || logMissing;
        return;
    }
    if (!m_text->font.empty() && size == FontSize::Defalut) return;
    const FontProvider& provider = world().Slot<UITextFonts>().provider;
    if (provider) m_text->font = provider(size);
}

void UIText::Refresh() {
    if (m_text == nullptr) TakeTextControl();
    if (m_text == nullptr) return;
    engine::World& w = world();
    std::string text = LanguageManager::Translate(w, headStr) + LanguageManager::Translate(w, key) +
                       LanguageManager::Translate(w, lastStr);
    // The parts are translated one by one and joined first, so {0} may sit in any of them; the
    // argument itself is not translated. Without one, {0} and doubled braces show as written.
    if (!formatStr.empty()) {
        std::string formatted;
        if (FormatWithArgument(text, formatStr, formatted)) {
            text = std::move(formatted);
        } else {
            // A table fault: show the text as it stands rather than nothing.
            platform::LogError("UIText '" + key + "': \"" + text + "\" does not take the one argument \"" +
                               formatStr + "\"; shown unformatted");
        }
    }
    m_text->SetText(std::move(text));
}

// The Text may be added after this component; Refresh looks again and reports it then.
void UIText::Awake() {
    TakeTextControl(false);
}

// The refresh picks up a language change made while this component was disabled and not listening.
void UIText::OnEnable() {
    LanguageManager::Resgiter(world(), Callback::Of(this, &UIText::Refresh));
    Refresh();
}

void UIText::OnDisable() {
    // Needs the same object and method as in OnEnable to match its entry; left behind, the entry
    // could call into a component that is gone.
    LanguageManager::RemoveAction(world(), Callback::Of(this, &UIText::Refresh));
}

void UIText::Load(engine::ComponentReader& reader) {
    key = reader.String("key", key);
    headStr = reader.String("headStr", headStr);
    lastStr = reader.String("lastStr", lastStr);
    formatStr = reader.String("formatStr", formatStr);
    const int sizeValue = reader.Int("size", static_cast<int>(size));
    // The range check comes before the cast, so a bad number is reported and leaves size as it
    // was.
    if (sizeValue >= 0 && sizeValue <= 3)
        size = static_cast<FontSize>(sizeValue);
    else
        reader.Error("size", "is no FontSize (0 to 3)");
}

}  // namespace game
