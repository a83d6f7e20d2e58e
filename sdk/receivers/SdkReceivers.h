#pragma once
// The scene objects the device side sends its answers to, by object name and method name,
// with one text. Fixed receivers ("JavaCallback11", "SDKLinkUI") live for the run; per-request
// receivers carry a unique name, take exactly one answer and then remove themselves.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "sdk/SdkTypes.h"

namespace engine {
class World;
}
namespace platform {
class NativeBridge;
}

namespace game {

class SdkReceiver : public engine::Component {
  protected:
    // Removes the whole receiver object, or only this component when it sits on a fixed receiver.
    void RemoveSelf();
    // A message for a request that already has its answer: logged, never acted on.
    void LogLate(std::string_view method) const;
};

// One text answer ("OnResult") handed to a stored callback. Several on one fixed receiver
// take their answers in the order they were added.
class OnStringResult final : public SdkReceiver {
  public:
    std::function<void(const std::string&)> callback;
    bool autoDestroy = true;
    bool OnMessage(std::string_view name, std::string_view arg) override;
    [[nodiscard]] bool answered() const { return answered_; }

  private:
    bool answered_ = false;
    bool passOn_ = false;  // an older sibling already took the message being delivered
};

// The answer to one purchase: success with the product id, or failure. Exactly one result
// reaches the callbacks; a request with no answer within kTimeoutSeconds of real time fails.
// Time while the application is paused (the store's own dialog is up) does not count.
class QavPayCallback final : public SdkReceiver {
  public:
    static constexpr double kTimeoutSeconds = 180;
    std::function<void(const std::string& goodsId)> onSuccess;
    std::function<void(const std::string& goodsId, const std::string& msg)> onFail;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    bool OnMessage(std::string_view name, std::string_view arg) override;
    [[nodiscard]] bool answered() const { return answered_; }

  private:
    void Answer();
    bool answered_ = false;
    double deadline_ = 0;
    double pausedAt_ = -1;
};

// The answer of one direct advertisement request of the push implementation.
class QavAdResultCallback final : public SdkReceiver {
  public:
    std::function<void(bool, PushType, AdPlayResultCode, float)> callback;
    bool OnMessage(std::string_view name, std::string_view arg) override;

  private:
    bool answered_ = false;
};

// "JavaCallback11": unsolicited messages about the user (mail, rewards, control data, codes).
class SDKCallbackInf final : public engine::Component {
  public:
    static constexpr std::string_view kObjectName = "JavaCallback11";
    bool OnMessage(std::string_view name, std::string_view arg) override;
};

// "SDKLinkUI": rewards, missed orders, rank answers and the storage permission.
class SDKLinkUI final : public engine::Component {
  public:
    static constexpr std::string_view kObjectName = "SDKLinkUI";
    std::function<void(const std::string&)> uploadRankCB;
    std::function<void(const std::string&)> getRanksDataCB;
    bool OnMessage(std::string_view name, std::string_view arg) override;
};

// A new root object `name`, kept across scene loads, carrying a new T; nullptr without a world.
template <class T>
T* CreateReceiver(const std::string& name);

// Hands every device message to the receiver object of its name, on the main thread. A
// message for an object that no longer exists, or that no component takes, is logged and
// dropped.
void RouteNativeMessages(engine::World& world, platform::NativeBridge& bridge);

// Server rewards and costs, as both fixed receivers handle them.
void HandleGiveUserReward(std::string_view data);
void HandleReduceUserItems(std::string_view items);

}  // namespace game

#include "engine/core/World.h"
#include "foundation/Singleton.h"

namespace game {

template <class T>
T* CreateReceiver(const std::string& name) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return nullptr;
    engine::GameObject& object = world->CreateObject(name);
    world->DontDestroyOnLoad(object);
    return &object.AddComponent<T>();
}

}  // namespace game
