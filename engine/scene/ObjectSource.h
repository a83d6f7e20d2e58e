#pragma once
// Parsed description of an object tree, shared by scene files and templates:
//   {"name", "active", "layer", "tag", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "...", fields...}], "children": [...]}
// A node may instead be {"template": "Path/To/Template", overrides...}: the template's tree
// with name, active flag, layer, tag and transform replaced where given, plus any
// components and children listed beside it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/Json.h"

namespace engine {

// Moving a string and a JSON value does not throw; the check takes the JSON library's invariant
// assertion for a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct ComponentSource {
    std::string type;
    platform::Json fields;  // the whole component object, "type" included
};

class ObjectSource {
  public:
    std::string file;          // data-relative path of the file it came from, for messages
    std::string templatePath;  // non-empty: a nested template with the overrides below
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale = Vec3::One();
    // Which fields the file gave (a template reference overrides only those).
    bool hasName = false, hasActive = false, hasLayer = false, hasTag = false;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    std::vector<ComponentSource> components;
    std::vector<std::shared_ptr<const ObjectSource>> children;

    // Number of objects this node builds (nested templates count as one).
    [[nodiscard]] int CountNodes() const;
};

struct SceneSource {
    std::string file;
    std::string name;
    std::vector<std::shared_ptr<const ObjectSource>> objects;
};

// Parses an object tree; nullptr with `error` set when the text or its structure is
// malformed (nothing of it is usable then).
std::shared_ptr<const ObjectSource> ParseObjectSource(std::string_view text, const std::string& file,
                                                      std::string& error);
std::shared_ptr<const ObjectSource> ObjectSourceFromJson(const platform::Json& json, const std::string& file,
                                                         std::string& error);
// Parses a scene file {"name": ..., "objects": [...]}.
std::shared_ptr<const SceneSource> ParseSceneSource(std::string_view text, const std::string& file,
                                                    std::string& error);

}  // namespace engine
