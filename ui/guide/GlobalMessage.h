#pragma once
// A small message bus that survives scene loads: lessons listen for the step changes other
// lessons announce.

#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "ui/guide/GuideTypes.h"

namespace game {

class IMessageHandler {
  public:
    virtual ~IMessageHandler() = default;
    // Called for every message sent while the handler is registered.
    virtual void HandleMessage(GameMessageType type) = 0;
};

class GlobalMessage : public SingletonBehaviour<GlobalMessage> {
  public:
    static constexpr std::string_view kTypeName = "GlobalMessage";

    std::vector<IMessageHandler*> allHandlers;

    // Every handler registered when the message leaves, in registration order.
    void SendGlobalMessage(GameMessageType type);
    void RegisterMessageHandler(IMessageHandler* handler);
    void RemoveMessageHandler(IMessageHandler* handler);
    // The bus of `world` when it exists; never creates it.
    [[nodiscard]] static GlobalMessage* Existing(engine::World& world);

    void OnDestroy() override { allHandlers.clear(); }
};

}  // namespace game
