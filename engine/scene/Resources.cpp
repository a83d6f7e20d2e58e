/*
 * Turns data-relative paths into texts, parsed templates, objects and back-end handles. No file is
 * opened and no back end is called for a path until Resolve has accepted it. Templates are parsed
 * once into shared, constant trees, and building from one goes through an ObjectBuilder in two
 * steps, Build and then Finish. Texture and clip handles share one lookup, CachedHandle, with a
 * separate map for each kind.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace engine {
namespace {

// Binary mode keeps the bytes as stored, without newline translation. An empty file gives an empty
// string, not nullopt, so callers can tell it from a missing one.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Looks only at the last segment: "v1.2/menu" has no extension, "v1.2/menu.txt" has one. Any dot
// there counts, so "level1.5" is taken as complete and gets no suffix.
bool HasExtension(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last.find('.') != std::string_view::npos;
}

// "Ui/Panel.json" becomes "Ui/Panel". The match is case-sensitive, and a bare ".json" is left
// whole because the size must exceed 5.
std::string WithoutJson(std::string_view path) {
    std::string p(path);
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    return p;
}

}  // namespace

Resources::Resources(World& world) : world_(world) {}

std::optional<std::string> Resources::Resolve(std::string_view path) const {
    if (!platform::IsSafeRelativePath(path)) {
        platform::LogError("Resources: refused data path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    const std::string& root = world_.dataDir();
    // With no data directory set, the path stays relative to the working directory. Otherwise
    // exactly one slash joins the two: "data" and "data/" both give "data/x.json".
    if (root.empty()) return std::string(path);
    return root.back() == '/' ? root + std::string(path) : root + "/" + std::string(path);
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    const std::optional<std::string> full = Resolve(path);
    if (!full) return std::nullopt;
    if (HasExtension(path)) return ReadFile(*full);
    // When both files exist, the ".json" one wins. Exists follows the same extension rule, so
    // change the two together.
    if (auto text = ReadFile(*full + ".json")) return text;
    return ReadFile(*full + ".txt");
}

bool Resources::Exists(std::string_view path) const {
    const std::optional<std::string> full = Resolve(path);
    if (!full) return false;
    if (HasExtension(path)) return std::ifstream(*full).good();
    return std::ifstream(*full + ".json").good() || std::ifstream(*full + ".txt").good();
}

std::shared_ptr<const ObjectSource> Resources::LoadTemplate(std::string_view path) {
    // The key has no ".json", so "A/B" and "A/B.json" share one cache entry.
    const std::string key = WithoutJson(path);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    const std::optional<std::string> full = Resolve(key);
    if (!full) return nullptr;
    const std::string file = key + ".json";
    const std::optional<std::string> text = ReadFile(*full + ".json");
    if (!text) {
        platform::LogError("Resources: template not found: " + file);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const ObjectSource> source = ParseObjectSource(*text, file, error);
    if (!source) {
        platform::LogError(file + ": malformed template, nothing loaded: " + error);
        return nullptr;
    }
    // Only a successful parse is stored; a missing or malformed template is read and logged again
    // on the next request. Callers share ownership, so a tree they hold outlives ClearCache.
    templates_[key] = source;
    return source;
}

GameObject* Resources::Instantiate(std::string_view templatePath, Transform* parent) {
    std::shared_ptr<const ObjectSource> source = LoadTemplate(templatePath);
    return source ? Instantiate(std::move(source), parent) : nullptr;
}

GameObject* Resources::Instantiate(std::shared_ptr<const ObjectSource> source, Transform* parent) {
    if (!source) return nullptr;
    ObjectBuilder builder(world_);
    // Build gets neither parent nor scene here; the parent comes in only with Finish.
    GameObject* root = builder.Build(source, nullptr, nullptr);
    if (!root) return nullptr;
    builder.Finish(*root, parent);
    return root;
}

GameObject* Resources::Instantiate(const ObjectSource& source, Transform* parent) {
    // The node is copied into shared ownership, so the build does not depend on the caller's
    // object staying alive. Its children are shared pointers and are not duplicated.
    return Instantiate(std::make_shared<const ObjectSource>(source), parent);
}

GameObject* Resources::Instantiate(const GameObject& original, Transform* parent) {
    // Rebuilds from the description, so component values changed since the original was built are
    // not carried over.
    if (const auto& source = original.source()) {
        ObjectBuilder builder(world_);
        GameObject* root = builder.Build(source, nullptr, nullptr);
        if (!root) return nullptr;
        // The copy takes the original's present name and switch, as a copy would.
        root->SetName(original.name());
        // Name and switch are set between Build and Finish, so the copy already has them when
        // Finish completes it.
        root->SetActive(original.activeSelf());
        builder.Finish(*root, parent);
        return root;
    }
    platform::LogWarning("Instantiate: '" + original.name() +
                         "' has no description; copied without components");
    GameObject& copy = world_.CreateObject(original.name(), parent);
    copy.SetLayer(original.layer());
    copy.SetTag(original.tag());
    const Transform& from = original.transform();
    // Local values are copied, so under a different parent the copy can stand elsewhere in the
    // world.
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    copy.SetActive(original.activeSelf());
    return &copy;
}

// Keys are the exact path text, so two spellings of one file get two entries. ClearCache does not
// touch these maps, so a cached -1 stays for the life of this object.
template <class Load>
int Resources::CachedHandle(std::unordered_map<std::string, int>& cache, std::string_view path, Load load) {
    std::string key(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Used only as a check: the loader is given the data-relative path, not the resolved one. A
    // refusal is not cached, so it is logged on each call.
    if (!Resolve(path)) return -1;
    const int handle = load(path);
    cache[std::move(key)] = handle;
    return handle;
}

int Resources::Texture(std::string_view path) {
    RenderBackend* renderer = world_.renderer();
    // Tested before the cache, so a call made without a back end stores no -1 and a later call can
    // still load.
    if (!renderer || path.empty()) return -1;
    return CachedHandle(textures_, path, [renderer](std::string_view p) { return renderer->LoadTexture(p); });
}

int Resources::AudioClip(std::string_view path) {
    AudioBackend* audio = world_.audio();
    if (!audio || path.empty()) return -1;
    return CachedHandle(clips_, path, [audio](std::string_view p) { return audio->LoadClip(p); });
}

void Resources::ClearCache() {
    templates_.clear();
}

}  // namespace engine
