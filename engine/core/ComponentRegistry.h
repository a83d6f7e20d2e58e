#pragma once
// Creates components by type name for scene and template files. The world's registry
// starts with the engine's own components; game layers add theirs through
// world.registry().Register<T>("TypeName").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string typeName) {
        Register(std::move(typeName), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    // A later registration of the same name replaces the earlier one.
    void Register(std::string typeName, Factory factory);
    // nullptr when the name is unknown.
    [[nodiscard]] std::unique_ptr<Component> Create(std::string_view typeName) const;
    [[nodiscard]] bool Has(std::string_view typeName) const;
    [[nodiscard]] std::vector<std::string> Names() const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// The engine's components: calls the two below.
void RegisterEngineComponents(ComponentRegistry& registry);
// Colliders, camera, sprites, animation, particles, lines, audio.
void RegisterSceneComponents(ComponentRegistry& registry);
// Interface controls.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
