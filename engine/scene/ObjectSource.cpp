/*
 * Parses JSON text into the description trees that objects and scenes are built from. The entry
 * points parse the text and hand each object to ParseNode, which checks it and recurses into its
 * children. The first fault stops the whole parse: the result is null and the error text carries a
 * path such as "root.children[2].components[0]". Templates are recorded by path here and not
 * loaded.
 */
#include "engine/scene/ObjectSource.h"

namespace engine {
namespace {

// Takes exactly three numbers and leaves `out` untouched unless they all convert.
bool ReadVec3(const platform::Json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    float c[3];
    for (std::size_t i = 0; i < 3; ++i)
        if (!platform::JsonToFloat(v[i], c[i])) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

// Fills `out` from `j`; false with `error` set on the first structural fault.
bool ParseNode(const platform::Json& j, const std::string& file, const std::string& where, int depth,
               ObjectSource& out, std::string& error) {
    // Returns false so that a check can report and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    if (depth > 64) return fail("objects nested too deep");
    if (!j.is_object()) return fail("expected an object, got " + std::string(platform::JsonTypeName(j)));
    out.file = file;
    if (auto it = j.find("template"); it != j.end()) {
        // An empty path is refused because the builder reads an empty templatePath as "no
        // template".
        if (!platform::JsonToString(*it, out.templatePath) || out.templatePath.empty())
            return fail("\"template\" must be a non-empty text");
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (!platform::JsonToString(*it, out.name)) return fail("\"name\" must be a text");
        // The has flags record that a key was present. A node with a template needs this to tell a
        // given value, even one equal to the default, from an absent one.
        out.hasName = true;
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!platform::JsonToBool(*it, out.active)) return fail("\"active\" must be true or false");
        out.hasActive = true;
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // The range is tested after the conversion, so 32 and -1 fail with the same message as a
        // text would.
        if (!platform::JsonToInt(*it, out.layer) || out.layer < 0 || out.layer > 31)
            return fail("\"layer\" must be an integer 0..31");
        out.hasLayer = true;
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!platform::JsonToString(*it, out.tag)) return fail("\"tag\" must be a text");
        out.hasTag = true;
    }
    if (auto it = j.find("position"); it != j.end()) {
        if (!ReadVec3(*it, out.position)) return fail("\"position\" must be [x, y, z]");
        out.hasPosition = true;
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (!ReadVec3(*it, out.rotation)) return fail("\"rotation\" must be [x, y, z] degrees");
        out.hasRotation = true;
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (!ReadVec3(*it, out.scale)) return fail("\"scale\" must be [x, y, z]");
        out.hasScale = true;
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) return fail("\"components\" must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const platform::Json& c = (*it)[i];
            // Component faults are reported at this longer path, so they set error directly
            // instead of going through fail.
            const std::string at = where + ".components[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                error = at + ": expected an object";
                return false;
            }
            ComponentSource cs;
            auto type = c.find("type");
            if (type == c.end() || !platform::JsonToString(*type, cs.type) || cs.type.empty()) {
                error = at + ": \"type\" must be a non-empty text";
                return false;
            }
            // The whole entry is kept, "type" included; its other keys are not checked here but
            // left to the component's Load.
            cs.fields = c;
            out.components.push_back(std::move(cs));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return fail("\"children\" must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto child = std::make_shared<ObjectSource>();
            // The nested call has already written error with the full path, so it is passed up
            // unchanged.
            if (!ParseNode((*it)[i], file, where + ".children[" + std::to_string(i) + "]", depth + 1, *child,
                           error))
                return false;
            out.children.push_back(std::move(child));
        }
    }
    // hasName stays false, as the name was not given. A template node is left out because its name
    // comes from the template, and an explicit empty name is kept.
    if (out.templatePath.empty() && !out.hasName) out.name = "GameObject";
    return true;
}

}  // namespace

// Counts this node and its descendants as written, so a template node adds one however large its
// template is. A root with two children, one of which has a child, gives 4.
int ObjectSource::CountNodes() const {
    int n = 1;
    for (const auto& c : children) n += c->CountNodes();
    return n;
}

std::shared_ptr<const ObjectSource> ObjectSourceFromJson(const platform::Json& json, const std::string& file,
                                                         std::string& error) {
    auto root = std::make_shared<ObjectSource>();
    // A failed parse leaves the root partly filled, so it is dropped here and not returned.
    if (!ParseNode(json, file, "root", 0, *root, error)) return nullptr;
    return root;
}

std::shared_ptr<const ObjectSource> ParseObjectSource(std::string_view text, const std::string& file,
                                                      std::string& error) {
    std::optional<platform::Json> json = platform::ParseJson(text, &error);
    if (!json) return nullptr;
    return ObjectSourceFromJson(*json, file, error);
}

// "objects" is required but may be an empty list, which gives a scene without objects. "name" is
// optional, and when absent the scene keeps its default name.
std::shared_ptr<const SceneSource> ParseSceneSource(std::string_view text, const std::string& file,
                                                    std::string& error) {
    std::optional<platform::Json> json = platform::ParseJson(text, &error);
    if (!json) return nullptr;
    if (!json->is_object()) {
        error = "a scene file must be an object";
        return nullptr;
    }
    auto scene = std::make_shared<SceneSource>();
    scene->file = file;
    if (auto it = json->find("name"); it != json->end() && !platform::JsonToString(*it, scene->name)) {
        error = "\"name\" must be a text";
        return nullptr;
    }
    auto objects = json->find("objects");
    if (objects == json->end() || !objects->is_array()) {
        error = "\"objects\" must be a list";
        return nullptr;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        auto node = std::make_shared<ObjectSource>();
        // Depth starts at 0 for each root, so the nesting limit applies to each tree separately.
        // One bad object rejects the whole scene.
        if (!ParseNode((*objects)[i], file, "objects[" + std::to_string(i) + "]", 0, *node, error))
            return nullptr;
        scene->objects.push_back(std::move(node));
    }
    return scene;
}

}  // namespace engine
