/*
 * Carries scenes from file to loaded list and out again. Both kinds of load share one path: Stage
 * moves a Pending through read, parse and build, then Activate publishes the scene. LoadScene runs
 * those steps in a loop, while Advance does one step per call for the first queued load. Ownership
 * of a Scene moves from its Pending to loaded_ and, on unloading, to unloaded_, where it waits
 * until its roots are gone.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "platform/Log.h"

namespace engine {

// State of one load between steps. It owns the scene until Activate moves it out, and keeps the
// builder alive across batches because references are resolved only after the last one. nextRoot
// is where the next batch resumes; built and total count nodes, not roots.
struct SceneManager::Pending {
    explicit Pending(World& world) : builder(world) {}
    std::shared_ptr<AsyncOperation> op;
    LoadSceneMode mode = LoadSceneMode::Single;
    int stage = 0;  // 0 read, 1 parse, 2 build, 3 waiting for activation
    std::string file;
    std::optional<std::string> text;
    std::shared_ptr<const SceneSource> source;
    std::unique_ptr<Scene> scene;
    ObjectBuilder builder;
    std::size_t nextRoot = 0;
    int built = 0;
    int total = 0;
};

SceneManager::SceneManager(World& world) : world_(world), survive_(NewScene(kSurviveSceneName)) {
    // This scene never passes through Activate, so its flags are set here. It is also kept out of
    // loaded_, so name lookup and single-mode unloading do not reach it.
    survive_->loaded_ = true;
    survive_->activated_ = true;
}

// Defined here because Pending and ObjectBuilder are incomplete types in the header, and
// destroying the pending list needs them complete.
SceneManager::~SceneManager() = default;

std::unique_ptr<Scene> SceneManager::NewScene(std::string name) {
    return std::make_unique<Scene>(std::move(name), nextHandle_++);
}

Scene& SceneManager::CreateScene(std::string name) {
    std::unique_ptr<Scene> scene = NewScene(std::move(name));
    scene->loaded_ = true;
    scene->activated_ = true;
    // Taken before the move, which leaves the local pointer empty.
    Scene& ref = *scene;
    loaded_.push_back(std::move(scene));
    if (!active_) active_ = &ref;
    return ref;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto p = std::make_unique<Pending>(world_);
    p->op = std::make_shared<AsyncOperation>();
    p->op->name_ = std::string(name);
    p->mode = mode;
    p->file = "Scenes/" + std::string(name) + ".json";
    // The caller and the Pending share the operation, so it can still be polled after the Pending
    // is erased. Nothing is read yet; that starts with Advance.
    std::shared_ptr<AsyncOperation> op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::Fail(AsyncOperation& op) {
    // Progress and done are set as on success, so code waiting on either stops waiting; only
    // failed_ tells the cases apart.
    op.progress_ = 1;
    op.done_ = true;
    op.failed_ = true;
}

// One stage per frame; false when the load failed.
bool SceneManager::Stage(Pending& p) {
    AsyncOperation& op = *p.op;
    switch (p.stage) {
        case 0:
            p.text = world_.resources().LoadText(p.file);
            if (!p.text) {
                platform::LogError("Scene not found: " + p.file);
                Fail(op);
                return false;
            }
            op.progress_ = 0.1f;
            p.stage = 1;
            return true;
        case 1: {
            std::string error;
            p.source = ParseSceneSource(*p.text, p.file, error);
            // The later stages need only the parsed source, so the raw text is released here.
            p.text.reset();
            if (!p.source) {
                platform::LogError(p.file + ": malformed scene, nothing loaded: " + error);
                Fail(op);
                return false;
            }
            // Created only once parsing has succeeded. It takes the requested name, not the "name"
            // inside the file.
            p.scene = NewScene(op.name_);
            p.builder.BeginSceneScope(p.file);
            for (const auto& root : p.source->objects) p.total += root->CountNodes();
            op.progress_ = 0.2f;
            p.stage = 2;
            return true;
        }
        case 2: {
            // Roots are never split, so a batch can exceed the budget. With roots of 40, 40 and 10
            // nodes, the first leaves 24, the second brings it to -16, and the third waits for the
            // next call.
            int budget = kObjectsPerFrame;
            while (p.nextRoot < p.source->objects.size() && budget > 0) {
                const auto& root = p.source->objects[p.nextRoot++];
                const int n = root->CountNodes();
                p.builder.Build(root, nullptr, p.scene.get());
                // Added whatever Build returns, so a root that fails to build does not hold
                // progress back.
                p.built += n;
                budget -= n;
            }
            // A scene without objects has a total of 0 and counts as fully built, which avoids
            // dividing by zero.
            const float share =
                p.total > 0 ? static_cast<float>(p.built) / static_cast<float>(p.total) : 1.0f;
            // Half built gives 0.55. At 99 of 100 nodes the sum is 0.893 and is capped to 0.89,
            // keeping 0.9 for a finished build.
            op.progress_ = std::min(0.2f + 0.7f * share, 0.89f);
            if (p.nextRoot >= p.source->objects.size()) {
                // Done once after the last root, since a reference may point to an object from a
                // later batch.
                p.builder.ResolveReferences();
                op.progress_ = 0.9f;
                p.stage = 3;
            }
            return true;
        }
        default:
            return true;
    }
}

void SceneManager::Activate(Pending& p, bool removeNow) {
    Scene* scene = p.scene.get();
    scene->loaded_ = true;
    loaded_.push_back(std::move(p.scene));
    if (p.mode == LoadSceneMode::Single) {
        UnloadAllForSingle(scene);
        // Must follow the unloading, because UnloadScene may itself pick another active scene.
        active_ = scene;
        // At a frame boundary the old objects go before the new ones wake; mid-frame they
        // are removed at the end of the frame.
        if (removeNow) {
            world_.RemoveDestroyed();
            FreeEmptyUnloaded();
        }
    } else if (!active_) {
        active_ = scene;
    }
    // Set before the roots are refreshed, because objects of a scene not yet activated are held
    // inactive.
    scene->activated_ = true;
    // Iterates over a copy, as waking objects may add, move or destroy roots. The test in the loop
    // skips those that have left the scene or been destroyed meanwhile.
    const std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* root : roots)
        if (root->scene() == scene && !root->IsDestroyed()) world_.RefreshActive(*root);
    p.op->progress_ = 1;
    p.op->done_ = true;
    p.op->scene_ = scene;
    // A copy, so callbacks may add or remove entries while it runs; one removed during the loop is
    // still called this time. The operation is already done by now, and an exception from one
    // callback does not stop the rest.
    const auto callbacks = loadedCallbacks_;
    for (const auto& [id, cb] : callbacks) {
        try {
            cb(*scene, p.mode);
        } catch (const std::exception& e) {
            platform::LogError("sceneLoaded callback failed for " + scene->name() + ": " + e.what());
        } catch (...) {
            platform::LogError("sceneLoaded callback failed for " + scene->name());
        }
    }
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Kept on the stack and never queued, so this load overtakes pending asynchronous ones.
    Pending p(world_);
    p.op = std::make_shared<AsyncOperation>();
    p.op->name_ = std::string(name);
    p.mode = mode;
    p.file = "Scenes/" + std::string(name) + ".json";
    while (p.stage < 3)
        if (!Stage(p)) return nullptr;
    Activate(p, false);
    return p.op->scene();
}

void SceneManager::UnloadAllForSingle(const Scene* keep) {
    // Collected first because UnloadScene erases from loaded_, which would invalidate a loop over
    // it.
    std::vector<Scene*> others;
    for (const auto& s : loaded_)
        if (s.get() != keep) others.push_back(s.get());
    for (Scene* s : others) UnloadScene(*s);
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* s = GetSceneByName(name);
    return s && UnloadScene(*s);
}

bool SceneManager::UnloadScene(Scene& scene) {
    auto it =
        std::find_if(loaded_.begin(), loaded_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (it == loaded_.end()) return false;
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    owned->loaded_ = false;
    // Copied because destroying objects may change the scene's root list.
    const std::vector<GameObject*> roots = owned->roots_;
    for (GameObject* root : roots) world_.Destroy(*root);
    // The scene must outlive its objects, which are only marked for removal here. It also keeps
    // the reference valid for the comparison below.
    unloaded_.push_back(std::move(owned));
    if (active_ == &scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    return true;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // A scene still being staged, an unloaded one and the survive-loads scene are not in this
    // list, so they are refused.
    for (const auto& s : loaded_)
        if (s.get() == &scene) {
            active_ = &scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(loaded_.size())) return nullptr;
    return loaded_[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // With duplicate names the earliest loaded scene is found, and so is the one unloaded by name.
    for (const auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    out.reserve(loaded_.size() + 1);
    for (const auto& s : loaded_) out.push_back(s.get());
    out.push_back(survive_.get());
    return out;
}

int SceneManager::AddSceneLoaded(SceneLoaded callback) {
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer callback.
    const int id = nextCallbackId_++;
    loadedCallbacks_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(loadedCallbacks_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::FreeEmptyUnloaded() {
    std::erase_if(unloaded_, [](const std::unique_ptr<Scene>& s) { return s->roots_.empty(); });
}

void SceneManager::Advance() {
    FreeEmptyUnloaded();
    if (pending_.empty()) return;
    // Only the front load moves, so a scene held back by allowSceneActivation also holds up those
    // queued behind it. Even an empty scene takes four calls: read, parse, build, activate.
    Pending& p = *pending_.front();
    if (p.stage < 3) {
        if (!Stage(p)) pending_.erase(pending_.begin());
        return;
    }
    if (!p.op->allowSceneActivation) return;
    Activate(p, true);
    // Callbacks run by Activate may queue more loads, but those go to the back, so the front entry
    // is still this one.
    pending_.erase(pending_.begin());
}

}  // namespace engine
