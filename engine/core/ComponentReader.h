#pragma once
// Typed access to one component's fields in a scene or template file. A missing field gives
// the fallback quietly; a field of the wrong type gives the fallback and logs an error naming
// the file, the component type and the field. Object references are child paths, resolved
// once the whole tree is built (before any Awake):
//   "a/b"   below the component's own object      "."    the object itself
//   "../a"  from the parent                         "/a/b" from the file's root ("/" the root;
//                                                           in a scene, "/Root/a" names a root)
// An empty path is no reference.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "platform/Json.h"

namespace engine {

class World;
class ObjectBuilder;

class ComponentReader {
  public:
    // `builder` null: references resolve at once, relative to `object` (root = its root).
    ComponentReader(const platform::Json& fields, GameObject& object, std::string file, std::string type,
                    ObjectBuilder* builder = nullptr, int scope = -1);

    [[nodiscard]] GameObject& gameObject() const { return *object_; }
    [[nodiscard]] World& world() const;
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] const platform::Json& fields() const { return *fields_; }

    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] float Float(std::string_view key, float fallback = 0) const;
    [[nodiscard]] int Int(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool Bool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] std::string String(std::string_view key, std::string_view fallback = {}) const;
    // [x, y]
    [[nodiscard]] engine::Vec2 Vec2(std::string_view key, engine::Vec2 fallback = {}) const;
    // [x, y, z]
    [[nodiscard]] engine::Vec3 Vec3(std::string_view key, engine::Vec3 fallback = {}) const;
    // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
    [[nodiscard]] engine::Color Color(std::string_view key,
                                      engine::Color fallback = engine::Color::White()) const;
    [[nodiscard]] std::vector<float> FloatList(std::string_view key) const;
    [[nodiscard]] std::vector<int> IntList(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> StringList(std::string_view key) const;
    // The raw value; a null value when absent.
    [[nodiscard]] const platform::Json& Json(std::string_view key) const;
    // An enumeration written by member name (`names` in member order) or by its number; an
    // unknown one is logged and `fallback` kept.
    template <class E, std::size_t N>
    [[nodiscard]] E Enum(std::string_view key, const std::array<std::string_view, N>& names,
                         E fallback) const {
        const platform::Json& j = Json(key);
        if (j.is_null()) return fallback;
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (std::size_t i = 0; i < N; ++i)
                if (names[i] == s) return static_cast<E>(i);
            const auto kept = static_cast<std::size_t>(fallback);
            Error(key, "unknown value \"" + s + "\"" +
                           (kept < N ? ", keeping " + std::string(names[kept]) : std::string()));
            return fallback;
        }
        int v = -1;
        if (platform::JsonToInt(j, v) && v >= 0 && static_cast<std::size_t>(v) < N) return static_cast<E>(v);
        Error(key, "expected one of the value names");
        return fallback;
    }

    // The field holds a path; `out` is set when the tree is complete (nullptr when not found).
    void ObjectRef(std::string_view key, GameObject*& out);
    void TransformRef(std::string_view key, Transform*& out);
    // The field holds a list of paths.
    void ObjectRefList(std::string_view key, std::vector<GameObject*>& out);
    template <class T>
    void ComponentRef(std::string_view key, T*& out) {
        out = nullptr;
        DeferRef(key, [&out](GameObject* go) {
            out = go ? go->GetComponent<T>() : nullptr;
            return !go || out;
        });
    }
    template <class T>
    void ComponentRefList(std::string_view key, std::vector<T*>& out) {
        out.clear();
        DeferRefList(key, [&out](GameObject* go) {
            T* t = go ? go->GetComponent<T>() : nullptr;
            out.push_back(t);
            return !go || t;
        });
    }

    // Logs "<file>: <type>.<key>: <message>".
    void Error(std::string_view key, std::string_view message) const;

  private:
    // assign returns false when the object was found but lacks what was asked for.
    using Assign = std::function<bool(GameObject*)>;
    void DeferRef(std::string_view key, Assign assign);
    void DeferRefList(std::string_view key, const Assign& assign);
    void Resolve(std::string_view key, std::string path, Assign assign);
    [[nodiscard]] const platform::Json* Find(std::string_view key) const;
    const platform::Json* fields_;
    GameObject* object_;
    std::string file_;
    std::string type_;
    ObjectBuilder* builder_;
    int scope_;
};

}  // namespace engine
