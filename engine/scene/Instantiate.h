#pragma once
// Builds objects from their descriptions, held inactive, and resolves the object references
// of their components once the tree is complete. Used by Resources and the SceneManager.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/ObjectSource.h"

namespace engine {

class World;
class Scene;

class ObjectBuilder {
  public:
    using Assign = std::function<bool(GameObject*)>;

    explicit ObjectBuilder(World& world) : world_(world) {}

    // Opens the reference scope of a scene file; its roots are added as they are built.
    void BeginSceneScope(const std::string& file);
    // Builds `source` under `parent`, or as a root of `scene` (the scene scope), or held and
    // unattached when both are null. Components are created and loaded; nothing is awake yet.
    GameObject* Build(const std::shared_ptr<const ObjectSource>& source, Transform* parent, Scene* scene);
    // Sets every reference recorded so far (unresolved ones are logged and left null).
    void ResolveReferences();
    // Resolves references, then attaches a held root under `parent` (or as a root of the
    // active scene) and lets it wake: Awake/OnEnable run now.
    void Finish(GameObject& root, Transform* parent);

    // Recorded by ComponentReader.
    void AddReference(int scope, ObjectId base, std::string path, std::string where, Assign assign);

  private:
    struct Scope {
        ObjectId root = 0;
        std::vector<ObjectId> sceneRoots;
        bool scene = false;
    };
    struct Reference {
        int scope;
        ObjectId base;
        std::string path;
        std::string where;
        Assign assign;
    };
    GameObject* BuildNode(const std::shared_ptr<const ObjectSource>& node, Transform* parent, Scene* scene,
                          int scope, int depth);
    void AddComponents(GameObject& go, const ObjectSource& node, int scope);
    GameObject* Lookup(const Reference& ref) const;
    World& world_;
    std::vector<Scope> scopes_;
    std::vector<Reference> references_;
    int sceneScope_ = -1;
};

}  // namespace engine
