/*
 * Supplies the untemplated half of the save tool: key building, store access, list joining and the
 * location texts used in log messages. The load and save templates in the header turn records into
 * text and pass it through ReadText, WriteText and WriteBack. Store access goes through Store(),
 * which looks up the current world on each call, so outside a world writes do nothing and reads
 * find nothing.
 */
#include "foundation/save/PlayerSaveTool.h"

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

std::string PlayerSaveTool::KeyWithId(std::string_view key, int id) {
    return std::string(key) + std::to_string(id);
}

platform::KeyValueStore* PlayerSaveTool::Store() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) {
        platform::LogError("PlayerSaveTool used outside any world; nothing is read or written");
        return nullptr;
    }
    return &world->store();
}

// Sets the value without calling Save on the store, unlike SaveBoxCounters, which does so after
// each write.
void PlayerSaveTool::WriteText(std::string_view key, const std::string& text) {
    if (platform::KeyValueStore* store = Store()) store->SetString(key, text);
}

void PlayerSaveTool::WriteBack(std::string_view key, const std::string& text) {
    platform::KeyValueStore* store = Store();
    if (store == nullptr) return;
    store->SetString(key, text);
    platform::LogWarning("save key \"" + std::string(key) + "\" was damaged; written back as " + text);
}

std::optional<std::string> PlayerSaveTool::ReadText(std::string_view key) {
    platform::KeyValueStore* store = Store();
    if (store == nullptr || !store->HasKey(key)) return std::nullopt;
    return store->GetString(key);
}

void PlayerSaveTool::SaveInitFirst(std::string_view key) {
    if (platform::KeyValueStore* store = Store()) store->SetInt(std::string(key) + "First", 1);
}

// An unset flag reads as 0 and counts as a first run, until SaveInitFirst stores 1. Without a
// store the answer is false, so first-run work is not started outside a world.
bool PlayerSaveTool::LoadInitFirst(std::string_view key) {
    platform::KeyValueStore* store = Store();
    return store != nullptr && store->GetInt(std::string(key) + "First", 0) == 0;
}

std::string PlayerSaveTool::JoinList(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += kListSeparator;
        // Outside strings JSON never holds '#', so escaping every one keeps the text valid.
        for (char c : pieces[i]) {
            if (c == kListSeparator)
                out += "\\u0023";
            else
                out += c;
        }
    }
    return out;
}

// Returns views into `text`, which must outlive them. Empty text gives no pieces, matching what
// JoinList writes for an empty list, while "a##b" gives "a", "" and "b".
std::vector<std::string_view> PlayerSaveTool::SplitList(std::string_view text) {
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = text.find(kListSeparator, start);
        out.push_back(
            text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return out;
}

std::string PlayerSaveTool::StoreWhere(std::string_view key) {
    return "save key \"" + std::string(key) + "\"";
}

// `piece` is the zero-based position among all split pieces, counting the empty ones that
// LoadListData skips.
std::string PlayerSaveTool::ListWhere(std::string_view key, std::size_t piece) {
    return "save key \"" + std::string(key) + "\" piece " + std::to_string(piece);
}

}  // namespace game
