/*
 * Reads a component's fields from a JSON object and turns paths into object references. The typed
 * getters go through Find, then convert the value, and on a mismatch log through Error and return
 * the fallback or an empty list. References take a longer way: DeferRef or DeferRefList extracts
 * the path text, and Resolve either queues it with the builder or walks the tree at once. In both
 * cases a callback stores the result in the caller's variable.
 */
#include "engine/core/ComponentReader.h"

#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "platform/Log.h"

namespace engine {
namespace {

// One shared static value, so that Json can return a reference that stays valid when the key is
// absent.
const platform::Json& NullJson() {
    static const platform::Json kNull;
    return kNull;
}

// On failure `out` may already hold the leading elements, so callers read into a local array and
// drop it. The size check also keeps the loop within that array.
bool ReadFloats(const platform::Json& v, float* out, std::size_t min, std::size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!platform::JsonToFloat(v[i], out[i])) return false;
    return true;
}

// Same rules as ObjectBuilder, for a reader used outside a build.
GameObject* Walk(GameObject& base, std::string_view path) {
    if (path == ".") return &base;
    if (!path.empty() && path.front() == '/') {
        // Climbs to the topmost parent, then drops the slash: "/" gives the root itself and "/a/b"
        // looks up "a/b" from there.
        Transform* root = &base.transform();
        while (root->parent()) root = root->parent();
        Transform* t = path.size() == 1 ? root : root->Find(path.substr(1));
        return t ? &t->gameObject() : nullptr;
    }
    Transform* t = base.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

// Only pointers to the fields and the object are kept, so both must outlive the reader; the two
// strings are owned.
ComponentReader::ComponentReader(const platform::Json& fields, GameObject& object, std::string file,
                                 std::string type, ObjectBuilder* builder, int scope)
    : fields_(&fields),
      object_(&object),
      file_(std::move(file)),
      type_(std::move(type)),
      builder_(builder),
      scope_(scope) {}

World& ComponentReader::world() const {
    return object_->world();
}

// An explicit JSON null counts as absent, so writing null for a field gives the fallback without
// an error. The same holds when the fields are not an object at all.
const platform::Json* ComponentReader::Find(std::string_view key) const {
    if (!fields_->is_object()) return nullptr;
    auto it = fields_->find(std::string(key));
    if (it == fields_->end() || it->is_null()) return nullptr;
    return &*it;
}

void ComponentReader::Error(std::string_view key, std::string_view message) const {
    platform::LogError(file_ + ": " + type_ + "." + std::string(key) + " on '" + object_->name() +
                       "': " + std::string(message));
}

bool ComponentReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

float ComponentReader::Float(std::string_view key, float fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    float out = fallback;
    if (!platform::JsonToFloat(*v, out)) {
        Error(key, "expected a number, got " + std::string(platform::JsonTypeName(*v)));
        return fallback;
    }
    return out;
}

int ComponentReader::Int(std::string_view key, int fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    int out = fallback;
    if (!platform::JsonToInt(*v, out)) {
        Error(key, "expected an integer");
        return fallback;
    }
    return out;
}

bool ComponentReader::Bool(std::string_view key, bool fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    bool out = fallback;
    if (platform::JsonToBool(*v, out)) return out;
    int asInt = 0;
    // The numbers 0 and 1 pass as false and true; 2 is reported as an error.
    if (platform::JsonToInt(*v, asInt) && (asInt == 0 || asInt == 1)) return asInt == 1;
    Error(key, "expected true or false");
    return fallback;
}

std::string ComponentReader::String(std::string_view key, std::string_view fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return std::string(fallback);
    std::string out;
    if (!platform::JsonToString(*v, out)) {
        Error(key, "expected a text, got " + std::string(platform::JsonTypeName(*v)));
        return std::string(fallback);
    }
    return out;
}

engine::Vec2 ComponentReader::Vec2(std::string_view key, engine::Vec2 fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    float c[2];
    if (!ReadFloats(*v, c, 2, 2)) {
        Error(key, "expected [x, y]");
        return fallback;
    }
    return {c[0], c[1]};
}

engine::Vec3 ComponentReader::Vec3(std::string_view key, engine::Vec3 fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    float c[3];
    if (!ReadFloats(*v, c, 3, 3)) {
        Error(key, "expected [x, y, z]");
        return fallback;
    }
    return {c[0], c[1], c[2]};
}

engine::Color ComponentReader::Color(std::string_view key, engine::Color fallback) const {
    const platform::Json* v = Find(key);
    if (!v) return fallback;
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        // The leading # is optional and is stripped only for the check: "#ff8000" leaves six
        // digits and passes, while "#fff" leaves three and is refused. FromHex still receives the
        // text as written.
        const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
        const bool hex = (digits.size() == 6 || digits.size() == 8) &&
                         digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (hex) return engine::Color::FromHex(text.c_str());
        Error(key, "expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
        return fallback;
    }
    // Alpha starts at 1, so a list of three numbers such as [1, 0.5, 0] gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats(*v, c, 3, 4)) {
        Error(key, "expected a colour: \"#rrggbb\" or [r, g, b, a]");
        return fallback;
    }
    return {c[0], c[1], c[2], c[3]};
}

// All or nothing: one bad element empties the whole result, so a caller never gets a shortened
// list with shifted positions. IntList and StringList follow the same rule.
std::vector<float> ComponentReader::FloatList(std::string_view key) const {
    std::vector<float> out;
    const platform::Json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        Error(key, "expected a list of numbers");
        return out;
    }
    for (const auto& e : *v) {
        float f = 0;
        if (!platform::JsonToFloat(e, f)) {
            Error(key, "expected a list of numbers");
            return {};
        }
        out.push_back(f);
    }
    return out;
}

std::vector<int> ComponentReader::IntList(std::string_view key) const {
    std::vector<int> out;
    const platform::Json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        Error(key, "expected a list of integers");
        return out;
    }
    for (const auto& e : *v) {
        int i = 0;
        if (!platform::JsonToInt(e, i)) {
            Error(key, "expected a list of integers");
            return {};
        }
        out.push_back(i);
    }
    return out;
}

std::vector<std::string> ComponentReader::StringList(std::string_view key) const {
    std::vector<std::string> out;
    const platform::Json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        Error(key, "expected a list of texts");
        return out;
    }
    for (const auto& e : *v) {
        std::string s;
        if (!platform::JsonToString(e, s)) {
            Error(key, "expected a list of texts");
            return {};
        }
        out.push_back(std::move(s));
    }
    return out;
}

// The reference points into the fields given to the constructor, or to the shared null value, so
// it lasts no longer than they do.
const platform::Json& ComponentReader::Json(std::string_view key) const {
    const platform::Json* v = Find(key);
    return v ? *v : NullJson();
}

// The callback holds `out` by reference and may run long after this call when a builder is set, so
// the variable must stay at the same address until then. It is cleared first because an absent or
// empty path never reaches the callback.
void ComponentReader::ObjectRef(std::string_view key, GameObject*& out) {
    out = nullptr;
    DeferRef(key, [&out](GameObject* go) {
        out = go;
        return true;
    });
}

void ComponentReader::TransformRef(std::string_view key, Transform*& out) {
    out = nullptr;
    DeferRef(key, [&out](GameObject* go) {
        out = go ? &go->transform() : nullptr;
        return true;
    });
}

void ComponentReader::ObjectRefList(std::string_view key, std::vector<GameObject*>& out) {
    out.clear();
    DeferRefList(key, [&out](GameObject* go) {
        // A null is stored too, so an entry without an object still takes its place in the list.
        out.push_back(go);
        return true;
    });
}

void ComponentReader::DeferRef(std::string_view key, Assign assign) {
    const platform::Json* v = Find(key);
    if (!v) return;
    std::string path;
    if (!platform::JsonToString(*v, path)) {
        Error(key, "expected an object path");
        return;
    }
    if (path.empty()) return;
    Resolve(key, std::move(path), std::move(assign));
}

// Unlike DeferRef, an empty path is passed on rather than dropped: without a builder, ["a", "",
// "b"] yields three entries with null in the middle. An element that isn't text is logged and adds
// no entry. `assign` is copied for each element because it is needed again.
void ComponentReader::DeferRefList(std::string_view key, const Assign& assign) {
    const platform::Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Error(key, "expected a list of object paths");
        return;
    }
    for (const auto& e : *v) {
        std::string path;
        if (!platform::JsonToString(e, path)) {
            Error(key, "expected a list of object paths");
            continue;
        }
        Resolve(key, std::move(path), assign);
    }
}

void ComponentReader::Resolve(std::string_view key, std::string path, Assign assign) {
    // Composed now, since the builder gets the text by itself and can use it without this reader.
    const std::string where = file_ + ": " + type_ + "." + std::string(key) + " on '" + object_->name() + "'";
    if (builder_) {
        builder_->AddReference(scope_, object_->id(), std::move(path), where, std::move(assign));
        return;
    }
    // The callback runs even when nothing was found, so the target receives its null. The
    // callbacks return true for a null object, which keeps a missing object from being logged a
    // second time as a missing component.
    GameObject* go = path.empty() ? nullptr : Walk(*object_, path);
    if (!path.empty() && !go) platform::LogError(where + ": no object at \"" + path + "\"");
    if (!assign(go)) platform::LogError(where + ": \"" + path + "\" lacks the component asked for");
}

}  // namespace engine
