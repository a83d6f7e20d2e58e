#pragma once
// Shipped data by data-relative path: texts, templates (cached, parsed once), template
// instances, textures and audio clips through the back ends. Paths are checked: absolute
// paths and ".." segments are refused (logged).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/ObjectSource.h"

namespace engine {

class World;
class GameObject;
class Transform;

class Resources {
  public:
    explicit Resources(World& world);

    // data/<path>; without an extension ".json" then ".txt" are tried. nullopt when missing.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view path) const;
    [[nodiscard]] bool Exists(std::string_view path) const;
    // data/<path>.json parsed as an object tree; cached. nullptr when missing or malformed (logged).
    std::shared_ptr<const ObjectSource> LoadTemplate(std::string_view path);

    // Builds a template under `parent` (local transform as in the file) or as a root of the
    // active scene; Awake/OnEnable run before it returns. nullptr when it cannot be built.
    GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    GameObject* Instantiate(std::shared_ptr<const ObjectSource> source, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectSource& source, Transform* parent = nullptr);
    // A copy of an object built from its description (pools copy a template object). An
    // object without one is copied bare (name, layer, tag, active flag, transform), logged.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Back-end handles, cached; -1 without a back end or when it cannot load.
    int Texture(std::string_view path);
    int AudioClip(std::string_view path);

    // Drops cached templates (tests editing fixtures).
    void ClearCache();
    // Full file path for a data-relative one; nullopt (logged) when the path is refused.
    [[nodiscard]] std::optional<std::string> Resolve(std::string_view path) const;

  private:
    // The back-end handle for a safe `path`, loaded once; a failed load (-1) is cached too.
    template <class Load>
    int CachedHandle(std::unordered_map<std::string, int>& cache, std::string_view path, Load load);

    World& world_;
    std::unordered_map<std::string, std::shared_ptr<const ObjectSource>> templates_;
    std::unordered_map<std::string, int> textures_;
    std::unordered_map<std::string, int> clips_;
};

}  // namespace engine
