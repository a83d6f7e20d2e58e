#pragma once
// Recycles small interface effects (coins, damage numbers). Each pooled object is named after
// its component type and made from the template "UI/UIPoolChild/" + that name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"

namespace game {

class UIPool : public engine::Component {
  public:
    std::vector<std::string> uiPre;  // template names to pre-create
    int preNum = 0;                  // copies of each

    // An entry named after T, moved under `parent` at `position` (scale 1); the caller
    // activates and starts it.
    template <class T>
    T* SetUIPool(engine::Transform* parent, bool isRecover, engine::Vec3 position) {
        engine::GameObject* go = SetUIPoolByName(TypeNameOf<T>(), parent, isRecover, position);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The first active entry named after T.
    template <class T>
    T* GetUIPool() {
        engine::GameObject* go = GetUIPoolByName(TypeNameOf<T>());
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    void HideUIPool() {
        HideUIPoolByName(TypeNameOf<T>());
    }

    engine::GameObject* SetUIPoolByName(std::string_view name, engine::Transform* parent, bool isRecover,
                                        engine::Vec3 position);
    engine::GameObject* GetUIPoolByName(std::string_view name);
    void HideUIPoolByName(std::string_view name);
    [[nodiscard]] std::size_t size() const { return uiChildPool_.size(); }

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    engine::GameObject* Create(std::string_view name, engine::Transform* parent);
    void DropDestroyed();
    std::vector<engine::ObjectId> uiChildPool_;
};

}  // namespace game
