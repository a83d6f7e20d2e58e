#pragma once
// Loads, activates and unloads scenes (data/Scenes/<name>.json). An asynchronous load is
// staged at frame step 9: the file is read on the first frame, parsed on the next, then its
// objects are built held inactive a batch per frame; progress stops at 0.9 while
// allowSceneActivation is false, and activation happens at the next step 9 after it is
// allowed. Single mode unloads every loaded scene except the survive-loads scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class World;
class ObjectBuilder;
struct SceneSource;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
  public:
    // 0..1; 0.9 while the scene is built and waits for activation.
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // Done without a scene: the file is missing or malformed (logged).
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::string& sceneName() const { return name_; }
    [[nodiscard]] Scene* scene() const { return done_ && !failed_ ? scene_ : nullptr; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

class SceneManager {
  public:
    static constexpr const char* kSurviveSceneName = "DontDestroyOnLoad";
    // Objects built per frame by an asynchronous load.
    static constexpr int kObjectsPerFrame = 64;

    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Loads and activates at once; nullptr when the file is missing or malformed.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty loaded scene (the active one when none is active).
    Scene& CreateScene(std::string name);
    // Destroys the scene's objects (removed at the end of the frame). False when not loaded.
    bool UnloadScene(std::string_view name);
    bool UnloadScene(Scene& scene);

    [[nodiscard]] Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene& scene);
    // Loaded scenes, the survive-loads scene not counted.
    [[nodiscard]] int sceneCount() const { return static_cast<int>(loaded_.size()); }
    [[nodiscard]] Scene* GetSceneAt(int index) const;
    [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order, then the survive-loads scene.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    [[nodiscard]] Scene& surviveScene() { return *survive_; }
    [[nodiscard]] bool isLoading() const { return !pending_.empty(); }

    using SceneLoaded = std::function<void(Scene&, LoadSceneMode)>;
    int AddSceneLoaded(SceneLoaded callback);
    void RemoveSceneLoaded(int id);

    // Frame step 9: frees unloaded scenes whose objects are gone, advances the first pending load.
    void Advance();

  private:
    struct Pending;
    bool Stage(Pending& p);
    void Activate(Pending& p, bool removeNow);
    static void Fail(AsyncOperation& op);
    void UnloadAllForSingle(const Scene* keep);
    std::unique_ptr<Scene> NewScene(std::string name);
    void FreeEmptyUnloaded();
    World& world_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<Scene>> unloaded_;  // waiting for their objects to be removed
    std::unique_ptr<Scene> survive_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::pair<int, SceneLoaded>> loadedCallbacks_;
    int nextCallbackId_ = 1;
    int nextHandle_ = 1;
};

}  // namespace engine
