#pragma once
// Reads and writes save records in the current world's key-value store: one record per key
// (key + decimal id), lists of records joined by "#", and first-run flags (key + "First").
// Stored text that does not read back is a data fault: logged with its key, the default
// record (or, in a list, nothing for that piece) takes its place, and the corrected text is
// written back so the fault is met and logged only once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/save/SaveFields.h"

namespace platform {
class KeyValueStore;
}

namespace game {

class PlayerSaveTool {
  public:
    static constexpr char kListSeparator = '#';

    // "TOWER_DATA_KEY" + 4097 is "TOWER_DATA_KEY4097": the id follows with no separator.
    [[nodiscard]] static std::string KeyWithId(std::string_view key, int id);

    template <SaveRecord T>
    static void SaveData(std::string_view key, int id, const T& data) {
        SaveStringData(KeyWithId(key, id), data);
    }
    template <SaveRecord T>
    [[nodiscard]] static T LoadData(std::string_view key, int id) {
        return LoadStringData<T>(KeyWithId(key, id));
    }

    template <SaveRecord T>
    static void SaveUniqueData(std::string_view key, const T& data) {
        SaveStringData(key, data);
    }
    template <SaveRecord T>
    [[nodiscard]] static T LoadUniqueData(std::string_view key) {
        return LoadStringData<T>(key);
    }

    template <SaveRecord T>
    static void SaveStringData(std::string_view key, const T& data) {
        WriteText(key, RecordToText(data));
    }
    // No record given: the stored value is rewritten as it reads now (a damaged one as the default).
    template <SaveRecord T>
    static void SaveStringData(std::string_view key, const T* data) {
        if (data) {
            SaveStringData(key, *data);
            return;
        }
        SaveStringData(key, LoadStringData<T>(key));
    }

    // A record with default fields when the key is absent (nothing is written) or its text is
    // damaged (the default is written back); a field out of its range is clamped and written back.
    template <SaveRecord T>
    [[nodiscard]] static T LoadStringData(std::string_view key) {
        std::optional<std::string> text = ReadText(key);
        if (!text) return T{};
        bool clean = false;
        std::optional<T> record = RecordFromText<T>(*text, StoreWhere(key), &clean);
        T out = record ? std::move(*record) : T{};
        if (!clean) WriteBack(key, RecordToText(out));
        return out;
    }

    // Records joined by "#", nothing after the last; an empty list writes the empty text.
    template <SaveRecord T>
    static void SaveListData(std::string_view key, const std::vector<T>& datas) {
        std::vector<std::string> pieces;
        pieces.reserve(datas.size());
        for (const T& d : datas) pieces.push_back(RecordToText(d));
        WriteText(key, JoinList(pieces));
    }
    // Empty when the key is absent; pieces that are not records are skipped (logged), and the
    // list is written back without them.
    template <SaveRecord T>
    [[nodiscard]] static std::vector<T> LoadListData(std::string_view key) {
        std::vector<T> out;
        std::optional<std::string> text = ReadText(key);
        if (!text) return out;
        const std::vector<std::string_view> pieces = SplitList(*text);
        bool allClean = true;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].empty()) continue;
            bool clean = false;
            if (std::optional<T> record = RecordFromText<T>(pieces[i], ListWhere(key, i), &clean))
                out.push_back(std::move(*record));
            allClean = allClean && clean;
        }
        if (!allClean) {
            std::vector<std::string> texts;
            texts.reserve(out.size());
            for (const T& d : out) texts.push_back(RecordToText(d));
            WriteBack(key, JoinList(texts));
        }
        return out;
    }

    static void SaveInitFirst(std::string_view key);
    // True on the first run for `key` (its "First" flag is not set yet).
    [[nodiscard]] static bool LoadInitFirst(std::string_view key);

    // The current world's store; nullptr (logged) outside any world.
    [[nodiscard]] static platform::KeyValueStore* Store();

    // Records' texts joined by "#". A "#" inside a text field is written as \u0023, so it
    // never splits a record.
    [[nodiscard]] static std::string JoinList(const std::vector<std::string>& pieces);
    [[nodiscard]] static std::vector<std::string_view> SplitList(std::string_view text);

  private:
    static void WriteText(std::string_view key, const std::string& text);
    // The corrected form of a damaged stored value, logged with its key.
    static void WriteBack(std::string_view key, const std::string& text);
    static std::optional<std::string> ReadText(std::string_view key);
    static std::string StoreWhere(std::string_view key);
    static std::string ListWhere(std::string_view key, std::size_t piece);
};

}  // namespace game
