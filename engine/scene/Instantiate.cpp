/*
 * Builds live objects from parsed descriptions in two phases. Build walks the description tree,
 * expands templates, attaches and loads components, and records their object references by path.
 * ResolveReferences later looks those paths up, once the objects they name can exist. Scopes tie
 * the two phases together: each template instance has its own, and scene roots share one once
 * BeginSceneScope has run, so a path starting with "/" is searched in the tree it was written for.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Template hops and child levels both add one to the depth, so they share this limit.
constexpr int kMaxTemplateDepth = 32;

void ApplyTransform(GameObject& go, const ObjectSource& node, bool onlyGiven) {
    Transform& t = go.transform();
    if (!onlyGiven || node.hasPosition) t.SetLocalPosition(node.position);
    if (!onlyGiven || node.hasRotation) t.SetLocalRotation(Quat::Euler(node.rotation));
    if (!onlyGiven || node.hasScale) t.SetLocalScale(node.scale);
}

}  // namespace

// Must run before the scene's roots are built; without it Build gives each root a scope of its
// own.
void ObjectBuilder::BeginSceneScope(const std::string& /*file*/) {
    Scope s;
    s.scene = true;
    scopes_.push_back(std::move(s));
    sceneScope_ = static_cast<int>(scopes_.size()) - 1;
}

GameObject* ObjectBuilder::Build(const std::shared_ptr<const ObjectSource>& source, Transform* parent,
                                 Scene* scene) {
    if (!source) return nullptr;
    int scope = -1;
    const bool sceneRoot = scene && !parent && sceneScope_ >= 0;
    if (sceneRoot) {
        scope = sceneScope_;
    } else {
        scopes_.emplace_back();
        scope = static_cast<int>(scopes_.size()) - 1;
    }
    GameObject* go = BuildNode(source, parent, scene, scope, 0);
    if (!go) return nullptr;
    if (sceneRoot)
        scopes_[static_cast<std::size_t>(scope)].sceneRoots.push_back(go->id());
    else
        scopes_[static_cast<std::size_t>(scope)].root = go->id();
    return go;
}

GameObject* ObjectBuilder::BuildNode(const std::shared_ptr<const ObjectSource>& node, Transform* parent,
                                     Scene* scene, int scope, int depth) {
    if (depth > kMaxTemplateDepth) {
        platform::LogError(node->file + ": templates nested too deep (a template including itself?)");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (!node->templatePath.empty()) {
        std::shared_ptr<const ObjectSource> tpl = world_.resources().LoadTemplate(node->templatePath);
        if (!tpl) {
            platform::LogError(node->file + ": template \"" + node->templatePath +
                               "\" could not be loaded; skipped");
            return nullptr;
        }
        // The scope is kept as an index, not a reference, because nested templates grow scopes_
        // and may move its elements.
        scopes_.emplace_back();
        const int inner = static_cast<int>(scopes_.size()) - 1;
        go = BuildNode(tpl, parent, scene, inner, depth + 1);
        if (!go) return nullptr;
        scopes_[static_cast<std::size_t>(inner)].root = go->id();
        // The template's object is complete by now, so values given on this node override it and
        // the others stay as the template set them.
        if (node->hasName) go->SetName(node->name);
        if (node->hasActive) go->activeSelf_ = node->active;
        if (node->hasLayer) go->SetLayer(node->layer);
        if (node->hasTag) go->SetTag(node->tag);
        ApplyTransform(*go, *node, true);
        go->SetSource(node);
    } else {
        // Roots of a plain instantiation are held; scene roots wait for their scene instead.
        go = &world_.NewObject(node->name, parent, parent ? nullptr : scene, !parent && !scene);
        go->activeSelf_ = node->active;
        go->SetLayer(node->layer);
        go->SetTag(node->tag);
        ApplyTransform(*go, *node, false);
        go->SetSource(node);
    }
    // Runs for template nodes too: their own components join those of the template, but use the
    // outer scope, so "/" paths mean the enclosing tree.
    AddComponents(*go, *node, scope);
    // A child that fails to build is left out; its siblings are still built.
    for (const auto& child : node->children) BuildNode(child, &go->transform(), nullptr, scope, depth + 1);
    return go;
}

void ObjectBuilder::AddComponents(GameObject& go, const ObjectSource& node, int scope) {
    for (const ComponentSource& cs : node.components) {
        std::unique_ptr<Component> c = world_.registry().Create(cs.type);
        if (!c) {
            platform::LogError(node.file + ": unknown component type \"" + cs.type + "\" on '" + go.name() +
                               "'; skipped");
            continue;
        }
        // Taken before the move, which empties c; the component itself stays at the same address.
        Component& ref = *c;
        world_.AttachComponent(go, std::move(c));
        ComponentReader reader(cs.fields, go, node.file, cs.type, this, scope);
        // Applied before Load, and skipped when the field is absent so that the component keeps
        // its own default.
        if (reader.Has("enabled")) ref.SetEnabled(reader.Bool("enabled", true));
        World::Guarded(ref, "Load", [&] { ref.Load(reader); });
    }
}

void ObjectBuilder::AddReference(int scope, ObjectId base, std::string path, std::string where,
                                 Assign assign) {
    references_.push_back({scope, base, std::move(path), std::move(where), std::move(assign)});
}

// "." is the base object, a path without a leading "/" is searched from the base, and one with it
// from the scope. In a template scope the path starts below the root, so the root's name is not
// part of it.
GameObject* ObjectBuilder::Lookup(const Reference& ref) const {
    GameObject* base = world_.Find(ref.base);
    if (!base) return nullptr;
    std::string_view path = ref.path;
    if (path == ".") return base;
    if (path.empty() || path.front() != '/') {
        Transform* t = base->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    path.remove_prefix(1);
    if (ref.scope < 0 || ref.scope >= static_cast<int>(scopes_.size())) return nullptr;
    const Scope& s = scopes_[static_cast<std::size_t>(ref.scope)];
    if (!s.scene) {
        GameObject* root = world_.Find(s.root);
        if (!root) return nullptr;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // For "/Board/Slot/Marker", first is "Board" and rest is "Slot/Marker". Roots may share a
    // name, so the search goes on until one of them contains the rest.
    for (ObjectId id : s.sceneRoots) {
        GameObject* root = world_.Find(id);
        if (!root || root->name() != first) continue;
        Transform* t = root->transform().Find(rest);
        if (t) return &t->gameObject();
    }
    return nullptr;
}

void ObjectBuilder::ResolveReferences() {
    std::vector<Reference> refs;
    // Swapping first lets a reference recorded during an assignment land in the fresh list instead
    // of changing the one being walked.
    refs.swap(references_);
    for (const Reference& ref : refs) {
        // The component's own object is gone: so is the field to set.
        if (!world_.Find(ref.base)) continue;
        GameObject* go = Lookup(ref);
        if (!go) platform::LogError(ref.where + ": no object at \"" + ref.path + "\"");
        bool ok = true;
        try {
            // Called with null as well when the lookup failed. An exception counts as a failed
            // assignment, and the remaining references are still set.
            ok = ref.assign(go);
        } catch (...) {
            ok = false;
        }
        if (go && !ok) platform::LogError(ref.where + ": '" + go->name() + "' lacks the component asked for");
    }
}

void ObjectBuilder::Finish(GameObject& root, Transform* parent) {
    // Comes first so that references are set before the object can wake.
    ResolveReferences();
    root.held_ = false;
    if (parent) {
        root.transform().SetParent(parent, false);
        return;
    }
    world_.AddRoot(root, world_.SceneForNewRoots());
    world_.RefreshActive(root);
}

}  // namespace engine
