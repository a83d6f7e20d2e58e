/*
 * Reuses interface objects by template name so that frequent effects need not be instantiated each
 * time. Awake fills the pool with inactive copies, SetUIPoolByName hands one out or creates
 * another, and deactivating an object makes it available again. The pool stores object ids rather
 * than pointers, and each lookup first drops the ids of destroyed objects.
 */
#include "ui/core/UIPool.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "platform/Log.h"
#include "ui/core/UIDefine.h"

namespace game {

void UIPool::Awake() {
    for (const std::string& name : uiPre) {
        for (int i = 0; i < preNum; ++i)
            if (engine::GameObject* go = Create(name, &transform())) go->SetActive(false);
    }
}

engine::GameObject* UIPool::Create(std::string_view name, engine::Transform* parent) {
    const std::string path = std::string(UIPOOL_PATH) + std::string(name);
    engine::GameObject* go = world().resources().Instantiate(path, parent);
    if (go == nullptr) {
        platform::LogError("can not find " + path);
        return nullptr;
    }
    go->SetName(std::string(name));
    uiChildPool_.push_back(go->id());
    return go;
}

// Must run before any loop over uiChildPool_, since those loops use the result of Find without a
// null check.
void UIPool::DropDestroyed() {
    std::erase_if(uiChildPool_, [this](engine::ObjectId id) {
        const engine::GameObject* go = world().Find(id);
        return go == nullptr || go->IsDestroyed();
    });
}

// Normally only an inactive object is taken; isRecover also accepts one still in use. A new object
// is returned inactive and a reused one keeps its active state, so activation is left to the
// caller. Null means the template could not be instantiated.
engine::GameObject* UIPool::SetUIPoolByName(std::string_view name, engine::Transform* parent, bool isRecover,
                                            engine::Vec3 position) {
    DropDestroyed();
    engine::GameObject* found = nullptr;
    for (engine::ObjectId id : uiChildPool_) {
        engine::GameObject* go = world().Find(id);
        if (go->name() == name && (isRecover || !go->activeSelf())) {
            found = go;
            break;
        }
    }
    if (found == nullptr) {
        found = Create(name, parent);
        if (found == nullptr) return nullptr;
        found->SetActive(false);
    }
    engine::Transform& t = found->transform();
    t.SetParent(parent ? parent : &transform(), false);
    t.SetLocalScale(engine::Vec3::One());
    t.SetLocalPosition(position);
    return found;
}

engine::GameObject* UIPool::GetUIPoolByName(std::string_view name) {
    DropDestroyed();
    for (engine::ObjectId id : uiChildPool_) {
        engine::GameObject* go = world().Find(id);
        if (go->name() == name && go->activeSelf()) return go;
    }
    return nullptr;
}

void UIPool::HideUIPoolByName(std::string_view name) {
    DropDestroyed();
    for (engine::ObjectId id : uiChildPool_) {
        engine::GameObject* go = world().Find(id);
        if (go->name() == name) go->SetActive(false);
    }
}

void UIPool::Load(engine::ComponentReader& reader) {
    uiPre = reader.StringList("uiPre");
    // A negative count is raised to 0, which means no prefill.
    preNum = std::max(0, reader.Int("preNum", preNum));
}

}  // namespace game
