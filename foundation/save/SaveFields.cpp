/*
 * Converts single record members to and from JSON values and words the log lines for stored data
 * that does not fit. WriteMember and ReadMember in the header pick an overload by the member's
 * type, after turning enums into int. A failed read is reported by returning false; RecordFromJson
 * then logs it through LogFieldError and goes on to the next field. The functions keep no state
 * between calls.
 */
#include "foundation/save/SaveFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace game::save_detail {

void WriteValue(platform::Json& out, int value) {
    out = value;
}
void WriteValue(platform::Json& out, std::int64_t value) {
    out = value;
}

void WriteValue(platform::Json& out, float value) {
    // JSON has no notation for NaN or infinity, so such a value has to be replaced before it
    // reaches the document.
    if (!std::isfinite(value)) {
        platform::LogError("save record: a non-finite float is stored as 0");
        out = 0.0;
        return;
    }
    // Widen through the float's shortest text, so 0.1f is stored as 0.1 and not 0.100000001.
    char buf[32];
    // to_chars writes no terminator, while strtod needs one: the last byte of the buffer is held
    // back for it. The shortest text of a float is far below 31 characters, so the conversion
    // cannot run out of room.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    *end = '\0';
    out = std::strtod(buf, nullptr);
}

void WriteValue(platform::Json& out, double value) {
    if (!std::isfinite(value)) {
        platform::LogError("save record: a non-finite number is stored as 0");
        value = 0;
    }
    out = value;
}

void WriteValue(platform::Json& out, bool value) {
    out = value;
}
void WriteValue(platform::Json& out, const std::string& value) {
    out = value;
}

// The ReadValue overloads pass on the converter's verdict. RecordFromJson hands them a copy of the
// member, so a failed read cannot disturb the record's default.
bool ReadValue(const platform::Json& in, int& value) {
    return platform::JsonToInt(in, value);
}
bool ReadValue(const platform::Json& in, std::int64_t& value) {
    return platform::JsonToInt64(in, value);
}
bool ReadValue(const platform::Json& in, float& value) {
    return platform::JsonToFloat(in, value);
}
bool ReadValue(const platform::Json& in, double& value) {
    return platform::JsonToDouble(in, value);
}
bool ReadValue(const platform::Json& in, bool& value) {
    return platform::JsonToBool(in, value);
}
bool ReadValue(const platform::Json& in, std::string& value) {
    return platform::JsonToString(in, value);
}

void LogFieldError(std::string_view where, std::string_view field, const platform::Json& value,
                   std::string_view expected) {
    platform::LogError(std::string(where) + ": field '" + std::string(field) + "' holds " +
                       std::string(platform::JsonTypeName(value)) + ", not " + std::string(expected) +
                       "; its default is kept");
}

void LogRecordError(std::string_view where, std::string_view why) {
    platform::LogError(std::string(where) + ": stored record is not a JSON object (" + std::string(why) +
                       "); the default record is used");
}

void LogRangeError(std::string_view where, std::string_view field, double was, double lo, double hi,
                   double now) {
    // Nine significant digits are enough to tell any two floats apart. Large limits come out in
    // exponent form: 1000000000 prints as 1e+09, while 10000000 prints in full.
    auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return std::string(buf);
    };
    platform::LogError(std::string(where) + ": field '" + std::string(field) + "' holds " + text(was) +
                       ", outside " + text(lo) + " to " + text(hi) + "; " + text(now) + " is used");
}

}  // namespace game::save_detail
