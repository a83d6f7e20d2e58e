#pragma once
// A loaded scene: a name and its root objects in order. Scenes are owned by the
// SceneManager; objects reach theirs through their root.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int handle() const { return handle_; }
    // True once activated and until unloaded.
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    [[nodiscard]] int rootCount() const { return static_cast<int>(roots_.size()); }
    [[nodiscard]] const std::vector<GameObject*>& GetRootObjects() const { return roots_; }

  private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    // Objects of a staged scene stay inactive until the scene activates.
    bool activated_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
