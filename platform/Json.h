#pragma once
// JSON for configuration tables, save records and device answers. Member order is kept as
// written, so records serialise in declaration order and files round-trip unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// Parses `text`; never throws. On failure returns nullopt and, when `error` is given, says
// where and why. Nesting deeper than kMaxJsonDepth is refused.
inline constexpr int kMaxJsonDepth = 256;
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact (indent < 0) or indented text; never throws (invalid UTF-8 is replaced).
std::string DumpJson(const Json& value, int indent = -1);

// Conversions of one value. False on a type mismatch, with `out` unchanged. An int accepts
// an integral number within range (3 and 3.0, not 3.5); a float accepts any number.
bool JsonToInt(const Json& value, int& out);
bool JsonToInt64(const Json& value, std::int64_t& out);
bool JsonToFloat(const Json& value, float& out);
bool JsonToDouble(const Json& value, double& out);
bool JsonToBool(const Json& value, bool& out);
bool JsonToString(const Json& value, std::string& out);

// Typed member reads. A missing member (or a non-object) gives the fallback quietly; a
// member of the wrong type gives the fallback and is reported: appended to `error` (one
// line per fault) when given, else logged as an error.
int JsonGetInt(const Json& object, std::string_view key, int fallback, std::string* error = nullptr);
std::int64_t JsonGetInt64(const Json& object, std::string_view key, std::int64_t fallback,
                          std::string* error = nullptr);
float JsonGetFloat(const Json& object, std::string_view key, float fallback, std::string* error = nullptr);
double JsonGetDouble(const Json& object, std::string_view key, double fallback, std::string* error = nullptr);
bool JsonGetBool(const Json& object, std::string_view key, bool fallback, std::string* error = nullptr);
std::string JsonGetString(const Json& object, std::string_view key, std::string_view fallback = {},
                          std::string* error = nullptr);
// The member when it is an object (an array); nullptr when missing, reported when of another type.
const Json* JsonGetObject(const Json& object, std::string_view key, std::string* error = nullptr);
const Json* JsonGetArray(const Json& object, std::string_view key, std::string* error = nullptr);

// "object", "array", "string", "number", "boolean", "null": for error texts.
std::string_view JsonTypeName(const Json& value);

}  // namespace platform
