/*
 * Polls the save store from an object that outlives scene changes and shows a message when the
 * status revision differs from the last one handled.
 */
#include "ui/core/StoreNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/KeyValueStore.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"

namespace game {

StoreNotice& StoreNotice::Attach(engine::World& world) {
    engine::GameObject& object = world.CreateObject("StoreNotice");
    world.DontDestroyOnLoad(object);
    return object.AddComponent<StoreNotice>();
}

void StoreNotice::Update() {
    // The first update already checks, as the count starts at 0.
    if (frames_++ % kCheckEvery != 0) return;
    engine::World& w = world();
    const platform::StoreStatus status = w.store().Status();
    if (status.revision == shownRevision_) return;
    // During the start-up the message would sit under the loading pages.
    UIManager* ui = w.FindObjectOfType<UIManager>();
    const BaseUIForm* main = ui != nullptr ? ui->mainPage() : nullptr;
    // The revision is not recorded here, so the same status is tried again at the next check.
    if (main == nullptr || !main->gameObject().activeInHierarchy()) return;
    // Recorded even when the status has no message, so it is not looked at again.
    shownRevision_ = status.revision;
    if (const std::string_view key = platform::StoreMessageKey(status); !key.empty()) ui->ShowMessage(key);
}

}  // namespace game
