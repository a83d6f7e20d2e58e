#pragma once
// Save records describe their fields once, in declaration order, with a static Fields()
// returning Field(name, &Record::member) entries. Records then write flat JSON objects in
// that order and read them back field by field: a missing field keeps its default, a field
// of the wrong type keeps its default and is logged.
//
//   struct SkillSaveData {
//       int level = 0;
//       int releaseNum = 0;
//       static constexpr auto Fields() {
//           return std::make_tuple(Field("level", &SkillSaveData::level),
//                                  Field("releaseNum", &SkillSaveData::releaseNum));
//       }
//   };
// Supported member types: int, std::int64_t, float, double, bool, std::string, enums (as ints).
// A number or enum field may carry the range it is kept within when read,
// Field("star", &TowerSaveData::star, 0, 100): a stored value outside is clamped and logged.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/Json.h"

namespace game {

template <class R, class M>
struct SaveField {
    std::string_view name;
    M R::*member;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};

template <class R, class M>
constexpr SaveField<R, M> Field(std::string_view name, M R::*member) {
    return {name, member};
}

template <class R, class M>
requires(std::is_arithmetic_v<M> || std::is_enum_v<M>) &&
    (!std::is_same_v<M, bool>)constexpr SaveField<R, M> Field(std::string_view name, M R::*member, double lo,
                                                              double hi) {
    return {name, member, lo, hi};
}

// Stored records above this are refused as damaged: the game's largest is a few hundred bytes.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{64} << 10;

template <class T>
concept SaveRecord = std::default_initializable<T> && requires {
    T::Fields();
};

namespace save_detail {

void WriteValue(platform::Json& out, int value);
void WriteValue(platform::Json& out, std::int64_t value);
void WriteValue(platform::Json& out, float value);
void WriteValue(platform::Json& out, double value);
void WriteValue(platform::Json& out, bool value);
void WriteValue(platform::Json& out, const std::string& value);

bool ReadValue(const platform::Json& in, int& value);
bool ReadValue(const platform::Json& in, std::int64_t& value);
bool ReadValue(const platform::Json& in, float& value);
bool ReadValue(const platform::Json& in, double& value);
bool ReadValue(const platform::Json& in, bool& value);
bool ReadValue(const platform::Json& in, std::string& value);

// "<where>: field '<field>' holds <type>, not <expected>; its default is kept".
void LogFieldError(std::string_view where, std::string_view field, const platform::Json& value,
                   std::string_view expected);
// "<where>: stored record is not a JSON object (<why>)".
void LogRecordError(std::string_view where, std::string_view why);
// "<where>: field '<field>' holds <was>, outside <lo> to <hi>; <now> is used".
void LogRangeError(std::string_view where, std::string_view field, double was, double lo, double hi,
                   double now);

// Keeps `value` within [lo, hi]; a NaN becomes lo. True when it changed.
template <class M>
bool ClampMember(M& value, double lo, double hi, double& was) {
    if constexpr (std::is_enum_v<M>) {
        int raw = static_cast<int>(value);
        const bool changed = ClampMember(raw, lo, hi, was);
        value = static_cast<M>(raw);
        return changed;
    } else if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        was = static_cast<double>(value);
        if (std::isnan(was)) {
            value = static_cast<M>(lo);
            return true;
        }
        if (was < lo) {
            value = static_cast<M>(lo);
            return true;
        }
        if (was > hi) {
            value = static_cast<M>(hi);
            return true;
        }
        return false;
    } else {
        return false;
    }
}

template <class M>
constexpr std::string_view ExpectedName() {
    if constexpr (std::is_same_v<M, bool>)
        return "a boolean";
    else if constexpr (std::is_same_v<M, std::string>)
        return "a string";
    else if constexpr (std::is_floating_point_v<M>)
        return "a number";
    else
        return "an integer";
}

template <class M>
void WriteMember(platform::Json& out, const M& value) {
    if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(std::underlying_type_t<M>) <= sizeof(int), "enums are stored as ints");
        WriteValue(out, static_cast<int>(value));
    } else {
        WriteValue(out, value);
    }
}

template <class M>
bool ReadMember(const platform::Json& in, M& value) {
    if constexpr (std::is_enum_v<M>) {
        int raw = 0;
        if (!ReadValue(in, raw)) return false;
        value = static_cast<M>(raw);
        return true;
    } else {
        return ReadValue(in, value);
    }
}

}  // namespace save_detail

// The record as a flat JSON object, members in declaration order.
template <SaveRecord T>
[[nodiscard]] platform::Json RecordToJson(const T& record) {
    platform::Json out = platform::Json::object();
    std::apply(
        [&](const auto&... field) { (save_detail::WriteMember(out[field.name], record.*field.member), ...); },
        T::Fields());
    return out;
}

// Reads the fields `object` has into `record`; `where` names the source in error lines.
// False when a field was of the wrong type or out of its range (the record then differs
// from what is stored).
template <SaveRecord T>
bool RecordFromJson(const platform::Json& object, T& record, std::string_view where) {
    bool clean = true;
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = object.find(f.name);
                if (it == object.end()) return;
                using M = std::remove_cvref_t<decltype(record.*f.member)>;
                M value = record.*f.member;
                if (!save_detail::ReadMember(*it, value)) {
                    save_detail::LogFieldError(where, f.name, *it, save_detail::ExpectedName<M>());
                    clean = false;
                    return;
                }
                double was = 0;
                if (save_detail::ClampMember(value, f.lo, f.hi, was)) {
                    double now = 0;
                    M copy = value;
                    save_detail::ClampMember(copy, f.lo, f.hi, now);
                    save_detail::LogRangeError(where, f.name, was, f.lo, f.hi, now);
                    clean = false;
                }
                record.*f.member = std::move(value);
            };
            (readOne(field), ...);
        },
        T::Fields());
    return clean;
}

template <SaveRecord T>
[[nodiscard]] std::string RecordToText(const T& record) {
    return platform::DumpJson(RecordToJson(record));
}

// nullopt (logged with `where`) when the text is not a JSON object or is larger than
// kMaxRecordBytes. `clean` (when given) turns false when the record read differs from the text.
template <SaveRecord T>
[[nodiscard]] std::optional<T> RecordFromText(std::string_view text, std::string_view where,
                                              bool* clean = nullptr) {
    if (clean != nullptr) *clean = false;
    if (text.size() > kMaxRecordBytes) {
        save_detail::LogRecordError(where, std::to_string(text.size()) + " bytes, more than the " +
                                               std::to_string(kMaxRecordBytes) + " a record may have");
        return std::nullopt;
    }
    std::string error;
    std::optional<platform::Json> json = platform::ParseJson(text, &error);
    if (!json) {
        save_detail::LogRecordError(where, error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        save_detail::LogRecordError(where,
                                    std::string("found ") + std::string(platform::JsonTypeName(*json)));
        return std::nullopt;
    }
    T record{};
    const bool read = RecordFromJson(*json, record, where);
    if (clean != nullptr) *clean = read;
    return record;
}

}  // namespace game
