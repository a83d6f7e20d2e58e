/*
 * Gives static entry points that find the current world's module on each call and hand the work to
 * its play rules, banner controller or platform. Outside a world they refuse, do nothing or return
 * a neutral value. Inside one, a missing module is made on the spot as the editor, so Install must
 * come first when a real platform is wanted. Show and close listeners connect to the world and not
 * to the module.
 */
#include "ads/api/LAdsAPI.h"

#include "ads/api/AdReceivers.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

// The definition sits beside the slot type in LAdModule.cpp, which keeps that type private to it.
// The two declarations must match.
std::unique_ptr<LAdModule>& AdModuleOwner(engine::World& world);

namespace {
engine::World* World() {
    return CurrentWorld();
}
}  // namespace

LAdModule& LAdsAPI::Install(engine::World& world, AdEnvironment env) {
    std::unique_ptr<LAdModule>& owner = AdModuleOwner(world);
    // The old module is destroyed before the new one is built, so its timers have stopped and the
    // two never exist together. References from an earlier Install or Module call dangle from here
    // on.
    owner.reset();
    owner = std::make_unique<LAdModule>(world, std::move(env));
    return *owner;
}

LAdModule* LAdsAPI::Module() {
    engine::World* world = World();
    if (world == nullptr) return nullptr;
    std::unique_ptr<LAdModule>& owner = AdModuleOwner(*world);
    // A default environment has neither bridge nor platform, which makes this module the editor.
    if (!owner) owner = std::make_unique<LAdModule>(*world, AdEnvironment{});
    return owner.get();
}

void LAdsAPI::InitSDK() {
    LAdModule* module = Module();
    if (module == nullptr) return;
    if (!module->BeginInit()) {
        module->log.logI("Init Ads Module: already initialised");
        return;
    }
    module->log.logI("Init Ads Module");
    SetFirstInitTime(module->clock().Now());
    module->play.init();
    // Made now so that messages addressed to its fixed name find an object.
    ADChargeCallback::Instance(module->world());
}

AdStatus LAdsAPI::ShowAd(int position, std::function<void(bool)> callback) {
    LAdModule* module = Module();
    if (module == nullptr || module->editor()) {
        // The callback runs before ShowAd returns, with true in the editor and false outside any
        // world.
        if (callback) callback(module != nullptr);
        return module ? AdStatus::READY : AdStatus::ERROR;
    }
    // The sign of the position picks the pool: -1 plays Video, while 0 and above play AD.
    return module->play.showAd(position, position < 0 ? AdType::Video : AdType::AD, AdShowExtras{},
                               std::move(callback));
}

AdStatus LAdsAPI::ShowBanner(int position, const std::string& bgColor_argb, bool bottom,
                             std::function<void(bool)> callback) {
    LAdModule* module = Module();
    if (module == nullptr) {
        if (callback) callback(false);
        return AdStatus::ERROR;
    }
    module->log.logI("ShowBanner: " + std::string(bottom ? "True" : "False") + ", " + bgColor_argb);
    // Stored before showAd because a refusal is answered during that call, and Answer uses the
    // callback stored here. In the other order the previous caller would get this answer.
    module->banner.request(position, bgColor_argb, bottom, std::move(callback));
    AdShowExtras extras;
    extras.bottom = bottom;
    extras.bgColor = bgColor_argb;
    return module->play.showAd(position, AdType::Banner, extras, [module](bool shown) {
        // The banner controller holds the caller's one-shot answer.
        module->banner.Answer(shown);
    });
}

AdStatus LAdsAPI::ShowFloatIcon(int position, const std::string& offsetX, const std::string& offsetY,
                                std::function<void(bool)> callback) {
    LAdModule* module = Module();
    if (module == nullptr) {
        if (callback) callback(false);
        return AdStatus::ERROR;
    }
    module->log.logI("ShowFloatIcon: " + offsetX + ", " + offsetY);
    AdShowExtras extras;
    extras.floatIcon = true;
    extras.offsetX = offsetX;
    extras.offsetY = offsetY;
    return module->play.showAd(position, AdType::FloatIcon, extras, std::move(callback));
}

void LAdsAPI::CloseFloatIcon() {
    if (LAdModule* module = Module()) module->plat().CloseFloatIcon();
}

int LAdsAPI::GetBannerHeight() {
    LAdModule* module = Module();
    return module ? module->plat().GetBannerHeight() : 0;
}

void LAdsAPI::HideBanner() {
    LAdModule* module = Module();
    if (module == nullptr) return;
    // Dropping the standing request keeps a later load from bringing the banner back after it is
    // hidden.
    module->banner.cancelReplaceLogic();
    module->plat().HideBanner();
}

bool LAdsAPI::HasBannerShow() {
    LAdModule* module = Module();
    return module && module->plat().IsBannerShown();
}

bool LAdsAPI::hasReadyAd(int position, AdType poolType) {
    LAdModule* module = Module();
    if (module == nullptr) return false;
    if (module->editor()) return true;
    return module->play.getNextPlayAd(position, poolType) != nullptr;
}

bool LAdsAPI::canPlayToday(int pos, AdType type) {
    LAdModule* module = Module();
    if (module == nullptr) return false;
    return module->editor() || module->play.checkCanPlayToday(pos, type);
}

bool LAdsAPI::checkCanShowEnter(AdType type, int pos) {
    LAdModule* module = Module();
    if (module == nullptr) return false;
    if (module->editor()) return true;
    return canPlayToday(pos, type) && module->play.checkCanShowAdEnter(type, pos);
}

std::string LAdsAPI::getDisplayPosInfo(AdType type) {
    LAdModule* module = Module();
    return module ? module->play.getDisplayPosInfo(type) : "[]";
}

void LAdsAPI::SetVIP(bool vip) {
    if (LAdModule* module = Module()) module->play.SetVIP(vip);
}

platform::DateTime LAdsAPI::FirstInitTime() {
    LAdModule* module = Module();
    if (module == nullptr) return {};
    const std::string text = module->store().GetString(kFirstEnterKey);
    // A missing or unreadable date falls back to the current time, and nothing is written back.
    return platform::DateTime::ParseDate(text).value_or(module->clock().Now());
}

void LAdsAPI::SetFirstInitTime(const platform::DateTime& date) {
    if (LAdModule* module = Module()) module->SetStringFlushed(kFirstEnterKey, date.ToDateString());
}

AdSignal<int, AdType>::Connection LAdsAPI::ConnectShowing(std::function<void(int, AdType)> fn) {
    engine::World* world = World();
    if (world == nullptr) return {};
    // Reaching the slot directly does not create a module, so listeners can connect before Install
    // and stay connected after it.
    return world->Slot<AdApiSignals>().Showing.Connect(std::move(fn));
}

AdSignal<int, AdType>::Connection LAdsAPI::ConnectClosed(std::function<void(int, AdType)> fn) {
    engine::World* world = World();
    if (world == nullptr) return {};
    return world->Slot<AdApiSignals>().Closed.Connect(std::move(fn));
}

}  // namespace game
