/*
 * Keeps a set of SDK implementations in the current world and picks the desktop or device versions
 * by whether a bridge has been set. The five platform getters go through Get, which makes an
 * implementation on first request and returns the stored one after that, so UseDevice has to run
 * before them. The setters move a ready-made object into the same slot. Returned pointers stay
 * owned by the world's state and dangle once a setter replaces the object.
 */
#include "sdk/KorvoControl.h"

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Log.h"
#include "sdk/analytics/IAnaly.h"
#include "sdk/log/ILog.h"
#include "sdk/payment/IPayment.h"
#include "sdk/push/IAdMediation.h"
#include "sdk/push/IPush.h"
#include "sdk/receivers/SdkReceivers.h"
#include "sdk/user/IUser.h"

namespace game {

namespace {

struct ControlState {
    // Borrowed, so it has to outlive this state; null selects the editor implementations.
    platform::NativeBridge* bridge = nullptr;
    std::unique_ptr<IPush> push;
    std::unique_ptr<IUser> user;
    std::unique_ptr<IPayment> payment;
    std::unique_ptr<ILog> log;
    std::unique_ptr<IAnaly> analy;
    std::unique_ptr<IAdMediation> mediation;
};

ControlState* State() {
    engine::World* world = CurrentWorld();
    return world ? &world->Slot<ControlState>() : nullptr;
}

// The member pointer names the slot to fill, so one body serves five interfaces. The bridge is
// looked at only while the slot is empty; setting it later does not change an object already made.
template <class Interface, class Editor, class Android>
Interface* Get(std::unique_ptr<Interface> ControlState::*member) {
    ControlState* s = State();
    if (s == nullptr) return nullptr;
    std::unique_ptr<Interface>& slot = s->*member;
    if (!slot) {
        if (s->bridge)
            slot = std::make_unique<Android>();
        else
            slot = std::make_unique<Editor>();
    }
    return slot.get();
}

}  // namespace

void KorvoControl::UseDevice(platform::NativeBridge& bridge) {
    ControlState* s = State();
    engine::World* world = CurrentWorld();
    if (s == nullptr || world == nullptr) return;
    // This only reports. The bridge is still set below, so empty slots will get Android versions
    // while filled ones keep theirs.
    if (s->push || s->user || s->payment || s->log || s->analy)
        platform::LogTrace(platform::LogLevel::Error,
                           "KorvoControl: the platform is chosen once; implementations made before stay");
    s->bridge = &bridge;
    RouteNativeMessages(*world, bridge);
}

platform::NativeBridge* KorvoControl::Bridge() {
    ControlState* s = State();
    return s ? s->bridge : nullptr;
}

bool KorvoControl::OnDevice() {
    return Bridge() != nullptr;
}

IPush* KorvoControl::getPushImpl() {
    return Get<IPush, Push_Editor, Push_GP>(&ControlState::push);
}
IUser* KorvoControl::getUserImpl() {
    return Get<IUser, User_Editor, User_GP>(&ControlState::user);
}
IPayment* KorvoControl::getPayImpl() {
    return Get<IPayment, Payment_Editor, Payment_GP>(&ControlState::payment);
}
ILog* KorvoControl::getLogImpl() {
    return Get<ILog, Log_Editor, Log_GP>(&ControlState::log);
}
IAnaly* KorvoControl::getAnalyImpl() {
    return Get<IAnaly, Analy_Editor, Analy_GP>(&ControlState::analy);
}

IAdMediation* KorvoControl::getAdMediation() {
    ControlState* s = State();
    if (s == nullptr) return nullptr;
    // The default is the editor module with or without a bridge; another module has to come
    // through SetAdMediation.
    if (!s->mediation) s->mediation = std::make_unique<EditorAdMediation>();
    return s->mediation.get();
}

void KorvoControl::SetAdMediation(std::unique_ptr<IAdMediation> mediation) {
    // A null argument is ignored, so the current module stays.
    if (ControlState* s = State(); s && mediation) s->mediation = std::move(mediation);
}

void KorvoControl::SetPushImpl(std::unique_ptr<IPush> impl) {
    if (ControlState* s = State(); s && impl) s->push = std::move(impl);
}
void KorvoControl::SetUserImpl(std::unique_ptr<IUser> impl) {
    if (ControlState* s = State(); s && impl) s->user = std::move(impl);
}
void KorvoControl::SetPayImpl(std::unique_ptr<IPayment> impl) {
    if (ControlState* s = State(); s && impl) s->payment = std::move(impl);
}
void KorvoControl::SetLogImpl(std::unique_ptr<ILog> impl) {
    if (ControlState* s = State(); s && impl) s->log = std::move(impl);
}
void KorvoControl::SetAnalyImpl(std::unique_ptr<IAnaly> impl) {
    if (ControlState* s = State(); s && impl) s->analy = std::move(impl);
}

}  // namespace game
