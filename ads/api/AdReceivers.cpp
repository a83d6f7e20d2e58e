/*
 * Turns text messages delivered to named scene objects into C++ calls. OnMessage matches the
 * method name, forwards to OnResult or showAd, and returns false for a name it does not know. The
 * text receiver gives up its callback on the first answer and by default destroys its own object,
 * while the charge receiver is found or made on demand and by default stays.
 */
#include "ads/api/AdReceivers.h"

#include "ads/api/LAdModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace game {

ADStringCallback& ADStringCallback::newInstance(engine::World& world, const std::string& name,
                                                std::function<void(std::string)> callback) {
    engine::GameObject& object = world.CreateObject(name);
    world.DontDestroyOnLoad(object);
    auto& receiver = object.AddComponent<ADStringCallback>();
    receiver.callback_ = std::move(callback);
    return receiver;
}

void ADStringCallback::OnResult(std::string data) {
    // A second answer to a one-shot receiver is dropped: the request was answered.
    auto callback = std::move(callback_);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly. Doing so
    // before the call means an answer arriving from inside the callback finds nothing to run.
    callback_ = nullptr;
    if (callback) {
        callback(data);
    } else {
        platform::LogWarning("ADStringCallback " + gameObject().name() + ": a second answer is ignored");
    }
    if (LAdModule* module = LAdModule::Find(world())) module->log.logI("ADStringCallback OnResult: " + data);
    // The callback may already have destroyed this object.
    if (autoDestroy && !gameObject().IsDestroyed()) world().Destroy(gameObject());
}

bool ADStringCallback::OnMessage(std::string_view name, std::string_view arg) {
    if (name != "OnResult") return false;
    OnResult(std::string(arg));
    return true;
}

ADChargeCallback& ADChargeCallback::Instance(engine::World& world) {
    // Objects marked destroyed are passed over, so a call after the receiver's destruction makes a
    // new one.
    for (ADChargeCallback* found : world.FindObjectsOfType<ADChargeCallback>(true))
        if (!found->gameObject().IsDestroyed()) return *found;
    engine::GameObject& object = world.CreateObject(std::string(kObjectName));
    world.DontDestroyOnLoad(object);
    return object.AddComponent<ADChargeCallback>();
}

void ADChargeCallback::showAd() {
    if (LAdModule* module = LAdModule::Find(world())) module->log.logI("request showAd");
    if (autoDestroy && !gameObject().IsDestroyed()) world().Destroy(gameObject());
}

bool ADChargeCallback::OnMessage(std::string_view name, std::string_view) {
    if (name != "showAd") return false;
    showAd();
    return true;
}

}  // namespace game
