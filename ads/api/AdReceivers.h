#pragma once
// Scene objects that receive the device side's text answers: a one-shot text receiver per
// request and the charge receiver.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class ADStringCallback final : public engine::Component {
  public:
    bool autoDestroy = true;
    // A new object named `name`, kept across scene loads, whose OnResult calls `callback`.
    static ADStringCallback& newInstance(engine::World& world, const std::string& name,
                                         std::function<void(std::string)> callback);
    void OnResult(std::string data);
    bool OnMessage(std::string_view name, std::string_view arg) override;

  private:
    std::function<void(std::string)> callback_;
};

class ADChargeCallback final : public engine::Component {
  public:
    static constexpr std::string_view kObjectName = "AdChargeObj";
    bool autoDestroy = false;
    // The one charge receiver of the world, made on first use.
    static ADChargeCallback& Instance(engine::World& world);
    void showAd();
    bool OnMessage(std::string_view name, std::string_view arg) override;
};

}  // namespace game
