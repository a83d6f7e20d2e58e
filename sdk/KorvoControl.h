#pragma once
// Chooses the SDK's platform implementations once per run: the editor ones on the desktop,
// the Android ones when the game runs against a device side. Each is made on first request
// and kept for the world's life. Also holds the seam to the ad-mediation module.

#include <memory>

#include "sdk/SdkTypes.h"

namespace platform {
class NativeBridge;
}

namespace game {

class IPush;
class IUser;
class IPayment;
class ILog;
class IAnaly;
class IAdMediation;

class KorvoControl {
  public:
    // The Android code paths against `bridge` for the current world; before KorvoSDK::Init.
    // Also routes the device's messages to their receiver objects.
    static void UseDevice(platform::NativeBridge& bridge);
    [[nodiscard]] static platform::NativeBridge* Bridge();
    [[nodiscard]] static bool OnDevice();
    [[nodiscard]] static UPlatType mPlat() { return UPlatType::GP; }

    // nullptr only outside any world.
    [[nodiscard]] static IPush* getPushImpl();
    [[nodiscard]] static IUser* getUserImpl();
    [[nodiscard]] static IPayment* getPayImpl();
    [[nodiscard]] static ILog* getLogImpl();
    [[nodiscard]] static IAnaly* getAnalyImpl();
    // The ad-mediation module; the editor behaviour until one is set.
    [[nodiscard]] static IAdMediation* getAdMediation();
    static void SetAdMediation(std::unique_ptr<IAdMediation> mediation);

    // Replace an implementation (tests' fakes).
    static void SetPushImpl(std::unique_ptr<IPush> impl);
    static void SetUserImpl(std::unique_ptr<IUser> impl);
    static void SetPayImpl(std::unique_ptr<IPayment> impl);
    static void SetLogImpl(std::unique_ptr<ILog> impl);
    static void SetAnalyImpl(std::unique_ptr<IAnaly> impl);
};

}  // namespace game
