/*
 * Parses JSON text into values, prints them, and reads typed members with a fallback. ParseJson
 * first bounds the nesting, then lets nlohmann's parser drive LinearBuilder, which puts each value
 * straight into the result tree. The typed JsonGet functions share one path: Member finds the
 * entry, a JsonTo function converts or refuses it, and Report passes a refusal to the caller's
 * string or the log.
 */
#include "platform/Json.h"

#include "platform/Log.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// nlohmann's parser is iterative, but destroying and printing values recurse: refuse
// absurd nesting before parsing rather than overflow the stack later.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a string are text and do not count, so the scan has to follow quotes and
        // backslashes: in "a\"[" the escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // Exactly limit levels pass; one more is refused.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Stray closers can take depth below zero; that is left to the parser, which rejects
            // such text.
            --depth;
        }
    }
    return true;
}

// Builds values as nlohmann's own parser does (a repeated member keeps its last value), but
// finds each new member through a hash of its object's keys: the order-keeping object looks
// members up by a scan, which made reading an object of n members cost n squared.
class LinearBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LinearBuilder(Json& root) : root_(root) {}

    // Returning true from a handler tells the parser to go on; false would stop it.
    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)) != nullptr; }
    // The parser hands over its own buffer by reference, so the text is moved out rather than
    // copied.
    bool string(string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
    // Text gives no element count in advance, so the size argument is ignored here and for arrays.
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        Frame& frame = stack_.back();
        auto& members = frame.value->get_ref<Json::object_t&>();
        // Keeps a position, not a pointer, because the member list may reallocate as it grows. In
        // {"a":1,"b":2,"a":3} the second "a" finds position 0 again, so 3 replaces 1 and the order
        // stays a, b.
        auto [it, added] = frame.index.try_emplace(k, members.size());
        // try_emplace copied k into the index, so the original can still be moved here. The null
        // value holds the place until Put fills it.
        if (added) members.emplace_back(std::move(k), Json());
        member_ = it->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // Makes sax_parse return false; ParseJson then picks the message up through error().
        return false;
    }
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    // One open object or array. The index maps an object's keys to their positions and stays empty
    // for an array.
    struct Frame {
        Json* value;  // stays put: its parent cannot grow while it is open
        std::unordered_map<std::string, std::size_t> index;
    };

    // Places a value where the parser stands: as the root when nothing is open, at the end of an
    // open array, or in the member that key() chose last. The returned address lets Open keep
    // filling a container in its final place.
    Json* Put(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back().value;
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        auto& members = parent.get_ref<Json::object_t&>();
        Json& slot = (members.begin() + static_cast<std::ptrdiff_t>(member_))->second;
        slot = std::move(v);
        return &slot;
    }
    bool Open(Json&& container) {
        // The empty container goes into its parent before its children arrive, so closing it needs
        // no further move.
        Json* value = Put(std::move(container));
        stack_.push_back(Frame{value, {}});
        return true;
    }
    bool Close() {
        // Only the bookkeeping goes; the finished value already sits in the tree.
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Frame> stack_;
    // One field serves all levels: a nested object overwrites it, but the outer object's next
    // value is preceded by a key that sets it again.
    std::size_t member_ = 0;
    std::string error_;
};

template <class T>
bool IntegralFromJson(const Json& value, T& out) {
    // nlohmann counts unsigned values as integers too, so they are kept out here and get their own
    // range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // Compared as unsigned, so a value above the int64 range cannot wrap to a negative and
        // slip through.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The bounds are exact doubles for int and int64 (powers of two).
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        // The upper bound is exclusive because the largest int64 has no exact double. For int, hi
        // is 2147483648.0: 2147483647.0 passes and 2147483648.0 is refused.
        const double hi = -lo;
        if (!std::isfinite(v) || std::trunc(v) != v || v < lo || v >= hi) return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

void Report(std::string* error, std::string_view key, std::string_view wanted, const Json& got) {
    std::string message = "JSON member \"";
    message += key;
    message += "\": expected ";
    message += wanted;
    message += ", got ";
    message += JsonTypeName(got);
    // Objects and arrays are named by type only, which keeps the message short. A wrong string
    // reads as: JSON member "hp": expected integer, got string "x".
    if (got.is_primitive() && !got.is_null()) {
        message += ' ';
        message += DumpJson(got);
    }
    if (error == nullptr) {
        LogError(message);
        return;
    }
    if (!error->empty()) *error += '\n';
    *error += message;
}

// Returns a pointer into object, good only while object lives and is not changed.
const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

template <class T, class Convert>
T GetMember(const Json& object, std::string_view key, T fallback, std::string* error, std::string_view wanted,
            Convert convert) {
    const Json* member = Member(object, key);
    if (member == nullptr) return fallback;
    T out = fallback;
    // A member that is present but null fails the conversion too, so it is reported, unlike a
    // missing one.
    if (!convert(*member, out)) {
        Report(error, key, wanted, *member);
        return fallback;
    }
    return out;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (!NestingWithin(text, kMaxJsonDepth)) {
        if (error != nullptr) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        Json root;
        LinearBuilder builder(root);
        // sax_parse also fails on text left over after the first complete value.
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return root;
        if (error != nullptr) *error = builder.error();
        return std::nullopt;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
    } catch (...) {
        if (error != nullptr) *error = "JSON parse failed";
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value, int indent) {
    try {
        // With the default handler, dump would throw on invalid UTF-8 instead of replacing it.
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        LogError(std::string("JSON dump failed: ") + e.what());
        return {};
    }
}

std::string_view JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::binary:
            return "binary";
        case Json::value_t::discarded:
            return "discarded";
        case Json::value_t::null:
            break;
    }
    return "null";
}

bool JsonToInt(const Json& value, int& out) {
    return IntegralFromJson(value, out);
}
bool JsonToInt64(const Json& value, std::int64_t& out) {
    return IntegralFromJson(value, out);
}

bool JsonToDouble(const Json& value, double& out) {
    if (!value.is_number()) return false;
    // Integers are accepted as well; beyond 2^53 they may be rounded to the nearest double.
    out = value.get<double>();
    return true;
}

bool JsonToFloat(const Json& value, float& out) {
    double d = 0;
    if (!JsonToDouble(value, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonToBool(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool JsonToString(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

int JsonGetInt(const Json& object, std::string_view key, int fallback, std::string* error) {
    return GetMember(object, key, fallback, error, "integer", JsonToInt);
}

std::int64_t JsonGetInt64(const Json& object, std::string_view key, std::int64_t fallback,
                          std::string* error) {
    return GetMember(object, key, fallback, error, "integer", JsonToInt64);
}

float JsonGetFloat(const Json& object, std::string_view key, float fallback, std::string* error) {
    return GetMember(object, key, fallback, error, "number", JsonToFloat);
}

double JsonGetDouble(const Json& object, std::string_view key, double fallback, std::string* error) {
    return GetMember(object, key, fallback, error, "number", JsonToDouble);
}

bool JsonGetBool(const Json& object, std::string_view key, bool fallback, std::string* error) {
    return GetMember(object, key, fallback, error, "boolean", JsonToBool);
}

std::string JsonGetString(const Json& object, std::string_view key, std::string_view fallback,
                          std::string* error) {
    return GetMember(object, key, std::string(fallback), error, "string", JsonToString);
}

const Json* JsonGetObject(const Json& object, std::string_view key, std::string* error) {
    const Json* member = Member(object, key);
    // A missing member leaves here as nullptr, before anything is reported.
    if (member == nullptr || member->is_object()) return member;
    Report(error, key, "object", *member);
    return nullptr;
}

const Json* JsonGetArray(const Json& object, std::string_view key, std::string* error) {
    const Json* member = Member(object, key);
    if (member == nullptr || member->is_array()) return member;
    Report(error, key, "array", *member);
    return nullptr;
}

}  // namespace platform
