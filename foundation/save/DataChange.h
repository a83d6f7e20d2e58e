#pragma once
// Text helpers for saved values: "id_count" pairs, separated number lists, and records kept
// under "DATAS_" + name. Pieces that do not parse are logged and skipped.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/SaveFields.h"
#include "platform/KeyValueStore.h"

namespace game {

class DataChange {
  public:
    static constexpr std::string_view kJsonKeyPrefix = "DATAS_";

    // 8192, 100 -> "8192_100".
    [[nodiscard]] static std::string DataIntToString(int id, int count);
    // One text per index of the shorter array (a length mismatch is logged).
    [[nodiscard]] static std::vector<std::string> DataArrIntToString(std::span<const int> ids,
                                                                     std::span<const int> counts);
    // The reverse; false when any text was not "int_int" (those are skipped).
    static bool DataStringToInt(std::span<const std::string> strArr, std::vector<int>& ids,
                                std::vector<int>& counts);

    [[nodiscard]] static std::vector<int> StringToIntArray(std::string_view str, char c);
    [[nodiscard]] static std::vector<float> StringToFloatArray(std::string_view str, char c);
    [[nodiscard]] static std::vector<int> StringToIntList(std::string_view str, char c) {
        return StringToIntArray(str, c);
    }
    [[nodiscard]] static std::vector<float> StringToFloatList(std::string_view str, char c) {
        return StringToFloatArray(str, c);
    }

    // Split at `c`, each piece converted to T (int, int64, float, double, bool, string).
    template <class T>
    [[nodiscard]] static std::vector<T> CovertData(std::string_view str, char c) {
        std::vector<T> out;
        for (std::string_view piece : Split(str, c)) {
            T value{};
            if (Convert(piece, value))
                out.push_back(std::move(value));
            else
                LogBadPiece(str, piece);
        }
        return out;
    }
    template <class T>
    [[nodiscard]] static std::vector<T> CovertListData(std::string_view str, char c) {
        return CovertData<T>(str, c);
    }

    template <SaveRecord T>
    static void SaveToJson(std::string_view name, const T& t) {
        if (platform::KeyValueStore* store = PlayerSaveTool::Store())
            store->SetString(JsonKey(name), RecordToText(t));
    }
    // An absent or empty value leaves `t` as it is.
    template <SaveRecord T>
    static void ParseJson(std::string_view name, T& t) {
        const std::optional<std::string> text = ReadJsonText(name);
        if (!text || text->empty()) return;
        if (std::optional<T> record = RecordFromText<T>(*text, JsonKey(name))) t = std::move(*record);
    }
    // Records one per line.
    template <SaveRecord T>
    static void SaveToJson(std::string_view name, const std::vector<T>& list) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) text += '\n';
            text += RecordToText(list[i]);
        }
        if (platform::KeyValueStore* store = PlayerSaveTool::Store()) store->SetString(JsonKey(name), text);
    }
    template <SaveRecord T>
    [[nodiscard]] static std::vector<T> ParseJson(std::string_view name) {
        std::vector<T> out;
        const std::optional<std::string> text = ReadJsonText(name);
        if (!text) return out;
        for (std::string_view line : Split(*text, '\n')) {
            if (line.empty()) continue;
            if (std::optional<T> record = RecordFromText<T>(line, JsonKey(name)))
                out.push_back(std::move(*record));
        }
        return out;
    }

    // Deep copy through the record's text form.
    template <SaveRecord T>
    [[nodiscard]] static T Clone(const T& obj) {
        T copy{};
        RecordFromJson(RecordToJson(obj), copy, "Clone");
        return copy;
    }

    [[nodiscard]] static std::string JsonKey(std::string_view name) {
        return std::string(kJsonKeyPrefix) + std::string(name);
    }

    // Pieces between separators; an empty text gives none.
    [[nodiscard]] static std::vector<std::string_view> Split(std::string_view str, char c);

    static bool Convert(std::string_view text, int& out);
    static bool Convert(std::string_view text, std::int64_t& out);
    static bool Convert(std::string_view text, float& out);
    static bool Convert(std::string_view text, double& out);
    static bool Convert(std::string_view text, bool& out);
    static bool Convert(std::string_view text, std::string& out);

  private:
    static std::optional<std::string> ReadJsonText(std::string_view name);
    static void LogBadPiece(std::string_view text, std::string_view piece);
};

}  // namespace game
